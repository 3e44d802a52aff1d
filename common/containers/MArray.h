#pragma once
// Paged pool: hands out elements by index in blocks of 256 that never move,
// so an element's index is a stable id and a pointer to an element stays
// valid while the pool keeps its blocks. Elements of class type are
// constructed when their block is created and destroyed when it is
// released; elements are never returned one by one. A reservation of many
// elements makes their blocks side by side in one region (BlockRegions).
#include "common/containers/Allocation.h"
#include "common/containers/BlockRegions.h"
#include "common/containers/List.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

template <class T>
class MArray {
public:
    int Shift = 8;
    int BlockSize = 256;
    int Mask = 255;
    int Count = 0;    // elements handed out: valid indexes 0 .. Count - 1
    int Capacity = 0; // elements in the allocated blocks
    List<T*> Blocks;  // block k holds elements k x 256 .. k x 256 + 255

    // An empty pool, or one with n elements handed out.
    explicit MArray(int n = 0)
    {
        if (n != 0)
            Reserve(n);
    }
    MArray(const MArray&) = delete;
    MArray& operator=(const MArray&) = delete;
    ~MArray() { ReleaseBlocks(); }

    // Hands out the next index. A new block is made only when the index
    // starts one and no block is left from before a Reset. Returns -1, with
    // nothing changed, when memory for the block or its entry runs out.
    int New()
    {
        if ((Count & Mask) == 0 && Count >= Capacity) {
            T* block = MakeBlock();
            if (block == nullptr)
                return -1;
            if (!Blocks.Push(block)) {
                DestroyBlock(block);
                return -1;
            }
            Capacity += BlockSize;
        }
        return Count++;
    }
    int Add() { return New(); }

    // New n times; returns Count (a shortfall shows that memory ran out).
    int Reserve(int n)
    {
        MakeRegion(n);
        for (int i = 0; i < n; ++i)
            if (New() < 0)
                break;
        return Count;
    }

    T* Item(int i) { return Blocks.Data[i >> Shift] + (i & Mask); }
    const T* Item(int i) const { return Blocks.Data[i >> Shift] + (i & Mask); }

    // New, then the value assigned to the new element. Returns the index,
    // -1 when New fails.
    int Append(const T& value)
    {
        const int i = New();
        if (i >= 0)
            *Item(i) = value;
        return i;
    }

    // Empties the pool and keeps its blocks: every element handed out is
    // made fresh again (zero bytes for plain records, destroyed and newly
    // constructed otherwise) and the next New starts at 0 in the same blocks.
    void Reset()
    {
        Reset([](T& element) {
            if constexpr (std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>) {
                std::memset(static_cast<void*>(&element), 0, sizeof(T));
            } else {
                std::destroy_at(&element);
                std::construct_at(&element);
            }
        });
    }

    // Reset with the holder's own clear routine for each element handed out.
    template <class Reinit>
    void Reset(Reinit&& reinit)
    {
        for (int i = 0; i < Count; ++i)
            reinit(*Item(i));
        Count = 0;
    }

    // Releases every block (destroying its elements); Count and Capacity
    // become 0 and indexes handed out before are invalid. Nothing happens
    // for a pool without blocks.
    void Clear()
    {
        if (Blocks.Count == 0 && Regions.Empty())
            return;
        ReleaseBlocks();
        Capacity = 0;
        Count = 0;
    }

private:
    static constexpr std::size_t BlockBytes = 256 * sizeof(T);

    sorvi::containers::BlockRegions Regions;

    // The blocks that n more elements need, side by side in one region when
    // they are many. Nothing when no region can be had: New then makes the
    // blocks one by one.
    void MakeRegion(int n)
    {
        const long long missing = static_cast<long long>(Count) + n - Capacity;
        if (missing <= 0)
            return;
        const auto blocks = static_cast<std::size_t>((missing + BlockSize - 1) / BlockSize);
        char* region = Regions.Make(blocks * BlockBytes);
        if (region == nullptr)
            return;
        std::size_t made = 0;
        for (; made < blocks; ++made) {
            T* block = reinterpret_cast<T*>(region + made * BlockBytes);
            std::uninitialized_value_construct_n(block, 256);
            if (!Blocks.Push(block)) {
                std::destroy_n(block, 256);
                break;
            }
            Capacity += BlockSize;
        }
        if (made == 0)
            Regions.DropLast();
    }

    T* MakeBlock()
    {
        void* raw = sorvi::containers::Allocate(BlockBytes, alignof(T));
        if (raw == nullptr)
            return nullptr;
        T* block = static_cast<T*>(raw);
        try {
            std::uninitialized_value_construct_n(block, 256);
        } catch (...) {
            sorvi::containers::Release(raw);
            throw;
        }
        return block;
    }

    static void DestroyBlock(T* block)
    {
        std::destroy_n(block, 256);
        sorvi::containers::Release(block);
    }

    void ReleaseBlocks()
    {
        for (int k = 0; k < Blocks.Count; ++k) {
            if (Regions.Holds(Blocks.Data[k]))
                std::destroy_n(Blocks.Data[k], 256);
            else
                DestroyBlock(Blocks.Data[k]);
            Blocks.Data[k] = nullptr;
        }
        Blocks.Free();
        Blocks.Count = 0;
        Regions.ReleaseAll();
    }
};
