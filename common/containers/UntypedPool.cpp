#include "common/containers/UntypedPool.h"

#include <cstring>

_MArray::_MArray(int elementSize, int n) : ElementSize(elementSize)
{
    if (n != 0)
        Reserve(n);
}

_MArray::~_MArray()
{
    for (int k = 0; k < Blocks.Count; ++k)
        sorvi::containers::Release(Blocks.Data[k]);
    Blocks.Count = 0;
}

int _MArray::New()
{
    if ((Count & Mask) == 0) {
        if (Blocks.Capacity == 0 && Blocks.Alloc(InitialBlockSlots) == 0)
            return -1;
        char* block = static_cast<char*>(
            sorvi::containers::AllocateZeroed(static_cast<std::size_t>(BlockSize), static_cast<std::size_t>(ElementSize)));
        if (block == nullptr)
            return -1;
        if (!Blocks.Push(block)) {
            sorvi::containers::Release(block);
            return -1;
        }
        Capacity += BlockSize;
    }
    return Count++;
}

int _MArray::Reserve(int n)
{
    for (int i = 0; i < n; ++i)
        if (New() < 0)
            break;
    return Count;
}

void _MArray::ClearContents()
{
    for (int k = 0; k < Blocks.Count; ++k)
        std::memset(Blocks.Data[k], 0, static_cast<std::size_t>(BlockSize) * static_cast<std::size_t>(ElementSize));
}
