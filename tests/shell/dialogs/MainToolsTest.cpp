/*
 * Drives the main window's tool commands through a fake host and a fake document and checks what
 * they show, start, post and queue. The fake document guards its KojiEstim with a mutex, and
 * `TryUse` only gets in when the mutex is free. Holding that mutex in a test therefore stands in
 * for the document thread being busy. The fake host plays every dialog: it counts each one shown,
 * answers Ok or Cancel from `answer` and records what charts were given. The recording services
 * capture message boxes, file dialogs, shell opens and program starts, so each test checks those
 * lists after a command.
 */
#include "shell/dialogs/MainTools.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::dialogs;
using sorvi::commands::BcsExchange;

namespace {

// A document window: the document behind its mutex, the commands queued.
class FakeDocument final : public ToolDocument {
public:
    // The try_to_lock means a held mutex returns false at once instead of blocking; the
    // busy-document tests rely on this.
    bool TryUse(const std::function<void(KojiEstim&)>& work) override
    {
        std::unique_lock lock(mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        work(estim);
        return true;
    }
    // Every command is recorded and accepted, so `posted` lists, in order, the command numbers the
    // tools queued.
    bool Post(int command) override
    {
        posted.push_back(command);
        return true;
    }
    // Requests are taken back by command number; `Take` removes them, so a second `Take` for the
    // same number finds nothing.
    sorvi::commands::ExchangeMailbox& Exchanges() override { return mailbox; }

    std::mutex mutex;
    KojiEstim estim;
    std::vector<int> posted;
    sorvi::commands::ExchangeMailbox mailbox;
};

class FakeToolHost final : public ToolHost {
public:
    ToolDocument* ActiveDocument() override { return active; }
    // `editProject` lets a test change the fields (or take the mutex) while the dialog is open,
    // before `answer` decides Ok or Cancel.
    bool ShowProjectInformation(KojiInformationModel& model) override
    {
        ++dialogs;
        if (editProject)
            editProject(model);
        return answer;
    }
    // The caption is recorded at show time, which captures the mode the tools set; `chooseBudget`
    // then becomes the user's choice.
    bool ShowBcsType(BcsTypeModel& model) override
    {
        ++dialogs;
        bcsCaptions.push_back(model.Caption());
        model.ChooseBudget(chooseBudget);
        return answer;
    }
    // Only with `peltoOk` does the fake press Ok. `peltoClosed` keeps `Ok`'s result, where true
    // means the dialog would close.
    void ShowPeltoTransfer(PeltoTransferModel& model, const PeltoTransferModel::Transfer& transfer) override
    {
        ++dialogs;
        if (peltoOk)
            peltoClosed = model.Ok(transfer);
    }
    void OpenDocument(const fs::path& file) override { opened.push_back(file); }
    // Each chart records the point counts of all three pages and is closed again, so only the page
    // asked for should have points.
    void ShowChart(ChartModel& model) override
    {
        ++dialogs;
        charts.push_back({model.Page(), model.Caption(), model.BudgetSeries().size(), model.ProfitSeries().size(),
                          model.PieSeries().size()});
        model.Close();
    }

    // What the chart window was given: its page, caption and the points of
    // the three pages.
    struct ShownChart {
        ChartPage page;
        std::string caption;
        std::size_t comparePoints, profitPoints, piePoints;
        bool operator==(const ShownChart&) const = default;
    };

    // Null means no document window; every tool then does nothing (see the charts test).
    ToolDocument* active = nullptr;
    bool answer = true;
    bool chooseBudget = true;
    int dialogs = 0;
    std::function<void(KojiInformationModel&)> editProject;
    std::vector<std::string> bcsCaptions;
    std::vector<fs::path> opened;
    bool peltoOk = false;
    bool peltoClosed = false;
    std::vector<ShownChart> charts;
};

class MainToolsTest : public sorvi::test::SettingsTestEnvironment {
protected:
    // The default settings and five labour columns give the document code the configuration it
    // reads. Making the first document active lets the tools find a document.
    MainToolsTest()
    {
        LabourColumnCount = 5;
        sorvi::settings::SetInform(sorvi::estimate::test::DefaultSettings());
        host_.active = document_.get();
    }

    fs::path Native(const char* cp932) const { return *sorvi::sjis::PathFromSjis(cp932); }

    sorvi::platform::ScopedRecordingServices services_;
    std::unique_ptr<FakeDocument> document_ = std::make_unique<FakeDocument>();
    FakeToolHost host_;
    fs::path programFolder_ = root_ / "bin";
    // Members initialise in declaration order, so `host_` and `programFolder_` exist before
    // `tools_` is built from them.
    MainTools tools_{host_, programFolder_};
};

} // namespace

TEST_F(MainToolsTest, MissingMasterFileIsAnnouncedOnceCreatedEmptyAndOpenedWithTheDesktop)
{
    const fs::path file = GetLayoutFolder() / Native("担当者.txt"_sj);
    ASSERT_FALSE(fs::exists(file));
    // Tag 3 names "担当者.txt". The first call finds no file, shows one box, creates an empty file
    // and opens it through the shell.
    tools_.EditMasterFile(3);
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "マスターの編集"_sj);
    EXPECT_EQ(
        shown[0].text,
        "現在のSorvi共有フォルダにはマスターファイル \"担当者.txt\"\n\t\tがありませんので新規に作成します.\n不明な点はヘルプをご覧下さい."_sj);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{file.string()});

    // The file now exists: no second box, but the desktop opens it again.
    tools_.EditMasterFile(3);
    EXPECT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.shell->Opened().size(), 2u);
    // Each tag has its file.
    EXPECT_EQ(std::string(MasterFileName(0)), "業者.txt"_sj);
    EXPECT_EQ(std::string(MasterFileName(5)), "見積書分類.txt"_sj);
    // The tags run from 0 to 5; any later tag has no file name.
    EXPECT_EQ(MasterFileName(6), nullptr);
}

TEST_F(MainToolsTest, LayoutDesignerStartsFromTheProgramFolderWithThePathAsItsOneArgument)
{
    const fs::path folder = root_ / "my layouts";
    // The answer has no extension, so the tool appends ".qzLay" before starting the designer.
    services_.dialogs->QueueAnswer(folder / "tpl");
    tools_.EditLayout();
    const auto dialog = services_.dialogs->Shown();
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0].filter, "Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ|*.qzLay"_sj);
    EXPECT_EQ(dialog[0].title, "Sorvi見積書ﾚｲｱｳﾄ ﾌｧｲﾙを開く"_sj);
    // A name typed without extension is looked for with ".qzLay".
    EXPECT_EQ(dialog[0].defaultExtension, "qzLay");
    const auto starts = services_.starter->Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, (programFolder_ / "QzLayout").string());
    EXPECT_EQ(starts[0].arguments, std::vector<std::string>{(folder / "tpl.qzLay").string()});
    EXPECT_EQ(services_.boxes->Count(), 0u);

    // A start that fails is reported.
    services_.starter->SetResult(false);
    // A failed start returns false and shows a box. The path with a space and quotes still goes
    // through as one argument, unchanged.
    EXPECT_FALSE(tools_.StartLayoutDesigner(folder / "a \"b\".qzLay"));
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.starter->Starts()[1].arguments, std::vector<std::string>{(folder / "a \"b\".qzLay").string()});
}

TEST_F(MainToolsTest, ProjectInformationCancelLeavesTheDocumentAndOkMarksItChangedAndQueuesTheRecalculation)
{
    std::strcpy(document_->estim.header.projectName, "本社改修"_sj);
    // Cancel drops the fields edited in the dialog. Nothing is posted, no list file is written and
    // the document stays unchanged.
    host_.answer = false;
    host_.editProject = [](KojiInformationModel& model) {
        model.Fields().Text(KojiText::ProjectName) = "X";
        model.Fields().Text(KojiText::Customer) = "A";
    };
    tools_.ProjectInformation();
    EXPECT_EQ(host_.dialogs, 1);
    EXPECT_TRUE(document_->posted.empty());
    EXPECT_FALSE(fs::exists(GetLayoutFolder() / Native("顧客名.txt"_sj)));
    EXPECT_EQ(document_->estim.changed.load(), 0);
    EXPECT_EQ(std::string(document_->estim.header.projectName), "本社改修"_sj);

    host_.answer = true;
    host_.editProject = nullptr;
    // Ok with no edits still marks the document changed and queues command 1079. The project name
    // written back is the one that was already there.
    tools_.ProjectInformation();
    EXPECT_EQ(document_->posted, std::vector<int>{1079});
    EXPECT_EQ(document_->estim.changed.load(), 1);
    EXPECT_EQ(std::string(document_->estim.header.projectName), "本社改修"_sj);
}

// The document thread holds the document while it works on it: the dialog
// does not change it under the thread, and says why.
TEST_F(MainToolsTest, ProjectInformationOnABusyDocumentChangesNothing)
{
    // The mutex is taken only while the dialog is open, so it is shown, but writing the result
    // back through `TryUse` fails.
    host_.editProject = [this](KojiInformationModel& model) {
        model.Fields().Text(KojiText::ProjectName) = "X";
        document_->mutex.lock(); // the thread takes the document meanwhile
    };
    tools_.ProjectInformation();
    document_->mutex.unlock();
    EXPECT_TRUE(document_->posted.empty());
    EXPECT_EQ(document_->estim.changed.load(), 0);
    EXPECT_EQ(std::string(document_->estim.header.projectName), "");
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, DocumentBusyText());

    // Held before the call, the busy document stops the command before any dialog, so `dialogs`
    // stays at 1.
    const std::lock_guard held(document_->mutex);
    tools_.ProjectInformation();
    EXPECT_EQ(host_.dialogs, 1); // not even shown
}

TEST_F(MainToolsTest, BcsSaveQueuesTheCommandOnlyAfterOkWithItsFileAndAmounts)
{
    // The BCS folder setting becomes the save dialog's initial folder.
    RegWriteString("BCSFolder", (root_ / "bcs").string());
    const sorvi::platform::SaveFileChoice chosen{root_ / "bcs" / "BCS.CSV", 1};
    services_.dialogs->QueueSaveAnswer(chosen);
    // A cancelled amount dialog queues nothing: no command and no mailbox request.
    host_.answer = false;
    tools_.BcsSave();
    ASSERT_EQ(services_.dialogs->SaveCount(), 1u);
    const sorvi::platform::FileDialogRequest request = services_.dialogs->Shown()[0];
    EXPECT_EQ(request.title, "BCS.CSV形式でデータを保存"_sj);
    EXPECT_EQ(request.filter, "BCS.CSV 形式データファイル|*.csv"_sj);
    EXPECT_EQ(request.initialFolder, root_ / "bcs");
    EXPECT_EQ(request.fileName, "BCS.CSV");
    EXPECT_TRUE(document_->posted.empty());
    EXPECT_EQ(document_->mailbox.Count(), 0u);

    host_.answer = true;
    services_.dialogs->QueueSaveAnswer(chosen);
    tools_.BcsSave();
    EXPECT_EQ(document_->posted, std::vector<int>{1089});
    // The request carries the chosen file and the budget amounts, which are the choice when
    // nothing is stored.
    EXPECT_EQ(document_->mailbox.Take(1089), (BcsExchange{1089, root_ / "bcs" / "BCS.CSV", kBcsBudgetAmounts}));

    // No file chosen: no amount dialog.
    tools_.BcsSave();
    EXPECT_EQ(host_.dialogs, 2);
}

// The request belongs to the window it was queued for: a second window's
// dialog before the first carried out its command changes nothing of it.
TEST_F(MainToolsTest, EachWindowKeepsTheBcsRequestQueuedForIt)
{
    // Before the first window runs its command, a load is asked for in a second window. Each
    // request must land in its own window's mailbox.
    auto second = std::make_unique<FakeDocument>();
    services_.dialogs->QueueSaveAnswer(sorvi::platform::SaveFileChoice{root_ / "first.csv", 1});
    tools_.BcsSave();
    host_.active = second.get();
    host_.chooseBudget = false;
    services_.dialogs->QueueAnswer(root_ / "second.csv");
    tools_.BcsLoad();
    EXPECT_EQ(services_.dialogs->Shown()[1].title, "BCS.CSV形式のデータ読み込み"_sj);
    EXPECT_EQ(host_.bcsCaptions, (std::vector<std::string>{"BCS.CSV形式で保存"_sj, "BCS.CSVファイルの読み込み"_sj}));

    EXPECT_EQ(second->posted, std::vector<int>{1090});
    EXPECT_EQ(document_->mailbox.Take(1089), (BcsExchange{1089, root_ / "first.csv", kBcsBudgetAmounts}));
    EXPECT_EQ(second->mailbox.Take(1090), (BcsExchange{1090, root_ / "second.csv", kBcsEstimateAmounts}));
    // The first `Take` removed the request, so the mailbox is now empty for that number.
    EXPECT_EQ(second->mailbox.Take(1090), std::nullopt);
}

TEST_F(MainToolsTest, ChartsRefuseAnEmptyViewAndToolsNeedAnActiveDocument)
{
    // The fresh document has no rows, so the chart is refused with a box.
    tools_.Chart(ChartPage::Compare);
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "表示データがありません."_sj);
    EXPECT_EQ(shown[0].caption, "Sorvimaxグラフ表示"_sj);

    // With no active document, none of these commands shows a box or a dialog; the count stays at
    // the one box from the chart above.
    host_.active = nullptr;
    tools_.Chart(ChartPage::Pie);
    tools_.ProjectInformation();
    tools_.BcsSave();
    tools_.DornaTransfer();
    tools_.PeltoTransfer();
    EXPECT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(host_.dialogs, 0);
    EXPECT_EQ(services_.dialogs->Count(), 0u);
}

TEST_F(MainToolsTest, DornaTransferAsksFirstAndItemMasterOpensAsADocument)
{
    // Unattended, the recorded box answers No, so only the question is shown.
    tools_.DornaTransfer(); // unattended: No
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "この見積書のデータをDornaに転送しますか?"_sj);
    EXPECT_EQ(shown[0].caption, "見積書データの転送"_sj);
    EXPECT_EQ(shown[0].buttons, sorvi::platform::MessageButtons::YesNo);

    services_.dialogs->QueueAnswer(root_ / "masters" / "civil");
    // The chosen name gets ".qzItm" and is opened by the host as a document, not through the
    // shell.
    tools_.EditItemMaster();
    const auto dialog = services_.dialogs->Shown();
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0].title, "Sorvi見積書マスターファイルを開く"_sj);
    EXPECT_EQ(dialog[0].fileName, "建築項目マスター.qzItm"_sj);
    EXPECT_EQ(dialog[0].defaultExtension, "qzItm");
    EXPECT_EQ(host_.opened, std::vector<fs::path>{root_ / "masters" / "civil.qzItm"});
}

// The Pelto transfer writes from the document on the user-interface thread:
// while the document thread holds it, the dialog says so and stays open.
TEST_F(MainToolsTest, PeltoTransferOfABusyDocumentKeepsTheDialogOpen)
{
    // The tools keep one Pelto model. Choosing a folder on it first lets `Ok` get past the folder
    // check.
    tools_.PeltoTransferDialog().ChooseFolder(root_);
    host_.peltoOk = true;
    {
        const std::lock_guard held(document_->mutex);
        // The held mutex makes the transfer fail, so `Ok` returns false and a busy box carries the
        // Pelto caption.
        tools_.PeltoTransfer();
    }
    EXPECT_FALSE(host_.peltoClosed);
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, DocumentBusyText());
    EXPECT_EQ(services_.boxes->Shown()[0].caption, "Peltoデータ転送"_sj);

    // With the mutex free, the empty document has nothing to write; the transfer succeeds and `Ok`
    // returns true.
    tools_.PeltoTransfer(); // an empty document: nothing to write, the dialog closes
    EXPECT_TRUE(host_.peltoClosed);
}

TEST_F(MainToolsTest, EachChartActionShowsItsOwnPageOfTheListedRows)
{
    KojiEstim& estim = document_->estim;
    // Three rows of 100 with a subtotal in the middle; every page is expected to show two points,
    // so the subtotal gives none here. The child order is rebuilt after the rows are added so that
    // the chart sees them.
    estim.Clear();
    estim.BuildChildOrder(-1, 1);
    for (int i = 0; i < 3; ++i) {
        const int id = estim.NewRow(0, -1, i == 1 ? RowSubtotal : RowItem, i);
        estim.Row(id)->budgetAmount = fixed::FromUnits(100);
    }
    estim.BuildChildOrder(-1, 1);
    estim.header.lastInputScreen = 2;

    tools_.Chart(ChartPage::Profit);
    tools_.Chart(ChartPage::Pie);
    tools_.Chart(ChartPage::Compare);
    using Shown = FakeToolHost::ShownChart;
    EXPECT_EQ(host_.charts, (std::vector<Shown>{{ChartPage::Profit, "利益金額グラフ"_sj, 0, 2, 0},
                                                {ChartPage::Pie, "構成比 [基準見積]"_sj, 0, 0, 2},
                                                {ChartPage::Compare, "予算/見積比較グラフ"_sj, 2, 0, 0}}));
    EXPECT_EQ(services_.boxes->Count(), 0u);

    // A document its thread holds is not read: the busy warning, no chart.
    {
        // The held mutex stops the chart before it reads the rows: no chart is recorded, and a
        // busy box carries the chart caption.
        std::lock_guard held(document_->mutex);
        tools_.Chart(ChartPage::Compare);
    }
    EXPECT_EQ(host_.charts.size(), 3u);
    ASSERT_EQ(services_.boxes->Count(), 1u);
    EXPECT_EQ(services_.boxes->Shown()[0].text, DocumentBusyText());
    EXPECT_EQ(services_.boxes->Shown()[0].caption, "Sorvimaxグラフ表示"_sj);
}
