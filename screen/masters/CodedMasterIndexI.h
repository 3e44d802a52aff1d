#pragma once
// The search list of a master whose entries are keyed by a text code (the
// vendors, the Dorna work types): the ids of the entries of one table, in
// ascending id order. MasterT is the master class (Instance, Snapshot), TableT
// its immutable table (Count, IsValid, Format, entries[id].code). The
// derived list names its pick-list width and its "not found" warning.
#include "estimate/masters/CodeIndexSearch.h"
#include "estimate/files/FileFields.h"
#include "screen/masters/MasterIndexIterator.h"
#include "common/messages/MessageBox.h"

#include <cstddef>
#include <cstring>
#include <memory>

template <class MasterT, class TableT>
class CodedMasterIndexI : public MasterIndexIterator {
public:
    // Keeps the table and lists its entries in ascending id order (an empty
    // table for null).
    void Take(std::shared_ptr<const TableT> table)
    {
        table_ = table != nullptr ? std::move(table) : std::make_shared<TableT>();
        ListTableIds(*table_, *this);
    }
    // Take of the process-wide master's current table (an empty table when
    // there is no master).
    void TakeCurrent()
    {
        const MasterT* master = MasterT::Instance();
        Take(master != nullptr ? master->Snapshot() : nullptr);
    }
    // The table the list was filled from.
    const TableT& Table() const { return *table_; }

    // The code's leading, optionally signed, decimal number; 0 when it has
    // none or the id names no entry.
    int NumericKey(int id) override { return table_->IsValid(id) ? sorvi::estimate::ParseLeadingInt(Code(id)) : 0; }
    // The entry's code; the empty text for an id that names none.
    const char* CodeText(int id) override { return table_->IsValid(id) ? Code(id) : ""; }
    // The entry's one-line text (the table's Format), in a buffer of the
    // calling thread valid until its next DisplayText of a list of this kind.
    const char* DisplayText(int id) override
    {
        thread_local char buffer[61];
        table_->Format(id, buffer);
        return buffer;
    }
    int IsValid(int id) override { return table_->IsValid(id) ? 1 : 0; }
    // The first listed entry whose code equals the text byte for byte;
    // otherwise the list's warning when warn is set.
    int FindCode(WinManager*, const char* text, int* id, int warn) override
    {
        for (int pos = 0; pos < Used; ++pos) {
            const int candidate = Items[pos];
            if (table_->IsValid(candidate) && std::strcmp(Code(candidate), text != nullptr ? text : "") == 0) {
                *id = candidate;
                return 1;
            }
        }
        if (warn != 0)
            MsgWarningBox(notFound_, caption_);
        return 0;
    }

protected:
    // An empty list over an empty table, with codes of kCodeCharacters.
    CodedMasterIndexI(int capacity, int boxWidth, const char* notFound, const char* caption)
        : MasterIndexIterator(capacity), table_(std::make_shared<TableT>()), notFound_(notFound), caption_(caption)
    {
        KeySet = kCodeCharacters;
        BoxWidth = boxWidth;
    }

private:
    const char* Code(int id) const { return table_->entries[static_cast<std::size_t>(id)].code; }

    std::shared_ptr<const TableT> table_;
    const char* notFound_;
    const char* caption_;
};
