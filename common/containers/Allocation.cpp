#include "common/containers/Allocation.h"

#include <cstdint>
#include <sys/mman.h>

// Under AddressSanitizer the leak checker scans the heap, the stacks and the
// program's data for addresses, but not memory mapped by the program itself:
// a region is registered with it while it lives, so that the blocks the rows
// of a region point to (their long texts, their side values) are not taken
// for leaks and a real leak is not lost among them.
#if defined(__SANITIZE_ADDRESS__)
#define SORVI_LEAK_CHECKED_REGIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVI_LEAK_CHECKED_REGIONS 1
#endif
#endif
#ifdef SORVI_LEAK_CHECKED_REGIONS
#include <sanitizer/lsan_interface.h>
#endif

namespace sorvi::containers {

namespace {

constexpr std::size_t kSmallPage = 4096;

constexpr std::size_t RoundUp(std::size_t bytes, std::size_t step)
{
    return (bytes + step - 1) / step * step;
}

} // namespace

void* AllocateRegion(std::size_t bytes)
{
    if (bytes == 0 || bytes > SIZE_MAX / 2)
        return nullptr;
    if (!detail::AllocationAllowed())
        return nullptr;
    const std::size_t length = RoundUp(bytes, kLargePage);
    // A large page more than needed, so that a start on a large-page
    // boundary can be cut out; the rest is given back at once.
    void* mapped = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kLargePage);
    const std::uintptr_t end = start + length + kLargePage;
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (end > aligned + length)
        ::munmap(reinterpret_cast<void*>(aligned + length), end - (aligned + length));
    // Advice only: where the system offers no large pages, the region is
    // made of small ones, as any other memory. Only the large pages the
    // bytes fill whole get the advice: a large page makes all 2 MiB of it
    // resident at the first touch, where small pages cost only what is
    // touched, so a region's tail (and a region of less than one large page)
    // stays in small pages. The tail of a large region is made resident at
    // once, in one call rather than a page fault per small page, since the
    // pool fills the whole region right away; where the system cannot, its
    // pages come at first touch.
    const std::size_t whole = bytes / kLargePage * kLargePage;
    if (whole > 0) {
        ::madvise(reinterpret_cast<void*>(aligned), whole, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        const std::size_t tail = RoundUp(bytes, kSmallPage) - whole;
        if (tail > 0)
            ::madvise(reinterpret_cast<void*>(aligned + whole), tail, MADV_POPULATE_WRITE);
#endif
    }
#ifdef SORVI_LEAK_CHECKED_REGIONS
    __lsan_register_root_region(reinterpret_cast<void*>(aligned), length);
#endif
    return reinterpret_cast<void*>(aligned);
}

void ReleaseRegion(void* region, std::size_t bytes)
{
    if (region == nullptr)
        return;
    const std::size_t length = RoundUp(bytes, kLargePage);
#ifdef SORVI_LEAK_CHECKED_REGIONS
    // The same address and length as registered.
    __lsan_unregister_root_region(region, length);
#endif
    ::munmap(region, length);
}

} // namespace sorvi::containers
