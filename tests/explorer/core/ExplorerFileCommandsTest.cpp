// The explorer's Cut, Copy, Paste and Delete with the in-memory clipboard,
// recording message boxes, pointer and trash, on real folders.
#include "explorer/core/ExplorerFileCommands.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/support/FileWriteFailure.h"
#include "common/text/SjisLiteral.h"
#include "platform/MemoryClipboard.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using sorvi::explorer::test::FakeFolderTree;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;
using sorvi::platform::Clipboard;
using sorvi::platform::MessageAnswer;
using sorvi::platform::RecordingPointer;

// A file name as the file system holds it (UTF-8).
std::string Utf8FileName(std::u8string_view name)
{
    // Copies the char8_t bytes one by one, so the name reaches the file system in UTF-8 unchanged.
    return std::string(name.begin(), name.end());
}

class ExplorerFileCommandsTest : public sorvi::test::SettingsTestEnvironment {
protected:
    ExplorerFileCommandsTest()
    {
        // Installs this clipboard for the commands. The destructor removes it again, so no later
        // test reaches a destroyed object.
        sorvi::platform::SetClipboard(&clipboard);
        // Forwards each tree change to the logic, so picking a folder lists it.
        tree.changed = [this] { logic.FolderView1Change(true, true); };
    }
    ~ExplorerFileCommandsTest() override { sorvi::platform::SetClipboard(nullptr); }

    // Lists the folder and selects the rows of the named files.
    void ListAndSelect(const fs::path& folder, const std::vector<std::string>& names)
    {
        tree.Pick(folder);
        std::vector<int> rows;
        for (int row = 0; row < logic.GetFileCount(); ++row)
            for (const std::string& name : names)
                if (logic.List().Record(logic.List().Rows()[static_cast<std::size_t>(row)].record).name == name)
                    rows.push_back(row);
        logic.SelectRows(rows);
    }

    // Reads the file list, which holds paths each followed by a NUL byte. A clipboard without that
    // format gives an empty list.
    std::vector<std::string> ClipboardFiles()
    {
        std::vector<std::string> files;
        clipboard.Open();
        const std::optional<std::string> bytes = clipboard.GetData(Clipboard::kFileListFormat);
        clipboard.Close();
        if (!bytes)
            return files;
        for (std::size_t start = 0; start < bytes->size();) {
            const std::size_t end = bytes->find('\0', start);
            files.push_back(bytes->substr(start, end - start));
            start = end + 1;
        }
        return files;
    }

    // After a copy the mark is "0" and after a cut "1"; pasting a cut removes it.
    std::optional<std::string> CutMark()
    {
        clipboard.Open();
        std::optional<std::string> mark = clipboard.GetData(Clipboard::kFileCutMarkFormat);
        clipboard.Close();
        return mark;
    }

    // The busy run a command makes: the main window is set busy with the default cursor, then
    // cleared.
    std::vector<RecordingPointer::Event> BusyRun() const
    {
        return {{RecordingPointer::Event::MainWindowBusy, sorvi::platform::CursorShape::Default, true},
                {RecordingPointer::Event::MainWindowBusy, sorvi::platform::CursorShape::Default, false}};
    }

    sorvi::platform::ScopedRecordingServices services;
    sorvi::platform::MemoryClipboard clipboard;
    fs::path a = Made(root_ / "A");
    fs::path b = Made(root_ / "B");
    FakeFolderTree tree;
    SelectEstimFileLogic logic{tree};
    // Declared after the tree and the logic it uses, so both are built first.
    ExplorerFileCommands commands{logic};
};

TEST_F(ExplorerFileCommandsTest, WithoutASelectionNothingRunsAndTheExplorerIsNeverBusy)
{
    WriteEstimate(a / "one.qzDat", Header("one"));
    ListAndSelect(a, {});
    commands.FileCutClick();
    commands.FileCopyClick();
    commands.FileDeleteClick();
    EXPECT_EQ(clipboard.OpenCalls(), 0);
    EXPECT_EQ(services.boxes->Count(), 0u);
    // The streamed text is the failure message, naming what an empty selection must not cause.
    EXPECT_TRUE(services.pointer->Events().empty()) << "the busy flag and the hourglass were set";
    EXPECT_TRUE(services.trash->Asked().empty());

    // A paste with no listed folder is refused.
    tree.Pick({});
    commands.FilePasteClick();
    EXPECT_EQ(clipboard.OpenCalls(), 0);
    EXPECT_TRUE(services.pointer->Events().empty());
}

TEST_F(ExplorerFileCommandsTest, MoreThan1023FilesAreRefused)
{
    std::vector<std::string> names;
    // These are 1024 files, one more than the limit. Both commands refuse them without a message
    // and without opening the clipboard.
    for (int n = 0; n < 1024; ++n) {
        names.push_back("f" + std::to_string(n) + ".qzDat");
        WriteEstimate(a / names.back(), Header("f"));
    }
    ListAndSelect(a, names);
    ASSERT_EQ(logic.SelectedFiles().size(), 1024u);
    commands.FileCopyClick();
    commands.FileDeleteClick();
    EXPECT_EQ(clipboard.OpenCalls(), 0);
    EXPECT_EQ(services.boxes->Count(), 0u);

    // Dropping one name leaves 1023, which copies.
    names.pop_back();
    ListAndSelect(a, names);
    commands.FileCopyClick();
    EXPECT_EQ(ClipboardFiles().size(), 1023u);
}

TEST_F(ExplorerFileCommandsTest, CopyThenPasteCopiesIntoTheListedFolderNumberedOnAClash)
{
    WriteEstimate(a / Utf8FileName(u8"見積.qzDat"), Header("x"));
    WriteEstimate(a / "other.qzDat", Header("y"));
    ListAndSelect(a, {Utf8FileName(u8"見積.qzDat")});
    commands.FileCopyClick();
    // The clipboard holds the full path of the file, not just its name.
    EXPECT_EQ(ClipboardFiles(), std::vector<std::string>{(a / Utf8FileName(u8"見積.qzDat")).native()});
    EXPECT_EQ(CutMark(), "0");
    EXPECT_EQ(services.pointer->Events(), BusyRun());

    tree.Pick(b);
    commands.FilePasteClick();
    EXPECT_TRUE(fs::exists(b / Utf8FileName(u8"見積.qzDat")));
    // The second paste finds the name taken and adds (1) before the extension.
    commands.FilePasteClick();
    EXPECT_TRUE(fs::exists(b / Utf8FileName(u8"見積(1).qzDat")));
    EXPECT_TRUE(fs::exists(a / Utf8FileName(u8"見積.qzDat"))) << "a copy leaves the source";
    EXPECT_EQ(ClipboardFiles().size(), 1u) << "a copy stays on the clipboard";
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(ExplorerFileCommandsTest, CutThenPasteMovesAndEmptiesTheClipboard)
{
    WriteEstimate(a / "one.qzDat", Header("1"));
    WriteEstimate(a / "two.qzDat", Header("2"));
    ListAndSelect(a, {"one.qzDat", "two.qzDat"});
    commands.FileCutClick();
    // A cut puts the same file list with a mark of "1".
    EXPECT_EQ(CutMark(), "1");
    tree.Pick(b);
    commands.FilePasteClick();
    EXPECT_TRUE(fs::exists(b / "one.qzDat"));
    EXPECT_TRUE(fs::exists(b / "two.qzDat"));
    EXPECT_FALSE(fs::exists(a / "one.qzDat"));
    EXPECT_FALSE(fs::exists(a / "two.qzDat"));
    // After the move, the list and the cut mark are both gone.
    EXPECT_TRUE(ClipboardFiles().empty());
    EXPECT_FALSE(CutMark());
}

TEST_F(ExplorerFileCommandsTest, APasteThatCannotWriteNamesTheFilesAndLosesNothing)
{
    WriteEstimate(a / "keep.qzDat", Header(std::string(80, 'k')));
    fs::create_directories(a / "folder");
    ListAndSelect(a, {"keep.qzDat"});
    commands.FileCutClick();
    // A folder on the clipboard is not pasted either.
    clipboard.Open();
    // Replaces the list with the file and a folder while keeping the cut mark, so the paste tries
    // to move both.
    clipboard.SetData(Clipboard::kFileListFormat, (a / "keep.qzDat").native() + '\0' + (a / "folder").native() + '\0');
    clipboard.Close();
    tree.Pick(b);
    // The target folder becomes read-only, so no file can be written into it.
    fs::permissions(b, fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Root writes into a read-only folder: the writes fail by a size limit.
        const sorvi::test::FileWriteFailure failure(::geteuid() == 0 ? 16 : RLIM_INFINITY);
        commands.FilePasteClick();
    }
    // Write permission is restored before the checks.
    fs::permissions(b, fs::perms::owner_all);
    ASSERT_EQ(services.boxes->Count(), 1u);
    const auto box = services.boxes->Shown().front();
    EXPECT_EQ(box.caption, "Sorvimax Explorer");
    // One box under the explorer's caption lists each path that failed on its own line, in
    // clipboard order.
    EXPECT_EQ(box.text, "次のファイルを処理できませんでした."_sj + ("\n" + (a / "keep.qzDat").native()) +
                            ("\n" + (a / "folder").native()));
    EXPECT_TRUE(fs::exists(a / "keep.qzDat"));
    EXPECT_TRUE(fs::is_empty(b));
    // Nothing moved, so both paths stay on the clipboard.
    EXPECT_EQ(ClipboardFiles().size(), 2u) << "what could not be moved stays on the clipboard";
}

TEST_F(ExplorerFileCommandsTest, ACommandThatCannotRunSaysSo)
{
    WriteEstimate(a / "one.qzDat", Header("1"));
    ListAndSelect(a, {"one.qzDat"});
    // Another program holds the clipboard, and the listed folder is removed before pasting. Each
    // command that cannot run shows the same failure text.
    clipboard.HoldOpenByOtherProgram(1);
    commands.FileCopyClick();
    commands.FileCopyClick();
    fs::remove_all(b);
    tree.Pick(b);
    commands.FilePasteClick();
    ASSERT_EQ(services.boxes->Count(), 2u);
    for (const auto& box : services.boxes->Shown())
        EXPECT_EQ(box.text, kInvokeCommandFailed);
}

TEST_F(ExplorerFileCommandsTest, DeleteAsksThenTrashesAndRemovesForGoodOnlyWhenToldTo)
{
    WriteEstimate(a / "one.qzDat", Header("1"));
    WriteEstimate(a / "two.qzDat", Header("2"));
    ListAndSelect(a, {"one.qzDat"});
    commands.FileDeleteClick(); // answered No
    ASSERT_EQ(services.boxes->Count(), 1u);
    // Recording boxes answer No unless an answer is queued, so the file stays and the trash is
    // never asked.
    EXPECT_EQ(services.boxes->Shown()[0].text, "one.qzDat をごみ箱に移しますか?"_sj);
    EXPECT_EQ(services.boxes->Shown()[0].caption, "ファイルの削除"_sj);
    EXPECT_EQ(services.boxes->Shown()[0].buttons, sorvi::platform::MessageButtons::YesNo);
    EXPECT_TRUE(fs::exists(a / "one.qzDat"));
    EXPECT_TRUE(services.trash->Asked().empty());

    services.boxes->QueueAnswer(MessageAnswer::Yes);
    commands.FileDeleteClick();
    EXPECT_EQ(services.trash->Asked(), std::vector<fs::path>{a / "one.qzDat"});
    EXPECT_FALSE(fs::exists(a / "one.qzDat"));
    // The row count still includes the trashed file until a later idle turn.
    EXPECT_EQ(logic.GetFileCount(), 2) << "the row goes at a later idle turn, not at once";

    // The trash takes nothing: removed for good only after a second Yes.
    services.trash->SetTakes(false);
    services.boxes->Clear();
    ListAndSelect(a, {"two.qzDat"});
    // Only one Yes is queued, so the second question gets No and the file stays.
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    commands.FileDeleteClick(); // the second question answered No
    ASSERT_EQ(services.boxes->Count(), 2u);
    EXPECT_EQ(services.boxes->Shown()[1].text, "two.qzDat はごみ箱に移せません.\n完全に削除しますか?"_sj);
    EXPECT_TRUE(fs::exists(a / "two.qzDat"));
    // Two Yes answers: the file is offered to the trash, refused, then removed for good.
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    commands.FileDeleteClick();
    EXPECT_FALSE(fs::exists(a / "two.qzDat"));
}

TEST_F(ExplorerFileCommandsTest, DeleteOfSeveralFilesAsksOnceWithTheirNumber)
{
    WriteEstimate(a / "one.qzDat", Header("1"));
    WriteEstimate(a / "two.qzDat", Header("2"));
    ListAndSelect(a, {"one.qzDat", "two.qzDat"});
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    commands.FileDeleteClick();
    ASSERT_EQ(services.boxes->Count(), 1u);
    // Two files give one question naming their number instead of a file name, and both go to the
    // trash.
    EXPECT_EQ(services.boxes->Shown()[0].text, "選択した 2 個のファイルをごみ箱に移しますか?"_sj);
    EXPECT_EQ(services.trash->Asked().size(), 2u);
}

} // namespace
