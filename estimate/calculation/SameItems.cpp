// Item paths of rows (where a row stands in the item master) and the rows
// that are the same item: selecting them, and giving them the breakdown of a
// cost-breakdown sheet.
#include "estimate/files/FileFields.h"
#include "estimate/document/KojiEstim.h"
#include "common/text/TempString.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using sorvi::estimate::CopyField;
using sorvi::estimate::FieldText;

bool SameItemCode(const KojiEstim_Tag& a, const KojiEstim_Tag& b)
{
    return std::strncmp(a.itemCode, b.itemCode, sizeof a.itemCode) == 0;
}

// The item path of a row, from the row up: the row, its parent and so on, up
// to and including the first row with an item path code, or up to the
// level-0 row. Empty for an id that names no row.
std::vector<int> ItemPath(const KojiEstim& doc, int rowId)
{
    std::vector<int> path;
    int id = rowId;
    while (id >= 0 && id < doc.RowCount() && path.size() <= static_cast<std::size_t>(KojiEstim::kMaxLevel)) {
        path.push_back(id);
        const KojiEstim_Tag* row = doc.Row(id);
        if (row->itemPathCode[0] != '\0')
            break;
        id = row->parentId;
    }
    return path;
}

// Ids of the live rows below the given rows, depth by depth: each depth in
// ascending row id, or, with byParentOrder, grouped by the order of the
// parents in the depth above and each parent's children by sequence. Rows
// deeper than the tree can be are not followed.
std::vector<int> Descendants(const KojiEstim& doc, const std::vector<int>& top, bool byParentOrder)
{
    const int n = doc.RowCount();
    std::vector<int> result;
    std::vector<int> depth = top;
    std::vector<int> position(static_cast<std::size_t>(n), -1); // of a parent in the depth above
    for (int step = 0; step <= KojiEstim::kMaxLevel && !depth.empty(); ++step) {
        for (std::size_t k = 0; k < depth.size(); ++k)
            position[static_cast<std::size_t>(depth[k])] = static_cast<int>(k);
        std::vector<int> next;
        for (int id = 0; id < n; ++id) {
            const KojiEstim_Tag* row = doc.Row(id);
            if (row->inUse && row->parentId >= 0 && row->parentId < n &&
                position[static_cast<std::size_t>(row->parentId)] >= 0)
                next.push_back(id);
        }
        if (byParentOrder)
            std::stable_sort(next.begin(), next.end(), [&](int a, int b) {
                const KojiEstim_Tag* ra = doc.Row(a);
                const KojiEstim_Tag* rb = doc.Row(b);
                const int pa = position[static_cast<std::size_t>(ra->parentId)];
                const int pb = position[static_cast<std::size_t>(rb->parentId)];
                if (pa != pb)
                    return pa < pb;
                return ra->sequence < rb->sequence;
            });
        for (int id : depth)
            position[static_cast<std::size_t>(id)] = -1;
        result.insert(result.end(), next.begin(), next.end());
        depth = std::move(next);
    }
    return result;
}

// True when `ancestor` lies on the parent chain of `id` (the row itself not
// counted).
bool IsBelow(const KojiEstim& doc, int id, int ancestor)
{
    int above = doc.Row(id)->parentId;
    for (int step = 0; step <= KojiEstim::kMaxLevel && above >= 0 && above < doc.RowCount(); ++step) {
        if (above == ancestor)
            return true;
        above = doc.Row(above)->parentId;
    }
    return false;
}

} // namespace

const ItemCodeKey* KojiEstim::ItemPathCode(int rowId)
{
    thread_local ItemCodeKey key;
    const std::vector<int> path = ItemPath(*this, rowId);
    std::string text;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const KojiEstim_Tag* row = Row(*it);
        if (row->itemPathCode[0] != '\0') {
            text.append(FieldText(row->itemPathCode, decltype(row->itemPathCode)::kLimit));
            text.push_back('-');
        }
        if (*it != rowId) {
            text.append(FieldText(row->itemCode, sizeof row->itemCode));
            text.push_back('-');
        }
    }
    if (!text.empty())
        text.pop_back();
    key.Clear();
    CopyField(key.code, 31, text);
    return &key;
}

char* KojiEstim::ItemPathNames(int rowId)
{
    constexpr std::size_t kMaxText = 2000;
    const std::vector<int> path = ItemPath(*this, rowId);
    std::string text;
    for (auto it = path.rbegin(); it != path.rend() && text.size() < kMaxText; ++it) {
        const KojiEstim_Tag* row = Row(*it);
        if (row->itemPathCode[0] != '\0') {
            const List<int>& chain = itemParents.Chain(row->itemPathCode).chainList;
            for (int k = chain.Count - 1; k >= 0; --k) {
                const ItemParent_Tag* record = itemParents.Item(chain[k]);
                text.append(FieldText(record->name, sizeof record->name));
                text.push_back('-');
            }
        }
        if (*it != rowId) {
            text.append(FieldText(row->name, decltype(row->name)::kLimit));
            text.push_back('-');
        }
    }
    if (!text.empty())
        text.pop_back();
    return TempCutSjis(text.c_str(), 81);
}

TIndexIterator& KojiEstim::SelectSameItems(int rowId)
{
    selection.Clear();
    if (rowId < 0 || rowId >= rows.Count || Row(rowId)->itemCode[0] == '\0')
        return selection;
    const KojiEstim_Tag& original = *Row(rowId);
    const ItemCodeKey key = *ItemPathCode(rowId);
    // The path key of a row without its own path code depends only on its
    // parent: it is worked out once per parent.
    std::unordered_map<int, bool> parentMatches;
    for (int id = 0; id < rows.Count; ++id) {
        const KojiEstim_Tag* row = Row(id);
        if (id == rowId || !row->inUse || !SameItemCode(*row, original))
            continue;
        bool same = false;
        if (row->itemPathCode[0] != '\0') {
            same = *ItemPathCode(id) == key;
        } else {
            auto [entry, isNew] = parentMatches.try_emplace(row->parentId, false);
            if (isNew)
                entry->second = *ItemPathCode(id) == key;
            same = entry->second;
        }
        if (same)
            selection.Append(id);
    }
    return selection;
}

int KojiEstim::UpdateSameItems()
{
    if (Used == 0)
        return 0;
    const int n = rows.Count;
    const int firstId = Items[0];
    if (firstId < 0 || firstId >= n)
        return 0;
    const int sheetId = Row(firstId)->parentId;
    if (sheetId < 0 || sheetId >= n)
        return 0;
    const KojiEstim_Tag& sheet = *Row(sheetId);
    if (!sheet.isBreakdownSheet || sheet.itemCode[0] == '\0')
        return 0;

    std::vector<int> targets;
    for (int id = 0; id < n; ++id) {
        const KojiEstim_Tag* row = Row(id);
        // A row inside the sheet, or above it, cannot take a copy of the
        // sheet's breakdown without copying into itself.
        if (id != sheetId && row->inUse && SameItemCode(*row, sheet) && !IsBelow(*this, id, sheetId) &&
            !IsBelow(*this, sheetId, id))
            targets.push_back(id);
    }
    if (targets.empty())
        return 0;

    // The breakdown: the level's rows in view order, then everything below
    // them depth by depth, so that every parent is copied before its rows.
    std::vector<int> sources;
    for (int pos = 0; pos < Used; ++pos) {
        const int id = Items[pos];
        if (id >= 0 && id < n && Row(id)->inUse)
            sources.push_back(id);
    }
    const std::vector<int> below = Descendants(*this, sources, true);
    sources.insert(sources.end(), below.begin(), below.end());

    std::vector<int> copyOf(static_cast<std::size_t>(n), -1);
    // Rows taken over or freed for an earlier target (a target inside the
    // old breakdown of another one) are no targets any more.
    std::vector<char> replaced(static_cast<std::size_t>(n), 0);
    int updated = 0;
    for (int target : targets) {
        if (replaced[static_cast<std::size_t>(target)])
            continue;
        // The target's old breakdown: its children in ascending row id
        // first, then the rows below them; these rows are reused for the
        // copies in this order and the rest are freed.
        std::vector<int> old;
        for (int id = 0; id < n; ++id) {
            const KojiEstim_Tag* row = Row(id);
            if (row->inUse && row->parentId == target)
                old.push_back(id);
        }
        const std::vector<int> oldBelow = Descendants(*this, old, false);
        old.insert(old.end(), oldBelow.begin(), oldBelow.end());
        for (int id : old)
            replaced[static_cast<std::size_t>(id)] = 1;

        std::fill(copyOf.begin(), copyOf.end(), -1);
        copyOf[static_cast<std::size_t>(sheetId)] = target;
        std::size_t reused = 0;
        for (int source : sources) {
            const KojiEstim_Tag* from = Row(source);
            const int parent = from->parentId;
            const int parentCopy = parent >= 0 && parent < n ? copyOf[static_cast<std::size_t>(parent)] : -1;
            if (parentCopy < 0)
                continue;
            const int level = Row(parentCopy)->level + 1;
            if (level > kMaxLevel)
                continue;
            const int id = reused < old.size() ? old[reused++] : NewRowId();
            if (id < 0)
                continue; // the document is full: this row and its breakdown are left out
            KojiEstim_Tag* copy = Row(id);
            *copy = *from;
            copy->parentId = parentCopy;
            copy->level = level;
            copy->changed = 1;
            copyOf[static_cast<std::size_t>(source)] = id;
        }
        for (std::size_t k = reused; k < old.size(); ++k) {
            Row(old[k])->inUse = 0;
            PushFree(old[k]);
        }

        KojiEstim_Tag* row = Row(target);
        const int parentId = row->parentId;
        const int level = row->level;
        const int sequence = row->sequence;
        const int savedSequence = row->savedSequence;
        *row = sheet;
        row->parentId = parentId;
        row->level = level;
        row->sequence = sequence;
        row->savedSequence = savedSequence;
        row->changed = 1;
        ++updated;
    }
    NoteRowEdit();
    changed = 1;
    return updated;
}
