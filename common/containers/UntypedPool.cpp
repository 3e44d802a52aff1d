/*
 * New hands out indexes. When an index starts a block beyond Capacity, New allocates a zeroed
 * block of 256 elements. MakeRoom can build several blocks ahead of time in one region, and later
 * New calls use them because Capacity already covers them. The destructor frees only blocks
 * allocated one by one and leaves region blocks to Regions.
 */
#include "common/containers/UntypedPool.h"

#include <cstring>

UntypedPool::UntypedPool(int elementSize, int n) : ElementSize(elementSize)
{
    if (n != 0)
        Reserve(n);
}

UntypedPool::~UntypedPool()
{
    for (int k = 0; k < Blocks.Count; ++k)
        if (!Regions.Holds(Blocks.Data[k]))
            sorvi::containers::Release(Blocks.Data[k]);
    Blocks.Count = 0;
}

int UntypedPool::New()
{
    // With Count 256 and Capacity 256, a new block 1 is made. With Capacity 512 after MakeRoom,
    // the prepared block is used.
    if ((Count & Mask) == 0 && Count >= Capacity) {
        if (Blocks.Capacity == 0 && Blocks.Alloc(InitialBlockSlots) == 0)
            return -1;
        char* block = static_cast<char*>(sorvi::containers::AllocateZeroed(static_cast<std::size_t>(BlockSize),
                                                                           static_cast<std::size_t>(ElementSize)));
        if (block == nullptr)
            return -1;
        // A block that cannot be listed is freed again, so Count, Capacity and Blocks stay
        // unchanged.
        if (!Blocks.Push(block)) {
            sorvi::containers::Release(block);
            return -1;
        }
        Capacity += BlockSize;
    }
    return Count++;
}

int UntypedPool::Reserve(int n)
{
    for (int i = 0; i < n; ++i)
        if (New() < 0)
            break;
    return Count;
}

void UntypedPool::MakeRoom(int n)
{
    // The sum is taken in long long so that a large n cannot overflow int. With Count 100,
    // Capacity 256 and n 500, missing is 344 and two blocks are made.
    const long long missing = static_cast<long long>(Count) + n - Capacity;
    if (missing <= 0)
        return;
    if (Blocks.Capacity == 0 && Blocks.Alloc(InitialBlockSlots) == 0)
        return;
    const auto blocks = static_cast<std::size_t>((missing + BlockSize - 1) / BlockSize);
    const std::size_t blockBytes = static_cast<std::size_t>(BlockSize) * static_cast<std::size_t>(ElementSize);
    char* region = Regions.Make(blocks * blockBytes);
    if (region == nullptr)
        return;
    std::size_t made = 0;
    for (; made < blocks && Blocks.Push(region + made * blockBytes); ++made)
        Capacity += BlockSize;
    // If no block was listed, the region is given back.
    if (made == 0)
        Regions.DropLast();
}

void UntypedPool::ClearContents()
{
    for (int k = 0; k < Blocks.Count; ++k)
        std::memset(Blocks.Data[k], 0, static_cast<std::size_t>(BlockSize) * static_cast<std::size_t>(ElementSize));
}
