#pragma once
// Index list: an ordered list of element ids over a pool that lives
// elsewhere, which doubles as a cursor over the list or over the whole id
// range of the pool. One slot array holds, in this order:
//
//   slots 0 .. Used - 1          the listed ids, in list order
//   slots Used .. Assigned - 1   spare ids (the holder's ids not listed)
//   slots Assigned .. FreeTop - 1  empty (-1)
//   slots FreeTop .. Size - 1    a stack of free ids, growing downward
//
// The slot array grows in blocks of 1024 slots and may move when it grows,
// so a held Current must be set again after any operation that can grow.
#include "common/containers/IndexCnt.h"

#include <type_traits>
#include <utility>

class TIndexIterator : public IndexCnt {
public:
    static constexpr int SlotBlock = 1024;

    int* Items = nullptr;   // slot array; an empty slot holds -1
    int Used = 0;           // ids in the list
    int Assigned = 0;       // leading slots holding ids: the list and the spare ids
    int FreeTop = 0;        // first slot of the free-id stack (== Size when empty)
    int Size = 0;           // slots allocated
    int* Current = nullptr; // list mode: the slot at Index (null outside); natural mode: &Index
    int Natural = 0;        // 1 while the cursor walks 0 .. IdRange - 1 directly
    int IdRange = 0;        // ids the holder's pool has handed out
    int ElementCount = 0;   // a count that derived classes keep

    explicit TIndexIterator(int capacity);
    TIndexIterator(const TIndexIterator& other);
    TIndexIterator& operator=(const TIndexIterator& other);
    ~TIndexIterator();

    // min(capacity, 1024) slots, all -1, an empty list and free stack. For a
    // new list or one after Free.
    void Init(int capacity);
    // Releases the slots; the list must be initialised again before use.
    void Free();
    // Empties list, spare ids and free stack for a rebuild; the slots keep
    // their contents.
    void Clear();
    // Makes room for n slots (1024, or n rounded up to a multiple of 1024).
    // New slots are -1 and the free-id stack stays at the end of the array.
    // False, with nothing changed, when memory runs out.
    bool Reserve(int n);
    int* At(int pos) { return Items + pos; }
    const int* At(int pos) const { return Items + pos; }

    // Appends id to the list, growing by one block when there is no room.
    // When memory runs out the id is lost and nothing changes.
    void Append(int id);
    // Inserts id at pos (an append for pos >= Used). Spare ids move up
    // behind the list. Returns 1.
    int InsertAt(int pos, int id);
    // Takes the id at pos out of the list; it becomes the last spare id.
    void RemoveAt(int pos);
    // Moves the first spare id into the list at pos and returns it; -1 and
    // no change when pos equals Used or there is no spare id.
    int ReuseAt(int pos);
    // Adds id as a new spare id behind the list and the spare ids.
    void AppendAssigned(int id);
    // Pushes id on the free-id stack (room for IdRange slots is made first).
    void PushFree(int id);
    // First list position holding id, or -1 (a linear scan of the list).
    int Find(int id) const;
    // Makes this list a copy of other, with the cursor bound to this list's
    // own counter of the kind other's is bound to. False, with nothing
    // changed, when the slots cannot grow to other's size.
    bool Assign(const TIndexIterator& other);

    // Orders the list: free ids first join the spare ids, a long list is
    // pre-shuffled, then the listed ids are sorted with the C library's
    // qsort. compare(const int* a, const int* b) returns negative, 0 or
    // positive as a sorts before, with or after b; it need not be a strict
    // ordering. Ids that compare equal end in no defined order.
    template <class Compare>
    void Sort(Compare&& compare)
    {
        PrepareSort();
        SortPrepared(std::forward<Compare>(compare));
    }
    // The first two steps of Sort: the free ids join the spare ids and a
    // long list is pre-shuffled. The list is then in the order from which
    // Sort's qsort starts; glibc's qsort is a stable merge sort, so ids that
    // compare equal keep this order.
    void PrepareSort();
    // The last step of Sort alone, on a list that PrepareSort has readied.
    template <class Compare>
    void SortPrepared(Compare&& compare)
    {
        if constexpr (std::is_function_v<std::remove_reference_t<Compare>>) {
            auto* function = &compare;
            SortBy(function);
        } else {
            SortBy(compare);
        }
    }

    // Cursor over the list.
    void First()
    {
        Bound = &Used;
        Index = 0;
        Natural = 0;
        Current = Size > 0 ? Items : nullptr;
    }
    void SetIndex(int i)
    {
        Index = i;
        if (Natural)
            Current = &Index;
        else
            Current = (i >= 0 && i < Size) ? Items + i : nullptr;
    }
    void Next() { SetIndex(Index + 1); }
    void Prev() { SetIndex(Index - 1); }
    // Cursor over the ids 0 .. IdRange - 1, whatever the list holds.
    void FirstNatural()
    {
        Bound = &IdRange;
        Index = 0;
        Natural = 1;
        Current = &Index;
    }
    void LastNatural()
    {
        Bound = &IdRange;
        Index = IdRange - 1;
        Natural = 1;
        Current = &Index;
    }
    // The id at the cursor; read while IsValid.
    int CurrentId() const { return *Current; }

private:
    using Trampoline = int (*)(const void*, const void*, void*);
    template <class F>
    void SortBy(F& compare)
    {
        SortWith(
            [](const void* a, const void* b, void* context) -> int {
                return (*static_cast<F*>(context))(static_cast<const int*>(a), static_cast<const int*>(b));
            },
            const_cast<void*>(static_cast<const void*>(&compare)));
    }
    void SortWith(Trampoline compare, void* context);
    // True when slot Assigned is free for one more id, after growing by one
    // block when needed.
    bool RoomBehindAssigned();
};

class IndexIterator : public TIndexIterator {
public:
    using TIndexIterator::TIndexIterator;
};

namespace sorvi::containers {
// Rearranges slots 0 .. n - 1 of a long list before it is sorted: pairs from
// both ends, then blocks of 20 from both ends, then blocks of 20 offset by 10.
void PreShuffleIds(int* slots, int n);
} // namespace sorvi::containers

// One id, -1 until set: the base of the master index classes and the cell of
// the sort's block swaps.
struct IndexBase {
    int Value;
    IndexBase() : Value(-1) {}
};
