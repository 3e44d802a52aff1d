/*
 * Holds the in-row derivations the price screens run after an edit. Each step works through the
 * row passed to it, plus the totals or old quantity given, and leaves the document, level and
 * screen steps, and their order, to the caller.
 */
#include "editor/screens/PriceRowSteps.h"

#include "common/text/SjisLiteral.h"

namespace sorvi::editor::screens {

bool IsPricedKind(const KojiEstim_Tag& row)
{
    return row.kind == RowItem || row.kind == RowExpense;
}

bool BreakdownFollowsQuantity(const KojiEstim_Tag& row, fixed quantityBefore)
{
    return row.isBreakdownSheet != 0 && row.childCount != 0 &&
           (row.breakdownQuantity.IsZero() || row.breakdownQuantity == quantityBefore);
}

void ElementsFollowBudgetQuantity(KojiEstim_Tag& row, fixed budgetQuantityBefore)
{
    for (int i = 0; i < 4; ++i) {
        fixed& quantity = row.elementQuantity[i];
        // With an old budget quantity of 10 and a new one of 12, element quantities of 0 or 10
        // become 12. An element at 5 with a nonzero unit price keeps 5.
        if (quantity.IsZero() || row.ElementUnitPrice(i).IsZero() || quantity == budgetQuantityBefore)
            quantity = row.budgetQuantity;
    }
}

void DeriveAfterBudgetPrice(KojiEstim_Tag& row, int priorityMode)
{
    if (priorityMode == 1) {
        row.DeriveFromBudget();
        return;
    }
    if (row.standardQuantity.IsZero() && row.submittedQuantity.IsZero())
        row.standardQuantity = row.submittedQuantity = row.budgetQuantity;
    row.UpdateCostRate();
}

void DeriveAfterStandardPrice(KojiEstim_Tag& row, int priorityMode)
{
    if (priorityMode != 1) {
        row.DeriveFromStandard();
        return;
    }
    if (row.budgetQuantity.IsZero())
        row.budgetQuantity = row.standardQuantity;
    row.DeriveSubmitted();
    row.UpdateCostRate();
}

void SetDiscountFromBudgetAmount(KojiEstim_Tag& row)
{
    row.budgetQuantity = fixed::FromUnits(1);
    row.budgetUnitPrice = row.budgetAmount;
}

void SetDiscountFromStandardAmount(KojiEstim_Tag& row)
{
    row.submittedAmount = row.standardAmount;
    row.submittedQuantity = row.standardQuantity = fixed::FromUnits(1);
    row.standardUnitPrice = row.submittedUnitPrice = row.standardAmount;
}

void TakeGroupTotals(KojiEstim_Tag& row, LevelAmounts& totals)
{
    // A breakdown sheet leaves its amounts to SetBreakdownUnitPrices and returns before the plain
    // assignment below.
    if (row.isBreakdownSheet != 0) {
        row.SetBreakdownUnitPrices(totals.budget, totals.standard, totals.submitted);
        return;
    }
    row.budgetUnitPrice = row.budgetAmount = totals.budget;
    row.standardUnitPrice = row.standardAmount = totals.standard;
    row.submittedUnitPrice = row.submittedAmount = totals.submitted;
}

const char* CostRateQuestion(const KojiEstim_Tag& row)
{
    if (row.kind == RowTotal)
        return "全体のデータを更新しますか？"_sj;
    if (row.childCount != 0)
        return "下位のデータを更新しますか？"_sj;
    // Any other row gets null.
    return nullptr;
}

const char* CostRateCaption()
{
    return "原価率による単価の調整"_sj;
}

} // namespace sorvi::editor::screens
