#pragma once
// The Dorna work-type search list: the ids of the work types of one
// work-type table, in ascending id order, with the work type's code as its
// key, shown in a pick list 40 columns wide.
#include "estimate/DnKoshu.h"
#include "masters/MasterIndexIterator.h"

#include <memory>

class DnKoshuIndexI : public MasterIndexIterator {
public:
    // An empty list over an empty table.
    explicit DnKoshuIndexI(int capacity = DnKoshuTable::kMaxEntries);

    // Keeps the table and lists its work types in ascending id order.
    void Take(std::shared_ptr<const DnKoshuTable> table);
    // Take of the process-wide master's current table (an empty table when
    // there is no master).
    void TakeCurrent();
    // The table the list was filled from.
    const DnKoshuTable& Table() const { return *table_; }

    // The code's leading, optionally signed, decimal number; 0 when it has
    // none or the id names no work type.
    int NumericKey(int id) override;
    // The work type's code; the empty text for an id that names none.
    const char* CodeText(int id) override;
    // The work type's one-line text (DNKOSHU::Format), in a buffer of the
    // calling thread valid until its next DisplayText of a work-type list.
    const char* DisplayText(int id) override;
    int IsValid(int id) override;
    // The first listed work type whose code equals the text byte for byte;
    // warns "該当するDorna工種がありません." captioned "Dorna工種の検索".
    int FindCode(WinManager* screen, const char* text, int* id, int warn) override;

private:
    std::shared_ptr<const DnKoshuTable> table_;
};

// The calling thread's work-type search list, filled from the process-wide
// master's current table. One list per thread, so that its pick list opens
// where the user left it.
DnKoshuIndexI& DnKoshuSearchList();
