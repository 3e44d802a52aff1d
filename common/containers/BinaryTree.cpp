/*
 * Builds the record tree in an untyped pool: Insert descends by Compare to an empty link or to an
 * equal record that Merge absorbs, and First and Next walk in key order by climbing Parent links,
 * keeping only Current between calls.
 */
#include "common/containers/BinaryTree.h"

#include <algorithm>
#include <cstring>

// Widened to the BinaryNode header, since each record's first bytes hold its links.
BinaryRoot::BinaryRoot(int recordSize, CompareFunction compare, MergeFunction merge)
    : RecordSize(std::max(recordSize, static_cast<int>(sizeof(BinaryNode)))),
      Pool(std::make_unique<UntypedPool>(RecordSize, 0)), Compare(std::move(compare)), Merge(std::move(merge))
{
}

BinaryRoot::~BinaryRoot() = default;

int BinaryRoot::Insert(const void* key)
{
    int result = 0;
    int* link = &Root;
    int parent = Root;
    bool merged = false;
    while (*link != -1) {
        const int node = *link;
        const int rc = Compare(Node(node), key);
        // An equal key without Merge goes right, so it walks after the records equal to it.
        if (rc == 0 && Merge) {
            result = Merge(Node(node), key);
            merged = true;
            break;
        }
        parent = node;
        link = rc > 0 ? &Node(node)->Left : &Node(node)->Right;
    }
    if (!merged) {
        const int index = Pool->New();
        if (index >= 0) {
            // Blocks never move, so link still addresses the parent's field.
            *link = index;
            ++NodeCount;
            BinaryNode* record = Node(index);
            std::memcpy(static_cast<void*>(record), key, static_cast<std::size_t>(RecordSize));
            record->Left = -1;
            record->Right = -1;
            record->Parent = parent;
            result = 1;
        }
    }
    UpdateCurrent();
    return result;
}

void* BinaryRoot::First()
{
    if (Root == -1)
        return nullptr;
    Current = Root;
    while (Node(Current)->Left != -1)
        Current = Node(Current)->Left;
    State = 0;
    return Node(Current);
}

void* BinaryRoot::Next()
{
    if (Current == -1)
        return nullptr;
    if (Node(Current)->Right != -1) {
        Current = Node(Current)->Right;
        while (Node(Current)->Left != -1)
            Current = Node(Current)->Left;
        return Node(Current);
    }
    // Without a right subtree, the climb stops at the first parent reached from its left: under
    // root 5 with children 3 and 8, Next from 3 gives 5, and from 8 it passes the root and returns
    // null.
    for (;;) {
        const int p = Node(Current)->Parent;
        if (p == -1)
            return nullptr;
        const bool fromLeft = Node(p)->Left == Current;
        Current = p;
        if (fromLeft)
            return Node(p);
    }
}

void BinaryRoot::UpdateCurrent()
{
    if (Current != -1)
        CurrentRecord = Node(Current);
}
