#pragma once
// Counted lists over Array: List<T> and Stack<T> share one layout, Count
// elements in use from index 0; the name says how the holder uses it. They
// grow one element at a time through Array::SetSize, so a run of pushes
// reallocates once per growth step.
#include "common/containers/Array.h"

#include <cstring>

namespace sorvi::containers {

// What List and Stack have in common.
template <class T>
class CountedArray : public Array<T> {
public:
    int Count = 0; // elements in use

    CountedArray() = default;
    explicit CountedArray(int n) : Array<T>(n) {}
    CountedArray(const CountedArray& other) : Array<T>(other), Count(other.Count) {}
    CountedArray& operator=(const CountedArray& other)
    {
        if (&other != this && this->Assign(other))
            Count = other.Count;
        return *this;
    }
    ~CountedArray() { Count = 0; }

    // Stores x after the last element in use. False, with nothing stored,
    // when the array cannot grow.
    bool Push(const T& x)
    {
        if (this->SetSize(Count + 1) != Count + 1)
            return false;
        this->Data[Count] = x;
        ++Count;
        return true;
    }

    // Moves elements pos .. Count - 1 up by one and stores x at pos. The
    // caller guarantees 0 <= pos <= Count and room for Count + 1 elements.
    void InsertAt(int pos, const T& x)
    {
        if (Count > pos)
            std::memmove(static_cast<void*>(this->Data + pos + 1), this->Data + pos,
                         static_cast<std::size_t>(Count - pos) * sizeof(T));
        this->Data[pos] = x;
        ++Count;
    }

    // Inserts x before the first element that sorts after it, so elements
    // equal to x keep their arrival order ahead of it. compare(a, b) returns
    // negative, 0 or positive as a sorts before, with or after b. Returns the
    // position, or -1 with nothing changed when the array cannot grow.
    template <class Compare>
    int InsertSorted(const T& x, Compare&& compare)
    {
        int i = 0;
        while (i < Count && !(compare(this->Data[i], x) > 0))
            ++i;
        if (this->SetSize(Count + 1) != Count + 1)
            return -1;
        InsertAt(i, x);
        return i;
    }
};

} // namespace sorvi::containers

template <class T>
class List : public sorvi::containers::CountedArray<T> {
public:
    using sorvi::containers::CountedArray<T>::CountedArray;
};

template <class T>
class Stack : public sorvi::containers::CountedArray<T> {
public:
    using sorvi::containers::CountedArray<T>::CountedArray;

    // Takes the top element into out. On an empty stack nothing happens and
    // the result is false.
    bool Pop(T& out)
    {
        if (this->Count <= 0)
            return false;
        --this->Count;
        out = this->Data[this->Count];
        return true;
    }
};
