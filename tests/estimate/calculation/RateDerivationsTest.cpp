/*
 * Tests the rate operations of KojiEstim on row trees built with the Add and Priced helpers of
 * RowTreeTest. ApplyCostRate pushes a row's cost rate, cut to a whole percent, onto the rows below
 * it and derives their other price. ApplyAdjustRate sets an adjust rate on items and reports their
 * submitted sum. SetAdjustedAmount previews a part's submitted amount at its rate. FitAdjustRate
 * searches for the whole-percent rate that comes closest to a wanted amount. Expense rows, hidden
 * rows and rows outside the part are checked to keep their values.
 */
#include "estimate/document/KojiEstim.h"
#include "common/money/FixedPoint.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/estimate/RowTreeSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::RowTreeTest;

using sorvi::estimate::test::Yen;

class RateTest : public RowTreeTest {};

TEST_F(RateTest, ApplyCostRateCutsToAWholePercentAndDerivesTheLeaves)
{
    const int r = Add(-1, 0);
    doc.Row(r)->costRate = fixed(799900); // 79.99 %
    const int group = Add(r, 0);
    const int leaf = Priced(group, 0, 2, 1000);
    const int direct = Priced(r, 1, 1, 500);
    const int expense = Priced(r, 2, 1, 300, RowExpense);
    doc.Row(expense)->costRate = fixed(500000);
    doc.Row(expense)->budgetUnitPrice = Yen(150);
    const int outside = Priced(-1, 1, 1, 100);
    doc.header.priorityMode = 0; // standard first: budget prices follow

    // 79.99 % is cut to 79 %, not rounded: 1,000 x 0.79 = 790 and 500 x 0.79 = 395. With
    // standard-first priority the standard prices stay.
    doc.ApplyCostRate(r);
    for (int id : {group, leaf, direct})
        EXPECT_EQ(doc.Row(id)->costRate, fixed(790000));
    EXPECT_EQ(doc.Row(leaf)->budgetUnitPrice, Yen(790));
    EXPECT_EQ(doc.Row(direct)->budgetUnitPrice, Yen(395));
    EXPECT_EQ(doc.Row(leaf)->standardUnitPrice, Yen(1000));
    // Expense rows and rows outside keep their own.
    EXPECT_EQ(doc.Row(expense)->costRate, fixed(500000));
    EXPECT_EQ(doc.Row(expense)->budgetUnitPrice, Yen(150));
    EXPECT_EQ(doc.Row(outside)->costRate, fixed(800000));
    // The whole document was recalculated: the group carries its leaf.
    EXPECT_EQ(doc.Row(group)->budgetUnitPrice, Yen(1580));
    // The source row keeps its own uncut 79.99 %.
    EXPECT_EQ(doc.Row(r)->costRate, fixed(799900));

    // Budget first: the standard prices follow the budget prices.
    doc.header.priorityMode = 1;
    doc.Row(r)->costRate = fixed(500000);
    doc.ApplyCostRate(r);
    EXPECT_EQ(doc.Row(leaf)->budgetUnitPrice, Yen(790));
    // With budget first, the budget price 790 stays and the standard one is derived from the new
    // 50 %: 790 / 0.5 = 1,580.
    EXPECT_EQ(doc.Row(leaf)->standardUnitPrice, Yen(1580));
}

TEST_F(RateTest, ApplyCostRateOnATotalRowReachesTheWholeDocument)
{
    const int a = Add(-1, 0);
    const int leaf = Priced(a, 0, 1, 1000);
    const int other = Priced(-1, 1, 1, 200);
    const int expense = Priced(-1, 2, 1, 300, RowExpense);
    const int total = Add(-1, 3, RowTotal);
    doc.Row(total)->costRate = fixed(700000);
    // On a total row the rate reaches rows across the whole document but not the expense row:
    // 1,000 and 200 at 70 % become 700 and 140.
    doc.ApplyCostRate(total);
    EXPECT_EQ(doc.Row(a)->costRate, fixed(700000));
    EXPECT_EQ(doc.Row(leaf)->budgetUnitPrice, Yen(700));
    EXPECT_EQ(doc.Row(other)->budgetUnitPrice, Yen(140));
    EXPECT_EQ(doc.Row(expense)->costRate, fixed(800000));
    EXPECT_EQ(doc.Row(expense)->budgetUnitPrice, Yen(300));
}

TEST_F(RateTest, ApplyAdjustRateSetsEveryItemAndSumsTheLeaves)
{
    const int r = Add(-1, 0);
    const int group = Add(r, 0);
    const int leaf1 = Priced(group, 0, 2, 1000);
    const int leaf2 = Priced(r, 1, 3, 333);
    const int expense = Priced(r, 2, 1, 500, RowExpense);
    const int outside = Priced(-1, 1, 1, 100);
    const fixed rate(950000);
    fixed sum(-1);
    // sum starts at -1 and ends at exactly the leaf total, so the call assigns it rather than
    // adding to it.
    doc.ApplyAdjustRate(r, &rate, &sum);

    for (int id : {group, leaf1, leaf2})
        EXPECT_EQ(doc.Row(id)->adjustRate, fixed(950000));
    EXPECT_EQ(doc.Row(expense)->adjustRate, fixed(1000000));
    EXPECT_EQ(doc.Row(outside)->adjustRate, fixed(1000000));
    // leaf1's 1,000 at 95 % is 950, and times its quantity 2 gives 1,900. leaf2's 333 at 95 % goes
    // through AdjustedUnitPrice, so its amount is checked through the same helper.
    EXPECT_EQ(doc.Row(leaf1)->submittedUnitPrice, Yen(950));
    EXPECT_EQ(doc.Row(leaf1)->submittedAmount, Yen(1900));
    EXPECT_EQ(doc.Row(leaf1)->submittedQuantity, Yen(2));
    const fixed leaf2Amount = doc.Row(leaf2)->submittedAmount;
    EXPECT_EQ(leaf2Amount, MultiplyFixed(Yen(3), *AdjustedUnitPrice(&rate, &doc.Row(leaf2)->standardUnitPrice)));
    EXPECT_EQ(sum, Yen(1900) + leaf2Amount);
    EXPECT_EQ(doc.Row(group)->submittedUnitPrice, Yen(1900)); // recalculated
}

TEST_F(RateTest, ApplyAdjustRateOnATotalRowTakesEveryVisibleItem)
{
    const int a = Priced(-1, 0, 1, 1000);
    const int b = Priced(-1, 1, 1, 2000);
    const int hidden = Priced(-1, 2, 1, 4000);
    doc.Row(hidden)->hidden = 1;
    const int total = Add(-1, 3, RowTotal);
    const fixed rate(900000);
    fixed sum(0);
    // The hidden row is left out: 1,000 and 2,000 at 90 % sum to 2,700, and its 4,000 stays at 100
    // %.
    doc.ApplyAdjustRate(total, &rate, &sum);
    EXPECT_EQ(sum, Yen(2700));
    EXPECT_EQ(doc.Row(a)->adjustRate, fixed(900000));
    EXPECT_EQ(doc.Row(hidden)->adjustRate, fixed(1000000));
    EXPECT_EQ(doc.Row(hidden)->submittedAmount, Yen(4000));
    EXPECT_EQ(View(), (std::vector<int>{a, b, total})); // the whole document
}

TEST_F(RateTest, SetAdjustedAmountPreviewsThePartAtTheRowsRate)
{
    const int r = Add(-1, 0);
    const int group = Add(r, 0);
    const int deep = Priced(group, 0, 2, 1000);
    const int discount = Add(r, 1, RowDiscount);
    doc.Row(discount)->submittedAmount = Yen(-300);
    const int comment = Add(r, 2, RowComment);
    (void)comment;
    doc.Row(r)->adjustRate = fixed(905000); // 90.5 %: 90 % is used

    // A view cached as r's child order must not hide the rows further down.
    doc.BuildChildOrder(r, 1);
    line.events.clear();
    // The preview takes deep's 2 x 1,000 = 2,000 at 90 %, which is 1,800, plus the unscaled
    // discount of -300. Only r's amount changes: deep keeps its rate and amount, and r keeps its
    // uncut 90.5 %.
    doc.SetAdjustedAmount(r);
    EXPECT_EQ(doc.Row(r)->submittedAmount, Yen(1800 - 300));
    EXPECT_EQ(doc.Row(r)->adjustRate, fixed(905000));
    EXPECT_EQ(doc.Row(deep)->submittedAmount, Yen(2000));
    EXPECT_EQ(doc.Row(deep)->adjustRate, fixed(1000000));
    // The status line first shows the waiting message, then is set to an empty string.
    EXPECT_EQ(line.events, (std::vector<std::string>{"ただいま計算中 お待ち下さい..."_sj, ""}));
}

TEST_F(RateTest, ABreakdownSheetCountsAsOneUnit)
{
    const int r = Add(-1, 0);
    const int sheet = Priced(r, 0, 2, 5000);
    doc.Row(sheet)->isBreakdownSheet = 1;
    Priced(sheet, 0, 7, 111);
    Priced(sheet, 1, 3, 999);
    doc.Row(r)->adjustRate = fixed(1000000);
    // The sheet counts at its own quantity and price, 2 x 5,000 = 10,000. The prices of its
    // children (7 x 111, 3 x 999) are not added.
    doc.SetAdjustedAmount(r);
    EXPECT_EQ(doc.Row(r)->submittedAmount, Yen(10000));
}

TEST_F(RateTest, TaxRowsCountAsAFixedPartWhenTheHeaderSaysSo)
{
    Priced(-1, 0, 1, 1000000);
    const int tax = Add(-1, 1, RowTax);
    doc.Row(tax)->submittedAmount = Yen(50000);
    const int total = Add(-1, 2, RowTotal);
    doc.Row(total)->adjustRate = fixed(900000);

    // Without the header flag the tax row is not counted, so 1,000,000 at 90 % is 900,000. With
    // the flag, 50,000 is added unscaled, giving 950,000.
    doc.SetAdjustedAmount(total);
    EXPECT_EQ(doc.Row(total)->submittedAmount, Yen(900000));
    doc.header.hasTaxRow = 1;
    doc.SetAdjustedAmount(total);
    EXPECT_EQ(doc.Row(total)->submittedAmount, Yen(950000));

    // Fitting 1,000,000 with 50,000 of tax that does not scale: 95 %.
    doc.Row(total)->submittedAmount = Yen(1000000);
    EXPECT_EQ(doc.FitAdjustRate(total), 1);
    EXPECT_EQ(doc.Row(total)->adjustRate, fixed(950000));
    EXPECT_EQ(doc.Row(total)->submittedAmount, Yen(1000000));
}

// One fitting scenario: a single priced item, an optional discount row, and the amount wanted of
// the part.
struct FitCase {
    const char* what;
    long long itemYen;     // standard amount of the one priced item
    long long discountYen; // submitted amount of a discount row (0: none)
    long long targetYen;
    fixed rate;          // found
    long long resultYen; // the row's submitted amount afterwards
};

class FitTest : public RateTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, FindsTheClosestWholePercent)
{
    const FitCase& c = GetParam();
    const int r = Add(-1, 0);
    Priced(r, 0, 1, c.itemYen);
    if (c.discountYen != 0) {
        const int discount = Add(r, 1, RowDiscount);
        doc.Row(discount)->submittedAmount = Yen(c.discountYen);
    }
    doc.Row(r)->submittedAmount = Yen(c.targetYen);
    line.events.clear();
    // FitAdjustRate returns 1 after setting a rate. It recomputes the submitted amount to what
    // that rate gives, which may differ from the target.
    EXPECT_EQ(doc.FitAdjustRate(r), 1) << c.what;
    EXPECT_EQ(doc.Row(r)->adjustRate, c.rate) << c.what;
    EXPECT_EQ(doc.Row(r)->submittedAmount, Yen(c.resultYen)) << c.what;
    EXPECT_EQ(line.events.front(), "ただいま計算中 お待ち下さい..."_sj);
    EXPECT_EQ(line.events.back(), "");
}

// Worked cases: 1,234,567 at 81 % is 999,999.27, 1 yen short, while 82 % overshoots by over
// 12,000. In the second case the start 80 % is 400,000 over the net 500,000, and 90 % of 1,000,000
// less 500,000 hits 400,000. In the third the start is 2,000 over the net 1,000 = 200 %. The
// needed 100.1 % lies more than 50 points away, so 150 % gives 1,500,000 - 999,000 = 501,000.
INSTANTIATE_TEST_SUITE_P(Cases, FitTest,
                         testing::Values(
                             // Start at 81 % (999,999 yen); 82 % is further off: 81 % stays.
                             FitCase{"start rate", 1234567, 0, 1000000, fixed(810000), 999999},
                             // The discount does not scale: from the start at 80 % up to 90 %.
                             FitCase{"steps up", 1000000, -500000, 400000, fixed(900000), 400000},
                             // From the start at 200 % down by at most 50 points.
                             FitCase{"step limit", 1000000, -999000, 2000, fixed(1500000), 501000},
                             // Exactly the standard amounts.
                             FitCase{"standard", 1000, 0, 1000, fixed(1000000), 1000}),
                         [](const testing::TestParamInfo<FitCase>& param) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so blanks become underscores.
                             std::string name = param.param.what;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(RateTest, APartWorthNothingCannotBeFitted)
{
    const int r = Add(-1, 0);
    Add(r, 0, RowComment, "only a note");
    doc.Row(r)->submittedAmount = Yen(1000);
    doc.Row(r)->adjustRate = fixed(970000);
    // A part with only a comment has no amount to scale, so the call returns 0 and leaves rate and
    // amount as they were.
    EXPECT_EQ(doc.FitAdjustRate(r), 0);
    EXPECT_EQ(doc.Row(r)->submittedAmount, Yen(1000));
    EXPECT_EQ(doc.Row(r)->adjustRate, fixed(970000));
    EXPECT_EQ(line.events.back(), "");

    // A huge wanted amount against a tiny part ends at a finite rate.
    Priced(r, 1, 1, 1);
    doc.Row(r)->submittedAmount = fixed(INT64_MAX / 2);
    EXPECT_EQ(doc.FitAdjustRate(r), 1);
}

} // namespace
