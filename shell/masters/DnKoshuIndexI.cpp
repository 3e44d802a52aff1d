/*
 * Lists the ids of a shared, read-only work-type table in ascending order, valid ones through
 * Append and the others through AppendAssigned. It answers key, code and display lookups from that
 * same table, so the list and the lookups change together, and only on Take. The pick list gets
 * DNKOSHU::kListBoxWidth as its box width. DnKoshuSearchList hands out one list per thread and
 * refreshes it from the master's current snapshot each time it is called.
 */
#include "masters/DnKoshuIndexI.h"

#include "estimate/FileFields.h"
#include "messages/MessageBox.h"
#include "text/SjisLiteral.h"

#include <cstring>

DnKoshuIndexI::DnKoshuIndexI(int capacity) : MasterIndexIterator(capacity), table_(std::make_shared<DnKoshuTable>())
{
    KeySet = kCodeCharacters;
    BoxWidth = DNKOSHU::kListBoxWidth;
}

void DnKoshuIndexI::Take(std::shared_ptr<const DnKoshuTable> table)
{
    table_ = table != nullptr ? std::move(table) : std::make_shared<DnKoshuTable>();
    Clear();
    for (int id = 0; id < table_->Count(); ++id) {
        if (table_->IsValid(id))
            Append(id);
        else
            AppendAssigned(id);
    }
}

void DnKoshuIndexI::TakeCurrent()
{
    const DNKOSHU* master = DNKOSHU::Instance();
    Take(master != nullptr ? master->Snapshot() : nullptr);
}

int DnKoshuIndexI::NumericKey(int id)
{
    return table_->IsValid(id) ? sorvi::estimate::ParseLeadingInt(table_->entries[static_cast<std::size_t>(id)].code) : 0;
}

const char* DnKoshuIndexI::CodeText(int id)
{
    return table_->IsValid(id) ? table_->entries[static_cast<std::size_t>(id)].code : "";
}

const char* DnKoshuIndexI::DisplayText(int id)
{
    thread_local char buffer[61];
    table_->Format(id, buffer);
    return buffer;
}

int DnKoshuIndexI::IsValid(int id) { return table_->IsValid(id) ? 1 : 0; }

int DnKoshuIndexI::FindCode(WinManager*, const char* text, int* id, int warn)
{
    for (int pos = 0; pos < Used; ++pos) {
        const int candidate = Items[pos];
        // Only valid entries are compared, byte for byte with strcmp, and a null text counts as
        // empty. On a miss, *id is left as it was and 0 is returned.
        if (table_->IsValid(candidate) &&
            std::strcmp(table_->entries[static_cast<std::size_t>(candidate)].code, text != nullptr ? text : "") == 0) {
            *id = candidate;
            return 1;
        }
    }
    if (warn != 0)
        MsgWarningBox("該当するDorna工種がありません."_sj, "Dorna工種の検索"_sj);
    return 0;
}

DnKoshuIndexI& DnKoshuSearchList()
{
    thread_local DnKoshuIndexI list;
    list.TakeCurrent();
    return list;
}
