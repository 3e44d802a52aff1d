#pragma once
// The code lookup, the sort order and the search-list filling shared by the
// masters whose entries carry a fixed-width text code and an in-use flag
// (vendors, Dorna work types).
#include "common/containers/IndexIterator.h"

#include <cstring>
#include <vector>

// Id of the first entry in use whose code field holds exactly this code; -1
// when the code is empty or not held.
template <class Entry>
int FindCodeIndex(const std::vector<Entry>& entries, const char* code)
{
    if (code == nullptr || code[0] == '\0')
        return -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].inUse == 1 && std::strncmp(entries[i].code, code, sizeof entries[i].code) == 0)
            return static_cast<int>(i);
    return -1;
}

// Sort comparison of two ids of a table (Count, IsValid): 0 for the same
// entry, -1 when a's entry comes before b's in the table and 1 when after.
// Ids that name no entry come after every entry and compare equal to each
// other, so that a report's "no entry" line sorts last.
template <class Table>
int CompareTableEntries(const Table& table, int a, int b)
{
    const bool entryA = table.IsValid(a);
    const bool entryB = table.IsValid(b);
    if (!entryA || !entryB)
        return static_cast<int>(entryB) - static_cast<int>(entryA);
    return (a > b) - (a < b);
}

// Empties the list and fills it with the ids of the table's entries in use
// in ascending id order; the ids of the other entries become spare ids.
template <class Table>
void ListTableIds(const Table& table, TIndexIterator& list)
{
    list.Clear();
    for (int id = 0; id < table.Count(); ++id) {
        if (table.IsValid(id))
            list.Append(id);
        else
            list.AppendAssigned(id);
    }
}

// ListTableIds, then the list sorted with CompareTableEntries over the same
// table.
template <class Table>
void RebuildSortedIds(const Table& table, TIndexIterator& list)
{
    ListTableIds(table, list);
    list.Sort([&table](const int* a, const int* b) { return CompareTableEntries(table, *a, *b); });
}
