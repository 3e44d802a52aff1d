/*
 * Tests BinaryRoot, whose fixed-size records begin with a BinaryNode header of node indices (Left,
 * Parent), where -1 means none. Insert copies a record into the tree and returns 1 for a new node.
 * For an equal key with a merge function, it returns that function's result instead. First and
 * Next walk the records in key order. Current holds the walk's node index, and UpdateCurrent sets
 * CurrentRecord from it again.
 */
#include "common/containers/BinaryTree.h"

#include "common/containers/Allocation.h"

#include <gtest/gtest.h>

#include <vector>

using sorvi::containers::AllocationFailureScope;

namespace {

struct Total : BinaryNode {
    int key;
    int arrival;
    long long amount;
};

int ByKey(const void* record, const void* key)
{
    // The difference of keys is negative when the record sorts before the key, zero when they are
    // equal.
    return static_cast<const Total*>(record)->key - static_cast<const Total*>(key)->key;
}

class TotalsTree : public BinaryRoot {
public:
    explicit TotalsTree(MergeFunction merge = nullptr) : BinaryRoot(sizeof(Total), ByKey, std::move(merge)) {}

    int Add(int key, long long amount = 1)
    {
        Total t{};
        t.Left = 99; // the header of a key is ignored
        t.key = key;
        // Arrival numbers count Add calls from 0, so a walk shows which insertion each record came
        // from.
        t.arrival = arrivals++;
        t.amount = amount;
        return Insert(&t);
    }

    // (key, arrival) in walk order.
    std::vector<std::pair<int, int>> Walk()
    {
        std::vector<std::pair<int, int>> out;
        for (void* r = First(); r != nullptr; r = Next())
            out.emplace_back(static_cast<Total*>(r)->key, static_cast<Total*>(r)->arrival);
        return out;
    }

    int arrivals = 0;
};

using Walk = std::vector<std::pair<int, int>>;

TEST(BinaryTree, EmptyTreeHasNoFirstRecord)
{
    TotalsTree tree;
    EXPECT_EQ(tree.First(), nullptr);
    EXPECT_EQ(tree.Current, -1);
}

TEST(BinaryTree, WalksInKeyOrder)
{
    TotalsTree tree;
    for (int key : {5, 3, 8, 4})
        EXPECT_EQ(tree.Add(key), 1);
    // Nodes are indexed in insertion order. Node(0) is the first record, key 5, with no parent.
    // Node(3) is key 4 (arrival 3), placed to the right of key 3 (Node(1)).
    EXPECT_EQ(tree.Walk(), (Walk{{3, 1}, {4, 3}, {5, 0}, {8, 2}}));
    EXPECT_EQ(tree.NodeCount, 4);
    EXPECT_EQ(tree.Node(0)->Parent, -1);
    EXPECT_EQ(tree.Node(3)->Parent, 1) << "4 hangs right of 3";
    EXPECT_EQ(tree.Node(3)->Left, -1);
}

TEST(BinaryTree, MergeFoldsAnEqualKeyAndPassesItsResultBack)
{
    int merges = 0;
    TotalsTree tree([&](void* record, const void* key) {
        ++merges;
        static_cast<Total*>(record)->amount += static_cast<const Total*>(key)->amount;
        return 7;
    });
    for (int key : {5, 3, 8})
        tree.Add(key, 10);
    // Key 3 already holds 10; the merge adds 5 into it and its 7 is passed back. No node is added,
    // and the first record in the walk holds 15.
    EXPECT_EQ(tree.Add(3, 5), 7);
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(tree.NodeCount, 3);
    EXPECT_EQ(static_cast<Total*>(tree.First())->amount, 15);
}

TEST(BinaryTree, WithoutMergeEqualKeysWalkInInsertionOrder)
{
    TotalsTree tree;
    for (int key : {5, 3, 5, 8, 5})
        tree.Add(key);
    EXPECT_EQ(tree.NodeCount, 5);
    // Without a merge, an equal key goes after the records already holding it, so arrivals 0, 2
    // and 4 of key 5 walk in that order.
    EXPECT_EQ(tree.Walk(), (Walk{{3, 1}, {5, 0}, {5, 2}, {5, 4}, {8, 3}}));
}

// A holder that looks two records ahead and comes back must see the walk go
// on exactly as without the look-ahead.
TEST(BinaryTree, LookAheadWithUpdateCurrentLeavesTheWalkUnchanged)
{
    TotalsTree tree;
    for (int key : {50, 20, 80, 10, 30, 70, 90, 60})
        tree.Add(key);
    const Walk plain = tree.Walk();

    Walk withLookAhead;
    for (void* r = tree.First(); r != nullptr; r = tree.Next()) {
        withLookAhead.emplace_back(static_cast<Total*>(r)->key, static_cast<Total*>(r)->arrival);
        // Save the walk's index, move two records ahead, then restore the index. UpdateCurrent
        // must bring CurrentRecord back to r, so the next Next goes on from r.
        const int saved = tree.Current;
        tree.Next();
        tree.Next();
        tree.Current = saved;
        tree.UpdateCurrent();
        EXPECT_EQ(tree.CurrentRecord, r);
    }
    EXPECT_EQ(withLookAhead, plain);
}

TEST(BinaryTree, FailedInsertLeavesTheTreeUnchanged)
{
    TotalsTree tree;
    tree.Add(1);
    for (int key = 2; key <= 256; ++key)
        tree.Add(key);
    // Inside the failure scope, inserting a 257th record returns 0. The count, the first record's
    // empty left link and the first key in the walk stay as before.
    AllocationFailureScope noAllocation(0);
    EXPECT_EQ(tree.Add(0), 0);
    EXPECT_EQ(tree.NodeCount, 256);
    EXPECT_EQ(tree.Node(0)->Left, -1);
    EXPECT_EQ(static_cast<Total*>(tree.First())->key, 1);
}

TEST(BinaryTree, InsertUpdatesTheCurrentRecord)
{
    TotalsTree tree;
    tree.Add(5);
    tree.Add(3);
    EXPECT_EQ(tree.CurrentRecord, nullptr) << "no walk yet";
    tree.First();
    // First left the walk on key 3; adding key 4 must leave CurrentRecord on that record of key 3.
    tree.Add(4);
    EXPECT_EQ(static_cast<Total*>(tree.CurrentRecord)->key, 3);
}

} // namespace
