/*
 * Tests the amounts KojiEstim computes for groups of rows: rate rows, subtotals, totals,
 * discounts, tax, cost-breakdown sheets and the quantities of parents. Each test builds a small
 * tree with TreeBuilder and finishes it. It then runs CalculateTree, RecalculateSubtree,
 * RecalculateAncestors or CalculateGroup and reads back the three amount sets, which the Amount
 * and UnitPrice helpers require to agree. Several tests also write hidden, inUse, childCount or
 * parentId straight into rows, to check how the calculation treats edited or damaged trees.
 */
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "estimate/document/KojiEstim.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using sorvi::estimate::test::EstimateTest;
using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;

class GroupCalculationTest : public EstimateTest {
protected:
    void SetUp() override
    {
        // Each test starts from the base fixture's state and an empty tree in the builder.
        EstimateTest::SetUp();
        tree.Reset();
    }
    // The three amounts of a row are equal in these tests; this checks that
    // and gives the one value.
    static fixed Amount(const KojiEstim_Tag* row)
    {
        EXPECT_EQ(row->budgetAmount, row->standardAmount);
        EXPECT_EQ(row->budgetAmount, row->submittedAmount);
        return row->budgetAmount;
    }
    static fixed UnitPrice(const KojiEstim_Tag* row)
    {
        EXPECT_EQ(row->budgetUnitPrice, row->standardUnitPrice);
        EXPECT_EQ(row->budgetUnitPrice, row->submittedUnitPrice);
        return row->budgetUnitPrice;
    }
    // All three of the document's grand totals must equal value.
    void ExpectGrandTotals(fixed value)
    {
        EXPECT_EQ(doc.budgetGrandTotal, value);
        EXPECT_EQ(doc.standardGrandTotal, value);
        EXPECT_EQ(doc.submittedGrandTotal, value);
    }
    KojiEstim doc;
    TreeBuilder tree{doc};
};

TEST_F(GroupCalculationTest, RateRowsApplyToTheRowsSinceThePreviousRateRow)
{
    tree.Item(-1, 10000);
    tree.Item(-1, 20000);
    // The rate text may be a percentage or a fraction. 10% of the rows since the previous rate row
    // (10,000 + 20,000) gives 3,000, stored as quantity 1 at unit price 3,000.
    const int rate10 = tree.Add(-1, RowExpense, {}, {}, "10%");
    tree.Item(-1, 5000);
    // 0.05 applies to the rows since rate10, counting rate10's own 3,000 together with the 5,000
    // item.
    const int rate5 = tree.Add(-1, RowExpense, {}, {}, "0.05");
    const int subtotal = tree.Add(-1, RowSubtotal);
    tree.Finish();
    doc.CalculateTree(-1, 1);

    EXPECT_EQ(Amount(doc.Row(rate10)), Yen(3000));
    EXPECT_EQ(UnitPrice(doc.Row(rate10)), Yen(3000));
    EXPECT_EQ(doc.Row(rate10)->budgetQuantity, Yen(1));
    EXPECT_EQ(doc.Row(rate10)->submittedQuantity, Yen(1));
    EXPECT_EQ(Amount(doc.Row(rate5)), Yen(400)); // (3,000 + 5,000) x 0.05
    // The subtotal adds all five rows before it: 10,000 + 20,000 + 3,000 + 5,000 + 400 = 38,400.
    EXPECT_EQ(Amount(doc.Row(subtotal)), Yen(38400));
    ExpectGrandTotals(Yen(38400));
    // All six rows hang at level 0, so the root's count is six.
    EXPECT_EQ(doc.rootRow.childCount, 6);
}

TEST_F(GroupCalculationTest, SubtotalsTotalsAndDiscounts)
{
    tree.Item(-1, 1000);
    const int first = tree.Add(-1, RowSubtotal);
    const int second = tree.Add(-1, RowSubtotal);
    const int total = tree.Add(-1, RowTotal);
    const int discount = tree.WithAmount(-1, RowDiscount, -500);
    tree.Item(-1, 2000);
    const int third = tree.Add(-1, RowSubtotal);
    const int comment = tree.WithAmount(-1, RowComment, 777);
    tree.Finish();
    doc.CalculateTree(-1, 1);

    EXPECT_EQ(Amount(doc.Row(first)), Yen(1000));
    // A subtotal covers the rows since the previous subtotal, so one directly after another has
    // nothing to add and gives 0.
    EXPECT_EQ(Amount(doc.Row(second)), fixed(0));
    EXPECT_EQ(Amount(doc.Row(total)), Yen(1000)); // the group so far, not the subtotal
    // A discount's amount becomes its unit price at quantity 1.
    EXPECT_EQ(UnitPrice(doc.Row(discount)), Yen(-500));
    EXPECT_EQ(doc.Row(discount)->standardQuantity, Yen(1));
    // third takes the discount and the item after second, -500 + 2,000 = 1,500; the total row adds
    // nothing to it.
    EXPECT_EQ(Amount(doc.Row(third)), Yen(1500));
    EXPECT_EQ(Amount(doc.Row(comment)), Yen(777)); // comments are left alone
    // The grand total is 1,000 - 500 + 2,000. The comment's 777 is not counted.
    ExpectGrandTotals(Yen(2500));
}

TEST_F(GroupCalculationTest, TaxIsOnTheWholeGroupAndOnlyTheLastTotalShowsIt)
{
    tree.Item(-1, 100000);
    tree.Item(-1, 23457);
    const int firstTotal = tree.Add(-1, RowTotal);
    // The tax is taken on the items of the group. The total ahead of it shows 123,457, and the
    // last total adds the tax to make 129,630.
    const int tax = tree.Add(-1, RowTax);
    const int lastTotal = tree.Add(-1, RowTotal);
    tree.Finish();
    ASSERT_EQ(doc.header.taxRate, 5);
    doc.CalculateTree(-1, 1);

    EXPECT_EQ(Amount(doc.Row(tax)), Yen(6173)); // 6,172.85 rounded half up
    EXPECT_EQ(Amount(doc.Row(firstTotal)), Yen(123457));
    EXPECT_EQ(Amount(doc.Row(lastTotal)), Yen(129630));
    ExpectGrandTotals(Yen(129630));

    // The header: the level-0 rows of the view, the tax beside the totals.
    doc.BuildFullOrder();
    // hasTaxRow is cleared first, so the check below shows UpdateHeaderTotals sets it again from
    // the tax row found among the level-0 rows of the view.
    doc.header.hasTaxRow = 0;
    doc.UpdateHeaderTotals();
    EXPECT_EQ(doc.header.hasTaxRow, 1);
    EXPECT_EQ(doc.header.budgetTax, Yen(6173));
    EXPECT_EQ(doc.header.submittedTax, Yen(6173));
    EXPECT_EQ(doc.header.standardTotal, Yen(129630));
    // The submitted total without tax takes the 6,173 off 129,630.
    EXPECT_EQ(doc.header.SubmittedTotalWithoutTax(), Yen(123457));
    EXPECT_EQ(Amount(doc.Row(tax)), Yen(6173));
}

TEST_F(GroupCalculationTest, TaxBeyondTheSixtyFourBitProductIsStillExact)
{
    // 20,000,000,000 yen x 10 %: the product of total and rate passes 2^63.
    doc.header.taxRate = 10;
    // Quantity 2 at 10,000,000,000 yen gives the 20,000,000,000 that the tax is taken on.
    tree.Add(-1, RowItem, Yen(2), Yen(10000000000LL));
    const int tax = tree.Add(-1, RowTax);
    tree.Finish();
    doc.CalculateTree(-1, 1);
    EXPECT_EQ(Amount(doc.Row(tax)), Yen(2000000000LL));
    ExpectGrandTotals(Yen(22000000000LL));
}

TEST_F(GroupCalculationTest, CostBreakdownSheetDividesByItsBreakdownQuantity)
{
    const int sheet = tree.Add(-1, RowItem, Yen(3));
    doc.Row(sheet)->isBreakdownSheet = 1;
    doc.Row(sheet)->breakdownQuantity = Yen(10);
    // The children add up to 12,345. Divided by breakdown quantity 10 that gives a unit price of
    // 1,234.5, and with the sheet's own quantity 3 the amount is 1,235 x 3 = 3,705.
    tree.Item(sheet, 12000);
    tree.Item(sheet, 345);
    tree.Finish();
    doc.RecalculateSubtree(-1, nullptr, nullptr, 1);

    const KojiEstim_Tag* row = doc.Row(sheet);
    EXPECT_EQ(UnitPrice(row), Yen(1235)); // 1,234.5 rounded half up
    EXPECT_EQ(Amount(row), Yen(3705));
    EXPECT_EQ(row->budgetQuantity, Yen(3));
    ExpectGrandTotals(Yen(3705));
    fixed budget, standard, submitted;
    // CalculateGroup gives the group's sum before the division, here the rounded unit price times
    // the breakdown quantity.
    doc.CalculateGroup(sheet, &budget, &standard, &submitted);
    EXPECT_EQ(budget, Yen(12350)); // unit price x breakdown quantity
}

TEST_F(GroupCalculationTest, ParentQuantityCountsForAncestorsButNotAfterAFullRecalculation)
{
    const int parent = tree.Add(-1, RowItem, Yen(2));
    tree.Item(parent, 300);
    tree.Item(parent, 200);
    tree.Finish();
    // Recalculating upward from parent multiplies the children's 500 by the parent's quantity 2.
    doc.RecalculateAncestors(parent);
    EXPECT_EQ(Amount(doc.Row(parent)), Yen(1000));
    ExpectGrandTotals(Yen(1000));

    fixed budgetSum(-1), submittedSum(-1);
    // The sums start at -1 and end at 500, so the call sets them rather than adding to them. The
    // full recalculation also sets parent's quantity to 1 and its unit price to the children's
    // 500.
    doc.RecalculateSubtree(-1, &budgetSum, &submittedSum, 1);
    EXPECT_EQ(doc.Row(parent)->standardQuantity, Yen(1));
    EXPECT_EQ(Amount(doc.Row(parent)), Yen(500));
    EXPECT_EQ(UnitPrice(doc.Row(parent)), Yen(500));
    EXPECT_EQ(budgetSum, Yen(500)); // the leaves only
    EXPECT_EQ(submittedSum, Yen(500));
    // The view is left as the subtree recalculated: the whole document.
    EXPECT_EQ(doc.Used, 3);
}

TEST_F(GroupCalculationTest, AnEmptyGroupKeepsTheParentAndHiddenRowsTakeNoPart)
{
    const int parent = tree.Add(-1, RowItem, Yen(1));
    const int a = tree.Item(parent, 100);
    const int b = tree.Item(parent, 50);
    tree.Finish();
    doc.CalculateTree(-1, 1);
    ASSERT_EQ(Amount(doc.Row(parent)), Yen(150));

    // A hidden row drops out of both its parent's sum and its parent's childCount.
    doc.Row(b)->hidden = 1;
    doc.CalculateTree(-1, 1);
    EXPECT_EQ(Amount(doc.Row(parent)), Yen(100));
    EXPECT_EQ(doc.Row(parent)->childCount, 1);

    // With both children freed, the group has nothing to sum, and the parent keeps its last amount
    // and count.
    doc.Row(a)->inUse = 0;
    doc.Row(b)->inUse = 0;
    doc.CalculateTree(parent, 0);
    EXPECT_EQ(Amount(doc.Row(parent)), Yen(100));
    EXPECT_EQ(doc.Row(parent)->childCount, 1);
}

TEST_F(GroupCalculationTest, RecursionStopsAtRowsWhoseStoredChildCountIsZero)
{
    const int parent = tree.Add(-1, RowItem, Yen(1));
    const int child = tree.Item(parent, 100);
    tree.Finish();
    doc.CalculateTree(-1, 1);
    ASSERT_EQ(Amount(doc.Row(parent)), Yen(100));

    doc.Row(child)->budgetUnitPrice = doc.Row(child)->standardUnitPrice = doc.Row(child)->submittedUnitPrice = Yen(70);
    // With childCount 0, the tree calculation does not descend, so the child's new 70 is ignored.
    doc.Row(parent)->childCount = 0;
    doc.CalculateTree(-1, 1);
    EXPECT_EQ(Amount(doc.Row(parent)), Yen(100)); // not descended into
    ExpectGrandTotals(Yen(100));
    // Starting from the child itself reaches the parent, whatever count the parent stores.
    doc.RecalculateAncestors(child);
    EXPECT_EQ(Amount(doc.Row(parent)), Yen(70));
    ExpectGrandTotals(Yen(70));
}

TEST_F(GroupCalculationTest, ParentLinksInACircleDoNotHangTheCalculation)
{
    const int a = tree.Add(-1, RowItem, Yen(1));
    const int b = tree.Item(a, 10);
    tree.Finish();
    doc.Row(a)->parentId = b; // a damaged tree: a and b are each other's parent
    doc.Row(a)->childCount = 1;
    doc.Row(b)->childCount = 1;
    // Both calls only have to return; no amounts are checked.
    doc.CalculateTree(a, 1);
    doc.RecalculateAncestors(b);
    SUCCEED();
}

TEST_F(GroupCalculationTest, EffectiveQuantityThroughCostBreakdownSheets)
{
    struct Case {
        fixed sheetQuantity;
        fixed breakdownQuantity;
        fixed rowQuantity;
        fixed expected;
    };
    // The effective quantity is the sheet's quantity over its breakdown quantity, times the row's
    // own: 3 / 6 x 2 = 1.
    const Case cases[] = {
        {Yen(3), Yen(6), Yen(2), Yen(1)}, // ratio 0.5
        {Yen(3), {}, Yen(2), Yen(6)},     // a breakdown quantity of 0 counts as 1
        {Yen(3), Yen(4), Yen(2), Yen(2)}, // 1.5 rounded on the amount step
    };
    for (const Case& c : cases) {
        // Each case builds a new sheet and row on the same document.
        TreeBuilder fresh(doc);
        const int sheet = fresh.Add(-1, RowItem, c.sheetQuantity);
        doc.Row(sheet)->isBreakdownSheet = 1;
        doc.Row(sheet)->breakdownQuantity = c.breakdownQuantity;
        const int row = fresh.Add(sheet, RowItem, c.rowQuantity);
        EXPECT_EQ(doc.EffectiveQuantity(row), c.expected) << c.sheetQuantity << " " << c.breakdownQuantity;
    }

    // Nested sheets multiply; a row outside sheets keeps its quantity.
    TreeBuilder nested(doc);
    const int outer = nested.Add(-1, RowItem, Yen(2));
    doc.Row(outer)->isBreakdownSheet = 1;
    doc.Row(outer)->breakdownQuantity = Yen(4);
    const int inner = nested.Add(outer, RowItem, Yen(6));
    doc.Row(inner)->isBreakdownSheet = 1;
    doc.Row(inner)->breakdownQuantity = Yen(3);
    const int leaf = nested.Add(inner, RowItem, Yen(10));
    EXPECT_EQ(doc.EffectiveQuantity(leaf), Yen(10)); // 10 x (6/3) x (2/4)
    // A top-level sheet keeps its own quantity.
    EXPECT_EQ(doc.EffectiveQuantity(outer), Yen(2));
    EXPECT_EQ(doc.EffectiveQuantity(inner), Yen(3)); // 6 x 2/4
}

} // namespace
