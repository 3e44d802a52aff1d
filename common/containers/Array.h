#pragma once
// Growable array of raw elements. Elements are plain records, numbers and
// pointers: growing moves them bitwise and nothing runs a constructor or a
// destructor on them. The array owns its buffer, never what pointer elements
// point to. Failure to get memory is reported by the result and leaves the
// array as it was; no operation checks an index.
#include "common/containers/Allocation.h"
#include "common/containers/IndexCnt.h"

#include <climits>
#include <cstring>
#include <type_traits>

template <class T>
class Array : public IndexCnt {
    static_assert(std::is_trivially_copyable_v<T>,
                  "Array elements are raw storage moved bitwise; use MArray for class elements");

public:
    // Elements per growth step: 4096 bytes' worth, at least one.
    static constexpr int GrowthStep = sizeof(T) >= 4096 ? 1 : static_cast<int>(4096 / sizeof(T));

    T* Data = nullptr;
    int Capacity = 0; // elements allocated
    int Size = 0;     // logical length; the cursor's bound

    Array() : IndexCnt(&Size) {}
    explicit Array(int n) : IndexCnt(&Size) { Alloc(n); }
    Array(const Array& other) : IndexCnt(&Size) { Assign(other); }
    Array& operator=(const Array& other)
    {
        Assign(other);
        return *this;
    }
    ~Array() { Free(); }

    T& operator[](int i) { return Data[i]; }
    const T& operator[](int i) const { return Data[i]; }

    // Allocates n + 1 zeroed elements (the one past the end terminates an
    // n-character text) and makes Size and Capacity n. Returns n, or 0 with
    // the array empty when memory runs out. Meant for an empty array; a
    // buffer already held is released first.
    int Alloc(int n)
    {
        Free();
        if (n < 0)
            return 0;
        void* block = sorvi::containers::AllocateZeroed(static_cast<std::size_t>(n) + 1, sizeof(T));
        if (block == nullptr)
            return 0;
        Data = static_cast<T*>(block);
        Size = n;
        Capacity = n;
        return n;
    }

    // Sets the logical length. Within Capacity nothing is reallocated (also
    // when shrinking). Otherwise the buffer grows to n rounded up to whole
    // growth steps, keeping the contents; the new part is not cleared.
    // Returns n, or the unchanged old Size when memory runs out.
    int SetSize(int n)
    {
        if (Capacity >= n) {
            Size = n;
            return n;
        }
        long long capacity = static_cast<long long>(n) / GrowthStep * GrowthStep;
        if (n % GrowthStep != 0)
            capacity += GrowthStep;
        if (capacity > INT_MAX)
            return Size;
        void* block = sorvi::containers::Reallocate(Data, static_cast<std::size_t>(capacity) * sizeof(T));
        if (block == nullptr)
            return Size;
        Data = static_cast<T*>(block);
        Capacity = static_cast<int>(capacity);
        Size = n;
        return n;
    }

    // Stores value in elements 0 .. Size - 1; returns Size.
    int Fill(const T& value)
    {
        for (int i = 0; i < Size; ++i)
            Data[i] = value;
        return Size;
    }

    // Clears the bytes of elements 0 .. Size - 1.
    void ZeroFill()
    {
        if (Size > 0)
            std::memset(static_cast<void*>(Data), 0, static_cast<std::size_t>(Size) * sizeof(T));
    }

    // Releases the buffer (pointed-to objects are untouched).
    void Free()
    {
        sorvi::containers::Release(Data);
        Data = nullptr;
        Size = 0;
        Capacity = 0;
    }

    // Copies other into this array: the cursor position comes along, the
    // bound stays on this array's own Size. The array grows to other's Size
    // when that is larger (nothing is copied when it cannot); a larger Size
    // of this array and its elements beyond other's are kept. Returns false
    // when the growth failed.
    bool Assign(const Array& other)
    {
        if (&other == this)
            return true;
        Index = other.Index;
        if (other.Size > Size && SetSize(other.Size) != other.Size)
            return false;
        if (other.Size > 0)
            std::memcpy(static_cast<void*>(Data), other.Data, static_cast<std::size_t>(other.Size) * sizeof(T));
        return true;
    }
};
