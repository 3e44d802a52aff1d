// The editor's report commands through the installed printing entry, on
// the editor's document thread with the engine of its screen.
#include "printing/engine/PrintEngine.h"
#include "printing/entry/PrintingEntry.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/reports/ReportJob.h"
#include "tests/editor/EditorHarness.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::editor::InstallPrintEntry;
using sorvi::editor::Report;

namespace {

class PrintingEntryTest : public sorvi::editor::test::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        screen->PrintEngine = engine;
        InstallPrintEntry(entry);
        engine->Conditions.OutputTarget = 2;
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        InstallPrintEntry(nullptr);
        sorvi::printing::InstallPrintUi(nullptr);
    }
    void OpenEstimate()
    {
        const auto path =
            WriteEstimate("budget.qzDat", [](KojiEstim& document, sorvi::estimate::test::TreeBuilder& tree) {
                std::strcpy(document.header.projectName, "市民会館"_sj);
                const int group = tree.Item(-1, 0);
                document.Row(group)->name.SetCut("建築工事"_sj);
                document.Row(tree.Item(group, 1000))->name.SetCut("基礎工事"_sj);
                document.Row(tree.Item(-1, 500))->name.SetCut("設備工事"_sj);
            });
        OpenEditor(path);
    }
    std::vector<int> View() const { return {Document().Items, Document().Items + Document().Used}; }

    sorvi::test::TempFolder pages_{"entry-pages"};
    sorvi::test::ScopedEnv tmpdir_{"TMPDIR", pages_.Path().c_str()};
    std::shared_ptr<sorvi::test::ScriptedPrintUi> ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    std::shared_ptr<PrinterManager> engine =
        std::make_shared<PrinterManager>(ui, std::make_shared<sorvi::test::FakePrintDevice>());
    std::shared_ptr<sorvi::printing::PrintingEntry> entry = std::make_shared<sorvi::printing::PrintingEntry>();
};

TEST_F(PrintingEntryTest, AnEstimatePrintThatThrowsShowsTheErrorAndTheRoutineGoesOn)
{
    // The estimate print to the preview runs out of memory after its first
    // page.
    const std::filesystem::path layout = pages_.Path() / "rows.qzLay";
    ASSERT_TRUE(sorvi::test::WriteRowLayout(layout, 3, 5));
    sorvi::estimprint::EstimPrintChoice choice;
    choice.layoutPath = layout;
    choice.target = sorvi::printing::kPreviewMode;
    sorvi::estimprint::SetEstimPrintChoice(choice);
    bool thrown = false;
    ui->OnEvents([&thrown] {
        if (!std::exchange(thrown, true))
            throw std::bad_alloc();
    });
    OpenEstimate();
    ui->AnswerPrintConditions(1);
    Command(1083);
    ASSERT_TRUE(RoutineRunning());
    EXPECT_TRUE(thrown);
    const std::vector<sorvi::test::ScriptedPrintUi::Box> expected = {
        {sorvi::printing::BoxKind::Error, "メモリが足りないため印刷を中止しました."_sj, "Sorvi 見積書"_sj}};
    EXPECT_EQ(ui->Boxes(), expected);
    EXPECT_EQ(ui->Previews(), 0);
    EXPECT_EQ(Document().printing, 0);
    EXPECT_FALSE(ui->Busy());
    // The job was aborted and the engine is free: the next command prints.
    EXPECT_TRUE(engine->TryReserve());
    engine->Release();
    ui->AnswerSelectPrinter(1);
    Command(1084);
    ASSERT_TRUE(ui->Clipboard().has_value());
    EXPECT_TRUE(ui->Clipboard()->starts_with("実行予算書\r\n"_sj)) << *ui->Clipboard();
}

TEST_F(PrintingEntryTest, AWindowWithoutAPrintEngineSaysPrintingIsNotAvailable)
{
    // The program's print requests answer for a window whose screen was made
    // without the engine.
    sorvi::printing::InstallPrintUi(ui);
    screen->PrintEngine = nullptr;
    OpenEstimate();
    Command(1083); // the estimate print
    Command(1110); // the estimate to a PDF file
    Command(1084); // the execution budget report
    ASSERT_TRUE(RoutineRunning());
    const char* const unavailable = "印刷機能が準備されていないため印刷できません.処理を中止します."_sj;
    const std::vector<sorvi::test::ScriptedPrintUi::Box> expected = {
        {sorvi::printing::BoxKind::Error, unavailable, "Sorvi 見積書"_sj},
        {sorvi::printing::BoxKind::Error, unavailable, "Sorvi 見積書"_sj},
        {sorvi::printing::BoxKind::Error, unavailable, "Sorvi 実行予算書"_sj}};
    EXPECT_EQ(ui->Boxes(), expected);
    EXPECT_EQ(Document().printing, 0);
    // Nothing was asked for: no dialog, no job.
    for (const std::string& line : ui->Log())
        EXPECT_TRUE(line.starts_with("box ")) << line;
}

} // namespace

TEST_F(PrintingEntryTest, TheBudgetCommandPrintsTheReportAndTheLevelKeepsItsView)
{
    OpenEstimate();
    const std::vector<int> before = View();
    ui->AnswerSelectPrinter(1);
    Command(1084);
    ASSERT_TRUE(ui->Clipboard().has_value());
    const std::string printed = *ui->Clipboard();
    EXPECT_TRUE(printed.starts_with("実行予算書\r\n工事名:市民会館\tPAGE     1\r\n"_sj)) << printed;
    EXPECT_NE(printed.find("\r\n基礎工事\t1\t\t1,000\t1,000\r\n"_sj), std::string::npos) << printed;
    EXPECT_TRUE(printed.ends_with("\r\n合      計\t\t\t\t1,500\r\n"_sj)) << printed;
    EXPECT_EQ(View(), before);
    EXPECT_EQ(Document().printing, 0);
    // The other built reports are reached by their commands too.
    ui->AnswerSelectPrinter(1);
    Command(1026);
    EXPECT_TRUE(ui->Clipboard()->starts_with("見積詳細報告書\r\n"_sj));
    ui->AnswerSelectPrinter(1);
    Command(1029);
    EXPECT_TRUE(ui->Clipboard()->starts_with("４要素別実行予算リスト\r\n"_sj));
    // The vendor, cost-element and materials reports each ask for their
    // output target under their own title.
    const struct {
        int command;
        const char* asked;
    } reports[] = {{1031, "2045 Sorvi 業者集計明細表"_sj},
                   {1030, "2045 Sorvi 業者集計総括表"_sj},
                   {1027, "2053 Sorvi ４要素別実行予算総括書"_sj},
                   {1028, "2053 Sorvi ４要素別実行予算内訳書"_sj},
                   {1025, "2045 Sorvi 材料調書"_sj}};
    for (const auto& report : reports) {
        ui->AnswerSelectPrinter(1);
        Command(report.command);
        const std::vector<std::string> log = ui->Log();
        EXPECT_NE(std::find(log.begin(), log.end(), report.asked), log.end()) << report.command;
        EXPECT_EQ(Document().printing, 0);
        // The level the editor shows keeps its rows, whatever view the
        // report built.
        EXPECT_EQ(View(), before) << report.command;
    }
}

TEST_F(PrintingEntryTest, AReportThatThrowsShowsTheErrorAndLeavesTheDocumentIdle)
{
    // A report that runs out of memory at its second page.
    entry->SetReport(Report::Budget, "Sorvi 実行予算書"_sj, [](PrinterManager& job, KojiEstim&) {
        sorvi::reports::RunReportJob(job, "Sorvi 実行予算書"_sj, [&job] {
            if (job.BeginJob("Sorvi 実行予算書"_sj, 100, sorvi::printing::kSelectPrinter) == 0)
                return;
            job.PrintText(1, 0, "1");
            job.EndPage();
            throw std::bad_alloc();
        });
    });
    engine->Conditions.OutputTarget = 1;
    OpenEstimate();
    ui->AnswerSelectPrinter(1);
    Command(1084);
    const std::vector<sorvi::test::ScriptedPrintUi::Box> expected = {
        {sorvi::printing::BoxKind::Error, "メモリが足りないため印刷を中止しました."_sj, "Sorvi 実行予算書"_sj}};
    EXPECT_EQ(ui->Boxes(), expected);
    EXPECT_EQ(Document().printing, 0);
    EXPECT_EQ(ui->Previews(), 0);
    EXPECT_EQ(ui->Log().back(), "box error Sorvi 実行予算書: "_sj + std::string(expected[0].text));
    EXPECT_FALSE(ui->Busy());
    // The engine is free for the next report.
    EXPECT_TRUE(engine->TryReserve());
    engine->Release();
}
