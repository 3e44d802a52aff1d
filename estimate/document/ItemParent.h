#pragma once
// Item-name records: the names of the item-master levels above rows that were
// copied from the item master. A row's item path code (item codes joined with
// "-") names the record of the level its path ends in. The records travel
// with the rows through the estimate file and the clipboard.
#include "common/containers/List.h"
#include "common/containers/MArray.h"

#include <string>
#include <string_view>

struct ItemParent_Tag {
    static constexpr const char* kLineMark = "ItemName";

    char code[32] = {}; // item path code; empty marks a free record
    char name[61] = {};
    char name2[61] = {};

    // Reads an item-name line ("ItemName", code, name, second name): 0 when
    // the first field is not exactly "ItemName", else 1.
    [[nodiscard]] int ParseLine(std::string_view line);
    [[nodiscard]] int ParseLine(const char* line) { return ParseLine(std::string_view(line != nullptr ? line : "")); }
    // The item-name line, four TAB-separated fields, no TAB at the end.
    std::string FormatLine() const;
    [[nodiscard]] int FormatLine(char* buffer, std::size_t size) const;
};

// The code without its last "-" and what follows; empty when the code has no
// "-". In a slot of the calling thread's temporary-string ring.
char* ParentItemPath(const char* code);

class ItemParentContainer {
public:
    List<int> chainList;            // indexes found by the last Chain
    MArray<ItemParent_Tag> records; // indexes are stable while the document lives

    // Index of the first record in use with exactly this code; -1 when none
    // (an empty code is never found).
    int Find(const char* code) const;
    // Copies the record into the first free record or a new one: 0 when a
    // record in use has its code or no record can be had, else 1.
    int Add(const ItemParent_Tag& record);
    // The records of the code and of its ever shorter parent paths, down to
    // the first path that has no record, into chainList.
    ItemParentContainer& Chain(const char* code);
    // Zeroes every record and empties the pool (keeping its blocks).
    void Clear();
    int Count() const { return records.Count; }
    ItemParent_Tag* Item(int i) { return records.Item(i); }
    const ItemParent_Tag* Item(int i) const { return records.Item(i); }
};
