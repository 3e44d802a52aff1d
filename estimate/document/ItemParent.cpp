/*
 * Reads and writes item-name lines and keeps item-name records in a pool where an empty code marks
 * a free record. Find scans linearly for an exact code. Add refuses duplicates and reuses the
 * first free record before growing the pool. Chain walks a path code upward through
 * ParentItemPath, collecting the index of each level that has a record.
 */
#include "estimate/document/ItemParent.h"

#include "estimate/files/FileFields.h"
#include "common/text/TempString.h"

#include <cstring>

int ItemParent_Tag::ParseLine(std::string_view line)
{
    line = sorvi::estimate::CutAtLineEnd(line);
    sorvi::estimate::TabFieldReader fields(line);
    if (fields.Next() != kLineMark)
        return 0;
    fields.NextText(code, sizeof code);
    fields.NextText(name, sizeof name);
    fields.NextText(name2, sizeof name2);
    return 1;
}

std::string ItemParent_Tag::FormatLine() const
{
    std::string out = kLineMark;
    for (const auto* field : {code, name, name2}) {
        out.push_back('\t');
        // The code field is written with its own size; name and name2 are both written with sizeof
        // name, since the two are declared the same size.
        sorvi::estimate::AppendTextField(out, field, field == code ? sizeof code : sizeof name);
    }
    return out;
}

int ItemParent_Tag::FormatLine(char* buffer, std::size_t size) const
{
    return sorvi::estimate::CopyLineToBuffer(FormatLine(), buffer, size);
}

char* ParentItemPath(const char* code)
{
    // The code is cut in a temporary copy, so the caller's string is untouched: "A-B-C" gives
    // "A-B", and "A" gives "".
    char* parent = TempStr(code);
    // '-' is never the second byte of a double-byte character.
    char* dash = std::strrchr(parent, '-');
    if (dash == nullptr)
        parent[0] = '\0';
    else
        *dash = '\0';
    return parent;
}

int ItemParentContainer::Find(const char* code) const
{
    if (code == nullptr || code[0] == '\0')
        return -1;
    for (int i = 0; i < records.Count; ++i) {
        const ItemParent_Tag* record = records.Item(i);
        // Free records are skipped, and the comparison stops at the 32 bytes of the code field.
        if (record->code[0] != '\0' && std::strncmp(record->code, code, sizeof record->code) == 0)
            return i;
    }
    return -1;
}

int ItemParentContainer::Add(const ItemParent_Tag& record)
{
    // A code already in use is refused before any record is chosen.
    if (Find(record.code) >= 0)
        return 0;
    int slot = -1;
    for (int i = 0; i < records.Count && slot < 0; ++i)
        if (records.Item(i)->code[0] == '\0')
            slot = i;
    if (slot < 0)
        slot = records.New();
    if (slot < 0)
        return 0;
    *records.Item(slot) = record;
    return 1;
}

ItemParentContainer& ItemParentContainer::Chain(const char* code)
{
    // Count is reset so that the list holds only this call's results.
    chainList.Count = 0;
    char current[sizeof(ItemParent_Tag::code)];
    sorvi::estimate::CopyField(current, sizeof current, code != nullptr ? code : "");
    for (;;) {
        // The walk ends at the first path without a record. With records for "A-B-C" and "A" but
        // none for "A-B", the list holds only the index of "A-B-C".
        const int index = Find(current);
        if (index < 0)
            break;
        // If a push fails, the walk stops and keeps what was collected so far.
        if (!chainList.Push(index))
            break;
        sorvi::estimate::CopyField(current, sizeof current, ParentItemPath(current));
    }
    return *this;
}

void ItemParentContainer::Clear()
{
    records.Reset();
}
