// The editor's report commands through the installed printing entry, on
// the editor's document thread with the engine of its screen.
#include "printing/entry/PrintingEntry.h"
#include "printing/reports/ReportJob.h"
#include "tests/editor/EditorHarness.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <new>
#include <string>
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
