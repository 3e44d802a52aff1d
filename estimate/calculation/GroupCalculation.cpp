// The calculation of the row tree: each group (a parent row and its live,
// visible children in sibling order) gets its item amounts, rate rows,
// discounts, subtotals, totals and consumption tax on all three amount sets;
// the group total goes up into the parent row, and the root's group total is
// the estimate's grand total.
#include "estimate/document/AmountSets.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/SortIndex.h"
#include "common/money/FixedPoint.h"
#include "common/settings/GlobalInform.h"

#include <algorithm>
#include <cmath>

using sorvi::estimate::kAmountSets;
using sorvi::money::Wide;

namespace {

constexpr fixed kOne = fixed::FromUnits(1);

bool IsPricedKind(int kind)
{
    return kind == RowItem || kind == RowExpense;
}
bool IsSummedKind(int kind)
{
    return kind == RowItem || kind == RowExpense || kind == RowDiscount;
}

// The tax of a total at a whole-percent rate, rounded to 1 yen. The product
// is formed in 128 bits, so totals beyond the 64-bit product still come out
// right; below that limit the value is the same as in 64 bits.
fixed TaxOf(fixed total, int taxRate)
{
    const Wide rate = static_cast<Wide>(taxRate) * 10000;
    const Wide tax = static_cast<Wide>(total.Raw()) * rate / 10000 * 10000 / 1000000;
    return RoundFixed(fixed::Saturated(tax), 3);
}

} // namespace

void KojiEstim::CalculateGroupRows(int parentId, std::span<const int> children)
{
    if (children.empty() || parentId < -1 || parentId >= rows.Count)
        return;
    KojiEstim_Tag* parent = parentId == -1 ? &rootRow : Row(parentId);

    fixed groupTotal[3] = {};
    fixed sinceSubtotal[3] = {};
    fixed sinceRate[3] = {};
    KojiEstim_Tag* taxRow = nullptr;
    KojiEstim_Tag* lastTotalRow = nullptr;

    for (const int id : children) {
        if (id < 0 || id >= rows.Count)
            continue;
        KojiEstim_Tag* child = Row(id);
        if (IsPricedKind(child->kind))
            for (const auto& set : kAmountSets)
                child->*set.amount = MultiplyFixed(child->*set.quantity, child->*set.unitPrice);

        switch (child->kind) {
        case RowItem:
        case RowExpense:
        case RowDiscount:
            if (child->kind == RowExpense && child->ExpenseRowKind() == 7) {
                // A rate row applies to everything since the previous rate
                // row, that row's own amount included.
                const fixed rate = child->ExpenseRate();
                for (std::size_t x = 0; x < kAmountSets.size(); ++x) {
                    const auto& set = kAmountSets[x];
                    child->*set.amount = MultiplyFixed(rate, sinceRate[x]);
                    child->*set.unitPrice = child->*set.amount;
                    child->*set.quantity = kOne;
                    sinceRate[x] = fixed();
                }
            } else if (child->kind == RowDiscount) {
                for (const auto& set : kAmountSets) {
                    child->*set.unitPrice = child->*set.amount;
                    child->*set.quantity = kOne;
                }
            }
            for (std::size_t x = 0; x < kAmountSets.size(); ++x) {
                const fixed amount = child->*kAmountSets[x].amount;
                groupTotal[x] += amount;
                sinceSubtotal[x] += amount;
                sinceRate[x] += amount;
            }
            break;
        case RowTax: taxRow = child; break;
        case RowSubtotal:
            for (std::size_t x = 0; x < kAmountSets.size(); ++x) {
                child->*kAmountSets[x].amount = sinceSubtotal[x];
                sinceSubtotal[x] = fixed();
            }
            break;
        case RowTotal:
            for (std::size_t x = 0; x < kAmountSets.size(); ++x)
                child->*kAmountSets[x].amount = groupTotal[x];
            lastTotalRow = child;
            break;
        default: break;
        }
    }

    // The tax is on the whole group total wherever the tax row stands; the
    // last total row shows the total with it.
    if (taxRow != nullptr) {
        for (std::size_t x = 0; x < kAmountSets.size(); ++x) {
            const fixed tax = TaxOf(groupTotal[x], header.taxRate);
            taxRow->*kAmountSets[x].amount = tax;
            groupTotal[x] += tax;
        }
        if (lastTotalRow != nullptr)
            for (std::size_t x = 0; x < kAmountSets.size(); ++x)
                lastTotalRow->*kAmountSets[x].amount = groupTotal[x];
    }

    for (std::size_t x = 0; x < kAmountSets.size(); ++x) {
        parent->*kAmountSets[x].amount = groupTotal[x];
        parent->*kAmountSets[x].unitPrice = groupTotal[x];
    }
    if (parent->isBreakdownSheet)
        parent->ApplyBreakdownQuantity();
    if (IsPricedKind(parent->kind))
        for (const auto& set : kAmountSets)
            parent->*set.amount = MultiplyFixed(parent->*set.quantity, parent->*set.unitPrice);
    parent->childCount = static_cast<std::int32_t>(children.size());
    if (parent->level == -1) {
        budgetGrandTotal = groupTotal[0];
        standardGrandTotal = groupTotal[1];
        submittedGrandTotal = groupTotal[2];
    }
}

namespace {

// The children of one parent, listed over the whole pool, in sibling order.
void ListChildren(const KojiEstim& doc, int parentId, std::vector<int>& out)
{
    out.clear();
    for (int id = 0; id < doc.RowCount(); ++id) {
        const KojiEstim_Tag* row = doc.Row(id);
        if (row->inUse && !row->hidden && row->parentId == parentId)
            out.push_back(id);
    }
    std::sort(out.begin(), out.end(), [&doc](int a, int b) {
        const int sa = doc.Row(a)->sequence;
        const int sb = doc.Row(b)->sequence;
        return sa != sb ? sa < sb : a < b;
    });
}

} // namespace

void KojiEstim::CalculateTree(int parentId, int recursive)
{
    if (parentId < -1 || parentId >= rows.Count)
        return;
    if (!recursive) {
        std::vector<int> children;
        ListChildren(*this, parentId, children);
        CalculateGroupRows(parentId, children);
        return;
    }
    // Children before their parent. The parent links do not change during
    // the calculation, so one grouping (the views' scratch, free here)
    // serves the whole walk. A row is entered once, which also stops at
    // parent links that run in a circle.
    siblingGroups_.Build(*this);
    std::vector<char> entered(static_cast<std::size_t>(rows.Count) + 1, 0);
    // The groups stay as built for the whole walk: a frame refers to its
    // group where it lies.
    struct Frame {
        int parent;
        std::span<const int> children;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    auto enter = [&](int id) {
        entered[id == -1 ? static_cast<std::size_t>(rows.Count) : static_cast<std::size_t>(id)] = 1;
        stack.push_back(Frame{id, siblingGroups_.ChildrenOf(id)});
    };
    enter(parentId);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            const int child = top.children[top.next++];
            if (Row(child)->childCount != 0 && !entered[static_cast<std::size_t>(child)])
                enter(child);
            continue;
        }
        CalculateGroupRows(top.parent, top.children);
        stack.pop_back();
    }
}

void KojiEstim::CalculateGroup(int rowId, fixed* budget, fixed* standard, fixed* submitted)
{
    CalculateTree(rowId, 0);
    GroupTotals(rowId, budget, standard, submitted);
}

void KojiEstim::RecalculateAll()
{
    // The groups with labour-rate values or labour-rate rows in the view, in
    // the order of their first row there, each with its rows in view order.
    std::vector<int> groupParents;
    std::vector<std::vector<int>> groupRows;
    std::vector<int> groupOf(static_cast<std::size_t>(rows.Count) + 1, -1);
    auto slotOf = [this](int parent) {
        return parent == -1 ? static_cast<std::size_t>(rows.Count) : static_cast<std::size_t>(parent);
    };
    auto validParent = [this](int parent) { return parent >= -1 && parent < rows.Count; };
    for (int pos = 0; pos < Used; ++pos) {
        const KojiEstim_Tag* row = Row(Items[pos]);
        if (!IsSummedKind(row->kind) || !validParent(row->parentId))
            continue;
        if (!row->HasLabourAmounts() && row->LabourColumn() == -1)
            continue;
        int& group = groupOf[slotOf(row->parentId)];
        if (group < 0) {
            group = static_cast<int>(groupParents.size());
            groupParents.push_back(row->parentId);
            groupRows.emplace_back();
        }
    }
    if (!groupParents.empty()) {
        for (int pos = 0; pos < Used; ++pos) {
            const int id = Items[pos];
            const int parent = Row(id)->parentId;
            if (!validParent(parent))
                continue;
            const int group = groupOf[slotOf(parent)];
            if (group >= 0)
                groupRows[static_cast<std::size_t>(group)].push_back(id);
        }
        for (auto& list : groupRows)
            CalculateLabourRates(list);
    }
    CalculateTree(-1, 1);
}

void KojiEstim::RecalculateAncestors(int rowId)
{
    std::vector<int> chain;
    for (int id = rowId; id >= 0 && id < rows.Count && chain.size() <= static_cast<std::size_t>(kMaxLevel) + 1;
         id = Row(id)->parentId)
        chain.push_back(id);
    chain.push_back(-1);
    std::vector<int> children;
    for (const int id : chain) {
        ListChildren(*this, id, children);
        CalculateGroupRows(id, children);
    }
}

void KojiEstim::UpdateHeaderTotals()
{
    fixed totals[3] = {};
    KojiEstim_Tag* taxRow = nullptr;
    const bool taxWasIncluded = header.hasTaxRow != 0;
    for (int pos = 0; pos < Used; ++pos) {
        KojiEstim_Tag* row = Row(Items[pos]);
        if (row->level != 0)
            continue;
        if (IsSummedKind(row->kind)) {
            for (std::size_t x = 0; x < kAmountSets.size(); ++x)
                totals[x] += row->*kAmountSets[x].amount;
        } else if (row->kind == RowTax) {
            taxRow = row;
            if (!taxWasIncluded)
                for (const auto& set : kAmountSets)
                    row->*set.amount = fixed();
        }
    }
    header.SetHasTaxRow(HasTaxRow());
    const fixed budgetTax = TaxOf(totals[0], header.taxRate);
    const fixed standardTax = TaxOf(totals[1], header.taxRate);
    const fixed submittedTax = TaxOf(totals[2], header.taxRate);
    header.budgetTax = budgetTax;
    header.standardTax = standardTax;
    header.submittedTax = submittedTax;
    header.budgetTotal = totals[0];
    header.standardTotal = totals[1];
    header.submittedTotal = totals[2];
    if (taxRow != nullptr) {
        taxRow->budgetAmount = budgetTax;
        taxRow->standardAmount = standardTax;
        taxRow->submittedAmount = submittedTax;
        header.budgetTotal = totals[0] + budgetTax;
        header.standardTotal = totals[1] + standardTax;
        header.submittedTotal = totals[2] + submittedTax;
    }
}

void KojiEstim::RecalculateSubtree(int rowId, fixed* budgetSum, fixed* submittedSum, int recomputeLeaves)
{
    if (budgetSum != nullptr) {
        *budgetSum = fixed();
        if (submittedSum != nullptr)
            *submittedSum = fixed();
    }
    BuildSubtreeOrder(rowId, 0);
    // A whole calculation of a tree that is still as the last one left it
    // would change nothing (a save right after a load or a recalculation).
    const bool whole = rowId == -1 && recomputeLeaves == 1 && budgetSum == nullptr && !VendorFilterActive();
    if (whole && calculatedKept_ && CalculationFingerprint() == calculatedFingerprint_)
        return;
    calculatedKept_ = false;
    for (int pos = 0; pos < Used; ++pos) {
        KojiEstim_Tag* row = Row(Items[pos]);
        if (!IsSummedKind(row->kind))
            continue;
        if (row->childCount != 0) {
            // The group calculation gives a parent row its prices back.
            for (const auto& set : kAmountSets) {
                if (!row->isBreakdownSheet)
                    row->*set.quantity = kOne;
                row->*set.unitPrice = fixed();
                row->*set.amount = fixed();
            }
            continue;
        }
        if (recomputeLeaves == 1 && row->kind == RowItem)
            for (const auto& set : kAmountSets)
                row->*set.amount = MultiplyFixed(row->*set.quantity, row->*set.unitPrice);
        if (budgetSum != nullptr) {
            *budgetSum += row->budgetAmount;
            if (submittedSum != nullptr)
                *submittedSum += row->submittedAmount;
        }
    }
    RecalculateAll();
    if (whole) {
        calculatedFingerprint_ = CalculationFingerprint();
        calculatedKept_ = true;
    }
}

fixed KojiEstim::EffectiveQuantity(int rowId) const
{
    if (rowId < 0 || rowId >= rows.Count)
        return fixed();
    const KojiEstim_Tag* row = Row(rowId);
    const int parentId = row->parentId;
    if (parentId < 0 || parentId >= rows.Count || !Row(parentId)->isBreakdownSheet)
        return row->budgetQuantity;

    double factor = 1.0;
    int id = parentId;
    // Sheets nest at most as deep as the tree; the bound also stops a circle.
    for (int step = 0; step <= kMaxLevel + 1 && id >= 0 && id < rows.Count && Row(id)->isBreakdownSheet; ++step) {
        const KojiEstim_Tag* sheet = Row(id);
        const fixed divisor = !sheet->breakdownQuantity.IsZero() ? sheet->breakdownQuantity : kOne;
        // Not held in range: the ratio only feeds the floating-point factor.
        const Wide ratio = static_cast<Wide>(sheet->budgetQuantity.Raw()) * fixed::kScale / divisor.Raw();
        factor = factor * static_cast<double>(ratio) * 0.0001;
        id = sheet->parentId;
    }
    const fixed scaledFactor = sorvi::money::ScaleToFixed(factor); // factor x 10000, to nearest
    const fixed carried = sorvi::money::MultiplyTruncated(row->budgetQuantity, scaledFactor);
    const fixed result = sorvi::money::ScaleToFixed(AddRoundingEpsilon(static_cast<double>(carried.Raw()) * 0.0001));
    const INFORM settings = sorvi::settings::CurrentInform();
    const int unit = settings.amountUnit >= 0 && settings.amountUnit <= 3 ? settings.amountUnit : 0;
    return RoundFixed(result, unit + 3);
}
