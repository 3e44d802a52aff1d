#pragma once
// The vendor search list: the ids of the vendors of one vendor table, in
// ascending id order, with the vendor's code as its key.
#include "estimate/Bunrui.h"
#include "masters/MasterIndexIterator.h"

#include <memory>

class BunruiIndexI : public MasterIndexIterator {
public:
    // An empty list over an empty table; vendor reports also use one as a
    // plain id list.
    explicit BunruiIndexI(int capacity = BunruiTable::kMaxEntries);

    // Keeps the table and lists its vendors in ascending id order.
    void Take(std::shared_ptr<const BunruiTable> table);
    // Take of the process-wide master's current table (an empty table when
    // there is no master).
    void TakeCurrent();
    // The table the list was filled from.
    const BunruiTable& Table() const { return *table_; }

    // The code's leading, optionally signed, decimal number; 0 when it has
    // none or the id names no vendor.
    int NumericKey(int id) override;
    // The vendor's code; the empty text for an id that names no vendor.
    const char* CodeText(int id) override;
    // The vendor's one-line text (BUNRUI::Format), in a buffer of the
    // calling thread valid until its next DisplayText of a vendor list.
    const char* DisplayText(int id) override;
    int IsValid(int id) override;
    // The first listed vendor whose code equals the text byte for byte;
    // warns "該当する業者がありません." captioned "業者の検索".
    int FindCode(WinManager* screen, const char* text, int* id, int warn) override;

private:
    std::shared_ptr<const BunruiTable> table_;
};

// The calling thread's vendor search list, filled from the process-wide
// master's current table. One list per thread, so that its pick list opens
// where the user left it.
BunruiIndexI& BunruiSearchList();
