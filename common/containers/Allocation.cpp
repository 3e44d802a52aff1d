#include "common/containers/Allocation.h"

#include <cstdint>
#include <sys/mman.h>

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
    return reinterpret_cast<void*>(aligned);
}

void ReleaseRegion(void* region, std::size_t bytes)
{
    if (region != nullptr)
        ::munmap(region, RoundUp(bytes, kLargePage));
}

} // namespace sorvi::containers
