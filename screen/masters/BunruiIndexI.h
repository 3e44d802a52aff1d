#pragma once
// The vendor search list: the ids of the vendors of one vendor table, in
// ascending id order, with the vendor's code as its key.
#include "estimate/masters/Bunrui.h"
#include "screen/masters/CodedMasterIndexI.h"

class BunruiIndexI : public CodedMasterIndexI<BUNRUI, BunruiTable> {
public:
    // An empty list over an empty table; vendor reports also use one as a
    // plain id list. A code not found warns "該当する業者がありません."
    // captioned "業者の検索".
    explicit BunruiIndexI(int capacity = BunruiTable::kMaxEntries);
};

// The calling thread's vendor search list, filled from the process-wide
// master's current table. One list per thread, so that its pick list opens
// where the user left it.
BunruiIndexI& BunruiSearchList();
