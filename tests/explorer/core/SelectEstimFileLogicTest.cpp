// The explorer's logic with a folder tree stand-in, its real folder watch
// and real folders: the remembered folder, the folder changes, the idle
// re-listing, the selected files and the test witness.
#include "explorer/core/SelectEstimFileLogic.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "common/settings/Registry.h"
#include "platform/MemoryClipboard.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using sorvi::explorer::test::CountingReader;
using sorvi::explorer::test::FakeFolderTree;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;

// Every window flag is set; tests clear only active to hold a re-listing back.
constexpr ExplorerWindowState kActive{true, true, true, true};

class SelectEstimFileLogicTest : public sorvi::test::SettingsTestEnvironment {
protected:
    SelectEstimFileLogicTest()
    {
        // Each selection change of the tree reaches the logic with the window's current
        // visibility, so a pick made while visible is false arrives as a change in a hidden
        // window.
        tree.changed = [this] { logic.FolderView1Change(visible, true); };
    }

    // Shows the window the first time and paints it.
    void ShowAndPaint()
    {
        visible = true;
        logic.FormShow();
        logic.FormPaint();
    }

    // Idle turns until one re-lists (reads a header or changes the rows),
    // for at most five seconds; false when none did.
    bool IdleUntilReListed(const ExplorerWindowState& window = kActive)
    {
        // The counts at the start are the baseline; either a header read or a change in the row
        // count marks a re-listing.
        const int rows = logic.GetFileCount();
        const int reads = counter.Reads();
        // The watch reports changes asynchronously, so turns are repeated for up to five seconds,
        // with 5 ms between them; a false result always costs the full five seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            logic.IdleUpdate(window, ClipboardFiles::None);
            if (counter.Reads() != reads || logic.GetFileCount() != rows)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    fs::path folder = Made(root_ / "estimates");
    CountingReader counter;
    FakeFolderTree tree;
    bool visible = false;
    // Declared after tree and counter, so both exist when the logic is built from them.
    SelectEstimFileLogic logic{tree, counter.Reader()};
};

TEST_F(SelectEstimFileLogicTest, TheRememberedFolderIsChosenAtTheFirstPaintOfARun)
{
    WriteEstimate(dataFolder_ / "home.qzDat", Header("H"));
    // The tree's first selection happens while the window is hidden.
    tree.Pick(folder);
    EXPECT_EQ(logic.GetFileCount(), 0);
    // Before the first FormShow no paint counts, so the picked folder is neither listed nor
    // chosen.
    EXPECT_FALSE(logic.FormPaint()) << "no paint counts before the first showing";

    // Nothing remembered: the data folder.
    tree.Pick({});
    ShowAndPaint();
    // The remembered folder is chosen only at this first paint; with nothing in the registry the
    // data folder is listed, with its one file.
    EXPECT_EQ(logic.ShowState(), 2);
    EXPECT_EQ(logic.List().ListedFolder(), dataFolder_);
    EXPECT_EQ(logic.GetFileCount(), 1);

    // A folder chosen in the tree is remembered at once.
    WriteEstimate(folder / "a.qzDat", Header("A"));
    tree.Pick(folder);
    // The tree's choice goes to the registry right away, not when the window closes.
    EXPECT_EQ(RegReadString("SelectEstimFileFormDirectory"), folder.native());
    EXPECT_EQ(logic.GetFileCount(), 1);

    // Hidden and shown again: the folder, rows and selection stay, and a
    // folder remembered meanwhile waits for the next run.
    logic.SelectRows({0});
    visible = false;
    RegWriteString("SelectEstimFileFormDirectory", dataFolder_.native());
    visible = true;
    logic.FormShow();
    // A second showing in the same run does not count as a first paint, so the folder written to
    // the registry meanwhile is ignored and the listing and selection stay.
    EXPECT_FALSE(logic.FormPaint());
    EXPECT_EQ(logic.List().ListedFolder(), folder);
    EXPECT_EQ(logic.SelectedFiles(), std::vector<fs::path>{folder / "a.qzDat"});

    FakeFolderTree nextTree;
    // A new logic object stands for the next run: its first paint reads the registry, which now
    // names the data folder.
    SelectEstimFileLogic nextRun{nextTree, counter.Reader()};
    nextTree.changed = [&] { nextRun.FolderView1Change(true, true); };
    nextRun.FormShow();
    EXPECT_TRUE(nextRun.FormPaint());
    EXPECT_EQ(nextRun.List().ListedFolder(), dataFolder_);
}

TEST_F(SelectEstimFileLogicTest, ARememberedFolderThatIsGoneListsNothing)
{
    RegWriteString("SelectEstimFileFormDirectory", (root_ / "gone").native());
    ShowAndPaint();
    // A remembered folder that no longer exists leaves the listed folder empty.
    EXPECT_TRUE(logic.List().ListedFolder().empty());
    EXPECT_EQ(logic.GetFileCount(), 0);
}

TEST_F(SelectEstimFileLogicTest, SelectedFilesAreInTheListedFolderWhateverTheTreeShows)
{
    WriteEstimate(folder / "a.qzDat", Header("A"));
    const fs::path other = Made(root_ / "other");
    WriteEstimate(other / "a.qzDat", Header("Other A"));
    ShowAndPaint();
    tree.Pick(folder);
    EXPECT_EQ(logic.SelectRows({0}), 1);
    // The first detail line starts with the project-name label; ten bytes cover its four CP932
    // characters, the colon and the space.
    EXPECT_EQ(logic.Details().front().substr(0, 10), "工事名称: "_sj);

    // The tree moves while the window is hidden: nothing is listed, and the
    // selected file is still the listed one, not the same name elsewhere.
    visible = false;
    tree.Pick(other);
    // Collecting while hidden takes the selection from the listed folder, not from the folder the
    // tree moved to.
    EXPECT_EQ(logic.CollectSelectedFiles(), 1);
    EXPECT_EQ(logic.SelectedFiles(), std::vector<fs::path>{folder / "a.qzDat"});
}

TEST_F(SelectEstimFileLogicTest, TheIdleTurnReListsOnceAfterAChangeAndNotAfterItsOwnPass)
{
    WriteEstimate(folder / "a.qzDat", Header("A"));
    ShowAndPaint();
    tree.Pick(folder);
    counter.Reset();
    // Reading headers does not modify files on disk, so after the list's own pass the watch raises
    // nothing.
    EXPECT_FALSE(IdleUntilReListed()) << "reading the headers changes nothing on disk";
    EXPECT_EQ(counter.Reads(), 0);

    // While the window is not active a change waits, raised.
    WriteEstimate(folder / "b.qzDat", Header("B"));
    ExplorerWindowState inactive = kActive;
    inactive.active = false;
    // While the window is inactive the change stays raised without a re-listing; the next active
    // turn reads just the new b.qzDat.
    EXPECT_FALSE(IdleUntilReListed(inactive));
    EXPECT_TRUE(IdleUntilReListed());
    EXPECT_EQ(counter.Reads(), 1);
    EXPECT_EQ(logic.GetFileCount(), 2);
}

TEST_F(SelectEstimFileLogicTest, AFolderThatGoesAwayEmptiesTheListOnceAndIsForgotten)
{
    WriteEstimate(folder / "a.qzDat", Header("A"));
    ShowAndPaint();
    tree.Pick(folder);
    ASSERT_EQ(logic.GetFileCount(), 1);
    fs::rename(folder, root_ / "moved");
    // When the listed folder is renamed away, one turn empties the list, and the watch stops
    // naming that folder.
    EXPECT_TRUE(IdleUntilReListed());
    EXPECT_EQ(logic.GetFileCount(), 0);
    EXPECT_TRUE(logic.Watch().Folder().empty());
}

TEST_F(SelectEstimFileLogicTest, TheIdleTurnGivesEnableStatesFromSelectionAndClipboard)
{
    WriteEstimate(folder / "a.qzDat", Header("A"));
    ShowAndPaint();
    tree.Pick(folder);
    sorvi::platform::MemoryClipboard clipboard;
    EXPECT_EQ(ReadClipboardFiles(clipboard), ClipboardFiles::None);
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.BeginCopy());
    // The seven-byte string keeps its trailing NUL, so the clipboard holds one NUL-terminated
    // local path.
    ASSERT_TRUE(clipboard.SetData(sorvi::platform::Clipboard::kFileListFormat, std::string("/tmp/x\0", 7)));
    clipboard.Close();
    EXPECT_EQ(ReadClipboardFiles(clipboard), ClipboardFiles::LocalFiles);

    logic.SelectRows({0});
    const auto states = logic.IdleUpdate(kActive, ClipboardFiles::LocalFiles);
    ASSERT_TRUE(states.has_value());
    // With a selected row and local files on the clipboard, open, paste and delete are all
    // enabled.
    EXPECT_TRUE(states->open && states->paste && states->del);
    logic.SetBusy(true);
    // While busy, the idle turn gives no states at all.
    EXPECT_FALSE(logic.IdleUpdate(kActive, ClipboardFiles::LocalFiles).has_value());
}

TEST_F(SelectEstimFileLogicTest, EachPassAndSortWritesTheRowsInListOrderToTheWitness)
{
    const fs::path log = root_ / "events.log";
    sorvi::test::ScopedEnv witness{"SORVIMAX_TEST_LOG", log.c_str()};
    // The project names are swapped against the file names, so the listing from the pass and the
    // one after the column click give different lines; the test looks for both anywhere in the
    // log.
    WriteEstimate(folder / "a.qzDat", Header("B"));
    WriteEstimate(folder / "b.qzDat", Header("A"));
    ShowAndPaint();
    tree.Pick(folder);
    logic.ListView1ColumnClick(0);
    const std::string text = sorvi::test::ReadWholeFile(log);
    EXPECT_NE(text.find("explorer rows: b.qzDat a.qzDat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("explorer rows: a.qzDat b.qzDat\n"), std::string::npos) << text;
}

} // namespace

namespace {

TEST_F(SelectEstimFileLogicTest, AChangeMadeDuringAPassRaisesTheWatchAgain)
{
    WriteEstimate(folder / "a.qzDat", Header("A"));
    bool writeDuringRead = false;
    CountingReader inner;
    FakeFolderTree changingTree;
    // The reader writes late.qzDat during the first read made after writeDuringRead is set, then
    // reads through the inner counter.
    SelectEstimFileLogic changing{changingTree, [&](const fs::path& path, KojiInformation& header) {
                                      if (writeDuringRead) {
                                          writeDuringRead = false;
                                          WriteEstimate(folder / "late.qzDat", Header("L"));
                                      }
                                      return inner.Reader()(path, header);
                                  }};
    changingTree.changed = [&] { changing.FolderView1Change(true, true); };
    changing.FormShow();
    // This pick lists a.qzDat while the flag is still false, so nothing is written during that
    // pass.
    changingTree.Pick(folder);
    WriteEstimate(folder / "b.qzDat", Header("B"));
    writeDuringRead = true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The pass that reads b writes late.qzDat while it runs; the watch must be raised again for
    // that change, or the count would stop at two.
    while (changing.GetFileCount() < 3 && std::chrono::steady_clock::now() < until) {
        changing.IdleUpdate(kActive, ClipboardFiles::None);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(changing.GetFileCount(), 3) << "the file written while b was read is listed by a later turn";
}

} // namespace
