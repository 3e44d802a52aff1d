#pragma once
// The regions of memory in which a paged pool makes many of its blocks at
// once (AllocateRegion), given back together when the pool releases its
// blocks. A pool that grows by a few elements at a time makes its blocks one
// by one as before; a reservation of many elements gets them side by side,
// which the system fills much faster where it has large pages.
#include "common/containers/Allocation.h"
#include "common/containers/List.h"

#include <cstddef>

namespace sorvi::containers {

class BlockRegions {
public:
    // The blocks of a reservation take a region from this many bytes on.
    static constexpr std::size_t kMinimum = kLargePage / 2;

    BlockRegions() = default;
    BlockRegions(const BlockRegions&) = delete;
    BlockRegions& operator=(const BlockRegions&) = delete;
    ~BlockRegions() { ReleaseAll(); }

    // A zeroed region of `bytes`, kept here; null when bytes is below
    // kMinimum or memory runs out.
    char* Make(std::size_t bytes)
    {
        if (bytes < kMinimum)
            return nullptr;
        void* region = AllocateRegion(bytes);
        if (region == nullptr)
            return nullptr;
        if (!regions_.Push(Region{static_cast<char*>(region), bytes})) {
            ReleaseRegion(region, bytes);
            return nullptr;
        }
        return static_cast<char*>(region);
    }

    // Gives back the region made last, of which no block was taken.
    void DropLast()
    {
        if (regions_.Count == 0)
            return;
        --regions_.Count;
        ReleaseRegion(regions_.Data[regions_.Count].base, regions_.Data[regions_.Count].bytes);
    }

    // True when the block lies in one of the regions (and so is not given
    // back on its own).
    bool Holds(const void* block) const
    {
        const auto* at = static_cast<const char*>(block);
        for (int k = 0; k < regions_.Count; ++k)
            if (at >= regions_.Data[k].base && at < regions_.Data[k].base + regions_.Data[k].bytes)
                return true;
        return false;
    }

    bool Empty() const { return regions_.Count == 0; }

    void ReleaseAll()
    {
        for (int k = 0; k < regions_.Count; ++k)
            ReleaseRegion(regions_.Data[k].base, regions_.Data[k].bytes);
        regions_.Free();
        regions_.Count = 0;
    }

private:
    struct Region {
        char* base;
        std::size_t bytes;
    };
    List<Region> regions_;
};

} // namespace sorvi::containers
