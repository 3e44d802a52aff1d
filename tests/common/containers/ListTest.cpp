/*
 * Exercises the growable List and the Stack built on it through their public fields and calls. It
 * covers sorted insertion that keeps equal keys in arrival order and reports the slot used,
 * positional insertion, assignment, and last-in-first-out popping. It also covers pushes and
 * insertions that fail without effect when an AllocationFailureScope refuses memory; a scope of n
 * lets n allocations succeed and fails the rest.
 */
#include "common/containers/List.h"

#include <gtest/gtest.h>

#include <vector>

using sorvi::containers::AllocationFailureScope;

namespace {

// Twelve bytes, like the selection entries ordered by level.
struct SortIndex {
    int level;
    int arrival;
    int spare = 0;
};

// Returns negative, zero or positive like a three-way compare; the levels used here are small, so
// the subtraction stays in range.
int ByLevel(const SortIndex& a, const SortIndex& b)
{
    return a.level - b.level;
}

std::vector<int> Arrivals(const List<SortIndex>& list)
{
    std::vector<int> out;
    for (int i = 0; i < list.Count; ++i)
        out.push_back(list[i].arrival);
    return out;
}

TEST(List, InsertSortedKeepsEqualKeysInArrivalOrder)
{
    List<SortIndex> list;
    const int levels[] = {2, 1, 2, 3, 2, 0, 1};
    // Each entry goes after any entries of equal level already present, so the three level-2
    // entries end up as arrivals 0, 2, 4.
    for (int i = 0; i < 7; ++i)
        list.InsertSorted(SortIndex{levels[i], i}, ByLevel);
    // level 0: 5; level 1: 1, 6; level 2: 0, 2, 4; level 3: 3
    EXPECT_EQ(Arrivals(list), (std::vector<int>{5, 1, 6, 0, 2, 4, 3}));
    // The default list holds 341 entries of this twelve-byte type, 4092 bytes, before it must
    // grow.
    EXPECT_EQ(list.Capacity, 341);
}

TEST(List, InsertSortedReturnsThePositionAndFailsWithoutChange)
{
    List<SortIndex> list;
    EXPECT_EQ(list.InsertSorted(SortIndex{5, 0}, ByLevel), 0);
    EXPECT_EQ(list.InsertSorted(SortIndex{5, 1}, ByLevel), 1);
    EXPECT_EQ(list.InsertSorted(SortIndex{1, 2}, ByLevel), 0);
    // Fills the list to its full default capacity of 341, so the next insertion must grow it and,
    // with no allocation allowed, cannot.
    for (int i = list.Count; i < 341; ++i)
        list.Push(SortIndex{9, i});
    AllocationFailureScope noAllocation(0);
    // -1 reports the failure; Count and the front entry (arrival 2, level 1) show nothing moved.
    EXPECT_EQ(list.InsertSorted(SortIndex{0, 99}, ByLevel), -1);
    EXPECT_EQ(list.Count, 341);
    EXPECT_EQ(list[0].arrival, 2);
}

TEST(List, InsertAtMovesTheTailUp)
{
    // The constructor argument sets the room (Size), not the Count.
    List<int> list(10);
    EXPECT_EQ(list.Count, 0);
    EXPECT_EQ(list.Size, 10);
    for (int v : {1, 2, 4})
        list.Push(v);
    list.InsertAt(2, 3);
    list.InsertAt(0, 0);
    // Position 5 equals Count here, so InsertAt appends.
    list.InsertAt(5, 5);
    ASSERT_EQ(list.Count, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i], i);
}

TEST(List, FailedPushStoresNothing)
{
    List<int> list(2);
    list.Push(1);
    list.Push(2);
    AllocationFailureScope noAllocation(0);
    // The list is full at its constructed size of 2, so the push needs memory and returns false,
    // leaving Count and Size as they were.
    EXPECT_FALSE(list.Push(3));
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Size, 2);
}

TEST(List, AssignmentCopiesTheCount)
{
    List<char*> source;
    char a = 'a', b = 'b';
    source.Push(&a);
    source.Push(&b);
    List<char*> copy;
    copy = source;
    EXPECT_EQ(copy.Count, 2);
    EXPECT_EQ(copy[1], &b);
    // The copy's Bound points at its own Size field, not at the source's.
    EXPECT_EQ(copy.Bound, &copy.Size);
}

TEST(Stack, PopsInReverseOrderAndAnEmptyPopChangesNothing)
{
    Stack<int> stack(20);
    for (int v : {1, 2, 3})
        stack.Push(v);
    int out = 0;
    for (int expected : {3, 2, 1}) {
        ASSERT_TRUE(stack.Pop(out));
        EXPECT_EQ(out, expected);
    }
    out = 77;
    // Pop on an empty stack returns false and leaves its output argument untouched.
    EXPECT_FALSE(stack.Pop(out));
    EXPECT_EQ(out, 77);
    EXPECT_EQ(stack.Count, 0);
}

} // namespace
