/*
 * Lists only the rows at exactly level N of the filtered view; each Fetch fills the fields from
 * the row under the cursor, with fixed values turned to doubles and each element's unit price as
 * text.
 */
#include "printing/reports/YosanSyoData3.h"

#include "common/money/AmountText.h"
#include "estimate/document/KojiEstim.h"

#include <cinttypes>
#include <cstdio>

namespace {

double BreakdownYen(fixed value)
{
    return static_cast<double>(value.Raw()) / static_cast<double>(fixed::kScale);
}

} // namespace

int YosanSyoData3::Prepare(int zeroKind)
{
    estimate_.BuildTreeOrder(1, 0);
    estimate_.FilterView(zeroKind, level_);
    rows_.clear();
    for (int pos = 0; pos < estimate_.Used; ++pos) {
        const int id = *estimate_.At(pos);
        if (estimate_.Row(id)->level == level_)
            rows_.push_back(id);
    }
    position_ = 0;
    return static_cast<int>(rows_.size());
}

int YosanSyoData3::Fetch()
{
    // Past the last row the fields keep the previous row's values.
    if (!OnRow())
        return 0;
    rowId = rows_[static_cast<std::size_t>(position_)];
    KojiEstim_Tag& row = *estimate_.Row(rowId);
    name = " " + std::string(row.name);
    // The quantity goes through the same kScale division as the amounts.
    budgetQuantity = BreakdownYen(row.budgetQuantity);
    budgetUnitPrice = BreakdownYen(row.budgetUnitPrice);
    budgetAmount = BreakdownYen(row.budgetAmount);
    elementSum = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        elements[i] = BreakdownYen(row.CostElementAmount(static_cast<int>(i)));
        elementSum += elements[i];
        const fixed price = row.ElementUnitPrice(static_cast<int>(i));
        elementUnitPrices[i].clear();
        if (price.IsZero())
            continue;
        // Integer division drops the fraction: a price of 1200.75 prints as 1200.
        const std::int64_t yen = price.Raw() / fixed::kScale;
        char text[64];
        // A quantity FormatQuantity prints as 2.5, unlike the budget quantity, gives (2.5x1200);
        // equal quantities give (1200).
        if (row.elementQuantity[i] == row.budgetQuantity)
            std::snprintf(text, sizeof text, "(%" PRId64 ")", yen);
        else
            std::snprintf(text, sizeof text, "(%sx%" PRId64 ")", FormatQuantity(row.elementQuantity[i]), yen);
        elementUnitPrices[i] = text;
    }
    parentId = row.parentId;
    rowKind = row.kind;
    return 1;
}
