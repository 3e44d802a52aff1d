#pragma once
// Paged pool of elements whose size is given at construction (the per-row
// labour-rate amounts, the records of a binary tree). Elements live in blocks
// of 256 that never move and start as zero bytes.
#include "common/containers/BlockRegions.h"
#include "common/containers/List.h"

class UntypedPool {
public:
    int Shift = 8;
    int BlockSize = 256;
    int Mask = 255;
    int ElementSize;    // bytes per element
    int Count = 0;      // elements handed out
    int Capacity = 0;   // elements in the allocated blocks
    List<char*> Blocks; // one pointer per block of ElementSize x 256 bytes

    // The first block makes the block list reserve this many pointers.
    static constexpr int InitialBlockSlots = 1000;

    UntypedPool(int elementSize, int n);
    virtual ~UntypedPool();
    UntypedPool(const UntypedPool&) = delete;
    UntypedPool& operator=(const UntypedPool&) = delete;

    // Hands out the next index; a zeroed block is allocated whenever the
    // index starts one. -1, with nothing changed, when memory runs out.
    int New();
    int Add() { return New(); }

    // New n times; returns Count.
    int Reserve(int n);

    // Makes the blocks that n more elements need without handing any out:
    // many of them side by side in one region (BlockRegions), for the next
    // New calls to use. Nothing when the region cannot be had.
    void MakeRoom(int n);

    char* Item(int i) const
    {
        return Blocks.Data[i >> Shift] + static_cast<std::size_t>(i & Mask) * static_cast<std::size_t>(ElementSize);
    }

    // Zeroes every byte of every allocated block; Count and Capacity stay.
    void ClearContents();

private:
    sorvi::containers::BlockRegions Regions;
};
