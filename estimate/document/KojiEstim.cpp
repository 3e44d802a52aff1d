/*
 * Keeps the document's row pool and the id list of its IndexIterator base. NewRowId hands out the
 * spare ids that lie between Used and Assigned in Items, then tops up that spare part, growing the
 * pool in multiples of kSpareRows. Clear and ClearRows reset the rows. RepairLinks rebuilds levels
 * and child counts from parent links. The remaining methods are queries and bulk flag setters, and
 * most edits end with NoteRowEdit.
 */
#include "estimate/document/KojiEstim.h"

#include "estimate/masters/Bunrui.h"
#include "estimate/files/FileFields.h"
#include "estimate/document/ProcessFlags.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kProgressText = "集計中 お待ち下さい..."_sj;

} // namespace

KojiEstim::KojiEstim(sorvi::estimate::MessageLine* screenLine, void* owner)
    : IndexIterator(kMaxRows), labourColumnCount(LabourColumnCount.load()), ownerWindow(owner), screen(screenLine)
{
    workRow.Clear();
    rootRow.Clear();
    // The root row sits at level -1, so its children are at level 0.
    rootRow.level = -1;
}

KojiEstim::~KojiEstim() = default;

void KojiEstim::SyncIdRange()
{
    IdRange = rows.Count;
    ElementCount = rows.Count;
}

void KojiEstim::ShowProgress()
{
    if (screen != nullptr)
        screen->ShowMessage(kProgressText);
}

void KojiEstim::ClearProgress()
{
    if (screen != nullptr)
        screen->ClearMessage();
}

int KojiEstim::Clear()
{
    header.Reset();
    ClearRows();
    IndexIterator::Clear();
    // An empty pool gets kSpareRows rows at once, so a cleared document has ids to hand out.
    if (rows.Count == 0)
        GrowPool(kSpareRows);
    SyncIdRange();
    return 1;
}

void KojiEstim::ClearRows()
{
    for (int id = 0; id < rows.Count; ++id)
        Row(id)->Clear();
    itemParents.Clear();
    NoteRowEdit();
}

int KojiEstim::GrowPool(int n)
{
    // A load that grows the pool for all its rows at once gets them side by
    // side; labour-rate blocks are taken only by the rows that hold amounts.
    const int add = std::max(std::min(n, maxRows - rows.Count), 0);
    const int before = rows.Count;
    const int madeBefore = rows.Capacity;
    rows.Reserve(add);
    // Rows of the blocks made just now were cleared as they were made; rows
    // of an earlier block were cleared under the settings of then.
    for (int id = before; id < std::min(rows.Count, madeBefore); ++id)
        Row(id)->Clear();
    SyncIdRange();
    NoteRowEdit();
    return rows.Count;
}

bool KojiEstim::HasSpareId()
{
    // A view filter can leave live ids behind the list; they are no spare
    // ids and are dropped from the spare part here.
    while (Used < Assigned) {
        // A free row is a spare id. A live one is overwritten by the last spare id, the last slot
        // is emptied, and Assigned shrinks, after which the same position is checked again.
        const int id = Items[Used];
        if (id >= 0 && id < rows.Count && Row(id)->inUse == 0)
            return true;
        Items[Used] = Items[Assigned - 1];
        Items[Assigned - 1] = -1;
        --Assigned;
    }
    return false;
}

void KojiEstim::KeepSpareIdsAhead(int coming)
{
    // lacking counts the spare ids still needed for `coming` rows plus a kSpareRows margin. It is
    // rounded up to whole kSpareRows steps, so a lack of 1 grows the pool by one step and a lack
    // of kSpareRows + 1 grows it by two.
    const long long lacking = static_cast<long long>(std::clamp(coming, 0, maxRows)) + kSpareRows - (Assigned - Used);
    if (lacking <= 0)
        return;
    const int before = rows.Count;
    GrowPool(static_cast<int>(std::min<long long>((lacking + kSpareRows - 1) / kSpareRows * kSpareRows, maxRows)));
    // Each new id is appended to the spare part, behind Assigned.
    for (int added = before; added < rows.Count; ++added)
        AppendAssigned(added);
}

int KojiEstim::NewRowId()
{
    if (!HasSpareId())
        return -1;
    const int id = Items[Used];
    ++Used;
    KojiEstim_Tag* row = Row(id);
    row->changed = 1;
    row->inUse = 1;
    // Whatever the row held in its earlier life is no saved place of it.
    row->savedSequence = kNoSavedSequence;
    changed = 1;
    NoteRowEdit();
    KeepSpareIdsAhead();
    // -2 matches no parent id, not even the root's -1, so no cached view is reused after a row is
    // added.
    cachedViewParent = -2;
    return id;
}

int KojiEstim::NewRow(int level, int parentId, int kind, int sequence)
{
    const int id = NewRowId();
    if (id < 0)
        return -1;
    KojiEstim_Tag* row = Row(id);
    // Clear wipes what NewRowId set, so inUse and changed are set again after it.
    row->Clear();
    row->inUse = 1;
    row->changed = 1;
    changed = 1;
    row->costRate = header.costRate;
    row->adjustRate = header.adjustRate;
    row->level = level;
    row->parentId = parentId;
    row->kind = kind;
    row->sequence = sequence;
    NoteRowEdit();
    return id;
}

int KojiEstim::UsedRowCount() const
{
    // The spare ids (Assigned - Used) are not counted as used rows.
    return rows.Count - (Assigned - Used);
}

int KojiEstim::HasTaxRow() const
{
    for (int id = 0; id < rows.Count; ++id)
        if (Row(id)->inUse && Row(id)->kind == RowTax)
            return 1;
    return 0;
}

int KojiEstim::ShiftSiblings(int rowId, int delta)
{
    if (rowId < 0 || rowId >= rows.Count)
        return 0;
    const int parent = Row(rowId)->parentId;
    const int from = Row(rowId)->sequence;
    int moved = 0;
    for (int id = 0; id < rows.Count; ++id) {
        KojiEstim_Tag* row = Row(id);
        // The row itself moves too: with siblings at sequences 1, 2 and 3, the row at 2 and delta
        // 1, they become 1, 3 and 4.
        if (row->inUse && row->parentId == parent && row->sequence >= from) {
            row->sequence += delta;
            row->changed = 1;
            row->inUse = 1;
            ++moved;
        }
    }
    if (moved > 0)
        NoteRowEdit();
    return moved;
}

bool KojiEstim::VendorFilterActive() const
{
    // A filter code counts as active only when it is found by BunruiCodeIndex.
    return vendorFilterCode[0] != '\0' && BunruiCodeIndex(vendorFilterCode) != -1;
}

void KojiEstim::RepairLinks()
{
    const int n = rows.Count;
    auto clearRow = [](KojiEstim_Tag* row) {
        row->Clear();
        row->changed = 0;
        row->inUse = 0;
    };
    // A tax row read below level 0.
    for (int id = 0; id < n; ++id) {
        KojiEstim_Tag* row = Row(id);
        // A tax row may stand only at level 0.
        if (row->inUse && !row->hidden && row->kind == RowTax && row->level > 0)
            clearRow(row);
    }

    // Each live row's depth from the root, following parent links. A row is
    // bad when its chain meets a missing, free or non-item parent, a cycle,
    // or a depth beyond kMaxLevel; every row below a bad row is bad too.
    enum : char { Unknown, Visiting, Good, Bad };
    std::vector<char> state(static_cast<std::size_t>(n), Unknown);
    std::vector<int> depth(static_cast<std::size_t>(n), 0);
    std::vector<int> chain;
    auto validParent = [&](int child, int parent) {
        return parent >= 0 && parent < n && parent != child && Row(parent)->inUse && Row(parent)->kind == RowItem;
    };
    for (int id = 0; id < n; ++id) {
        if (!Row(id)->inUse || state[static_cast<std::size_t>(id)] != Unknown)
            continue;
        chain.clear();
        int current = id;
        bool good = true;
        int base = -1; // depth of the row above the chain's top
        // The walk goes up until it reaches a row already known, or the root. Meeting a row still
        // marked Visiting means a cycle.
        for (;;) {
            const char s = state[static_cast<std::size_t>(current)];
            if (s == Good) {
                base = depth[static_cast<std::size_t>(current)];
                break;
            }
            if (s == Bad || s == Visiting) {
                good = false;
                break;
            }
            state[static_cast<std::size_t>(current)] = Visiting;
            chain.push_back(current);
            const int parent = Row(current)->parentId;
            if (parent == -1)
                break;
            if (!validParent(current, parent)) {
                good = false;
                break;
            }
            current = parent;
        }
        // Depths are assigned from the top of the chain down. For the chain 5 → 3 → root, base is
        // -1, so row 3 gets depth 0 and row 5 gets depth 1.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const auto k = static_cast<std::size_t>(*it);
            const int d = base + 1;
            if (good && d <= kMaxLevel) {
                state[k] = Good;
                depth[k] = d;
                base = d;
            } else {
                // Once one row of the chain fails, every row below it in the chain is bad as well.
                good = false;
                state[k] = Bad;
            }
        }
    }

    std::vector<int> count(static_cast<std::size_t>(n), 0);
    for (int id = 0; id < n; ++id) {
        KojiEstim_Tag* row = Row(id);
        // Hidden rows are neither cleared nor given a new level here.
        if (!row->inUse || row->hidden)
            continue;
        const auto k = static_cast<std::size_t>(id);
        if (state[k] != Good || (row->kind == RowTax && depth[k] > 0)) {
            clearRow(row);
            continue;
        }
        row->level = depth[k];
    }
    NoteRowEdit();
    // Children are counted only after the clearing above, so cleared rows and hidden rows are not
    // counted.
    for (int id = 0; id < n; ++id) {
        const KojiEstim_Tag* row = Row(id);
        if (row->inUse && !row->hidden && row->parentId >= 0)
            ++count[static_cast<std::size_t>(row->parentId)];
    }
    // While a vendor filter is active, stored child counts are kept as they are.
    if (VendorFilterActive())
        return;
    for (int id = 0; id < n; ++id) {
        KojiEstim_Tag* row = Row(id);
        if (row->inUse && !row->hidden && row->childCount != count[static_cast<std::size_t>(id)]) {
            row->childCount = count[static_cast<std::size_t>(id)];
            row->changed = 1;
            row->inUse = 1;
        }
    }
}

void KojiEstim::GroupTotals(int rowId, fixed* budget, fixed* standard, fixed* submitted) const
{
    // -1 stands for the whole document and gives the grand totals.
    if (rowId == -1) {
        *budget = budgetGrandTotal;
        *standard = standardGrandTotal;
        *submitted = submittedGrandTotal;
        return;
    }
    if (rowId < 0 || rowId >= rows.Count) {
        *budget = *standard = *submitted = fixed();
        return;
    }
    const KojiEstim_Tag* row = Row(rowId);
    // For a breakdown sheet, each total is its unit price times breakdownQuantity, truncated,
    // rather than the stored amount.
    if (row->isBreakdownSheet) {
        using sorvi::money::MultiplyTruncated;
        *budget = MultiplyTruncated(row->budgetUnitPrice, row->breakdownQuantity);
        *standard = MultiplyTruncated(row->standardUnitPrice, row->breakdownQuantity);
        *submitted = MultiplyTruncated(row->submittedUnitPrice, row->breakdownQuantity);
        return;
    }
    *budget = row->budgetAmount;
    *standard = row->standardAmount;
    *submitted = row->submittedAmount;
}

void KojiEstim::SetHiddenAll(int value)
{
    for (int id = 0; id < rows.Count; ++id)
        if (Row(id)->inUse)
            Row(id)->hidden = value;
    NoteRowEdit();
}
