/*
 * Fills the detailed report's fields from the row under the cursor and picks the column printer's
 * row kind from the row's kind; past the last row the closing line comes from the project header's
 * totals and prints with all columns.
 */
#include "printing/reports/SyosaiHokokuSyoData.h"

#include "common/money/FixedPoint.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"

using namespace sorvi::sjis_literal;

namespace {

double Yen(fixed value)
{
    // A raw value of 1234500 gives 123.45.
    return static_cast<double>(value.Raw()) / 10000;
}

// A percentage as a ratio, moved off the rounding edge before the column
// prints it.
double Ratio(fixed percent)
{
    // A percent of 95 gives 0.95 before the epsilon is added.
    return AddRoundingEpsilon(Yen(percent) / 100);
}

} // namespace

int SyosaiHokokuSyoData::Fetch()
{
    if (!OnRow()) {
        const KojiInformation& header = estimate_.header;
        name = "  合      計"_sj;
        itemDetail.clear();
        budget = Yen(header.budgetTotal);
        standard = Yen(header.standardTotal);
        submitted = Yen(header.submittedTotal);
        adjustRate = Ratio(header.adjustRate);
        // Profit comes from the converted doubles, as on every row.
        profit = submitted - budget;
        lineKind_ = kAllColumns;
        return kGrandTotal;
    }
    const KojiEstim_Tag& row = *estimate_.Row(RowId());
    name.assign(static_cast<std::size_t>(2 * row.level), ' ');
    name += row.name;
    itemDetail = row.name2;
    budget = Yen(row.budgetAmount);
    standard = Yen(row.standardAmount);
    adjustRate = Ratio(row.adjustRate);
    submitted = Yen(row.submittedAmount);
    profit = submitted - budget;
    // A level-0 total row is not subtotal-like and prints with all columns.
    const bool subtotalLike = row.kind == RowSubtotal || row.kind == RowTax || (row.kind == RowTotal && row.level > 0);
    if (subtotalLike)
        lineKind_ = kNoAdjustRate;
    else if (row.kind == RowComment)
        lineKind_ = kNamesOnly;
    else if (row.kind == RowDiscount)
        lineKind_ = kNoProfit;
    else
        lineKind_ = kAllColumns;
    return row.kind;
}
