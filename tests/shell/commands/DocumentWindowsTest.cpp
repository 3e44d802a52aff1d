// The main window's list of document windows with a fake window factory:
// the limit of ten (windows being created count), the wait for a new
// window's screen and its ends, paths that arrive while a window is being
// opened, the same file found again, the recent files, the window menu, the
// file commands and the save dialog's overwrite question.
#include "shell/commands/DocumentWindows.h"

#include "tests/support/TempFolder.h"
#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace sorvi::commands;
using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageBoxRequest;
using sorvi::platform::ScopedRecordingServices;
using sorvi::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Exercises DocumentWindows, the main window's list of document windows, with FakeHost and
// FakeWindow, which record calls and act out scripted start behaviours.
// FakeHost::CreateDocumentWindow makes a FakeWindow whose start comes from the queued starts and
// makes it the active window. RunEventsUntil spins turns: on each turn it first runs one queued
// duringWait event and then advances every window made so far, so a test can act inside the wait
// for a new window's screen. FakeWindow::Close removes the window from the list through the host's
// list pointer, which the fixture sets in its constructor. Message boxes and the pointer shape
// come from ScopedRecordingServices.
class FakeHost;

// How a fake window's screen comes up.
enum class Start { ReadyAfterTwoTurns, RoutineEndsAtOnce, ClosesAtOnce, NeverReady };

// One document window whose screen progresses only through Turn, called from the host's wait loop.
class FakeWindow final : public DocumentWindow {
public:
    FakeWindow(FakeHost& host, fs::path file, Start start) : host_(host), file_(std::move(file)), start_(start) {}

    fs::path FileName() const override { return file_; }
    // A window opened with no path is captioned "new"; otherwise its caption is the file name
    // without folders.
    std::string Caption() const override { return file_.empty() ? "new" : file_.filename().string(); }
    bool ScreenReady() const override { return ready_; }
    bool RoutineFinished() const override { return finished_; }
    void BringToFront() override { ++raised; }
    void Close() override;
    bool HasDocument() const override { return true; }
    // Writes "saved" to the chosen path and adopts that path, so FileName and the caption follow
    // the save.
    bool SaveDocument(const fs::path& path) override
    {
        sorvi::test::WriteWholeFile(path, "saved");
        file_ = path;
        return true;
    }
    // Returning nullopt tells the list to save through its own dialog; otherwise the window
    // records whether this was a save-as and returns ownSaveResult.
    std::optional<bool> SaveItself(bool saveAs) override
    {
        if (!savesItself)
            return std::nullopt;
        ownSaves.push_back(saveAs);
        return ownSaveResult;
    }
    void ResetItemPicker() override { ++pickerResets; }
    void CloseMasterList() override { ++listCloses; }

    // One turn of the event loop.
    void Turn()
    {
        // Turns are counted from 1, so ReadyAfterTwoTurns becomes ready on the second pass of the
        // wait loop.
        ++turns_;
        if (start_ == Start::ReadyAfterTwoTurns && turns_ >= 2)
            ready_ = true;
        if (start_ == Start::RoutineEndsAtOnce)
            finished_ = true;
        // closed_ guards against a second Close, because the host keeps turning windows after they
        // have left the list.
        if (start_ == Start::ClosesAtOnce && !closed_)
            Close();
    }

    int raised = 0;
    int pickerResets = 0;
    int listCloses = 0;
    bool refuseClose = false;
    // When true, the window handles its saves itself through SaveItself.
    bool savesItself = false; // an estimate window: its own dialog and messages
    bool ownSaveResult = true;
    std::vector<bool> ownSaves; // saveAs of each own save
    bool closed_ = false;

private:
    // The host owns every window through made, so this reference stays valid for the window's
    // whole life.
    FakeHost& host_;
    fs::path file_;
    Start start_;
    int turns_ = 0;
    bool ready_ = false;
    bool finished_ = false;
};

class FakeHost final : public DocumentWindowHost {
public:
    DocumentWindow* CreateDocumentWindow(const fs::path& path) override
    {
        // Takes the first queued start, defaulting to ReadyAfterTwoTurns when none is queued; the
        // new window becomes the active one.
        const Start start = starts.empty() ? Start::ReadyAfterTwoTurns : starts.front();
        if (!starts.empty())
            starts.erase(starts.begin());
        // Windows stay in made after they close, so tests can still inspect closed windows by
        // index.
        made.push_back(std::make_unique<FakeWindow>(*this, path, start));
        active = made.back().get();
        return active;
    }
    void RunEventsUntil(const std::function<bool()>& done) override
    {
        // Counts how many times the list waited for a screen.
        ++waits;
        for (int turn = 0; !done(); ++turn) {
            // Caps the wait at 100 turns; a failed ASSERT returns from this function, which ends
            // the wait instead of hanging.
            ASSERT_LT(turn, 100) << "the wait for a screen never ended";
            // What the user does meanwhile runs inside the wait.
            if (duringWait) {
                // The event is moved out and the member cleared before the call, so it runs once,
                // and an opening nested inside it can queue a new event without re-entering this
                // one.
                auto event = std::move(duringWait);
                duringWait = nullptr;
                event();
            }
            // Every window made so far advances, closed ones included.
            for (const auto& window : made)
                window->Turn();
        }
    }
    DocumentWindow* ActiveWindow() const override { return active; }
    bool ReadHeader(const fs::path& path) override
    {
        ++headerReads[path];
        // A header is readable only when the file exists and its name does not contain "bad"; each
        // path's reads are counted.
        return path.filename().string().find("bad") == std::string::npos && fs::exists(path);
    }
    void WindowListChanged() override { ++windowListChanges; }
    void RecentFilesChanged() override { ++recentChanges; }
    void ShowExplorer() override { ++explorerShown; }
    // An empty saveAnswer acts as a cancelled dialog.
    std::optional<SaveChoice> AskSaveName(const DocumentWindow&) override { return saveAnswer; }

    std::vector<std::unique_ptr<FakeWindow>> made;
    std::vector<Start> starts;
    DocumentWindow* active = nullptr;
    std::function<void()> duringWait;
    std::map<fs::path, int> headerReads;
    std::optional<SaveChoice> saveAnswer;
    // Set by the fixture so that FakeWindow::Close can reach the list.
    DocumentWindows* list = nullptr;
    int waits = 0;
    int windowListChanges = 0;
    int recentChanges = 0;
    int explorerShown = 0;
};

void FakeWindow::Close()
{
    // A refusing window stays open and remains in the list.
    if (refuseClose)
        return;
    closed_ = true;
    // Active is cleared before the window is removed, so the list never sees a closed window as
    // the active one.
    if (host_.active == this)
        host_.active = nullptr;
    host_.list->RemoveDocumentWindow(this);
}

class DocumentWindowsTest : public testing::Test {
protected:
    // Links the host back to the list before any window can close.
    DocumentWindowsTest() { host.list = &list; }

    // An estimate file of the folder (its header is readable unless its
    // name holds "bad").
    fs::path File(const std::string& name)
    {
        // Writes a small file so that the path exists.
        const fs::path path = folder.Path() / name;
        sorvi::test::WriteWholeFile(path, "estimate");
        return path;
    }
    // Opens windows until n are open, the idle turn after each.
    void OpenNew(int n)
    {
        // The idle turn after each opening clears the opening state before the next window is
        // requested.
        while (list.DocumentCount() < n) {
            ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
            list.OpeningIdle();
        }
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : services.boxes->Shown())
            texts.push_back(box.text + " | " + box.caption);
        return texts;
    }

    // The members are declared in this order so that the list is built after the host and the
    // recent vector it refers to, and destroyed before them.
    ScopedRecordingServices services;
    TempFolder folder{"docwindows"};
    std::vector<std::string> recent;
    FakeHost host;
    DocumentWindows list{host, recent};
};

// The refusal shown when no more estimates can be opened, as text and caption joined by " | ".
const std::string kTooMany = std::string("これ以上見積書は開けません."_sj) + " | " + "見積書のオープン"_sj;

// The warning for a path that cannot be opened, captioned with the application title.
std::string CannotOpen(const fs::path& path)
{
    return path.string() + " がオープンできません."_sj + " | " + sorvi::messages::kApplicationTitle;
}

} // namespace

TEST_F(DocumentWindowsTest, TheEleventhWindowIsRefusedByNewRecentAndDropButAnOpenFileStillComesToTheFront)
{
    const fs::path a = File("a.qzDat");
    const fs::path b = File("b.qzDat");
    // a takes the first place, and OpenNew adds nine new windows for ten in all.
    ASSERT_TRUE(list.OpenFile(a));
    list.OpeningIdle();
    OpenNew(10);
    list.AddRecentFile(b.string());

    // New, the recent item and the drop are each refused; the recent item gives two boxes, the
    // refusal and then the cannot-open warning for b.
    list.FileNewClick();
    list.OpendFileClick(0);
    list.DropFiles({b});
    // The recent item also says that its file could not be opened.
    EXPECT_EQ(Texts(), (std::vector<std::string>{kTooMany, kTooMany, CannotOpen(b), kTooMany}));
    EXPECT_EQ(host.made.size(), 10u);
    EXPECT_EQ(list.DocumentCount(), 10);

    services.boxes->Clear();
    // a is already open, so it is raised without another header read and without any message, even
    // at the limit.
    EXPECT_TRUE(list.OpenFile(a));
    EXPECT_EQ(host.made[0]->raised, 1);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(host.headerReads[a], 1);
}

TEST_F(DocumentWindowsTest, WindowsBeingCreatedCountAgainstTheLimit)
{
    // Nine windows open; the tenth is requested next.
    OpenNew(9);
    // The tenth window is being created when another opening starts inside
    // its wait: the tenth place is taken already.
    DocumentWindow* nested = nullptr;
    // Runs inside the tenth window's wait, when the tenth place is already counted, so this
    // opening is refused.
    host.duringWait = [&] { nested = list.OpenDocumentWindow({}); };
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    EXPECT_EQ(nested, nullptr);
    EXPECT_EQ(Texts(), std::vector<std::string>{kTooMany});
    EXPECT_EQ(host.made.size(), 10u);
}

TEST_F(DocumentWindowsTest, PathsArrivingWhileAWindowOpensWaitUntilOpeningClears)
{
    const fs::path a = File("a.qzDat");
    const fs::path b = File("b.qzDat");
    const fs::path c = File("c.qzDat");
    list.AddRecentFile(c.string());
    // A drop and a recent item inside the wait for a new window.
    host.duringWait = [&] {
        list.DropFiles({a, b});
        list.OpendFileClick(0);
        EXPECT_EQ(host.made.size(), 1u) << "nothing opens inside the wait";
    };
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    EXPECT_TRUE(list.Opening());
    EXPECT_EQ(host.made.size(), 1u);
    EXPECT_EQ(host.waits, 1);

    // The idle turn clears `Opening` once the active screen is ready, and
    // the waiting paths open in the order they came.
    list.OpeningIdle();
    std::vector<fs::path> files;
    for (const DocumentWindow* w : list.Windows())
        files.push_back(w->FileName());
    // The new window comes first, then a, b and c in the order they arrived.
    EXPECT_EQ(files, (std::vector<fs::path>{fs::path(), a, b, c}));
    EXPECT_TRUE(list.Opening()) << "until the next idle turn sees c's screen ready";
    list.OpeningIdle();
    EXPECT_FALSE(list.Opening());
}

TEST_F(DocumentWindowsTest, AMenuPoppingUpEndsAReadyOpeningButLeavesWaitingPathsToTheIdleTurn)
{
    // Nothing waits: the ready window's opening ends, and File > New works.
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    ASSERT_TRUE(list.Opening());
    // With nothing waiting and the screen ready, the opening ends at once.
    list.EndOpeningIfReady();
    EXPECT_FALSE(list.Opening());
    list.FileNewClick();
    EXPECT_EQ(host.made.size(), 2u);

    // A path dropped inside the wait: opening it would wait for its window
    // inside the menu's pop-up, so it stays for the idle turn, and so does
    // `Opening`.
    const fs::path a = File("a.qzDat");
    // The drop happens inside the next window's wait and leaves a waiting.
    host.duringWait = [&] { list.DropFiles({a}); };
    list.OpeningIdle();
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    // With a path waiting, the opening stays on and no window is made here.
    list.EndOpeningIfReady();
    EXPECT_TRUE(list.Opening());
    EXPECT_EQ(host.made.size(), 3u);
    // Only the idle turn opens the waiting path, as the fourth window.
    list.OpeningIdle();
    EXPECT_EQ(host.made.size(), 4u);
    EXPECT_EQ(host.made.back()->FileName(), a);
}

TEST_F(DocumentWindowsTest, TheWaitEndsWhenTheRoutineHasFinishedOrTheWindowIsGone)
{
    struct Case {
        Start start;
        bool kept;
    };
    // A window whose routine finished is kept, and one that closed itself is neither returned nor
    // listed.
    for (const Case& c : {Case{Start::RoutineEndsAtOnce, true}, Case{Start::ClosesAtOnce, false}}) {
        SCOPED_TRACE(static_cast<int>(c.start));
        const std::size_t before = list.Windows().size();
        host.starts = {c.start};
        DocumentWindow* window = list.OpenDocumentWindow({});
        EXPECT_EQ(window != nullptr, c.kept);
        EXPECT_EQ(list.Windows().size(), before + (c.kept ? 1 : 0));
        // Such a window never becomes ready: the file commands work again.
        EXPECT_FALSE(list.Opening());
        // The cursor shape returns to the default after either end of the wait.
        EXPECT_EQ(services.pointer->Shape(), sorvi::platform::CursorShape::Default);
    }
    const std::size_t made = host.made.size();
    list.FileNewClick();
    EXPECT_EQ(host.made.size(), made + 1);
}

TEST_F(DocumentWindowsTest, FileCommandsDoNothingWhileAWindowIsOpening)
{
    host.starts = {Start::ReadyAfterTwoTurns};
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    ASSERT_TRUE(list.Opening());
    // A save answer is set, so any save that ran here would create x.qzDat.
    host.saveAnswer = SaveChoice{folder.Path() / "x", 1};
    list.FileNewClick();
    list.FileOpenClick();
    EXPECT_FALSE(list.FileSaveClick());
    EXPECT_FALSE(list.FileSaveAsClick());
    list.FileCloseClick();
    // All five commands did nothing: no window was made, no explorer was shown, no close happened
    // and no file was saved.
    EXPECT_EQ(host.made.size(), 1u);
    EXPECT_EQ(host.explorerShown, 0);
    EXPECT_FALSE(host.made[0]->closed_);
    EXPECT_FALSE(fs::exists(folder.Path() / "x.qzDat"));

    // Once the idle turn ends the opening, Open shows the explorer and Close closes the window.
    list.OpeningIdle();
    list.FileOpenClick();
    EXPECT_EQ(host.explorerShown, 1);
    list.FileCloseClick();
    EXPECT_TRUE(host.made[0]->closed_);
}

TEST_F(DocumentWindowsTest, AnOpenFileIsFoundAgainByItsCanonicalPathOrItsInode)
{
    const fs::path a = File("a.qzDat");
    fs::create_directory(folder.Path() / "sub");
    fs::create_symlink(a, folder.Path() / "link.qzDat");
    fs::create_hard_link(a, folder.Path() / "hard.qzDat");
    ASSERT_TRUE(list.OpenFile(a));
    list.OpeningIdle();
    // A path through "..", a symbolic link, a hard link and an upper-case name all find window 0.
    for (const fs::path& same : {folder.Path() / "sub" / ".." / "a.qzDat", folder.Path() / "link.qzDat",
                                 folder.Path() / "hard.qzDat", folder.Path() / "A.QZDAT"}) {
        SCOPED_TRACE(same);
        EXPECT_TRUE(list.OpenFile(same));
    }
    EXPECT_EQ(host.made.size(), 1u);
    // One raise per alternative path, four in all, and a's header was read only once, when it was
    // first opened.
    EXPECT_EQ(host.made[0]->raised, 4);
    EXPECT_EQ(host.headerReads.size(), 1u);
    EXPECT_EQ(host.headerReads[a], 1);
    EXPECT_EQ(list.FindDocumentWindow(folder.Path() / "other.qzDat"), -1);
}

TEST_F(DocumentWindowsTest, TheRecentFilesKeepTheNewestFirstAndShowEight)
{
    // After adding /e/1 to /e/9 and then /e/3 again, /e/3 moves to the front without a second
    // entry; the empty path adds nothing, so nine entries remain.
    for (int i = 1; i <= 9; ++i)
        list.AddRecentFile("/e/" + std::to_string(i));
    list.AddRecentFile("/e/3");
    list.AddRecentFile("");
    EXPECT_EQ(recent.size(), 9u);
    // Only the newest eight are shown, numbered &1 to &8, and /e/1 is left out.
    EXPECT_EQ(list.RecentFileCaptions(), (std::vector<std::string>{"&1 /e/3", "&2 /e/9", "&3 /e/8", "&4 /e/7",
                                                                   "&5 /e/6", "&6 /e/5", "&7 /e/4", "&8 /e/2"}));
    // Every call notified the host, including the repeat and the empty path: 9 + 1 + 1 = 11.
    EXPECT_EQ(host.recentChanges, 11);
}

TEST_F(DocumentWindowsTest, ARecentFileThatWasDeletedWarnsAndStays)
{
    const fs::path gone = File("gone.qzDat");
    list.AddRecentFile(gone.string());
    fs::remove(gone);
    // The deleted file gives the cannot-open warning but keeps its place in the recent files.
    list.OpendFileClick(0);
    EXPECT_EQ(Texts(), std::vector<std::string>{CannotOpen(gone)});
    EXPECT_EQ(recent, std::vector<std::string>{gone.string()});
    EXPECT_TRUE(host.made.empty());
}

TEST_F(DocumentWindowsTest, TheWindowMenuFollowsTheListAndCloseAllAsksEveryWindow)
{
    const fs::path a = File("a.qzDat"), b = File("b.qzDat"), c = File("c.qzDat");
    list.OpenFiles({a, b, c});
    list.OpeningIdle();
    ASSERT_EQ(list.DocumentCount(), 3);
    // Closing b leaves a and c, and the menu tags run 0 and 1 with no gap.
    host.made[1]->Close();
    const std::vector<WindowMenuItem> menu = list.WindowMenu();
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].caption, "a.qzDat");
    EXPECT_EQ(menu[0].tag, 0);
    EXPECT_FALSE(menu[0].checked);
    EXPECT_EQ(menu[1].caption, "c.qzDat");
    EXPECT_EQ(menu[1].tag, 1);
    host.active = host.made[2].get();
    EXPECT_TRUE(list.WindowMenu()[1].checked);
    list.WindowSelectClick(0);
    EXPECT_EQ(host.made[0]->raised, 1);

    // One window refuses; the one after it is still asked.
    list.OpenDocumentWindow({});
    list.OpeningIdle();
    // Window 0 refuses to close, but the windows after it still close, leaving only window 0.
    host.made[0]->refuseClose = true;
    list.MenuW1Click();
    ASSERT_EQ(list.DocumentCount(), 1);
    EXPECT_EQ(list.Windows()[0], host.made[0].get());
}

TEST_F(DocumentWindowsTest, AReloadOfTheMastersTellsEveryWindowStillOpen)
{
    OpenNew(3);
    // Window 1 closes before the reload, so only windows 0 and 2 are told.
    host.made[1]->Close();
    list.ResetItemPickers();
    list.CloseMasterLists();
    for (const std::size_t i : {0u, 2u}) {
        EXPECT_EQ(host.made[i]->pickerResets, 1);
        EXPECT_EQ(host.made[i]->listCloses, 1);
    }
    EXPECT_EQ(host.made[1]->pickerResets + host.made[1]->listCloses, 0);
}

TEST_F(DocumentWindowsTest, DroppedFilesOpenInOrderUntilOneCannotBeRead)
{
    const fs::path first = File("first.qzDat");
    const fs::path bad = File("bad.qzDat");
    const fs::path third = File("third.qzDat");
    // The missing path is passed over silently, first opens, and bad stops the batch, so third is
    // never read.
    list.DropFiles({folder.Path() / "missing.qzDat", first, bad, third});
    list.OpeningIdle();
    ASSERT_EQ(list.DocumentCount(), 1);
    EXPECT_EQ(list.Windows()[0]->FileName(), first);
    EXPECT_EQ(host.headerReads.count(third), 0u);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(DocumentWindowsTest, SaveAsOfANewEstimatePutsItsPathFirstInTheRecentFiles)
{
    list.AddRecentFile("/e/older");
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    list.OpeningIdle();
    // The name "a" with filter 1 is saved as a.qzDat, and that path goes first in the recent
    // files.
    host.saveAnswer = SaveChoice{folder.Path() / "a", 1};
    ASSERT_TRUE(list.FileSaveAsClick());
    const fs::path saved = folder.Path() / "a.qzDat";
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(list.RecentFileCaptions().front(), "&1 " + saved.string());
    // A save under the document's name asks nothing and adds nothing.
    host.saveAnswer.reset();
    const int changes = host.recentChanges;
    // With the answer cleared, a plain save uses the document's existing name and leaves the
    // recent files unchanged.
    EXPECT_TRUE(list.FileSaveClick());
    EXPECT_EQ(host.recentChanges, changes);
    // Cancelling the dialog saves nothing.
    EXPECT_FALSE(list.FileSaveAsClick());
}

TEST_F(DocumentWindowsTest, AWindowThatSavesItselfIsLeftToDoSo)
{
    ASSERT_NE(list.OpenDocumentWindow({}), nullptr);
    list.OpeningIdle();
    // The window saves itself, so the list's dialog answer must not be used.
    host.made[0]->savesItself = true;
    host.saveAnswer = SaveChoice{folder.Path() / "a", 1};
    const int changes = host.windowListChanges;
    EXPECT_TRUE(list.FileSaveClick());
    EXPECT_TRUE(list.FileSaveAsClick());
    EXPECT_EQ(host.made[0]->ownSaves, (std::vector<bool>{false, true}));
    // The list's own dialog was never shown; the window menu shows the new
    // caption after each save.
    EXPECT_FALSE(fs::exists(folder.Path() / "a.qzDat"));
    EXPECT_EQ(host.windowListChanges, changes + 2);
    // A failed save of the window's own does not refresh the window menu.
    host.made[0]->ownSaveResult = false;
    EXPECT_FALSE(list.FileSaveClick());
    EXPECT_EQ(host.windowListChanges, changes + 2);
}

TEST_F(DocumentWindowsTest, TheSaveDialogAsksBeforeOverwritingWithTheExtensionOfTheDialogInUse)
{
    File("est.qzDat");
    File("item.qzItm");
    File("x.csv");
    const std::vector<std::string> csv = {".csv"};
    struct Case {
        const char* name;
        int filterIndex;
        const std::vector<std::string>* extensions;
        MessageAnswer answer;
        bool closes;
        const char* asked; // the file named by the question, or null
    };
    const auto& est = EstimateSaveExtensions();
    // Each case gives a typed name, a filter index, the extensions, the answer queued for the
    // question, whether the dialog may close, and which file the question names. Filter 1 adds the
    // estimate extension to est, so the existing est.qzDat is asked about and the answer decides.
    // A name typed with its extension is asked about under filter 2 as well. Bare est under filter
    // 2 finds nothing and closes, item resolves to item.qzItm, a new name closes without asking,
    // and the csv list resolves x to x.csv.
    const Case cases[] = {
        {"est", 1, &est, MessageAnswer::No, false, "est.qzDat"},
        {"est", 1, &est, MessageAnswer::Yes, true, "est.qzDat"},
        {"est.qzDat", 2, &est, MessageAnswer::No, false, "est.qzDat"},
        {"est", 2, &est, MessageAnswer::No, true, nullptr},
        {"item", 2, &est, MessageAnswer::No, false, "item.qzItm"},
        {"new", 1, &est, MessageAnswer::No, true, nullptr},
        {"x", 1, &csv, MessageAnswer::No, false, "x.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.filterIndex));
        services.boxes->Clear();
        // Queues the answer before the call; cases that ask nothing leave it unused.
        services.boxes->QueueAnswer(c.answer);
        EXPECT_EQ(SaveDialogCanClose(folder.Path() / c.name, c.filterIndex, *c.extensions), c.closes);
        const auto shown = services.boxes->Shown();
        ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(shown[0].text, std::string(c.asked) + " は既に存在します。\n上書きしますか?"_sj);
            EXPECT_EQ(shown[0].caption, std::string("保存するファイルの指定"_sj));
            EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Question);
            EXPECT_EQ(shown[0].buttons, sorvi::platform::MessageButtons::YesNo);
        }
    }
}
