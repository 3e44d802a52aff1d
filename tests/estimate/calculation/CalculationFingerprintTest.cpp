#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bugakari.h"
#include "common/money/FixedPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;
using sorvi::estimate::test::TreeBuilder;
using sorvi::estimate::test::Yen;

// The whole calculation is skipped for a tree its last one left unchanged;
// that is only right while a calculation of such a tree changes nothing, and
// while every change of what it reads makes it run again.
class CalculationFingerprintTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // Labour column 1 priced, column 2 unpriced.
        TStringList lines;
        lines.Add("Wk\tWorker\t20000\t25000");
        lines.Add("Hl\tHelper");
        table->SetLines(&lines);
        tree.Reset();
    }
    // Items with labour values in both columns, a rate row, a discount, a
    // subtotal and a total under a priced parent; nested cost-breakdown
    // sheets; a tax row at level 0.
    void BuildMixedTree()
    {
        const int parent = tree.Add(-1, RowItem, Yen(2));
        const int a = item = tree.Add(parent, RowItem, fixed(23456), Yen(1234));
        const int b = tree.Add(parent, RowItem, Yen(3), fixed(77777));
        doc.Row(a)->LabourAmountsToWrite()[0] = fixed(500);
        doc.Row(b)->LabourAmountsToWrite()[0] = fixed(1500);
        doc.Row(b)->LabourAmountsToWrite()[1] = fixed(2500);
        rate = tree.Add(parent, RowExpense, {}, {}, "7.5%");
        tree.WithAmount(parent, RowDiscount, -300);
        tree.Add(parent, RowSubtotal);
        tree.Add(parent, RowTotal);
        const int outer = tree.Add(-1, RowItem, Yen(2));
        doc.Row(outer)->isBreakdownSheet = 1;
        doc.Row(outer)->breakdownQuantity = Yen(4);
        const int inner = tree.Add(outer, RowItem, Yen(6));
        doc.Row(inner)->isBreakdownSheet = 1;
        doc.Row(inner)->breakdownQuantity = Yen(3);
        tree.Add(inner, RowItem, fixed(33333), fixed(98765));
        tree.Add(-1, RowTax);
        tree.Add(-1, RowTotal);
        doc.header.taxRate = 10;
        tree.Finish();
    }
    // Every pool row's line, the root row's and the grand totals.
    std::vector<std::string> State()
    {
        std::vector<std::string> lines;
        for (int id = 0; id < doc.RowCount(); ++id)
            lines.push_back(doc.Row(id)->FormatLine());
        lines.push_back(doc.rootRow.FormatLine());
        for (const fixed total : {doc.budgetGrandTotal, doc.standardGrandTotal, doc.submittedGrandTotal})
            lines.push_back(std::to_string(total.Raw()));
        return lines;
    }
    // Empty when equal, else the first line that differs.
    static std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
    {
        for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
            const std::string x = k < a.size() ? a[k] : "(none)";
            const std::string y = k < b.size() ? b[k] : "(none)";
            if (x != y)
                return "line " + std::to_string(k) + ": " + x + " / " + y;
        }
        return {};
    }
    void WholeCalculation() { doc.RecalculateSubtree(-1, nullptr, nullptr, 1); }
    // The same calculation, never skipped: the sums make it a calculation
    // that has to run.
    void ForcedCalculation()
    {
        fixed sum;
        doc.RecalculateSubtree(-1, &sum, nullptr, 1);
    }

    std::unique_ptr<BUGAKARI> table = std::make_unique<BUGAKARI>();
    KojiEstim doc;
    int item = -1;
    int rate = -1;
    TreeBuilder tree{doc};
};

TEST_F(CalculationFingerprintTest, ASecondCalculationChangesNothing)
{
    BuildMixedTree();
    WholeCalculation();
    const std::vector<std::string> once = State();
    const std::uint64_t print = doc.CalculationFingerprint();
    ForcedCalculation();
    EXPECT_EQ(FirstDifference(State(), once), "");
    EXPECT_EQ(doc.CalculationFingerprint(), print);

    for (const char* name : {"Sample.qzDat", "PrintRows.qzDat", "TwelveItems.qzDat"}) {
        ASSERT_EQ(doc.Load(std::filesystem::path(SORVI_TEST_DATA_DIR) / "fixtures" / name), 1) << name;
        const std::vector<std::string> loaded = State();
        ForcedCalculation();
        EXPECT_EQ(FirstDifference(State(), loaded), "") << name;
    }
}

TEST_F(CalculationFingerprintTest, EveryChangeOfWhatTheCalculationReadsMakesItRunAgain)
{
    struct Case {
        const char* what;
        void (*change)(KojiEstim& doc, int itemRow, int rateRow);
    };
    const Case cases[] = {
        {"a quantity written into the row", [](KojiEstim& d, int i, int) { d.Row(i)->budgetQuantity = Yen(7); }},
        {"a labour value", [](KojiEstim& d, int i, int) { d.Row(i)->LabourAmountsToWrite()[0] = Yen(1); }},
        {"the tax rate", [](KojiEstim& d, int, int) { d.header.taxRate = 8; }},
        {"the rounding of the settings",
         [](KojiEstim&, int, int) { SetSettings([](INFORM& record) { record.amountUnit = 2; }); }},
        {"the rate of a rate row", [](KojiEstim& d, int, int r) { d.Row(r)->name2.SetCut("5%"); }},
    };
    for (const Case& c : cases) {
        SetUp();
        BuildMixedTree();
        WholeCalculation();
        const std::vector<std::string> before = State();
        c.change(doc, item, rate);
        WholeCalculation();
        const std::vector<std::string> skippedOrNot = State();
        EXPECT_NE(FirstDifference(skippedOrNot, before), "") << c.what;
        ForcedCalculation();
        EXPECT_EQ(FirstDifference(State(), skippedOrNot), "") << c.what;
    }
}

// Where a row's labour-rate amounts lie does not count: a row whose block
// holds only 0 prints as a row without a block.
TEST_F(CalculationFingerprintTest, ALabourBlockOfZerosCountsAsNone)
{
    BuildMixedTree();
    WholeCalculation();
    ASSERT_EQ(doc.Row(rate)->labourAmounts, nullptr);
    const std::uint64_t print = doc.CalculationFingerprint();
    ASSERT_NE(doc.Row(rate)->LabourAmountsToWrite(), nullptr);
    EXPECT_EQ(doc.CalculationFingerprint(), print);
    doc.Row(rate)->labourAmounts[1] = fixed(1);
    EXPECT_NE(doc.CalculationFingerprint(), print);
    doc.Row(rate)->labourAmounts[1] = fixed(0);
    EXPECT_EQ(doc.CalculationFingerprint(), print);
}

// An element unit price lies on the heap: its value counts, not where it
// lies.
TEST_F(CalculationFingerprintTest, AnElementUnitPriceCountsByItsValue)
{
    BuildMixedTree();
    WholeCalculation();
    const std::uint64_t print = doc.CalculationFingerprint();
    doc.Row(item)->SetElementUnitPrice(3, Yen(40));
    const std::uint64_t priced = doc.CalculationFingerprint();
    EXPECT_NE(priced, print);
    doc.Row(item)->SetElementUnitPrice(3, Yen(41));
    EXPECT_NE(doc.CalculationFingerprint(), priced);
    doc.Row(item)->SetElementUnitPrice(3, Yen(40));
    EXPECT_EQ(doc.CalculationFingerprint(), priced);
    doc.Row(item)->SetElementUnitPrice(3, fixed());
    EXPECT_EQ(doc.CalculationFingerprint(), print);
}

// A text longer than the row's own room lies on the heap: its content counts,
// not where it lies, so a rewrite of the same length is seen and equal rows
// give equal fingerprints.
TEST_F(CalculationFingerprintTest, ALongTextCountsByItsContent)
{
    BuildMixedTree();
    doc.Row(rate)->name2.Set("7.5% of the works above");
    WholeCalculation();
    const std::vector<std::string> before = State();
    const std::uint64_t print = doc.CalculationFingerprint();

    doc.Row(rate)->name2.Set("5.0% of the works above");
    EXPECT_NE(doc.CalculationFingerprint(), print);
    WholeCalculation();
    EXPECT_NE(FirstDifference(State(), before), "");

    doc.Row(rate)->name2.Set("7.5% of the works above");
    WholeCalculation();
    EXPECT_EQ(FirstDifference(State(), before), "");
    EXPECT_EQ(doc.CalculationFingerprint(), print);
}

} // namespace
