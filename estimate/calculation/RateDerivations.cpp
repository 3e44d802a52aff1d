// Cost-rate and adjust-rate derivations over a part of the tree: the rows
// below a row, or the whole document for a total row. The editor calls these
// when a rate or a wanted amount is typed on a row that has children or on a
// total row.
#include "estimate/document/KojiEstim.h"
#include "common/money/FixedPoint.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cmath>

namespace {

using sorvi::money::Wide;

constexpr const char* kBusyText = "ただいま計算中 お待ち下さい..."_sj;

// 10,000,000,000 yen: larger than any gap the fitting can meet.
constexpr fixed kNoGap = fixed::FromUnits(10000000000);

constexpr double kMaxPercent = 1e9;

// A percentage rate cut toward zero to a whole percent.
fixed WholePercent(fixed rate)
{
    return rate / fixed::kScale * fixed::kScale;
}

} // namespace

namespace {

// A row whose submitted amount counts on its own: an item or expense row
// that is neither inside a cost-breakdown sheet nor an ordinary parent.
bool IsPricedUnit(const KojiEstim& doc, const KojiEstim_Tag& row)
{
    if (row.kind != RowItem && row.kind != RowExpense)
        return false;
    const int parent = row.parentId;
    if (parent >= 0 && parent < doc.RowCount() && doc.Row(parent)->isBreakdownSheet)
        return false;
    return row.childCount == 0 || row.isBreakdownSheet;
}

// The submitted amount of the rows listed in the view: each priced unit
// valued by `unitValue`, discount rows and (with a tax row in the header)
// consumption-tax rows with their stored amounts.
template <class UnitValue>
fixed PartAmount(const KojiEstim& doc, UnitValue&& unitValue)
{
    // Summed wide and held in range once, at the end.
    Wide total = 0;
    for (int pos = 0; pos < doc.Used; ++pos) {
        const int id = doc.Items[pos];
        if (id < 0 || id >= doc.RowCount())
            continue;
        const KojiEstim_Tag& row = *doc.Row(id);
        if (row.kind == RowDiscount || (row.kind == RowTax && doc.header.hasTaxRow == 1))
            total += row.submittedAmount.Raw();
        else if (IsPricedUnit(doc, row))
            total += unitValue(row).Raw();
    }
    return fixed::Saturated(total);
}

// The amount of a priced unit at a rate.
fixed AdjustedAmount(const KojiEstim_Tag& row, fixed rate)
{
    return MultiplyFixed(row.submittedQuantity, *AdjustedUnitPrice(&rate, &row.standardUnitPrice));
}

} // namespace

namespace {

// The working list of the preview and the fitting: every row that can count
// for a total row, else the row's subtree. The subtree is always built anew:
// a view cached for the same parent may hold only its child order.
void BuildPricingList(KojiEstim& doc, int rowId)
{
    if (doc.Row(rowId)->kind == RowTotal)
        doc.BuildAscendingView([](int, const KojiEstim_Tag& row) {
            return row.kind == RowItem || row.kind == RowExpense || row.kind == RowDiscount || row.kind == RowTax;
        });
    else
        doc.BuildSubtreeOrder(rowId, 1);
}

} // namespace

void KojiEstim::ApplyCostRate(int rowId)
{
    if (rowId < 0 || rowId >= rows.Count)
        return;
    const fixed rate = WholePercent(Row(rowId)->costRate);
    BuildSubtreeOrder(Row(rowId)->kind == RowTotal ? -1 : rowId, 1);
    for (int pos = 0; pos < Used; ++pos) {
        KojiEstim_Tag* row = Row(Items[pos]);
        if (row->kind != RowItem)
            continue;
        if (row->childCount > 0)
            row->costRate = rate;
        else
            row->SetCostRate(header.priorityMode, rate);
    }
    RecalculateAll();
}

void KojiEstim::ApplyAdjustRate(int rowId, const fixed* rate, fixed* sum)
{
    *sum = fixed();
    if (rowId < 0 || rowId >= rows.Count)
        return;
    // The rate may be a field of a row that changes below.
    const fixed newRate = *rate;
    const bool wholeDocument = Row(rowId)->kind == RowTotal;
    if (wholeDocument)
        BuildAscendingView([](int, const KojiEstim_Tag& row) { return row.kind == RowItem; });
    else
        BuildSubtreeOrder(rowId, 1);
    Wide total = 0;
    for (int pos = 0; pos < Used; ++pos) {
        KojiEstim_Tag* row = Row(Items[pos]);
        if (row->kind != RowItem)
            continue;
        row->adjustRate = newRate;
        if (row->childCount == 0) {
            row->submittedUnitPrice = *AdjustedUnitPrice(&newRate, &row->standardUnitPrice);
            row->submittedAmount = MultiplyFixed(row->submittedQuantity, row->submittedUnitPrice);
            total += row->submittedAmount.Raw();
        }
    }
    *sum = fixed::Saturated(total);
    if (wholeDocument)
        BuildFullOrder();
    RecalculateAll();
}

void KojiEstim::SetAdjustedAmount(int rowId)
{
    if (rowId < 0 || rowId >= rows.Count)
        return;
    if (screen != nullptr)
        screen->ShowMessage(kBusyText);
    const fixed rate = WholePercent(Row(rowId)->adjustRate);
    BuildPricingList(*this, rowId);
    Row(rowId)->submittedAmount =
        PartAmount(*this, [rate](const KojiEstim_Tag& row) { return AdjustedAmount(row, rate); });
    if (screen != nullptr)
        screen->ClearMessage();
}

int KojiEstim::FitAdjustRate(int rowId)
{
    if (rowId < 0 || rowId >= rows.Count)
        return 0;
    if (screen != nullptr)
        screen->ShowMessage(kBusyText);
    BuildPricingList(*this, rowId);
    // The part's amount at a whole percent.
    auto evaluate = [this](std::int64_t percent) {
        return PartAmount(*this, [percent](const KojiEstim_Tag& row) {
            return percent == 100 ? row.standardAmount : AdjustedAmount(row, fixed::FromUnits(percent));
        });
    };

    const fixed target = Row(rowId)->submittedAmount;
    const fixed first = evaluate(100);
    if (first.IsZero()) {
        if (screen != nullptr)
            screen->ClearMessage();
        return 0;
    }
    // The whole percent at or just below target / first x 100.
    const Wide ratio = static_cast<Wide>(target.Raw()) * 10000 / first.Raw() * 10000 / 100;
    const double start = std::trunc(AddRoundingEpsilon(static_cast<double>(ratio) * 0.0001));
    // A part worth next to nothing against a large wanted amount gives an
    // absurd start; it is held to a range whose rates still fit a fixed.
    auto percent = static_cast<std::int64_t>(std::clamp(start, -kMaxPercent, kMaxPercent));

    // One percent at a time toward the target while the gap does not grow;
    // among equal gaps the later rate is kept.
    fixed best = kNoGap;
    std::int64_t found = percent;
    int direction = 0;
    for (int steps = 0; steps <= 50;) {
        const fixed value = evaluate(percent);
        if (direction == 0)
            direction = value > target ? -1 : 1;
        const Wide difference = static_cast<Wide>(target.Raw()) - value.Raw();
        const Wide gap = difference < 0 ? -difference : difference;
        if (best.Raw() < gap)
            break;
        best = fixed::Saturated(gap);
        found = percent;
        percent += direction;
        ++steps;
    }

    Row(rowId)->adjustRate = fixed::FromUnits(found);
    SetAdjustedAmount(rowId);
    if (screen != nullptr)
        screen->ClearMessage();
    return 1;
}
