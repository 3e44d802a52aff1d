/*
 * Tests ChartModel, which turns a ChartSource taken from a document's level-0 rows into
 * comparison, ratio, profit and pie series, a caption, a paged bottom axis for each page and the
 * state of the scroll buttons. The fixture adds rows with three amounts each, rebuilds the child
 * order and takes a snapshot with ChartSource::From. Fill calls choose a page and fill it from a
 * source, and a null source reuses the rows given last. The click methods switch pages or move the
 * axis by half its span, and Close drops the source and empties every series.
 */
#include "shell/dialogs/ChartModel.h"

#include "tests/estimate/RowTreeSupport.h"
#include "estimate/document/KojiEstim.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sorvi::dialogs;

namespace {

// The level-0 rows of a document, listed as the editor lists them.
class ChartModelTest : public sorvi::estimate::test::RowTreeTest {
protected:
    // A row with its three amounts in whole yen.
    int Row(RowKind kind, const char* name, long long budget, long long standard, long long submitted)
    {
        // next_ gives each added row a fresh, increasing number.
        const int id = Add(-1, next_++, kind, name);
        KojiEstim_Tag* row = doc.Row(id);
        // Amounts are stored as fixed-point values made from whole yen.
        row->budgetAmount = fixed::FromUnits(budget);
        row->standardAmount = fixed::FromUnits(standard);
        row->submittedAmount = fixed::FromUnits(submitted);
        return id;
    }
    void Items(int count)
    {
        for (int i = 0; i < count; ++i)
            Row(RowItem, ("item" + std::to_string(i)).c_str(), 1000 * (i + 1), 1100 * (i + 1), 1200 * (i + 1));
    }
    ChartSource Source()
    {
        // The child order must be rebuilt after rows are added and before the snapshot is taken.
        doc.BuildChildOrder(-1, 1);
        return ChartSource::From(doc);
    }
    static std::vector<double> Values(const ChartSeries& series)
    {
        std::vector<double> values;
        for (const ChartPoint& point : series)
            values.push_back(point.value);
        return values;
    }

    int next_ = 0;
    ChartModel model_;
};

} // namespace

TEST_F(ChartModelTest, TwelveRowsPageTheComparisonByHalfASpan)
{
    EXPECT_EQ(model_.Caption(), "実行/見積比較グラフ"_sj);
    Items(12);
    const ChartSource source = Source();
    model_.FillCompareChart(&source);
    EXPECT_EQ(model_.Caption(), "予算/見積比較グラフ"_sj);
    EXPECT_EQ(model_.BudgetSeries().size(), 12u);
    // The comparison shows ten rows, so the axis spans 9 and the half-span step is 4.5. The left
    // button is on while row 11 lies beyond 9.
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{0, 9}));
    EXPECT_TRUE(model_.LeftScrollEnabled(ChartPage::Compare));
    EXPECT_FALSE(model_.RightScrollEnabled(ChartPage::Compare));

    // "≪": rows 4.5 to 13.5; the last row (11) is in view.
    model_.LeftScrollClick(ChartPage::Compare);
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{4.5, 13.5}));
    EXPECT_FALSE(model_.LeftScrollEnabled(ChartPage::Compare));
    EXPECT_TRUE(model_.RightScrollEnabled(ChartPage::Compare));

    // "≫" back, and once more below 0, where it turns itself off.
    model_.RightScrollClick(ChartPage::Compare);
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{0, 9}));
    EXPECT_FALSE(model_.RightScrollEnabled(ChartPage::Compare));
    model_.RightScrollClick(ChartPage::Compare);
    // The right button is off whenever the axis already starts at or below 0, though one more
    // click still moves it.
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{-4.5, 4.5}));
    EXPECT_FALSE(model_.RightScrollEnabled(ChartPage::Compare));
    EXPECT_TRUE(model_.LeftScrollEnabled(ChartPage::Compare));

    // The profit page shows twenty rows: all twelve, no paging.
    model_.BarChart2Click();
    // The profit page spans up to twenty rows, so twelve rows fit in 0 to 11.
    EXPECT_EQ(model_.BottomAxis(ChartPage::Profit), (ChartAxis{0, 11}));
    EXPECT_FALSE(model_.LeftScrollEnabled(ChartPage::Profit));
    EXPECT_FALSE(model_.RightScrollEnabled(ChartPage::Profit));
}

TEST_F(ChartModelTest, ProfitPageShowsTwentyRowsAndPagesThemByTen)
{
    Items(25);
    const ChartSource source = Source();
    model_.FillProfitChart(&source);
    EXPECT_EQ(model_.Caption(), "利益金額グラフ"_sj);
    EXPECT_EQ(model_.BottomAxis(ChartPage::Profit), (ChartAxis{0, 19}));
    EXPECT_TRUE(model_.LeftScrollEnabled(ChartPage::Profit));
    model_.LeftScrollClick(ChartPage::Profit);
    // With a span of 19, one step is 9.5, and 28.5 covers the last row, 24.
    EXPECT_EQ(model_.BottomAxis(ChartPage::Profit), (ChartAxis{9.5, 28.5}));
    EXPECT_FALSE(model_.LeftScrollEnabled(ChartPage::Profit));
    EXPECT_TRUE(model_.RightScrollEnabled(ChartPage::Profit));
}

TEST_F(ChartModelTest, RatiosAndProfitPerRow)
{
    Row(RowItem, "a", 80000, 90000, 100000);
    Row(RowItem, "nothing submitted", 5000, 0, 0);
    Row(RowItem, "a third", 1, 0, 3);
    Row(RowItem, "a loss", 4, 0, 3);
    // Some hundred billion yen: the amount times the scale leaves 64 bits.
    Row(RowItem, "large", 100'000'000'000, 0, 125'000'000'000);
    Row(RowItem, "large profit", 10'000'000'000, 0, 200'000'000'000);
    const ChartSource source = Source();
    model_.FillCompareChart(&source);
    // A null source refills the profit series from the rows given to the comparison fill.
    model_.FillProfitChart(nullptr);

    EXPECT_EQ(Values(model_.BudgetSeries()), (std::vector<double>{80000, 5000, 1, 4, 1e11, 1e10}));
    EXPECT_EQ(Values(model_.StandardSeries()), (std::vector<double>{90000, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Values(model_.SubmittedSeries()), (std::vector<double>{100000, 0, 3, 3, 1.25e11, 2e11}));
    // The quotient is cut toward zero to four decimals of the fraction.
    EXPECT_EQ(Values(model_.CostRatioSeries()), (std::vector<double>{80, 0, 0.3333 * 100, 1.3333 * 100, 80, 5}));
    // Profit is submitted minus budget: 3 - 4 = -1. The profit ratio divides profit by submitted,
    // so 190e9/200e9 gives 95.
    EXPECT_EQ(Values(model_.ProfitSeries()), (std::vector<double>{20000, -5000, 2, -1, 2.5e10, 1.9e11}));
    EXPECT_EQ(Values(model_.ProfitRatioSeries()), (std::vector<double>{20, 0, 0.6666 * 100, -0.3333 * 100, 20, 95}));
    EXPECT_EQ(model_.ProfitSeries()[0].label, "a");
}

TEST_F(ChartModelTest, PlottedRowsSkipSubtotalsTotalsAndCommentsAndCutTheirNames)
{
    Row(RowItem, "あいうえおかき"_sj, 1, 0, 0);
    Row(RowSubtotal, "subtotal", 2, 0, 0);
    Row(RowExpense, "aあいうえおか"_sj, 3, 0, 0);
    Row(RowComment, "comment", 4, 0, 0);
    Row(RowTotal, "total", 5, 0, 0);
    Row(RowDiscount, "discount", 6, 0, 0);
    Row(RowTax, "tax", 7, 0, 0);
    const ChartSource source = Source();
    std::vector<std::string> labels;
    std::vector<long long> budgets;
    // Subtotals, totals and comments are not in rows; items, expenses, discounts and taxes are.
    for (const ChartRow& row : source.rows) {
        labels.push_back(row.label);
        // Dividing the raw fixed-point value by kScale gives the amount back in whole yen.
        budgets.push_back(row.budget.Raw() / fixed::kScale);
    }
    // Twelve bytes: a double-byte character cut in half becomes a blank.
    EXPECT_EQ(labels, (std::vector<std::string>{"あいうえおか"_sj, "aあいうえお "_sj, "discount", "tax"}));
    EXPECT_EQ(budgets, (std::vector<long long>{1, 3, 6, 7}));
}

TEST_F(ChartModelTest, AViewOfOnlySubtotalsTotalsAndCommentsGivesEmptySeries)
{
    Row(RowSubtotal, "s", 1, 1, 1);
    Row(RowTotal, "t", 1, 1, 1);
    Row(RowComment, "c", 0, 0, 0);
    const ChartSource source = Source();
    model_.FillCompareChart(&source);
    EXPECT_TRUE(model_.BudgetSeries().empty());
    EXPECT_TRUE(model_.CostRatioSeries().empty());
    // An empty page has the axis 0 to -1, its maximum being the row count minus one.
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{0, -1}));
    EXPECT_FALSE(model_.LeftScrollEnabled(ChartPage::Compare));
    EXPECT_FALSE(model_.RightScrollEnabled(ChartPage::Compare));
    model_.BarChart2Click();
    EXPECT_TRUE(model_.ProfitSeries().empty());
    EXPECT_EQ(model_.BottomAxis(ChartPage::Profit), (ChartAxis{0, -1}));
}

TEST_F(ChartModelTest, PieShowsTheAmountSetOfTheLastInputScreen)
{
    Row(RowItem, "a", 10, 20, 30);
    Row(RowItem, "b", 1, 2, 3);
    struct Case {
        int screen;
        const char* caption;
        std::vector<double> values;
    };
    // The last input screen chooses the pie's amounts: screen 2 uses standard, screens 3, 6 and -1
    // use submitted, and the others shown use budget.
    const Case cases[] = {
        {0, "構成比 [実行予算]"_sj, {10, 1}},  {1, "構成比 [実行予算]"_sj, {10, 1}},
        {4, "構成比 [実行予算]"_sj, {10, 1}},  {5, "構成比 [実行予算]"_sj, {10, 1}},
        {7, "構成比 [実行予算]"_sj, {10, 1}},  {2, "構成比 [基準見積]"_sj, {20, 2}},
        {3, "構成比 [提出見積]"_sj, {30, 3}},  {6, "構成比 [提出見積]"_sj, {30, 3}},
        {-1, "構成比 [提出見積]"_sj, {30, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // The source is taken after the screen is set, so each case sees its own header.
        doc.header.lastInputScreen = c.screen;
        const ChartSource source = Source();
        model_.FillPieChart(&source);
        EXPECT_EQ(model_.Caption(), c.caption);
        EXPECT_EQ(Values(model_.PieSeries()), c.values);
        EXPECT_EQ(model_.PieSeries()[1].label, "b");
    }
}

TEST_F(ChartModelTest, PageActionsSwitchPagesAndRefillFromTheRowsTakenLast)
{
    Items(3);
    const ChartSource source = Source();
    model_.FillCompareChart(&source);
    EXPECT_TRUE(model_.Checked(ChartPage::Compare));
    EXPECT_FALSE(model_.Checked(ChartPage::Profit));
    EXPECT_FALSE(model_.Checked(ChartPage::Pie));

    // The window's pie action: the rows the command took, not the document
    // as it is now.
    doc.Row(*doc.At(0))->submittedAmount = fixed::FromUnits(999);
    model_.PieChartClick();
    EXPECT_EQ(model_.Page(), ChartPage::Pie);
    EXPECT_TRUE(model_.Checked(ChartPage::Pie));
    EXPECT_FALSE(model_.Checked(ChartPage::Compare));
    EXPECT_EQ(Values(model_.PieSeries()), (std::vector<double>{1200, 2400, 3600}));
    // The pie page has no paging: the comparison's buttons stay as they were.
    EXPECT_FALSE(model_.LeftScrollEnabled(ChartPage::Compare));

    // The page on display is not filled again by its own action; a paged
    // axis stays where it was.
    model_.BarChartClick();
    // With three rows the span is 2, so one right step moves the axis from 0..2 to -1..1.
    model_.RightScrollClick(ChartPage::Compare);
    const auto revision = model_.Revision();
    model_.BarChartClick();
    // An unchanged revision shows that the click did not refill the page already on display.
    EXPECT_EQ(model_.Revision(), revision);
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{-1, 1}));

    // A command refills the page on display from its new rows.
    const ChartSource again = Source();
    // A new source refills the page on display, resets its axis to 0..2 and shows the edited 999.
    model_.FillCompareChart(&again);
    EXPECT_EQ(model_.BottomAxis(ChartPage::Compare), (ChartAxis{0, 2}));
    EXPECT_EQ(model_.SubmittedSeries()[0].value, 999);

    // Closing lets go of everything.
    model_.Close();
    EXPECT_FALSE(model_.HasSource());
    for (const ChartSeries* series :
         {&model_.BudgetSeries(), &model_.StandardSeries(), &model_.SubmittedSeries(), &model_.CostRatioSeries(),
          &model_.ProfitSeries(), &model_.ProfitRatioSeries(), &model_.PieSeries()})
        EXPECT_TRUE(series->empty());
}
