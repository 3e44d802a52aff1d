#pragma once
// What an edit on the execution budget and standard estimate screens derives
// within the edited row, apart from the screen: each step works on the row
// and on the copy taken before the edit. The screens string them together
// in their after-edit order, with the steps that need the document or the
// screen between them.
#include "editor/KojiEstimControlWindow.h"
#include "estimate/document/KojiEstimTag.h"

namespace sorvi::editor::screens {

// Item and expense rows price themselves from quantity x unit price.
bool IsPricedKind(const KojiEstim_Tag& row);

// Whether a new quantity asks for the row's breakdown to be priced again: a
// cost-breakdown sheet with children whose breakdown quantity is 0 or was
// the quantity before the edit.
bool BreakdownFollowsQuantity(const KojiEstim_Tag& row, fixed quantityBefore);

// The cost elements follow a new budget quantity: each element whose
// quantity is 0, whose unit price is 0 or whose quantity was the budget
// quantity before the edit takes the new one.
void ElementsFollowBudgetQuantity(KojiEstim_Tag& row, fixed budgetQuantityBefore);

// After a budget quantity or unit price of an item row: under budget
// priority (mode 1) the standard and submitted sets follow the budget;
// otherwise standard and submitted quantities that are both 0 take the
// budget quantity, and the cost rate is computed from the unit prices.
void DeriveAfterBudgetPrice(KojiEstim_Tag& row, int priorityMode);

// After a standard quantity or unit price of an item row: under budget
// priority (mode 1) a budget quantity of 0 takes the standard quantity, the
// submitted set follows the standard one and the cost rate is computed;
// otherwise the budget and submitted sets follow the standard one.
void DeriveAfterStandardPrice(KojiEstim_Tag& row, int priorityMode);

// A discount row typed as a budget amount: quantity 1, unit price = amount.
void SetDiscountFromBudgetAmount(KojiEstim_Tag& row);
// A discount row typed as a standard amount: the standard and submitted
// sets become quantity 1 at that amount.
void SetDiscountFromStandardAmount(KojiEstim_Tag& row);

// A row priced from its breakdown takes the group totals: a cost-breakdown
// sheet its unit prices from the totals over its breakdown quantity (the
// totals become its amounts), any other row the totals as unit prices and
// amounts.
void TakeGroupTotals(KojiEstim_Tag& row, LevelAmounts& totals);

// The question of a cost rate on a row with children or a total row
// (null: the rate stays on the row alone).
const char* CostRateQuestion(const KojiEstim_Tag& row);
// Its caption.
const char* CostRateCaption();

} // namespace sorvi::editor::screens
