/*
 * Tests KojiEstim::CalculateLabourRates, which sums the per-column labour amounts written on item
 * rows into expense rows named after a BUGAKARI column. SetUp loads a table whose first column has
 * budget and estimate prices and whose second has none. Each test writes labour amounts with
 * SetLabour, passes either a group of ids or the document's own view, and reads back the rows
 * appended or refilled. A priced column collects quantities at the column's prices. An unpriced
 * one becomes a lump-sum row priced at amount times ratio.
 */
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/support/TempFolder.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bugakari.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;
using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;

class LabourRateRowsTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // Column 1 priced (20,000 yen budget, 25,000 yen estimate), column 2
        // unpriced.
        TStringList lines;
        lines.Add("Wk\tWorker\t20000\t25000");
        lines.Add("Hl\tHelper");
        table->SetLines(&lines);
        tree.Reset();
    }
    // Column is 0-based. Values use the scale of the tests' comments, where fixed(500) is 0.05.
    void SetLabour(int id, int column, fixed value) { doc.Row(id)->LabourAmountsToWrite()[column] = value; }
    // Refills the document's own view (Items, Used), replacing any view a test built earlier.
    std::vector<int> Children(int parent)
    {
        doc.BuildChildOrder(parent, 1);
        return std::vector<int>(doc.Items, doc.Items + doc.Used);
    }
    // Ids of the labour-rate rows of a column under a parent, in sibling order.
    std::vector<int> LabourRows(int parent, int column)
    {
        std::vector<int> found;
        for (int id : Children(parent))
            if (doc.Row(id)->kind == RowExpense && doc.Row(id)->LabourColumn() == column)
                found.push_back(id);
        return found;
    }

    // Members are built in declaration order, so doc exists before tree takes a reference to it.
    // The unique_ptr lets a test destroy the table.
    std::unique_ptr<BUGAKARI> table = std::make_unique<BUGAKARI>();
    KojiEstim doc;
    TreeBuilder tree{doc};
};

TEST_F(LabourRateRowsTest, PricedColumnCollectsQuantitiesIntoANewRowAtTheEnd)
{
    SetSettings([](INFORM& r) { r.quantityDecimals = 2; });
    const int a = tree.Add(-1, RowItem, Yen(10), Yen(100));
    const int b = tree.Add(-1, RowComment);
    const int c = tree.Add(-1, RowItem, Yen(20), Yen(100));
    SetLabour(a, 0, fixed(500));  // 0.05
    SetLabour(c, 0, fixed(1000)); // 0.1
    tree.Finish();

    std::vector<int> group = {a, b, c};
    // a gives 10 x 0.05 = 0.5 and c gives 20 x 0.1 = 2, so the quantity is 2.5 (fixed(25000)). The
    // amounts are 2.5 x 20,000 = 50,000 and 2.5 x 25,000 = 62,500. The comment row b adds nothing.
    EXPECT_EQ(doc.CalculateLabourRates(group), 2);
    ASSERT_EQ(group.size(), 4u);
    const KojiEstim_Tag* labour = doc.Row(group[3]);
    EXPECT_STREQ(labour->name, "Worker");
    // name2 carries the 1-based column: B1 for column 0, and B2 for column 1 in the next test.
    EXPECT_STREQ(labour->name2, "B1");
    EXPECT_EQ(labour->kind, RowExpense);
    EXPECT_EQ(labour->parentId, -1);
    EXPECT_EQ(labour->sequence, 10001);
    EXPECT_EQ(labour->budgetQuantity, fixed(25000));
    EXPECT_EQ(labour->standardQuantity, fixed(25000));
    EXPECT_EQ(labour->submittedQuantity, fixed(25000));
    EXPECT_EQ(labour->budgetUnitPrice, Yen(20000));
    EXPECT_EQ(labour->standardUnitPrice, Yen(25000));
    EXPECT_EQ(labour->submittedUnitPrice, Yen(25000));
    EXPECT_EQ(labour->budgetAmount, Yen(50000));
    EXPECT_EQ(labour->standardAmount, Yen(62500));
    EXPECT_EQ(labour->submittedAmount, Yen(62500));
    // The new row also joined the document's view.
    EXPECT_EQ(doc.Items[doc.Used - 1], group[3]);
}

TEST_F(LabourRateRowsTest, UnpricedColumnMakesALumpSumOfTheAmounts)
{
    const int row = tree.Add(-1, RowItem, Yen(1));
    KojiEstim_Tag* r = doc.Row(row);
    r->budgetAmount = Yen(100000);
    r->standardAmount = Yen(120000);
    r->submittedAmount = Yen(110000);
    SetLabour(row, 1, fixed(300)); // 0.03
    tree.Finish();

    std::vector<int> group = {row};
    // The unit price is each amount times 0.03: 100,000, 120,000 and 110,000 give 3,000, 3,600 and
    // 3,300 on a quantity of 1.
    EXPECT_EQ(doc.CalculateLabourRates(group), 1);
    ASSERT_EQ(group.size(), 2u);
    const KojiEstim_Tag* labour = doc.Row(group[1]);
    EXPECT_STREQ(labour->name2, "B2");
    EXPECT_STREQ(labour->name, "Helper");
    EXPECT_STREQ(labour->unit, "式"_sj);
    EXPECT_EQ(labour->budgetQuantity, Yen(1));
    EXPECT_EQ(labour->budgetUnitPrice, Yen(3000));
    EXPECT_EQ(labour->standardUnitPrice, Yen(3600));
    EXPECT_EQ(labour->submittedUnitPrice, Yen(3300));
    EXPECT_EQ(labour->submittedAmount, Yen(3300));
}

TEST_F(LabourRateRowsTest, ProductsBeyondTheSixtyFourBitRangeDoNotWrap)
{
    // 100,000,000,000 yen x a ratio of 50: the product of the fixed-point
    // values passes 2^63 before it is scaled back.
    const int row = tree.Add(-1, RowItem, Yen(1));
    doc.Row(row)->budgetAmount = Yen(100000000000LL);
    SetLabour(row, 1, Yen(50));
    std::vector<int> group = {row};
    ASSERT_EQ(doc.CalculateLabourRates(group), 1);
    // In fixed units 1e15 times 5e5 is 5e20, far above 2^63 (about 9.2e18), yet the full 5e12 yen
    // comes back.
    EXPECT_EQ(doc.Row(group[1])->budgetUnitPrice, Yen(5000000000000LL));
}

TEST_F(LabourRateRowsTest, AnExistingRowCollectsOnlyTheRowsAboveItAndASecondRunAddsNothing)
{
    const int a = tree.Add(-1, RowItem, Yen(10), Yen(100));
    const int existing = tree.Add(-1, RowExpense, {}, {}, "B1");
    const int c = tree.Add(-1, RowItem, Yen(20), Yen(100));
    SetLabour(a, 0, fixed(1000));
    SetLabour(c, 0, fixed(1000));
    tree.Finish();

    // The document is its own index iterator, so the view that BuildChildOrder(-1, 1) fills is
    // what CalculateLabourRates walks. Each run below rebuilds it first.
    TIndexIterator& view = doc;
    doc.BuildChildOrder(-1, 1);
    // B1 lies between a and c, so it takes only a (10 x 0.1 = 1). c, below it, gets a new row at
    // the end (20 x 0.1 = 2).
    EXPECT_EQ(doc.CalculateLabourRates(view), 2);
    std::vector<int> rows = LabourRows(-1, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], existing);
    EXPECT_EQ(doc.Row(existing)->budgetQuantity, Yen(1)); // from A only
    EXPECT_EQ(doc.Row(rows[1])->budgetQuantity, Yen(2));  // C, in a new row at the end

    // Unchanged values: the same rows, zeroed and refilled.
    doc.Row(existing)->budgetQuantity = Yen(99);
    doc.BuildChildOrder(-1, 1);
    EXPECT_EQ(doc.CalculateLabourRates(view), 2);
    EXPECT_EQ(LabourRows(-1, 0), rows);
    EXPECT_EQ(doc.Row(existing)->budgetQuantity, Yen(1));
    EXPECT_EQ(doc.Row(rows[1])->budgetQuantity, Yen(2));

    // A labour-rate row that nothing feeds any more stays, at 0.
    SetLabour(a, 0, fixed(0));
    doc.BuildChildOrder(-1, 1);
    // Only c still contributes, so the count drops to 1, and no row is removed.
    EXPECT_EQ(doc.CalculateLabourRates(view), 1);
    EXPECT_EQ(doc.Row(existing)->budgetQuantity, fixed(0));
    EXPECT_EQ(doc.Row(existing)->budgetAmount, fixed(0));
    EXPECT_EQ(LabourRows(-1, 0), rows);
}

TEST_F(LabourRateRowsTest, CollectedQuantitiesAreRoundedToTheQuantityDecimals)
{
    struct Case {
        int roundingKind;
        fixed expected;
    };
    // At two decimals, 1.235 rounds up to 1.24 with kind 0 and is cut to 1.23 with kind 1.
    for (const Case& c : {Case{0, fixed(12400)}, Case{1, fixed(12300)}}) {
        // The unary plus turns each captureless lambda into a function pointer, so both branches
        // of the conditional share one type.
        SetSettings(c.roundingKind == 0 ? +[](INFORM& r) { r.quantityDecimals = 2; r.roundingKind = 0; }
                                        : +[](INFORM& r) { r.quantityDecimals = 2; r.roundingKind = 1; });
        TreeBuilder fresh(doc);
        const int row = fresh.Add(-1, RowItem, fixed(123500), Yen(1)); // 12.35 x 0.1 = 1.235
        SetLabour(row, 0, fixed(1000));
        fresh.Finish();
        std::vector<int> group = {row};
        ASSERT_EQ(doc.CalculateLabourRates(group), 1);
        EXPECT_EQ(doc.Row(group[1])->budgetQuantity, c.expected) << c.roundingKind;
    }
}

TEST_F(LabourRateRowsTest, RecalculationAddsLabourRowsToEveryGroupThatNeedsThem)
{
    const int parent = tree.Add(-1, RowItem, Yen(1));
    const int item = tree.Add(parent, RowItem, Yen(10), Yen(1000));
    SetLabour(item, 0, fixed(1000)); // 1 labour unit at 20,000 / 25,000 yen
    tree.Finish();
    // From the top, the labour row is placed under parent. Parent's amount is the item's 10 x
    // 1,000 = 10,000 plus one labour unit at 20,000 budget or 25,000 submitted.
    doc.RecalculateSubtree(-1, nullptr, nullptr, 1);

    const std::vector<int> rows = LabourRows(parent, 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(doc.Row(rows[0])->level, 1);
    EXPECT_EQ(doc.Row(parent)->budgetAmount, Yen(10000 + 20000));
    EXPECT_EQ(doc.Row(parent)->submittedAmount, Yen(10000 + 25000));
    EXPECT_EQ(doc.submittedGrandTotal, Yen(35000));
    EXPECT_EQ(doc.Row(parent)->childCount, 2);

    // A second run reuses the labour row, so no duplicate is added and the total stays.
    doc.RecalculateSubtree(-1, nullptr, nullptr, 1);
    EXPECT_EQ(LabourRows(parent, 0), rows);
    EXPECT_EQ(doc.submittedGrandTotal, Yen(35000));
}

TEST_F(LabourRateRowsTest, AFullDocumentSkipsTheContributionThatNeedsANewRow)
{
    doc.maxRows = 100;
    const int a = tree.Add(-1, RowItem, Yen(10), Yen(100));
    SetLabour(a, 0, fixed(1000));
    SetLabour(a, 1, fixed(1000));
    // Takes free ids until NewRowId returns a negative one, leaving no room for a new row.
    while (doc.NewRowId() >= 0) {
    }
    std::vector<int> group = {a};
    // Both columns need a new row that cannot be made, so nothing is counted and the group keeps
    // its size.
    EXPECT_EQ(doc.CalculateLabourRates(group), 0);
    EXPECT_EQ(group.size(), 1u);
}

TEST_F(LabourRateRowsTest, AVendorFilterInForceSuppressesTheCalculation)
{
    sorvi::test::TempFolder folder("labour-vendors");
    // A vendor file with the one code V1 is written and loaded into a BUNRUI master before the
    // filter is set.
    std::ofstream(BUNRUI::VendorFile(folder.Path(), folder.Path()), std::ios::binary) << "V1,Vendor\r\n";
    BUNRUI master;
    master.Load(1, folder.Path(), folder.Path());
    const int a = tree.Add(-1, RowItem, Yen(10), Yen(100));
    SetLabour(a, 0, fixed(1000));
    tree.Finish();
    std::strcpy(doc.vendorFilterCode, "V1");

    std::vector<int> group = {a};
    // The call reports 1, yet no row is appended and the document still uses only its one row.
    EXPECT_EQ(doc.CalculateLabourRates(group), 1);
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(doc.UsedRowCount(), 1);
}

TEST_F(LabourRateRowsTest, WithoutAColumnTableTheDefaultNameAndNoPricesAreUsed)
{
    table.reset();
    ASSERT_EQ(BUGAKARI::Instance(), nullptr);
    const int a = tree.Add(-1, RowItem, Yen(1));
    doc.Row(a)->budgetAmount = Yen(1000);
    SetLabour(a, 2, fixed(5000));
    std::vector<int> group = {a};
    EXPECT_EQ(doc.CalculateLabourRates(group), 1);
    // Without a table, the name ends with the 1-based column (index 2 gives 3). The ratio applies
    // to the amount: 1,000 x 0.5 = 500.
    EXPECT_STREQ(doc.Row(group[1])->name, "歩掛り   3"_sj);
    EXPECT_EQ(doc.Row(group[1])->budgetUnitPrice, Yen(500));
}

} // namespace
