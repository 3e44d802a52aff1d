/*
 * Fills the execution budget report's texts from the row under the cursor, each amount as whole
 * yen with separators, right-aligned; past the last row it sums the level-0 rows of the view into
 * the closing line.
 */
#include "printing/reports/YosanSyoData.h"

#include "common/money/AmountText.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"

#include <cstdio>

using namespace sorvi::sjis_literal;

namespace {

// "%*s" of a text.
std::string RightAligned(const char* text, int width)
{
    char buffer[64];
    // %*s pads the text on the left to width; the 64-byte buffer keeps at most 63 bytes of a
    // longer text.
    std::snprintf(buffer, sizeof buffer, "%*s", width, text);
    return buffer;
}

// Whole yen with thousands separators, right-aligned.
std::string Yen(fixed value, int width)
{
    return RightAligned(InsertThousands(FormatFixed(value, 0, 0)), width);
}

constexpr int kMoneyWidth = 15;

} // namespace

int YosanSyoData::Fetch()
{
    if (!OnRow()) {
        FetchGrandTotal();
        return kGrandTotal;
    }
    KojiEstim_Tag& row = *estimate_.Row(RowId());
    name.assign(static_cast<std::size_t>(2 * row.level), ' ');
    name += row.name;
    quantity = RightAligned(FormatQuantityPadded(row.budgetQuantity), 10);
    unit = row.unit;
    // A row with a deeper row after it shows no unit price.
    unitPrice = NextIsDeeper() ? std::string() : Yen(row.budgetUnitPrice, 13);
    amount = Yen(row.budgetAmount, kMoneyWidth);
    fixed sum{};
    // elementSum comes from the four element amounts, not from the row's budget amount.
    for (int i = 0; i < 4; ++i) {
        const fixed element = row.CostElementAmount(i);
        elements[static_cast<std::size_t>(i)] = Yen(element, kMoneyWidth);
        sum += element;
    }
    elementSum = Yen(sum, kMoneyWidth);
    return row.kind;
}

void YosanSyoData::FetchGrandTotal()
{
    name = "  合      計"_sj;
    quantity.clear();
    unit.clear();
    unitPrice.clear();
    std::array<fixed, 4> sums{};
    fixed budget{};
    for (int pos = 0; pos < estimate_.Used; ++pos) {
        KojiEstim_Tag& row = *estimate_.Row(*estimate_.At(pos));
        const bool counted =
            row.kind == RowItem || row.kind == RowExpense || row.kind == RowDiscount || row.kind == RowTax;
        // Subtotal, total and comment rows, and every row below level 0, are left out.
        if (row.level != 0 || !counted)
            continue;
        for (int i = 0; i < 4; ++i)
            sums[static_cast<std::size_t>(i)] += row.CostElementAmount(i);
        budget += row.budgetAmount;
    }
    amount = Yen(budget, kMoneyWidth);
    fixed total{};
    for (std::size_t i = 0; i < 4; ++i) {
        elements[i] = Yen(sums[i], kMoneyWidth);
        total += sums[i];
    }
    elementSum = Yen(total, kMoneyWidth);
}
