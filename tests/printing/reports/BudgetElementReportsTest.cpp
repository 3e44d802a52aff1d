// The cost-element budget summary over small estimates built in the test.
#include "common/settings/GlobalInform.h"
#include "common/settings/Registry.h"
#include "printing/reports/BudgetElementReports.h"
#include "tests/printing/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::reports::PrintBudgetElementBreakdown;
using sorvi::reports::PrintBudgetElementSummary;

namespace {

// Fixture that builds its own small estimate through a TreeBuilder, so each test controls exactly
// which rows the budget reports see.
class BudgetElementTest : public sorvi::test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Runs after the base SetUp, so any rows that setup put into doc_ are cleared and only the
        // rows the test adds take part.
        tree.Reset();
    }
    // Adds an item with quantity 1 and amount material + labour, and gives elements 0 and 1
    // quantity 1 at those unit prices; for example Row(-1, name, 100, 50) prints as "100 0 0 150"
    // with tabs, the two unused elements as 0. A parent of -1 puts the row at level 0.
    int Row(int parent, const std::string& name, long long material = 0, long long labour = 0)
    {
        const int id = tree.Add(parent, RowItem, fixed::FromUnits(1), fixed::FromUnits(material + labour));
        KojiEstim_Tag& row = *doc_.Row(id);
        row.name.SetCut(name.c_str());
        row.elementQuantity[0] = row.elementQuantity[1] = fixed::FromUnits(1);
        row.SetElementUnitPrice(0, fixed::FromUnits(material));
        row.SetElementUnitPrice(1, fixed::FromUnits(labour));
        return id;
    }
    // The tree must be finished and recalculated before printing, because the report reads the
    // recalculated amounts. The level defaults to 2, which the first test also expects to find
    // stored afterwards.
    std::string Print(int level = 2)
    {
        tree.Finish();
        Recalculate();
        return ToClipboard(PrintBudgetElementSummary, level);
    }
    // Matches whole lines only, so a line with extra or missing trailing tab fields does not
    // count.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Built from doc_, which the base fixture constructs before this member.
    sorvi::estimate::test::TreeBuilder tree{doc_};
};

// Three level-0 items: A and B go in the direct-cost list on the left, and C, the last one,
// becomes the expenses list on the right.
TEST_F(BudgetElementTest, TheLastLevelZeroItemIsTheExpensesAndTheOthersTheDirectCosts)
{
    const int a = Row(-1, "Ａ工事"_sj, 100, 50);
    Row(a, "Ａ１"_sj, 100, 50);
    const int b = Row(-1, "Ｂ工事"_sj, 200);
    Row(b, "Ｂ１"_sj, 200);
    const int c = Row(-1, "Ｃ経費"_sj, 0, 30);
    Row(c, "Ｃ１"_sj, 0, 30);
    const std::string text = Print();
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(ui_->Log().front(), "2053 Sorvi ４要素別実行予算総括書"_sj);
    EXPECT_EQ(engine_->Level.Label, "  \"工種\"の階層"_sj);
    // The direct-cost budget is A's 150 plus B's 200.
    EXPECT_TRUE(Has(lines, "工 事 名\t\t予算(直工費)\t350"_sj)) << text;
    // The budget total adds C's 30 to the 350.
    EXPECT_TRUE(Has(lines, "工   期\t\t予算合計\t380"_sj)) << text;
    // Left and right rows are printed side by side: A and its child sit beside C and its child. B1
    // comes after the right list has run out, so its right fields stay empty.
    EXPECT_TRUE(Has(lines, "Ａ工事\t100\t50\t0\t0\t150\t\tＣ経費\t30\t"_sj)) << text;
    EXPECT_TRUE(Has(lines, "Ａ１\t100\t50\t0\t0\t150\t\tＣ１\t30\t"_sj)) << text;
    EXPECT_TRUE(Has(lines, "Ｂ１\t200\t0\t0\t0\t200\t\t\t\t"_sj)) << text;
    // Material is 100 + 200 = 300 and labour 50, against the expenses' 30.
    EXPECT_EQ(lines.back(), "〔直工費合計〕\t300\t50\t0\t0\t350\t\t〔経 費 合 計〕\t30\t"_sj) << text;
    std::int32_t stored = 0;
    // The level chosen for the report is written back as a 4-byte value.
    ASSERT_TRUE(RegReadBinary(sorvi::reports::kWorkTypeLevelValue, &stored, sizeof stored));
    EXPECT_EQ(stored, 2);
}

// A single level-0 item is both the last one, shown on the right as the expenses, and a
// direct-cost row on the left.
TEST_F(BudgetElementTest, OneLevelZeroItemShowsLeftAndRight)
{
    Row(-1, "Ａ工事"_sj, 100);
    const std::vector<std::string> lines = Lines(Print());
    EXPECT_TRUE(Has(lines, "Ａ工事\t100\t0\t0\t0\t100\t\tＡ工事\t100\t"_sj));
}

TEST_F(BudgetElementTest, ALevelZeroRateRowAfterTheLastItemStartsTheExpenses)
{
    Row(-1, "Ａ工事"_sj, 100);
    Row(-1, "Ｂ工事"_sj, 40);
    // A rate row (its second name a rate) with its own amount.
    const int rate = tree.WithAmount(-1, RowExpense, 7);
    doc_.Row(rate)->name.SetCut("諸経費"_sj);
    doc_.Row(rate)->name2.SetCut("10");
    // Checked first, so a failure below cannot come from the row not being taken as a rate row.
    ASSERT_EQ(doc_.Row(rate)->ExpenseRowKind(), 7);
    const std::string text = Print();
    const std::vector<std::string> lines = Lines(text);
    // Derived from the recalculated budget amount rather than hard-coded; the integer division
    // drops any fraction, the same way the printed value does.
    const std::string amount = std::to_string(doc_.Row(rate)->budgetAmount.Raw() / fixed::kScale);
    // Left A and B; right the rate row alone with its budget amount; X
    // stays the element sum of B, the last level-0 item.
    EXPECT_TRUE(Has(lines, "Ａ工事\t100\t0\t0\t0\t100\t\t諸経費\t"_sj + amount + "\t")) << text;
    EXPECT_TRUE(Has(lines, "Ｂ工事\t40\t0\t0\t0\t40\t\t\t\t"_sj)) << text;
    // The expense value is B's 40, because B is still the last level-0 item even though the rate
    // row takes the right-hand side.
    EXPECT_TRUE(Has(lines, "発 注 者\t\t予算(経費)\t40"_sj)) << text;
    // B's 40 is counted as the expense, so the direct cost is A's 100 alone.
    EXPECT_TRUE(Has(lines, "工 事 名\t\t予算(直工費)\t100"_sj)) << text;
}

TEST_F(BudgetElementTest, DeeperNamesAreIndentedAndCutWithoutSplittingACharacter)
{
    const int a = Row(-1, "Ａ工事"_sj, 10);
    // One blank, four for level 1, then 32 bytes of a 40-byte name: 16
    // double-byte characters.
    Row(a, "あいうえおかきくけこさしすせそたちつてと"_sj, 10);
    Row(-1, "Ｂ工事"_sj, 10);
    const std::vector<std::string> lines = Lines(Print());
    // The cut name keeps its first 15 double-byte characters and does not end partway through a
    // character.
    EXPECT_TRUE(Has(lines, "あいうえおかきくけこさしすせそ\t10\t0\t0\t0\t10\t\t\t\t"_sj))
        << ::testing::PrintToString(lines);
}

TEST_F(BudgetElementTest, TheBreakdownShowsElementUnitPricesAndStartsAPageForEachParent)
{
    INFORM settings = sorvi::estimate::test::DefaultSettings();
    // One quantity decimal is what lets the subcontract quantity print as 2.5.
    settings.quantityDecimals = 1;
    sorvi::settings::SetInform(settings);
    const int a = Row(-1, "Ａ工事"_sj, 0);
    const int a1 = Row(a, "Ａ１"_sj, 0);
    // Item with quantity 10 and amount 0 under A1; only its labour and subcontract elements are
    // given.
    const int item = tree.Add(a1, RowItem, fixed::FromUnits(10), fixed::FromUnits(0));
    KojiEstim_Tag& row = *doc_.Row(item);
    row.name.SetCut("型枠"_sj);
    row.elementQuantity[1] = fixed::FromUnits(10); // labour: the budget quantity
    row.SetElementUnitPrice(1, fixed::FromUnits(1200));
    row.elementQuantity[2] = fixed(25000); // subcontract: 2.5 of 10
    row.SetElementUnitPrice(2, fixed::FromUnits(1200));
    const int b1 = Row(a, "Ａ２"_sj, 0);
    Row(b1, "鉄筋"_sj, 10);
    tree.Finish();
    Recalculate();
    // Printed straight to the clipboard at level 2 rather than through Print, because this test
    // wants the breakdown report.
    const std::string text = ToClipboard(PrintBudgetElementBreakdown, 2);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(ui_->Log().front(), "2053 Sorvi ４要素別実行予算内訳書"_sj);
    EXPECT_NE(text.find("(1200)\t(2.5x1200)"), std::string::npos) << text;
    // One page title per parent: A1 and A2 each start a page.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "４要素別実行予算内訳書"_sj), 2) << text;
    // Each parent's page names the parent chain.
    EXPECT_NE(text.find("\r\n工種:Ａ工事-Ａ１\t"_sj), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n工種:Ａ工事-Ａ２\t"_sj), std::string::npos) << text;
    // The budget amount on the upper line only where the elements disagree.
    EXPECT_NE(text.find("\r\n10\t0\t\t(1200)\t(2.5x1200)\t\t0\r\n"_sj), std::string::npos) << text;
    // The reinforcing item has quantity 1 and material 10, and all its elements agree.
    EXPECT_NE(text.find("\r\n1\t10\t(10)\t\t\t\r\n"_sj), std::string::npos) << text;
}

} // namespace

namespace {

TEST_F(BudgetElementTest, ThePreviewFramesTheSummaryWithItsGroupSeparatorsAndCaptions)
{
    const int a = Row(-1, "Ａ工事"_sj, 100, 50);
    Row(a, "Ａ１"_sj, 100, 50);
    Row(-1, "Ｃ経費"_sj, 0, 30);
    tree.Finish();
    Recalculate();
    // OutputTarget 1 sends the job to preview. The callback reads the first page back from its
    // file while the job still exists.
    engine_->Conditions.OutputTarget = 1;
    Answer(2);
    sorvi::canvas::DisplayList page;
    ui_->OnPreview([&page](PrinterManager& job) {
        const auto bytes = sorvi::test::ReadWholeFile(job.PreviewPagePath(0));
        sorvi::canvas::DeserialiseDisplayList({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                              page);
    });
    PrintBudgetElementSummary(*engine_, doc_);
    ASSERT_EQ(ui_->Previews(), 1);
    // 4680 / 180 gives 26 pixels a column. Vertical separators sit half a column, 13 pixels,
    // before their column, at (x - 1) * p - h.
    const int p = 4680 / 180; // pixels a column
    const int h = p / 2;
    std::vector<sorvi::canvas::TextItem> texts = Texts(page);
    const auto text = [&](const std::string& t) {
        return std::find_if(texts.begin(), texts.end(), [&](const auto& item) { return item.text == t; });
    };
    // The list captions, spread from their columns.
    ASSERT_NE(text("直"_sj), texts.end());
    ASSERT_NE(text("経"_sj), texts.end());
    // The captions begin at column 41 (left group) and column 134 (right group), so 41 * 26 = 1066
    // pixels for the first.
    EXPECT_EQ(text("直"_sj)->at.x, 41 * p);
    EXPECT_EQ(text("経"_sj)->at.x, 134 * p);
    const int captions = text("直"_sj)->at.y;
    ASSERT_NE(text(" 項 目 名 称"_sj), texts.end());
    const int titles = text(" 項 目 名 称"_sj)->at.y;
    // The frame from the line above the captions to the page's last line.
    std::vector<std::vector<sorvi::canvas::Point>> frames;
    // Keyed by x; a second vertical line at the same x would replace the first, and the map
    // comparison below would then fail.
    std::map<int, std::pair<int, int>> separators; // x: from, to
    std::vector<sorvi::canvas::LineItem> across;
    for (const auto& item : page) {
        if (const auto* poly = std::get_if<sorvi::canvas::PolylineItem>(&item))
            frames.push_back(poly->points);
        if (const auto* line = std::get_if<sorvi::canvas::LineItem>(&item)) {
            if (line->from.x == line->to.x)
                separators[line->from.x] = {line->from.y, line->to.y};
            else
                across.push_back(*line);
        }
    }
    // Exactly one closed frame: five points starting and ending at the top-left corner, from half
    // a column in to column 178.
    ASSERT_EQ(frames.size(), 1u);
    const int top = frames[0][0].y;
    const int bottom = frames[0][2].y;
    EXPECT_LT(top, captions);
    EXPECT_EQ(frames[0],
              (std::vector<sorvi::canvas::Point>{{h, top}, {178 * p, top}, {178 * p, bottom}, {h, bottom}, {h, top}}));
    // The spacer and the right name column separated from the top, the
    // group columns from the line under the captions.
    std::map<int, std::pair<int, int>> expected;
    // Columns 111 (spacer) and 113 (right name column) are separated over the full frame height.
    for (const int x : {111, 113})
        expected[(x - 1) * p - h] = {top, bottom};
    // The group separators start below the captions, no lower than the column titles.
    const int groupTop = separators[(41 - 1) * p - h].first;
    EXPECT_GT(groupTop, captions);
    EXPECT_LE(groupTop, titles);
    // The left group's columns step by 14 from 41 to 97, and the right group's columns are 152 and
    // 166.
    for (const int x : {41, 55, 69, 83, 97, 152, 166})
        expected[(x - 1) * p - h] = {groupTop, bottom};
    // Comparing the whole map also proves there are no other vertical lines.
    EXPECT_EQ(separators, expected);
    // The closing line of the title block, then thin lines between rows.
    ASSERT_FALSE(across.empty());
    // The last horizontal line runs across the full frame width. It lies below the titles and
    // within two columns' height of the first row's text.
    EXPECT_EQ(across.back().from, (sorvi::canvas::Point{h, across.back().from.y}));
    EXPECT_EQ(across.back().to.x, 178 * p);
    EXPECT_GT(across.back().from.y, titles);
    EXPECT_LT(across.back().from.y, text(" Ａ工事"_sj)->at.y + 2 * p);
}

} // namespace

namespace {

TEST_F(BudgetElementTest, TheLevelIsOfferedFromItsStoredValueAndKeptWithinTheDialogsRange)
{
    Row(-1, "Ａ工事"_sj, 100);
    tree.Finish();
    Recalculate();
    // Returns the level position the job holds when the printer dialog comes up, or -1 if the
    // dialog never appears. OutputTarget and the printer answer are set again on every call, so
    // each call starts the same way.
    const auto offered = [this](void (*report)(PrinterManager&, KojiEstim&)) {
        int position = -1;
        engine_->Conditions.OutputTarget = 2;
        ui_->AnswerSelectPrinter(1);
        ui_->OnSelectPrinter([&position](PrinterManager& job) { position = job.Level.Position; });
        report(*engine_, doc_);
        return position;
    };
    // Missing: it reads as 0, offered as the lowest level.
    EXPECT_EQ(offered(PrintBudgetElementSummary), 1);
    const struct {
        std::int32_t stored;
        int offered;
    } cases[] = {{3, 3}, {0, 1}, {9, 6}, {-2, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(RegWriteBinary(sorvi::reports::kWorkTypeLevelValue, &c.stored, sizeof c.stored));
        EXPECT_EQ(offered(PrintBudgetElementBreakdown), c.offered) << c.stored;
        EXPECT_EQ(offered(PrintBudgetElementSummary), c.offered) << c.stored;
    }
    // A value of another size reads as missing.
    const std::int16_t shortValue = 4;
    ASSERT_TRUE(RegWriteBinary(sorvi::reports::kWorkTypeLevelValue, &shortValue, sizeof shortValue));
    EXPECT_EQ(offered(PrintBudgetElementSummary), 1);
}

} // namespace
