// The estimate window's core on the user-interface side: captions, the
// close question, saving with and without the dialog, failed writes, and
// the refusals while the document thread holds the document. The document
// is put in the window's slot as the editor routine leaves it while its
// thread waits for input.
#include "tests/editor/EditorHarness.h"
#include "tests/support/FileWriteFailure.h"

#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/WaitTurn.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using sorvi::platform::SaveFileChoice;
namespace fs = std::filesystem;

class EstimateWindowTest : public EditorTest {
protected:
    // A window on path (empty: new) whose document is loaded as the routine
    // loads it.
    EstimateWindow& Open(const fs::path& path)
    {
        window = std::make_unique<EstimateWindow>(site, path);
        auto document = std::make_unique<KojiEstim>();
        if (path.empty())
            document->Clear();
        else
            EXPECT_EQ(document->Load(path), 1);
        window->Slot()->estim = std::move(document);
        return *window;
    }
    KojiEstim& Document() { return *window->Slot()->estim; }

    fs::path OneRowFile(const std::string& name)
    {
        return WriteEstimate(name, [](KojiEstim& doc, TreeBuilder& tree) {
            std::strcpy(doc.header.projectName, "P");
            tree.Item(-1, 100);
        });
    }
};

TEST_F(EstimateWindowTest, CaptionsNameNewEstimatesOnceAndMarkItemMasterFiles)
{
    const std::string first = Open({}).Caption().text;
    const std::string prefix = "新規見積-"_sj;
    ASSERT_EQ(first.compare(0, prefix.size(), prefix), 0);
    const int n = std::stoi(first.substr(prefix.size()));
    window.reset(); // a closed window's number is not given again
    EXPECT_EQ(Open({}).Caption().text, prefix + std::to_string(n + 1));
    EXPECT_EQ(Open({}).Caption().text, prefix + std::to_string(n + 2));

    const fs::path item = OneRowFile("x.qzItm");
    EXPECT_EQ(Open(item).Caption().text, item.string() + "  [項目マスターファイル]"_sj);
    EXPECT_EQ(std::string(window->Caption().icon), "SUBICON2");
    const fs::path upper = OneRowFile("x.QZITM");
    EXPECT_EQ(Open(upper).Caption().text, upper.string());
    EXPECT_EQ(std::string(window->Caption().icon), "SUBICON");
}

TEST_F(EstimateWindowTest, TheCloseQuestionKeepsOrDropsAModifiedDocument)
{
    const fs::path path = OneRowFile("a.qzDat");
    const std::string before = sorvi::test::ReadWholeFile(path);
    Open(path);
    // Unmodified: nothing is asked.
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_TRUE(Boxes().empty());

    Document().changed = 1;
    services.boxes->QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(window->CloseQuery());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "a.qzDat は変更されています.\n保存しますか?"_sj);
    EXPECT_EQ(Boxes()[0].caption, "見積書データファイル保存の確認"_sj);
    EXPECT_EQ(Boxes()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(Boxes()[0].icon, MessageIcon::Question);
    EXPECT_NE(Document().changed, 0);

    services.boxes->QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_EQ(Document().changed, 0);
    EXPECT_EQ(sorvi::test::ReadWholeFile(path), before);

    // Yes writes under the file's name without a dialog.
    Document().changed = 1;
    std::strcpy(Document().header.projectName, "Q");
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_NE(sorvi::test::ReadWholeFile(path), before);
    EXPECT_EQ(services.dialogs->Count(), 0u);
}

TEST_F(EstimateWindowTest, SavingANewEstimateAsksForANameFromTheProjectAndTakesTheFilterExtension)
{
    Open({});
    std::strcpy(Document().header.projectName, "A");
    Document().changed = 1;
    services.dialogs->QueueSaveAnswer(SaveFileChoice{temp.Path() / "B", 2});
    EXPECT_TRUE(window->Save());

    ASSERT_EQ(services.dialogs->SaveCount(), 1u);
    const sorvi::platform::FileDialogRequest request = services.dialogs->Shown()[0];
    EXPECT_EQ(request.title, "Sorvi見積書データファイル名を付けて保存"_sj);
    EXPECT_EQ(request.filter, "Sorvi見積書データファイル|*.qzDat|Sorvi見積書項目マスターファイル|*.qzItm"_sj);
    EXPECT_EQ(request.fileName, "A.qzDat");
    EXPECT_EQ(request.filterIndex, 1);

    const fs::path written = temp.Path() / "B.qzItm";
    EXPECT_TRUE(fs::exists(written));
    EXPECT_EQ(Document().fileName, written.string());
    EXPECT_EQ(Document().changed, 0);
    EXPECT_EQ(RegReadString("dataFolder"), temp.Path().string());
    EXPECT_EQ(site.RecentFiles(), std::vector<fs::path>{written});
    EXPECT_EQ(site.LastCaption().text, written.string() + "  [項目マスターファイル]"_sj);
    EXPECT_EQ(site.Commands(), std::vector<int>{sorvi::commands::cmd::RecalculateAndRedraw});

    // The next Save As proposes the file's name with its filter.
    EXPECT_FALSE(window->SaveAs()); // cancelled
    EXPECT_EQ(services.dialogs->Shown()[1].fileName, "B");
    EXPECT_EQ(services.dialogs->Shown()[1].filterIndex, 2);
    EXPECT_EQ(services.dialogs->Shown()[1].initialFolder, temp.Path());
    EXPECT_EQ(Document().fileName, written.string());
    EXPECT_EQ(site.Commands(), (std::vector<int>{sorvi::commands::cmd::RecalculateAndRedraw,
                                                 sorvi::commands::cmd::RecalculateAndRedraw}));
}

TEST_F(EstimateWindowTest, TheSaveDialogOpensInTheLastEstimateFolderElseInTheDataFolder)
{
    const ScopedEnv home("SORVIMAX_HOME", (temp.Path() / "data").c_str());
    const fs::path saved = temp.Path() / "saved";
    fs::create_directories(saved);
    struct Case {
        bool set;               // whether the setting "dataFolder" is written
        std::string remembered; // its value
        fs::path opens;
    };
    const fs::path data = temp.Path() / "data";
    const Case cases[] = {
        {false, "", data},                             // before the first save
        {true, "", data},                              // an empty setting
        {true, saved.string(), saved},                 // the folder saved in last
        {true, (temp.Path() / "gone").string(), data}, // removed since
        {true, "saved", data},                         // relative: the working folder's
    };
    for (const Case& c : cases) {
        if (c.set)
            RegWriteString("dataFolder", c.remembered);
        Open({});
        services.dialogs->Clear();
        EXPECT_FALSE(window->Save()); // cancelled
        ASSERT_EQ(services.dialogs->SaveCount(), 1u);
        EXPECT_EQ(services.dialogs->Shown()[0].initialFolder, c.opens) << "dataFolder " << c.remembered;
    }

    // A document that holds only part of its file saves through the dialog
    // too, and it opens in the same place.
    const fs::path path = OneRowFile("part.qzDat");
    Open(path);
    Document().fileName.clear();
    services.dialogs->Clear();
    EXPECT_FALSE(window->Save());
    ASSERT_EQ(services.dialogs->SaveCount(), 1u);
    EXPECT_EQ(services.dialogs->Shown()[0].initialFolder, data);
}

TEST_F(EstimateWindowTest, AFailedWriteIsReportedKeepsTheFileAndTheModifiedFlag)
{
    const fs::path path = OneRowFile("a.qzDat");
    const std::string before = sorvi::test::ReadWholeFile(path);
    Open(path);
    std::strcpy(Document().header.projectName, "changed");
    Document().changed = 1;
    bool saved = true;
    {
        const sorvi::test::FileWriteFailure failure;
        ASSERT_TRUE(failure.Installed());
        saved = window->Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(sorvi::test::ReadWholeFile(path), before);
    EXPECT_NE(Document().changed, 0);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, path.string() + " の保存に失敗しました.\n"_sj);
    EXPECT_EQ(Boxes().back().caption, "Sorvi 見積書の保存"_sj);
    // The editor still recalculates and redraws.
    EXPECT_EQ(site.Commands(), std::vector<int>{sorvi::commands::cmd::RecalculateAndRedraw});

    // Save As that fails keeps the old name.
    services.dialogs->QueueSaveAnswer(SaveFileChoice{temp.Path() / "c.qzDat", 1});
    {
        const sorvi::test::FileWriteFailure failure;
        EXPECT_FALSE(window->SaveAs());
    }
    EXPECT_EQ(Document().fileName, path.string());
}

TEST_F(EstimateWindowTest, WhileTheDocumentThreadCarriesOutACommandTheWindowRefusesAtOnce)
{
    const fs::path path = OneRowFile("a.qzDat");
    const std::string before = sorvi::test::ReadWholeFile(path);
    Open(path);
    Document().changed = 1;
    std::promise<void> held;
    std::promise<void> release;
    std::thread worker([&] {
        const std::lock_guard lock(window->Slot()->mutex);
        window->Slot()->commandRunning.store(1);
        held.set_value();
        release.get_future().wait();
        window->Slot()->commandRunning.store(0);
    });
    held.get_future().wait();
    EXPECT_FALSE(window->CloseQuery());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "現在の作業を中止しないと閉じられません."_sj);
    EXPECT_EQ(Boxes()[0].caption, "Sorvimax フォームを閉じる"_sj);
    services.beeper->Clear();
    EXPECT_FALSE(window->Save());
    EXPECT_FALSE(window->SaveAs());
    const auto alarm = sorvi::platform::RecordingBeeper::ToneOf(400, 300);
    EXPECT_EQ(services.beeper->Beeps(), (std::vector<sorvi::platform::RecordedBeep>{alarm, alarm}));
    EXPECT_TRUE(site.Commands().empty());
    EXPECT_EQ(services.dialogs->Count(), 0u);
    release.set_value();
    worker.join();
    EXPECT_EQ(sorvi::test::ReadWholeFile(path), before);
    EXPECT_NE(Document().changed, 0);
}

// The Alt that opens the File menu (or a Shift before a shortcut's letter)
// wakes the document thread for a moment; Close and Save picked from that
// menu wait for it instead of refusing.
TEST_F(EstimateWindowTest, AKeyTheDocumentThreadHandlesOnlyDelaysTheWindowsCommands)
{
    const fs::path path = OneRowFile("a.qzDat");
    Open(path);
    // holdForAKey: the thread takes the document as it does for a key and
    // gives it back a moment after the window asked for it.
    auto holdForAKey = [this] {
        std::promise<void> held;
        std::thread worker([this, &held] {
            const std::lock_guard lock(window->Slot()->mutex);
            held.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        });
        held.get_future().wait();
        return worker;
    };

    Document().changed = 1;
    std::thread worker = holdForAKey();
    EXPECT_TRUE(window->Save());
    worker.join();
    EXPECT_EQ(Document().changed, 0);
    EXPECT_TRUE(services.beeper->Beeps().empty());

    Document().changed = 1;
    services.boxes->QueueAnswer(MessageAnswer::No);
    worker = holdForAKey();
    EXPECT_TRUE(window->CloseQuery());
    worker.join();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "見積書データファイル保存の確認"_sj);
}

// Before it lets go of the document the thread shows its caret, a call the
// user-interface thread has to run: the window's wait runs it in its turns
// instead of waiting for a thread that waits for it.
TEST_F(EstimateWindowTest, TheWaitForAKeyRunsWhatTheDocumentThreadAsksOfTheWindow)
{
    Open(OneRowFile("a.qzDat"));
    // The calls the thread hands to the user-interface thread, run only in
    // a wait turn.
    std::mutex mailbox;
    std::condition_variable answered;
    std::function<void()> asked;
    bool ran = false;
    sorvi::platform::InstallWaitTurn([&] {
        std::function<void()> call;
        {
            const std::lock_guard lock(mailbox);
            call = std::exchange(asked, nullptr);
        }
        if (!call)
            return false;
        call();
        {
            const std::lock_guard lock(mailbox);
            ran = true;
        }
        answered.notify_all();
        return true;
    });
    struct Uninstall {
        ~Uninstall() { sorvi::platform::InstallWaitTurn(nullptr); }
    } uninstall;

    std::promise<void> held;
    bool caretShown = false;
    std::thread worker([&] {
        const std::lock_guard lock(window->Slot()->mutex);
        held.set_value();
        std::unique_lock wait(mailbox);
        asked = [&caretShown] { caretShown = true; };
        // Bounded, so that the test ends when the window does not run it.
        answered.wait_for(wait, std::chrono::seconds(10), [&] { return ran; });
    });
    held.get_future().wait();
    Document().changed = 1;
    EXPECT_TRUE(window->Save());
    worker.join();
    EXPECT_TRUE(caretShown);
    EXPECT_EQ(Document().changed, 0);
}

TEST_F(EstimateWindowTest, WithoutADocumentThereIsNothingToSaveOrAsk)
{
    window = std::make_unique<EstimateWindow>(site, fs::path());
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_FALSE(window->Save());
    EXPECT_FALSE(window->SaveAs());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(site.Commands().empty());
}

TEST_F(EstimateWindowTest, MasterReloadsCloseAnOpenPickListAndResetThePicker)
{
    Open({});
    window->CloseMasterList();
    EXPECT_TRUE(site.Keys().empty());
    screen->PickListOpen = 1;
    window->CloseMasterList();
    EXPECT_EQ(site.Keys(), std::vector<char>{27});

    // Before the routine made its editing state there is no picker.
    window->ResetItemPicker();
    EXPECT_EQ(window->Slot()->itemPickerResets, 0);
    INPESTIM_STATICOFINSTANSE state(&Document());
    window->Slot()->state = &state;
    window->ResetItemPicker();
    EXPECT_EQ(window->Slot()->itemPickerResets, 1);
    window->Slot()->state = nullptr;
}

} // namespace
} // namespace sorvi::editor::test
