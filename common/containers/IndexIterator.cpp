/*
 * Keeps an index list's slot array as listed ids, spare ids, empty -1 slots and a free-id stack
 * ending at the last slot, and every growth or copy moves that stack to the new end. Adding an id
 * first makes room behind the spare ids, a whole block at a time. Where the array may move, a
 * list-mode cursor is pointed again from Index. Sorting folds the free ids into the spare ids,
 * pre-shuffles a long list and sorts the listed ids.
 */
#include "common/containers/IndexIterator.h"

#include "common/containers/Allocation.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t SlotBytes(long long n)
{
    return static_cast<std::size_t>(n) * sizeof(int);
}

void FillEmpty(int* from, int* to)
{
    std::fill(from, to, -1);
}

} // namespace

TIndexIterator::TIndexIterator(int capacity) : IndexCnt(&Size)
{
    Init(capacity);
}

TIndexIterator::TIndexIterator(const TIndexIterator& other) : IndexCnt(&Size)
{
    Assign(other);
}

TIndexIterator& TIndexIterator::operator=(const TIndexIterator& other)
{
    Assign(other);
    return *this;
}

TIndexIterator::~TIndexIterator()
{
    Free();
}

void TIndexIterator::Init(int capacity)
{
    Free();
    // At most one block is taken; if that fails, Size and FreeTop stay 0.
    const int slots = std::clamp(capacity, 1, SlotBlock);
    Items = static_cast<int*>(sorvi::containers::Allocate(SlotBytes(slots)));
    if (Items != nullptr) {
        Size = slots;
        FillEmpty(Items, Items + Size);
    }
    Used = 0;
    Assigned = 0;
    FreeTop = Size;
}

void TIndexIterator::Free()
{
    sorvi::containers::Release(Items);
    Items = nullptr;
    Size = 0;
    Used = 0;
    Assigned = 0;
    FreeTop = 0;
    if (!Natural)
        Current = nullptr;
}

void TIndexIterator::Clear()
{
    Used = 0;
    Assigned = 0;
    FreeTop = Size;
}

bool TIndexIterator::Reserve(int n)
{
    // Whole blocks: n up to 1024 gives 1024, n = 1500 gives 2048.
    long long target = SlotBlock;
    if (n > SlotBlock)
        target = (static_cast<long long>(n) + SlotBlock - 1) / SlotBlock * SlotBlock;
    if (Size >= target)
        return true;
    if (target > INT_MAX)
        return false;
    int* grown = static_cast<int*>(sorvi::containers::Reallocate(Items, SlotBytes(target)));
    if (grown == nullptr)
        return false;
    // Read before the realloc, as a list-mode cursor's slot pointer may then dangle; it is set
    // again from Index at the end.
    const bool cursorOnSlot = !Natural && Current != nullptr;
    Items = grown;
    // The free-id stack keeps its place at the end of the array: its ids move
    // to the new end in the same order and the slots between are empty.
    const int stacked = Size - FreeTop;
    const int newTop = static_cast<int>(target) - stacked;
    // The move precedes the fill, which covers the old stack: four free ids at 1020 .. 1023 of
    // 1024 slots go to 2044 .. 2047 of 2048, and 1020 .. 2043 become -1.
    if (stacked > 0)
        std::memmove(Items + newTop, Items + FreeTop, SlotBytes(stacked));
    FillEmpty(Items + FreeTop, Items + newTop);
    FreeTop = newTop;
    Size = static_cast<int>(target);
    if (cursorOnSlot)
        SetIndex(Index);
    return true;
}

bool TIndexIterator::RoomBehindAssigned()
{
    if (Assigned >= FreeTop)
        Reserve(Size + 1);
    return Assigned < FreeTop;
}

void TIndexIterator::Append(int id)
{
    InsertAt(Used, id);
}

int TIndexIterator::InsertAt(int pos, int id)
{
    if (!RoomBehindAssigned())
        return 0;
    if (pos > Used)
        pos = Used;
    // The rest of the list and the spare ids move up by one.
    std::memmove(Items + pos + 1, Items + pos, SlotBytes(Assigned - pos));
    Items[pos] = id;
    ++Used;
    ++Assigned;
    return 1;
}

void TIndexIterator::RemoveAt(int pos)
{
    if (pos < 0 || pos >= Used)
        return;
    const int id = Items[pos];
    // Spare ids move down too and the removed id takes the last assigned slot: [a b c | x y] with
    // Used 3 and RemoveAt(1) gives [a c | x y b], Assigned unchanged.
    std::memmove(Items + pos, Items + pos + 1, SlotBytes(Assigned - pos - 1));
    --Used;
    Items[Assigned - 1] = id;
}

int TIndexIterator::ReuseAt(int pos)
{
    if (pos < 0 || pos >= Used || Used == Assigned)
        return -1;
    const int id = Items[Used];
    std::memmove(Items + pos + 1, Items + pos, SlotBytes(Used - pos));
    Items[pos] = id;
    ++Used;
    return id;
}

void TIndexIterator::AppendAssigned(int id)
{
    if (!RoomBehindAssigned())
        return;
    Items[Assigned] = id;
    ++Assigned;
}

void TIndexIterator::PushFree(int id)
{
    // The array first reaches IdRange slots; if the stack would still meet the assigned slots it
    // grows one block, and failing that the id is dropped.
    if (IdRange > Size)
        Reserve(IdRange);
    if (FreeTop <= Assigned)
        Reserve(Size + 1);
    if (FreeTop <= Assigned)
        return;
    --FreeTop;
    Items[FreeTop] = id;
}

int TIndexIterator::Find(int id) const
{
    for (int pos = 0; pos < Used; ++pos)
        if (Items[pos] == id)
            return pos;
    return -1;
}

bool TIndexIterator::Assign(const TIndexIterator& other)
{
    if (&other == this)
        return true;
    if (other.Size > Size && !Reserve(other.Size))
        return false;
    if (other.Size > 0)
        std::memcpy(Items, other.Items, SlotBytes(other.Size));
    // A larger copy keeps its size: the slots past other's are empty and the
    // free-id stack moves to this list's end.
    const int stacked = other.Size - other.FreeTop;
    FreeTop = Size - stacked;
    if (Size > other.Size) {
        // In a larger array other's stack, copied into the same slots, moves to the end: two free
        // ids of a 1024-slot list land in slots 2046 and 2047 of 2048.
        if (stacked > 0)
            std::memmove(Items + FreeTop, Items + other.FreeTop, SlotBytes(stacked));
        FillEmpty(Items + other.FreeTop, Items + FreeTop);
    }
    IdRange = other.IdRange;
    ElementCount = other.ElementCount;
    Used = other.Used;
    Assigned = other.Assigned;
    Natural = other.Natural;
    Index = other.Index;
    // Any other bound, null included, becomes this list's Size.
    if (other.Bound == &other.Used)
        Bound = &Used;
    else if (other.Bound == &other.IdRange)
        Bound = &IdRange;
    else
        Bound = &Size;
    SetIndex(Index);
    return true;
}

void TIndexIterator::PrepareSort()
{
    // 1. The free ids join the spare ids behind the list, in slot order; the
    //    stack is then empty, so no id is both spare and free.
    const int stacked = Size - FreeTop;
    if (stacked > 0) {
        std::memmove(Items + Assigned, Items + FreeTop, SlotBytes(stacked));
        Assigned += stacked;
        // Filling starts past whichever comes later, the moved ids or the old stack: Assigned 5,
        // FreeTop 1020, Size 1024 moves four ids to 5 .. 8 and empties 1020 .. 1023.
        FillEmpty(Items + std::max(Assigned, FreeTop), Items + Size);
        FreeTop = Size;
    }
    // 2. A long list is pre-shuffled, so that the quicksort does not meet a
    //    presorted list.
    if (Used > 1000)
        sorvi::containers::PreShuffleIds(Items, Used);
}

void TIndexIterator::SortWith(Trampoline compare, void* context)
{
    // 3. The listed ids are sorted.
    if (Used > 1)
        qsort_r(Items, static_cast<std::size_t>(Used), sizeof(int), compare, context);
}

namespace sorvi::containers {

void PreShuffleIds(int* slots, int n)
{
    // Swaps every other end pair: for n = 1001, slot 0 with 1000, 2 with 998, up to 498 with 502.
    for (int k = 0; k < (n - 2) / 2; k += 2)
        std::swap(slots[k], slots[n - 1 - k]);

    constexpr int width = 20;
    IndexBase temporary[width];
    auto swapBlocks = [&](int a, int b) {
        std::memcpy(static_cast<void*>(temporary), slots + a, sizeof temporary);
        std::memmove(slots + a, slots + b, sizeof temporary);
        std::memcpy(slots + b, static_cast<const void*>(temporary), sizeof temporary);
    };
    // For n = 1001, m = 46 and t runs 0 .. 11: blocks 0 .. 19 and 980 .. 999 swap first, later 10
    // .. 29 and 970 .. 989.
    const int m = n / 20 - 4;
    for (int t = 0; 2 * t < m / 2; ++t)
        swapBlocks(20 * t, n - 21 - 20 * t);
    for (int t = 0; 2 * t < m / 2; ++t)
        swapBlocks(10 + 20 * t, n - 31 - 20 * t);
}

} // namespace sorvi::containers
