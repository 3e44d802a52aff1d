#pragma once
// The Dorna work-type search list: the ids of the work types of one
// work-type table, in ascending id order, with the work type's code as its
// key, shown in a pick list 40 columns wide.
#include "estimate/masters/DnKoshu.h"
#include "screen/masters/CodedMasterIndexI.h"

class DnKoshuIndexI : public CodedMasterIndexI<DNKOSHU, DnKoshuTable> {
public:
    // An empty list over an empty table. A code not found warns
    // "該当するDorna工種がありません." captioned "Dorna工種の検索".
    explicit DnKoshuIndexI(int capacity = DnKoshuTable::kMaxEntries);
};

// The calling thread's work-type search list, filled from the process-wide
// master's current table. One list per thread, so that its pick list opens
// where the user left it.
DnKoshuIndexI& DnKoshuSearchList();
