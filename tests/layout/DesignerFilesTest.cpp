// The designer's file commands driven headless: caption, the save and open
// dialogs and their checks, the save question, drops, failed saves and
// opens.
#include "layout/designer-core/DesignerActions.h"
#include "layout/designer-core/LayoutHelp.h"
#include "layout/model/LayoutFile.h"
#include "layout/model/PaperType.h"
#include "platform/Help.h"
#include "tests/layout/DesignerHarness.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "common/text/Sjis.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using designer_test::DesignerHarness;
using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;
using FilesCall = ScriptedDesignerUi::CallKind;

class DesignerFilesTest : public testing::Test {
protected:
    // folder_ is declared before home_ because members are built in declaration order and home_
    // reads folder_'s path. h_ comes last, so the designer is created with the variable already
    // set.
    sorvi::test::TempFolder folder_{"designer-files"};
    // SORVIMAX_HOME points at the temporary folder while the fixture lives. The first test expects
    // the save dialog to start in that folder.
    sorvi::test::ScopedEnv home_{"SORVIMAX_HOME", folder_.Path().c_str()};
    DesignerHarness h_;

    // A rectangle drawn: the layout is modified.
    void Change()
    {
        // modified is set directly after Add, so the close question and the Save action's enabled
        // state both see an unsaved change.
        h_.Add(LayoutObjectKind::Rectangle, {100, 100, 300, 200});
        h_.controller.Document().modified = true;
    }

    fs::path SavedLayout(const char* name, int objects)
    {
        // A separate harness writes the file, so h_'s document, dialog calls and message boxes
        // stay untouched.
        DesignerHarness other;
        // Each line is 100 units long at a different x.
        for (int i = 0; i < objects; ++i)
            other.Add(LayoutObjectKind::Line, {10 * i, 10, 10 * i + 100, 10});
        const fs::path path = folder_ / name;
        // EXPECT is used rather than ASSERT, because a fatal gtest assertion only works in a
        // function returning void.
        EXPECT_TRUE(other.controller.SaveLayoutFile(path));
        return path;
    }

    // Returns a copy of every box the fake service has shown since its last Clear.
    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return h_.services.boxes->Shown(); }
    int LiveObjects() const
    {
        int n = 0;
        const LayoutDocument& doc = h_.controller.Document();
        // Slots include removed objects and the end slot, so only live ones are counted.
        for (int id = 0; id < doc.SlotCount(); ++id)
            n += doc.Object(id)->live != 0 ? 1 : 0;
        return n;
    }
};

TEST_F(DesignerFilesTest, MissingPathStartsANewLayoutAndSaveAsksForTheName)
{
    // Opening a path that does not exist shows no message. It leaves a new, unmodified layout with
    // no file name, shown on B5 landscape.
    h_.controller.OpenAtStart(folder_ / "missing.qzLay");
    EXPECT_EQ(h_.controller.Caption(), "Sorvi見積書ﾚｲｱｳﾄ [新規レイアウト]"_sj);
    EXPECT_EQ(h_.controller.PageIndex(), 0);
    EXPECT_EQ(h_.controller.ShownPaper(), B5Landscape);
    EXPECT_FALSE(h_.controller.Document().modified);
    EXPECT_TRUE(h_.controller.Document().fileName.empty());
    EXPECT_TRUE(Boxes().empty());

    Change();
    // The name is given without an extension, converted from Shift JIS. The save adds .qzLay, and
    // the caption shows the name without it.
    h_.ui.QueueLayoutName(folder_ / *sorvi::sjis::PathFromSjis("売上"_sj));
    // With no file name yet, Save goes through the save dialog instead of writing directly.
    h_.controller.FileSaveClick();
    ASSERT_EQ(h_.ui.Count(FilesCall::SaveLayout), 1u);
    const sorvi::platform::FileDialogRequest& request = h_.ui.Calls().back().request;
    EXPECT_EQ(request.title, "Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ名をつけて保存"_sj);
    EXPECT_EQ(request.filter, "Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ|*.qzLay"_sj);
    // The dialog starts in the folder SORVIMAX_HOME points to.
    EXPECT_EQ(request.initialFolder, folder_.Path());
    EXPECT_TRUE(fs::is_regular_file(folder_ / *sorvi::sjis::PathFromSjis("売上.qzLay"_sj)));
    EXPECT_EQ(h_.controller.Caption(), "Sorvi見積書ﾚｲｱｳﾄ [売上]"_sj);
    EXPECT_FALSE(h_.controller.Document().modified);
}

TEST_F(DesignerFilesTest, CaptionShowsTheNameWithoutItsLastExtension)
{
    // Only the last extension is dropped: 見積.v2.qzLay keeps .v2, and a name without an extension
    // is shown whole.
    const struct {
        const char* path;
        const char* caption;
    } cases[] = {
        {"/tmp/x/見積.v2.qzLay"_sj, "Sorvi見積書ﾚｲｱｳﾄ [見積.v2]"_sj},
        {"/tmp/x/sales.qzLay", "Sorvi見積書ﾚｲｱｳﾄ [sales]"_sj},
        {"/tmp/x/noext", "Sorvi見積書ﾚｲｱｳﾄ [noext]"_sj},
    };
    for (const auto& c : cases) {
        h_.controller.Document().fileName = *sorvi::sjis::PathFromSjis(c.path);
        EXPECT_EQ(h_.controller.Caption(), c.caption) << c.path;
    }
}

TEST_F(DesignerFilesTest, ExistingNameAsksAndNoTakesTheNextName)
{
    const fs::path existing = SavedLayout("old.qzLay", 2);
    const std::string before = ReadWholeFile(existing);
    Change();
    // "old" gains the extension and names the file saved before, so the overwrite question
    // appears. No answer is queued for it. The test expects the file untouched and the dialog
    // shown again, taking the second queued name.
    h_.ui.QueueLayoutName(folder_ / "old");
    h_.ui.QueueLayoutName(folder_ / "new.qzLay");
    // SaveAs(true) goes through the dialog. The failed-save test below shows that false writes
    // under the current file name.
    ASSERT_TRUE(h_.controller.SaveAs(true));

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, existing.string() + " は既に存在します.\n上書きしますか?"_sj);
    EXPECT_EQ(boxes[0].caption, "保存するﾌｧｲﾙの指定"_sj);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(ReadWholeFile(existing), before);
    EXPECT_EQ(h_.controller.Document().fileName, folder_ / "new.qzLay");
}

TEST_F(DesignerFilesTest, OpenDialogRefusesAMissingName)
{
    const fs::path there = SavedLayout("there.qzLay", 3);
    // "nowhere" also gets .qzLay added before the existence check, as the message shows. The
    // dialog then opens again and takes "there".
    h_.ui.QueueLayoutName(folder_ / "nowhere");
    h_.ui.QueueLayoutName(folder_ / "there");
    h_.controller.FileOpenClick();

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              (folder_ / "nowhere.qzLay").string() + " は存在しません.\n正しいファイル名を指定してください."_sj);
    EXPECT_EQ(boxes[0].caption, "Sorviレイアウトファイルを開く"_sj);
    EXPECT_EQ(h_.ui.Calls().back().request.title, "Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙを開く"_sj);
    EXPECT_EQ(h_.controller.Document().fileName, there);
    // The three lines saved earlier are now loaded into h_.
    EXPECT_EQ(LiveObjects(), 3);
}

TEST_F(DesignerFilesTest, CloseOfAModifiedNewLayoutAsks)
{
    Change();
    // Cancel to the save question keeps the window open and the layout modified.
    h_.services.boxes->QueueAnswer(MessageAnswer::Cancel);
    EXPECT_FALSE(h_.controller.FormCloseQuery());
    EXPECT_TRUE(h_.controller.Document().modified);
    const auto asked = Boxes();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "[新規ﾚｲｱｳﾄ] は変更されています.\n保存しますか?"_sj);
    EXPECT_EQ(asked[0].caption, "見積書レイアウトファイル保存の確認"_sj);
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(asked[0].icon, MessageIcon::Warning);

    // No closes without saving: no save dialog opens and nothing is written to the folder.
    h_.services.boxes->QueueAnswer(MessageAnswer::No);
    EXPECT_TRUE(h_.controller.FormCloseQuery());
    EXPECT_EQ(h_.ui.Count(FilesCall::SaveLayout), 0u);
    EXPECT_TRUE(fs::is_empty(folder_.Path()));
    // The help windows are closed with the window.
    EXPECT_EQ(h_.services.help->Calls().back().command, sorvi::platform::kHelpCloseAll);
}

TEST_F(DesignerFilesTest, TwoDroppedFilesOpenTheFirst)
{
    const fs::path first = SavedLayout("first.qzLay", 1);
    const fs::path second = SavedLayout("second.qzLay", 4);
    // Of the two dropped files only the first is opened, and the window is activated once.
    h_.controller.DropFiles({first, second});
    EXPECT_EQ(h_.ui.Count(FilesCall::ActivateWindow), 1u);
    EXPECT_EQ(h_.controller.Document().fileName, first);
    EXPECT_EQ(LiveObjects(), 1);
}

TEST_F(DesignerFilesTest, FailedSaveSaysSoAndStopsTheCommand)
{
    const fs::path path = SavedLayout("kept.qzLay", 2);
    ASSERT_TRUE(h_.controller.OpenLayoutFile(path));
    const std::string before = ReadWholeFile(path);
    // Twenty rectangles are added to the two opened lines, giving the 22 live objects checked
    // below.
    for (int i = 0; i < 20; ++i)
        h_.Add(LayoutObjectKind::Rectangle, {i, i, 100 + i, 100 + i});
    h_.controller.Document().modified = true;
    {
        // Every save inside this scope is expected to fail. The scope ends before the file is read
        // back.
        sorvi::test::FileWriteFailure failure(200);
        ASSERT_TRUE(failure.Installed());
        // false saves under the current name. The original file must come out unchanged, so a
        // failed write does not leave it cut short.
        EXPECT_FALSE(h_.controller.SaveAs(false));
        // Save As takes the name only after a successful write.
        h_.ui.QueueLayoutName(folder_ / "other.qzLay");
        // A failed write through the dialog also leaves fileName at the opened path.
        EXPECT_FALSE(h_.controller.SaveAs(true));
        // A close whose save fails does not go on.
        h_.services.boxes->QueueAnswer(MessageAnswer::Yes);
        // Yes to the close question tries to save, and the failure keeps the window open.
        EXPECT_FALSE(h_.controller.FormCloseQuery());
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(h_.controller.Document().fileName, path);
    EXPECT_TRUE(h_.controller.Document().modified);
    EXPECT_EQ(LiveObjects(), 22);
    const auto boxes = Boxes();
    // The two failed saves come first. The close adds boxes of its own after them, so only the
    // first two are checked by text.
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, path.string() + " を保存できませんでした."_sj);
    EXPECT_EQ(boxes[0].caption, "QzLayout");
    EXPECT_EQ(boxes[1].text, (folder_ / "other.qzLay").string() + " を保存できませんでした."_sj);
}

TEST_F(DesignerFilesTest, FailedOpenKeepsTheLayoutAndWarns)
{
    const fs::path path = SavedLayout("kept.qzLay", 2);
    ASSERT_TRUE(h_.controller.OpenLayoutFile(path));
    Change();
    const std::string caption = h_.controller.Caption();

    const fs::path fifo = folder_ / "fifo.qzLay";
    // The reader must refuse three inputs: a FIFO, the folder itself, and a 404-byte file whose
    // start it does not accept.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path hdx = folder_ / "hdx.qzLay";
    WriteWholeFile(hdx, std::string("Hdx\0", 4) + std::string(400, '\0'));
    for (const fs::path& bad : {fifo, folder_.Path(), hdx}) {
        SCOPED_TRACE(bad.string());
        // The boxes are cleared for each case, so exactly one warning is expected per bad path.
        h_.services.boxes->Clear();
        EXPECT_FALSE(h_.controller.OpenLayoutFile(bad));
        // The two opened lines and Change's rectangle remain, along with the name, the caption and
        // the modified flag.
        EXPECT_EQ(LiveObjects(), 3);
        EXPECT_EQ(h_.controller.Document().fileName, path);
        EXPECT_EQ(h_.controller.Caption(), caption);
        EXPECT_TRUE(h_.controller.Document().modified);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, bad.string() + " を開けませんでした.\nレイアウトファイルではないか、壊れています."_sj);
        EXPECT_EQ(boxes[0].caption, "Sorviレイアウトファイルを開く"_sj);
        EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    }
}

TEST_F(DesignerFilesTest, TruncatedFileOpensItsWholeObjectsAndWarns)
{
    const fs::path path = SavedLayout("three.qzLay", 3);
    std::string bytes = ReadWholeFile(path);
    // Trimming 10 bytes leaves the third record incomplete. The open still succeeds with the two
    // whole records and warns once.
    bytes.resize(bytes.size() - 10); // the third record cut short
    const fs::path cut = folder_ / "cut.qzLay";
    WriteWholeFile(cut, bytes);
    ASSERT_TRUE(h_.controller.OpenLayoutFile(cut));
    EXPECT_EQ(LiveObjects(), 2);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, cut.string() + " の一部が読み込めませんでした.\n読み込めた図形だけを表示しています."_sj);
    EXPECT_EQ(boxes[0].caption, "Sorviレイアウトファイルを開く"_sj);
}

// A layout read only in part is never written over its file unasked: Save,
// and Yes to the question on closing, go through the save dialog, whose
// overwrite question guards the file; once saved whole under a name chosen
// there, Save writes directly again.
TEST_F(DesignerFilesTest, APartlyReadLayoutIsNotSavedOverItsFileUnasked)
{
    const fs::path whole = SavedLayout("five.qzLay", 5);
    std::string bytes = ReadWholeFile(whole);
    // The third record's magic damaged: the reading stops after two objects.
    const std::size_t third = LayoutHeader::Size + 2 * EstimFormData::RecordSize;
    ASSERT_EQ(bytes.compare(third, 3, "Chk"), 0);
    bytes[third + 2] = 'x';
    const fs::path damaged = folder_ / "damaged.qzLay";
    WriteWholeFile(damaged, bytes);
    ASSERT_TRUE(h_.controller.OpenLayoutFile(damaged));
    ASSERT_EQ(LiveObjects(), 2);
    ASSERT_EQ(Boxes().size(), 1u);
    // The partial read's warning was expected; clearing it lets later box counts start from zero.
    h_.services.boxes->Clear();
    Change();

    // Save: the dialog, proposing the file's name; cancelled, nothing written.
    h_.controller.FileSaveClick();
    ASSERT_EQ(h_.ui.Count(FilesCall::SaveLayout), 1u);
    EXPECT_EQ(h_.ui.Calls().back().request.fileName, "damaged.qzLay");
    EXPECT_EQ(ReadWholeFile(damaged), bytes);
    EXPECT_TRUE(h_.controller.Document().modified);
    // Yes to the save question of a close: the dialog again; cancelled, the
    // window stays.
    h_.services.boxes->QueueAnswer(MessageAnswer::Yes);
    EXPECT_FALSE(h_.controller.FormCloseQuery());
    EXPECT_EQ(h_.ui.Count(FilesCall::SaveLayout), 2u);
    EXPECT_EQ(ReadWholeFile(damaged), bytes);
    // The same name chosen: the overwrite question; No keeps the file.
    h_.services.boxes->Clear();
    h_.ui.QueueLayoutName(damaged);
    // Choosing the damaged file's own name raises the overwrite question, and No keeps its bytes.
    h_.services.boxes->QueueAnswer(MessageAnswer::No);
    h_.controller.FileSaveClick();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, damaged.string() + " は既に存在します.\n上書きしますか?"_sj);
    EXPECT_EQ(ReadWholeFile(damaged), bytes);
    EXPECT_TRUE(h_.controller.Document().modified);

    // Saved under another name, the layout is whole there: Save writes it
    // without the dialog.
    const fs::path repaired = folder_ / "repaired.qzLay";
    h_.ui.QueueLayoutName(repaired);
    // After a save under a new name the layout counts as whole, and fileName and modified follow
    // the new file.
    h_.controller.FileSaveClick();
    ASSERT_EQ(h_.ui.Count(FilesCall::SaveLayout), 4u);
    EXPECT_EQ(h_.controller.Document().fileName, repaired);
    EXPECT_FALSE(h_.controller.Document().modified);
    Change();
    h_.controller.FileSaveClick();
    // Save now writes directly: the dialog count stays as it was while modified clears.
    EXPECT_EQ(h_.ui.Count(FilesCall::SaveLayout), 4u);
    EXPECT_FALSE(h_.controller.Document().modified);
    EXPECT_EQ(ReadWholeFile(damaged), bytes);
    LayoutDocument back;
    ASSERT_TRUE(back.LoadLayoutFile(repaired));
    EXPECT_TRUE(back.ReadWholeFile());
    // The repaired file holds two objects read from the damaged file, two rectangles from Change,
    // and the end slot.
    EXPECT_EQ(back.SlotCount(), 5); // two read, two drawn, the end
}

TEST_F(DesignerFilesTest, EmptyLayoutSavesHeaderOnlyUnderSaveAs)
{
    h_.ui.QueueLayoutName(folder_ / "empty");
    ASSERT_TRUE(h_.controller.SaveAs(true));
    EXPECT_EQ(fs::file_size(folder_ / "empty.qzLay"), 179u);
}

TEST_F(DesignerFilesTest, HelpNotFoundSaysSoExceptForCloseAll)
{
    // The fake help service is expected not to find context 901001, so a box reports the missing
    // topic with its number.
    ShowLayoutHelp(sorvi::platform::kHelpContext, 901001);
    // Closing all help windows reports nothing, so the single box comes from the lookup above.
    ShowLayoutHelp(sorvi::platform::kHelpCloseAll, -1);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ヘルプトピックが見つかりません.(901001)"_sj);
    EXPECT_EQ(boxes[0].caption, "QzLayoutHelp");
}

TEST_F(DesignerFilesTest, ActionsCarryTheirCaptionsAndSaveFollowsTheFlag)
{
    const struct {
        DesignerAction action;
        const char* caption;
        const char* shortcut;
    } menu[] = {
        {DesignerAction::FileNew, "新規作成(&N)"_sj, "Ctrl+N"},
        {DesignerAction::FileOpen, "開く(&O)..."_sj, "Ctrl+O"},
        {DesignerAction::FileSave, "上書き保存(&S)"_sj, "Ctrl+S"},
        {DesignerAction::FileSaveAs, "名前をつけて保存(&A)..."_sj, ""},
        {DesignerAction::FileExit, "終了(&X)"_sj, ""},
        {DesignerAction::Zoom100, "100%", ""},
        {DesignerAction::Zoom40, "40%", ""},
        {DesignerAction::ShowToolBar3, "書式設定"_sj, ""},
        {DesignerAction::HelpTopics, "トピックの検索(&H)"_sj, ""},
    };
    for (const auto& m : menu) {
        // Def gives each action's caption and shortcut; an action without a shortcut has an empty
        // string.
        EXPECT_STREQ(Def(m.action).caption, m.caption);
        EXPECT_STREQ(Def(m.action).shortcut, m.shortcut);
    }
    // These are four toolbar visibility flags. The second is false, so ShowToolBar2 is unchecked.
    const std::array<bool, 4> bars{true, false, true, true};
    EXPECT_FALSE(StateOf(DesignerAction::FileSave, h_.controller.Idle(), bars).enabled);
    EXPECT_FALSE(StateOf(DesignerAction::ShowToolBar2, h_.controller.Idle(), bars).checked);
    // Zoom100 is checked on a fresh designer.
    EXPECT_TRUE(StateOf(DesignerAction::Zoom100, h_.controller.Idle(), bars).checked);
    Change();
    EXPECT_TRUE(StateOf(DesignerAction::FileSave, h_.controller.Idle(), bars).enabled);
    h_.ui.QueueLayoutName(folder_ / "a");
    // FileSave through the action runner takes the queued name, since the layout has none. It
    // clears modified, which disables Save again.
    RunDesignerAction(DesignerAction::FileSave, h_.controller);
    EXPECT_FALSE(StateOf(DesignerAction::FileSave, h_.controller.Idle(), bars).enabled);
    // After the save nothing is unsaved, and Exit asks the UI to close the window once.
    RunDesignerAction(DesignerAction::FileExit, h_.controller);
    EXPECT_EQ(h_.ui.Count(FilesCall::CloseWindow), 1u);
}

} // namespace
