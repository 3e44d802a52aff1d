#pragma once
// The one place where the containers get and return memory. Running out of
// memory is a result, never an exception: every function returns null on
// failure and the caller leaves its container as it was.
//
// Tests can make allocations fail on purpose with AllocationFailureScope to
// reach those paths without exhausting the machine.
#include <cstddef>
#include <cstdlib>

namespace sorvi::containers {

namespace detail {
// Allocations that may still succeed on this thread before all further ones
// fail; negative means no limit.
inline thread_local long allocationsLeft = -1;

inline bool AllocationAllowed()
{
    if (allocationsLeft < 0)
        return true;
    if (allocationsLeft == 0)
        return false;
    --allocationsLeft;
    return true;
}
} // namespace detail

// Uninitialised bytes aligned for any element with alignment <= alignment.
inline void* Allocate(std::size_t bytes, std::size_t alignment = alignof(std::max_align_t))
{
    if (!detail::AllocationAllowed())
        return nullptr;
    if (bytes == 0)
        bytes = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(bytes);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded);
}

// count x size zeroed bytes.
inline void* AllocateZeroed(std::size_t count, std::size_t size)
{
    if (!detail::AllocationAllowed())
        return nullptr;
    if (count == 0 || size == 0)
        return std::calloc(1, 1);
    return std::calloc(count, size);
}

// Grows or shrinks a block from Allocate/AllocateZeroed (or null), keeping its
// contents. On failure the old block stays valid and untouched.
inline void* Reallocate(void* block, std::size_t bytes)
{
    if (!detail::AllocationAllowed())
        return nullptr;
    return std::realloc(block, bytes == 0 ? 1 : bytes);
}

inline void Release(void* block)
{
    std::free(block);
}

// Size of the system's large pages.
inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Zeroed memory for many blocks at once, given back whole by ReleaseRegion
// with the same size. It starts on a large page and asks the system for
// large pages for the ones it fills whole, so that first use takes one page
// fault per 2 MB rather than one per 4 KB where the system has them; the
// rest of it, a smaller region and any region elsewhere are made of small
// pages, as any memory, resident only where touched. Null on failure.
void* AllocateRegion(std::size_t bytes);
void ReleaseRegion(void* region, std::size_t bytes);

// While it lives, the first `succeeding` allocations made by this thread
// through the functions above succeed and every later one fails.
class AllocationFailureScope {
public:
    explicit AllocationFailureScope(long succeeding) : saved_(detail::allocationsLeft)
    {
        detail::allocationsLeft = succeeding;
    }
    ~AllocationFailureScope() { detail::allocationsLeft = saved_; }
    AllocationFailureScope(const AllocationFailureScope&) = delete;
    AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;

private:
    long saved_;
};

} // namespace sorvi::containers
