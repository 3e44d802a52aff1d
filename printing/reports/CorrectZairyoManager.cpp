/*
 * Collects the item-coded rows of the estimate's view into an ordered array keyed by item path
 * code, then item code. Each coded row is inserted twice: first as a group entry holding only its
 * path code, then as its item entry. When a key is already present, the array calls the merge
 * callback instead of adding an entry. Sites, the parent rows of coded rows, are numbered in the
 * order met, and siteByParent_ maps a parent id to its site.
 */
#include "printing/reports/CorrectZairyoManager.h"

#include "estimate/document/KojiEstim.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

int CompareItemCodeKeys(const ItemCodeKey& a, const ItemCodeKey& b)
{
    // Relies on ItemCodeKey's == and >, which order longer keys after shorter ones.
    if (a == b)
        return 0;
    return a > b ? 1 : -1;
}

} // namespace

void tagZairyoNode::Init()
{
    pathCode.Clear();
    itemCode.Clear();
    rowId = -1;
    position = 0;
    rows.clear();
}

int CompareZairyoNodes(const tagZairyoNode& a, const tagZairyoNode& b)
{
    if (const int byPath = CompareItemCodeKeys(a.pathCode, b.pathCode); byPath != 0)
        return byPath;
    return CompareItemCodeKeys(a.itemCode, b.itemCode);
}

CorrectZairyoManager::CorrectZairyoManager(KojiEstim& estimate) : estimate_(estimate)
{
}

int CorrectZairyoManager::Collect()
{
    entries_ = std::make_unique<TOrderdArray<tagZairyoNode>>(
        [](const tagZairyoNode* key, const tagZairyoNode* record) { return CompareZairyoNodes(*key, *record); },
        [](tagZairyoNode* record, const tagZairyoNode* key) {
            // A group entry still has rowId -1 when it is inserted, so a repeated group adds no
            // row. A repeated item key appends its row, so an item entry lists every row with that
            // code.
            if (key->rowId != -1)
                record->rows.push_back(key->rowId);
            return 1;
        });
    sites_.clear();
    // One slot more than the row count, so that site -1 (level 0) maps to slot 0.
    siteByParent_.assign(static_cast<std::size_t>(estimate_.RowCount()) + 1, -1);
    for (int pos = 0; pos < estimate_.Used; ++pos) {
        const int id = *estimate_.At(pos);
        const KojiEstim_Tag& row = *estimate_.Row(id);
        if (row.itemCode[0] == '\0')
            continue;
        tagZairyoNode entry;
        entry.Init();
        entry.pathCode = *estimate_.ItemPathCode(id);
        entry.rows.push_back(id);
        if (entries_->Insert(&entry) < 0)
            throw std::bad_alloc();
        // rowId is set only after the group insert, so the group entry's rows hold just the first
        // row met for that path.
        entry.rowId = id;
        // The buffer is one byte longer than the field, so a code that fills the field is still
        // terminated.
        char code[sizeof row.itemCode + 1] = {};
        std::memcpy(code, row.itemCode, sizeof row.itemCode);
        entry.itemCode = ItemCodeKey(code);
        entry.position = pos;
        if (entries_->Insert(&entry) < 0)
            throw std::bad_alloc();
        const int site = row.level == 0 ? -1 : row.parentId;
        int& place = siteByParent_[static_cast<std::size_t>(site + 1)];
        if (place == -1) {
            place = static_cast<int>(sites_.size());
            sites_.push_back(site);
        }
    }
    return entries_->Used;
}

int CorrectZairyoManager::SiteIndex(int rowId) const
{
    if (rowId < 0 || rowId >= estimate_.RowCount())
        return -1;
    const KojiEstim_Tag& row = *estimate_.Row(rowId);
    const int site = row.level == 0 ? -1 : row.parentId;
    // A parent id outside the table returns -1 instead of reading past the end.
    if (site + 1 < 0 || static_cast<std::size_t>(site + 1) >= siteByParent_.size())
        return -1;
    return siteByParent_[static_cast<std::size_t>(site + 1)];
}
