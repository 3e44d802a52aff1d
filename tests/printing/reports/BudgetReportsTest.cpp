// The execution budget report and the cost-element budget list of the
// fixture estimate.
#include "common/settings/Registry.h"
#include "printing/reports/BudgetReports.h"
#include "tests/printing/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::reports::PrintBudgetElementList;
using sorvi::reports::PrintBudgetReport;
using sorvi::test::ReportTest;

// Runs on the base fixture's sample estimate and compares against stored expected clipboard text
// at two levels.
TEST_F(ReportTest, TheBudgetReportListsTheRowsDownToTheChosenLevel)
{
    EXPECT_EQ(ToClipboard(PrintBudgetReport, 2), Expected("ReportSample-budget-2.txt"));
    EXPECT_EQ(ui_->Log().front(), "2053 Sorvi 実行予算書"_sj);

    const std::vector<std::string> lines = Lines(ToClipboard(PrintBudgetReport, 1));
    EXPECT_EQ(lines, Lines(Expected("ReportSample-budget-1.txt")));
    // Level 1: levels 0 and 1 only, a parent at level 0 without a unit price.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "建築工事\t1\t式\t\t210,000"_sj), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "基礎工事\t10\tm3\t1,000\t10,000"_sj), lines.end());
    // Rows below level 1 (the concrete rows) are left out entirely.
    for (const std::string& line : lines)
        EXPECT_FALSE(line.starts_with("コンクリート"_sj)) << line;
    // The closing total leaves the quantity, unit and price fields empty and shows 285,000.
    EXPECT_EQ(lines.back(), "合      計\t\t\t\t285,000"_sj);
}

TEST_F(ReportTest, AParentWithoutQuantityIsPrintedAndAnItemWithoutOneIsNot)
{
    // Printed before the change, so the row counts can be compared afterwards.
    const std::vector<std::string> before = Lines(ToClipboard(PrintBudgetReport, 3));
    for (int id = 0; id < doc_.RowCount(); ++id)
        if (doc_.Row(id)->inUse != 0 && std::string(doc_.Row(id)->name) == "仮設工事"_sj)
            doc_.Row(id)->budgetQuantity = {};
    const std::vector<std::string> lines = Lines(ToClipboard(PrintBudgetReport, 3));
    // The parent whose quantity was cleared is still printed, with 0 and its 50,000 amount.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "仮設工事\t0\t式\t\t50,000"_sj), lines.end());
    for (const std::string& line : lines)
        EXPECT_FALSE(line.starts_with("型枠"_sj)) << line;
    // The same number of lines shows that clearing the parent's quantity removed nothing.
    EXPECT_EQ(lines.size(), before.size());
}

TEST_F(ReportTest, TheChosenBudgetLevelIsStoredAndOfferedNextTime)
{
    ToClipboard(PrintBudgetReport, 4);
    std::int32_t stored = 0;
    ASSERT_TRUE(RegReadBinary(sorvi::reports::kBudgetLevelValue, &stored, sizeof stored));
    EXPECT_EQ(stored, 4);
    // The second run is given no level, so the offered values can be checked: 1 on the first run,
    // which had nothing stored (reads as 0), then 4.
    ToClipboard(PrintBudgetReport);
    // No stored value offers 1 (it reads as 0), a stored one itself.
    EXPECT_EQ(ui_->OfferedLevels(), (std::vector<int>{1, 4}));
    EXPECT_EQ(engine_->Level.Label, "集計・印刷するレベル"_sj);
}

TEST_F(ReportTest, AnEstimateEndingInATotalRowHasNoClosingLine)
{
    // The estimate's last row is a total row, so the last printed line is that row and no
    // grand-total line follows it.
    EndWithTotalRow();
    const std::vector<std::string> lines = Lines(ToClipboard(PrintBudgetReport, 3));
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("合計"_sj)) << lines.back();
    for (const std::string& line : lines)
        EXPECT_FALSE(line.starts_with("合      計"_sj)) << line;
}

// The list is compared whole with a stored file. Both progress messages, for summing and for
// printing, must have been shown.
TEST_F(ReportTest, TheCostElementListHasSixFieldsARowAtEveryLevel)
{
    EXPECT_EQ(ToClipboard(PrintBudgetElementList), Expected("ReportSample-budget-list.txt"));
    EXPECT_EQ(ui_->Log().front(), "2045 Sorvi ４要素別実行予算リスト"_sj);
    const std::vector<std::string> progress = ui_->ProgressLines();
    EXPECT_NE(std::find(progress.begin(), progress.end(), "ただ今集計中です..."_sj), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), "ただ今印刷中です..."_sj), progress.end());
}

TEST_F(ReportTest, ThePreviewPageShowsTitlePageNumberAndFrame)
{
    engine_->Conditions.OutputTarget = 1;
    Answer(2);
    sorvi::canvas::DisplayList page;
    ui_->OnPreview([&page](PrinterManager& job) {
        const auto bytes = sorvi::test::ReadWholeFile(job.PreviewPagePath(0));
        sorvi::canvas::DeserialiseDisplayList({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                              page);
    });
    PrintBudgetReport(*engine_, doc_);
    ASSERT_EQ(ui_->Previews(), 1);
    // 4680 / 160 truncates to 29. Positions below are whole columns times 29.
    const int pitch = 4680 / 160; // 29 pixels a column
    std::vector<sorvi::canvas::TextItem> texts = Texts(page);
    const auto find = [&](const std::string& text) {
        return std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
    };
    ASSERT_NE(find("実行予算書"_sj), texts.end());
    // The title centred over the table at twice the width of a character.
    EXPECT_EQ(find("実行予算書"_sj)->at.x, (114 * pitch - 10 * 2 * pitch) / 2);
    ASSERT_NE(find("PAGE     1"), texts.end());
    // The page number's 10 bytes end one column before column 114, so it starts at 103 * 29 =
    // 2987.
    EXPECT_EQ(find("PAGE     1")->at.x, (114 - 10 - 1) * pitch);
    // The thick rules above and below the column titles, from the left edge
    // to the last column of the table: the title line (60 pixels) twice, the
    // project line and a half line (36 pixels) each side of the titles.
    std::vector<sorvi::canvas::LineItem> rules;
    // Tracks the width of the most recent pen, so only lines drawn with the thick pen (29 / 5 = 5
    // pixels) are collected.
    int pen = 0;
    for (const auto& item : page) {
        if (const auto* p = std::get_if<sorvi::canvas::SetPenItem>(&item))
            pen = p->pen.width;
        if (const auto* line = std::get_if<sorvi::canvas::LineItem>(&item))
            if (line->from.x == 0 && pen == pitch / 5)
                rules.push_back(*line);
    }
    ASSERT_GE(rules.size(), 2u);
    // The first rule is at y 192: two title lines of 60 pixels plus two half lines of 36 pixels.
    EXPECT_EQ(rules[0].from, (sorvi::canvas::Point{0, 2 * 60 + 2 * 36}));
    EXPECT_EQ(rules[0].to, (sorvi::canvas::Point{113 * pitch, 2 * 60 + 2 * 36}));
    // The second rule is three 36-pixel lines lower, at y 300. Both end at 113 * 29 = 3277.
    EXPECT_EQ(rules[1].from, (sorvi::canvas::Point{0, 2 * 60 + 5 * 36}));
    EXPECT_EQ(rules[1].to, (sorvi::canvas::Point{113 * pitch, 2 * 60 + 5 * 36}));
}

TEST_F(ReportTest, ACancelStopsTheReportAtTheNextRow)
{
    // Enough rows for three pages of the fake printer.
    sorvi::estimate::test::TreeBuilder tree(doc_);
    // 150 level-0 items give the fake printer three pages.
    for (int i = 0; i < 150; ++i)
        tree.Item(-1, 100 + i);
    tree.Finish();
    Recalculate();
    engine_->Conditions.OutputTarget = 1;
    Answer(1);
    // Asks for a cancel as soon as one page is done. The report only checks for it at the next
    // row, so page 1 completes and page 2 never starts.
    ui_->OnEvents([this] {
        if (engine_->Pages() >= 1)
            engine_->RequestCancel();
    });
    PrintBudgetElementList(*engine_, doc_);
    // A cancelled job shows no preview.
    EXPECT_EQ(ui_->Previews(), 0);
    const std::vector<std::string> progress = ui_->ProgressLines();
    std::string all;
    for (const auto& line : progress)
        all += line + "\n";
    EXPECT_NE(all.find(" 1 ﾍﾟｰｼﾞ"_sj), std::string::npos) << all;
    EXPECT_EQ(all.find(" 2 ﾍﾟｰｼﾞ"_sj), std::string::npos) << all;
}

TEST_F(ReportTest, AReportIsRefusedWhileAnotherJobRuns)
{
    // Holds the engine, so the report finds it busy. Release must follow, or later tests would
    // find it still reserved.
    ASSERT_TRUE(engine_->TryReserve());
    ToClipboard(PrintBudgetReport, 2);
    engine_->Release();
    const std::vector<sorvi::test::ScriptedPrintUi::Box> expected = {
        {sorvi::printing::BoxKind::Warning, "他の印刷が終わってから実行して下さい."_sj, "Sorvi 実行予算書"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
    // Only the warning box is logged, which shows the report stopped before any dialog.
    EXPECT_TRUE(ui_->Log().size() == 1); // the box only: no dialog was asked for
}
