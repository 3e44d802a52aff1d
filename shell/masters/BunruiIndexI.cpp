/*
 * Keeps a shared, read-only entry table and lists each id from 0 to Count()-1 in ascending order:
 * valid ids go through Append and the rest through AppendAssigned. The key, code and display
 * lookups read that same kept table, so they agree with the list until the next Take.
 * BunruiSearchList keeps one list per thread and refills it from the master's current snapshot on
 * every call.
 */
#include "masters/BunruiIndexI.h"

#include "estimate/FileFields.h"
#include "messages/MessageBox.h"
#include "text/SjisLiteral.h"

#include <cstring>

BunruiIndexI::BunruiIndexI(int capacity) : MasterIndexIterator(capacity), table_(std::make_shared<BunruiTable>())
{
    KeySet = kCodeCharacters;
}

void BunruiIndexI::Take(std::shared_ptr<const BunruiTable> table)
{
    // A null table is replaced by a new empty one, so table_ is never null and every lookup below
    // may dereference it.
    table_ = table != nullptr ? std::move(table) : std::make_shared<BunruiTable>();
    Clear();
    for (int id = 0; id < table_->Count(); ++id) {
        if (table_->IsValid(id))
            Append(id);
        else
            AppendAssigned(id);
    }
}

void BunruiIndexI::TakeCurrent()
{
    const BUNRUI* master = BUNRUI::Instance();
    Take(master != nullptr ? master->Snapshot() : nullptr);
}

int BunruiIndexI::NumericKey(int id)
{
    return table_->IsValid(id) ? sorvi::estimate::ParseLeadingInt(table_->entries[static_cast<std::size_t>(id)].code) : 0;
}

const char* BunruiIndexI::CodeText(int id)
{
    return table_->IsValid(id) ? table_->entries[static_cast<std::size_t>(id)].code : "";
}

const char* BunruiIndexI::DisplayText(int id)
{
    // One buffer serves every BunruiIndexI on the calling thread, so a second call overwrites the
    // text the first call returned.
    thread_local char buffer[61];
    table_->Format(id, buffer);
    return buffer;
}

int BunruiIndexI::IsValid(int id) { return table_->IsValid(id) ? 1 : 0; }

int BunruiIndexI::FindCode(WinManager*, const char* text, int* id, int warn)
{
    for (int pos = 0; pos < Used; ++pos) {
        const int candidate = Items[pos];
        if (table_->IsValid(candidate) &&
            std::strcmp(table_->entries[static_cast<std::size_t>(candidate)].code, text != nullptr ? text : "") == 0) {
            *id = candidate;
            return 1;
        }
    }
    if (warn != 0)
        MsgWarningBox("該当する業者がありません."_sj, "業者の検索"_sj);
    return 0;
}

BunruiIndexI& BunruiSearchList()
{
    thread_local BunruiIndexI list;
    list.TakeCurrent();
    return list;
}
