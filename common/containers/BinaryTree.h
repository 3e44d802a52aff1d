#pragma once
// Unbalanced binary search tree of fixed-size records, walked in key order.
// Records live in an owned untyped pool and link to each other by node index;
// each record begins with a BinaryNode. A merge callback folds a record whose
// key is already present into the stored one (how totals per key add up);
// without one, equal keys go right and walk in insertion order.
#include "common/containers/UntypedPool.h"

#include <functional>
#include <memory>

struct BinaryNode {
    int Left = -1;   // node index of the left child, -1 none
    int Right = -1;  // node index of the right child, -1 none
    int Parent = -1; // node index of the parent, -1 for the root
};

class BinaryRoot {
public:
    // compare(record, key): positive when the record sorts after the key,
    // 0 when equal, negative when before. Both point to whole records.
    using CompareFunction = std::function<int(const void* record, const void* key)>;
    // merge(record, key): folds key into the equal stored record; its result
    // is the result of Insert.
    using MergeFunction = std::function<int(void* record, const void* key)>;

    int RecordSize;                    // bytes per record, header included
    std::unique_ptr<UntypedPool> Pool; // the records
    CompareFunction Compare;
    MergeFunction Merge;           // may be empty
    int Root = -1;                 // node index of the root, -1 when empty
    int Current = -1;              // the walk's position, -1 before the first walk
    int State = 0;                 // the walk's internal state
    void* CurrentRecord = nullptr; // record of Current as of the last UpdateCurrent
    int NodeCount = 0;             // records linked into the tree

    BinaryRoot(int recordSize, CompareFunction compare, MergeFunction merge);
    virtual ~BinaryRoot();
    BinaryRoot(const BinaryRoot&) = delete;
    BinaryRoot& operator=(const BinaryRoot&) = delete;

    // Copies the record at key (its header is ignored) into the tree: 1 when
    // it was linked in, merge's result when it was merged into an equal
    // record, 0 when no record could be allocated (the tree is unchanged).
    int Insert(const void* key);
    // The smallest record, which becomes Current; null for an empty tree.
    void* First();
    // The record after Current in key order, which becomes Current; null
    // after the last (restart the walk with First).
    void* Next();
    // CurrentRecord = the record of Current, when there is one. A look-ahead
    // saves Current, calls Next, restores Current and calls this.
    void UpdateCurrent();

    BinaryNode* Node(int index) const { return reinterpret_cast<BinaryNode*>(Pool->Item(index)); }
};
