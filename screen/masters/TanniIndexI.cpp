/*
 * Lists the units that have a name, from a shared unit table the list keeps, and answers key, text
 * and code lookups from that kept table alone. TanniSearchList keeps one list per thread and
 * refills it from the master's snapshot on each call.
 */
#include "screen/masters/TanniIndexI.h"

#include "estimate/files/FileFields.h"
#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

TanniIndexI::TanniIndexI(int capacity) : MasterIndexIterator(capacity), table_(std::make_shared<TanniTable>())
{
}

void TanniIndexI::Take(std::shared_ptr<const TanniTable> table)
{
    // A null table becomes an empty one, so table_ is never null.
    table_ = table != nullptr ? std::move(table) : std::make_shared<TanniTable>();
    Clear();
    for (int index = 0; index < TanniTable::kUnits; ++index)
        if (table_->names[index][0] != '\0')
            Append(index);
}

void TanniIndexI::Rebuild()
{
    const KUBUN* master = KUBUN::Instance();
    Take(master != nullptr ? master->Snapshot() : nullptr);
}

int TanniIndexI::NumericKey(int id)
{
    return id + 1;
}

const char* TanniIndexI::DisplayText(int id)
{
    char* out = TempBuf();
    table_->Text(id, out);
    return out;
}

int TanniIndexI::IsValid(int id)
{
    return id >= 0 && id < TanniTable::kUnits ? 1 : 0;
}

int TanniIndexI::FindCode(WinManager*, const char* text, int* id, int warn)
{
    const int number = sorvi::estimate::ParseLeadingInt(text != nullptr ? text : "");
    for (int pos = 0; pos < Used; ++pos) {
        // A unit's number is its index + 1: typed "3" finds index 2, and only when index 2 is
        // listed.
        if (Items[pos] + 1 == number) {
            *id = Items[pos];
            return 1;
        }
    }
    if (warn != 0)
        MsgWarningBox("該当する単位マスターがありません."_sj, "単位マスターの検索"_sj);
    return 0;
}

TanniIndexI& TanniSearchList()
{
    thread_local TanniIndexI list;
    list.Rebuild();
    return list;
}
