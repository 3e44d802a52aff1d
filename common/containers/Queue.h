#pragma once
// Ring buffer over the first Size elements of an Array: a fixed number of
// places, items taken in the order they were put. A push into a full ring is
// dropped.
#include "common/containers/Array.h"

template <class T>
class Queue : public Array<T> {
public:
    int WriteIndex = 0; // where the next item is stored
    int ReadIndex = 0;  // where the next item is taken
    int LastIndex = -1; // position of the item taken last
    int Count = 0;      // items waiting

    // A ring of exactly n zeroed places.
    explicit Queue(int n) : Array<T>(n) {}
    Queue(const Queue&) = delete;
    Queue& operator=(const Queue&) = delete;
    ~Queue()
    {
        WriteIndex = 0;
        ReadIndex = 0;
        Count = 0;
    }

    // Stores x behind the waiting items; false (and nothing changes) when
    // the ring is full.
    bool Put(const T& x)
    {
        if (Count >= this->Size)
            return false;
        this->Data[WriteIndex] = x;
        ++Count;
        if (++WriteIndex >= this->Size)
            WriteIndex = 0;
        return true;
    }

    // Takes the oldest waiting item into out; false, with nothing changed,
    // when none waits.
    bool Get(T& out)
    {
        if (Count <= 0)
            return false;
        out = this->Data[ReadIndex];
        LastIndex = ReadIndex;
        if (++ReadIndex >= this->Size)
            ReadIndex = 0;
        --Count;
        return true;
    }
};
