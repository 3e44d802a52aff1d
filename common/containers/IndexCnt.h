#pragma once
// The cursor that every container and index list carries: a position and a
// pointer to the count that bounds it. The bound always points at a counter
// of the object that owns the cursor, never into another object, so copies
// bind their own counters instead of copying the pointer.

struct IndexCnt {
    int Index = 0;
    int* Bound = nullptr;

    // 0 <= Index < *Bound.
    bool IsValid() const { return Bound != nullptr && Index >= 0 && Index < *Bound; }

protected:
    explicit IndexCnt(int* bound) : Bound(bound) {}
    ~IndexCnt() = default;
    // Copying the pointer would bind a copy to the other object's counter;
    // owners rebind in their own copy operations.
    IndexCnt(const IndexCnt&) = delete;
    IndexCnt& operator=(const IndexCnt&) = delete;
};
