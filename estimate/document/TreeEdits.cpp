// The small structural edits of the editor's level: inserting an empty row,
// moving a row among its siblings, the vendor filter with the sequences it
// keeps, the kind of the current row and the completion of a row range with
// all its descendants.
#include "estimate/masters/Bunrui.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/SortIndex.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

int KojiEstim::InsertRow(int viewIndex, int level, int parentId)
{
    if (viewIndex < 0 || viewIndex >= Used)
        return -1;
    const int cursorId = Items[viewIndex];
    if (cursorId < 0 || cursorId >= rows.Count || !Row(cursorId)->inUse || !HasSpareId())
        return -1;
    const int sequence = Row(cursorId)->sequence;
    ShiftSiblings(cursorId, 1);
    const int id = ReuseAt(viewIndex);
    if (id < 0)
        return -1;
    KojiEstim_Tag* row = Row(id);
    row->Clear();
    row->changed = 1;
    row->inUse = 1;
    row->level = level;
    row->parentId = parentId;
    row->sequence = sequence;
    row->costRate = header.costRate;
    row->adjustRate = header.adjustRate;
    changed = 1;
    NoteRowEdit();
    KeepSpareIdsAhead();
    cachedViewParent = -2;
    return id;
}

void KojiEstim::MoveViewRowUp(int viewIndex)
{
    if (viewIndex <= 0 || viewIndex >= Used)
        return;
    MoveViewRowDown(viewIndex - 1);
}

void KojiEstim::MoveViewRowDown(int viewIndex)
{
    if (viewIndex < 0 || viewIndex + 1 >= Used)
        return;
    const int a = Items[viewIndex];
    const int b = Items[viewIndex + 1];
    if (a < 0 || a >= rows.Count || b < 0 || b >= rows.Count)
        return;
    KojiEstim_Tag* first = Row(a);
    KojiEstim_Tag* second = Row(b);
    std::swap(first->sequence, second->sequence);
    first->changed = 1;
    second->changed = 1;
    NoteRowEdit();
    Items[viewIndex] = b;
    Items[viewIndex + 1] = a;
}

void KojiEstim::SetVendorFilter(const char* code)
{
    char newCode[sizeof vendorFilterCode] = {};
    SetBunruiCode(newCode, code);
    const bool wasOn = VendorFilterActive();
    const bool comesOn = newCode[0] != '\0' && BunruiCodeIndex(newCode) != -1;
    if (!wasOn && comesOn)
        SaveSequences();
    if (wasOn && !comesOn)
        RestoreSequences();
    std::memcpy(vendorFilterCode, newCode, sizeof vendorFilterCode);
}

void KojiEstim::SaveSequences()
{
    for (int id = 0; id < rows.Count; ++id) {
        KojiEstim_Tag* row = Row(id);
        if (row->inUse)
            row->savedSequence = row->sequence;
    }
}

void KojiEstim::RestoreSequences()
{
    const int n = rows.Count;
    // Sibling groups are keyed by parent id + 1 (the level-0 rows are group
    // 0); a row whose parent id lies outside the pool keeps its sequence.
    auto groupOf = [n](const KojiEstim_Tag* row) {
        return row->parentId >= -1 && row->parentId < n ? row->parentId + 1 : -1;
    };
    std::vector<char> hasNewRow(static_cast<std::size_t>(n) + 1, 0);
    for (int id = 0; id < n; ++id) {
        const KojiEstim_Tag* row = Row(id);
        const int group = groupOf(row);
        if (row->inUse && group >= 0 && row->savedSequence == kNoSavedSequence)
            hasNewRow[static_cast<std::size_t>(group)] = 1;
    }

    std::vector<std::vector<int>> mixed(static_cast<std::size_t>(n) + 1);
    for (int id = 0; id < n; ++id) {
        KojiEstim_Tag* row = Row(id);
        const int group = groupOf(row);
        if (!row->inUse || group < 0)
            continue;
        if (hasNewRow[static_cast<std::size_t>(group)])
            mixed[static_cast<std::size_t>(group)].push_back(id);
        else
            row->sequence = row->savedSequence;
    }

    // A group with new rows: the saved rows go back to their saved order and
    // each new row follows the saved row that stood before it (new rows
    // before any saved row stay at the front).
    for (std::vector<int>& group : mixed) {
        if (group.empty())
            continue;
        std::stable_sort(group.begin(), group.end(),
                         [this](int a, int b) { return Row(a)->sequence < Row(b)->sequence; });
        std::vector<int> leading;
        std::vector<int> saved;
        std::vector<std::vector<int>> following(group.size());
        std::vector<std::size_t> slotOf(group.size());
        int lastSaved = -1; // index into saved
        for (int id : group) {
            if (Row(id)->savedSequence == kNoSavedSequence) {
                if (lastSaved < 0)
                    leading.push_back(id);
                else
                    following[static_cast<std::size_t>(lastSaved)].push_back(id);
            } else {
                lastSaved = static_cast<int>(saved.size());
                saved.push_back(id);
            }
        }
        std::vector<std::size_t> savedOrder(saved.size());
        for (std::size_t k = 0; k < saved.size(); ++k)
            savedOrder[k] = k;
        std::stable_sort(savedOrder.begin(), savedOrder.end(), [&](std::size_t a, std::size_t b) {
            return Row(saved[a])->savedSequence < Row(saved[b])->savedSequence;
        });
        std::vector<int> order = leading;
        for (std::size_t k : savedOrder) {
            order.push_back(saved[k]);
            order.insert(order.end(), following[k].begin(), following[k].end());
        }
        int next = 0;
        for (int id : order) {
            KojiEstim_Tag* row = Row(id);
            if (row->sequence != next) {
                row->sequence = next;
                row->changed = 1;
            }
            ++next;
        }
    }
    NoteRowEdit();
}

int KojiEstim::CurrentRowKind() const
{
    const int id = currentRow.load();
    if (id < 0 || id >= rows.Count || !Row(id)->inUse)
        return -1;
    return Row(id)->kind;
}

int KojiEstim::SortByLevel(TIndexIterator& list)
{
    if (list.Used == 0)
        return 0;
    const int n = rows.Count;
    const int first = list.Items[0];
    if (first < 0 || first >= n)
        return list.Used;
    // Which ids the list holds, by id: one look-up per pool row instead of
    // a walk through the list.
    std::vector<char> listed(static_cast<std::size_t>(n), 0);
    for (int pos = 0; pos < list.Used; ++pos) {
        const int id = list.Items[pos];
        if (id >= 0 && id < n)
            listed[static_cast<std::size_t>(id)] = 1;
    }
    std::vector<tagSortIndex> found;
    for (int level = std::max(Row(first)->level, -1) + 1; level <= kMaxLevel; ++level) {
        found.clear();
        for (int id = 0; id < n; ++id) {
            const KojiEstim_Tag* row = Row(id);
            if (row->inUse && row->level == level && row->parentId >= 0 && row->parentId < n &&
                listed[static_cast<std::size_t>(row->parentId)])
                found.push_back(tagSortIndex{row->parentId, id, row->sequence});
        }
        // Stable: records that compare equal stay in ascending row id.
        std::stable_sort(found.begin(), found.end(),
                         [](const tagSortIndex& a, const tagSortIndex& b) { return CompareSortIndex(&a, &b) < 0; });
        for (const tagSortIndex& record : found) {
            list.Append(record.rowId);
            listed[static_cast<std::size_t>(record.rowId)] = 1;
        }
    }
    return list.Used;
}
