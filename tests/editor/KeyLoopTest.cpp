// The key loop of the input screens: screen order, cursor keys, caption
// clicks, the function-key bar and the commands the editor carries out
// itself.
#include "tests/editor/LevelFixture.h"

#include "common/settings/GlobalInform.h"

namespace sorvi::editor::test {
namespace {

// Reads the whole current INFORM record and writes it back with only linkDorna changed, so the
// other settings are kept.
void SetDornaLink(int on)
{
    INFORM record = sorvi::settings::CurrentInform();
    record.linkDorna = on;
    sorvi::settings::SetInform(record);
}

// Shift+Right walks the screens in the order 0, 2, 3, 5, 1, 4, 6, and then 7 when the link is on.
// Shift+Left walks back, and neither key wraps at the ends.
TEST_F(LevelTest, ShiftArrowsWalkTheScreensWithoutWrapping)
{
    tree->Item(-1, 10);
    // lastInputScreen picks the screen the editor opens on. Command 1126 later stores the screen
    // it switches to there.
    document->header.lastInputScreen = 0;
    StartEditor();
    ASSERT_EQ(ScreenId(), 0);
    Feed(Key(VK_LEFT, true));
    EXPECT_EQ(ScreenId(), 0);
    for (int expected : {2, 3, 5, 1, 4, 6}) {
        Feed(Key(VK_RIGHT, true));
        EXPECT_EQ(ScreenId(), expected);
    }
    Feed(Key(VK_RIGHT, true)); // screen 7 needs the Dorna link
    EXPECT_EQ(ScreenId(), 6);
    // Command 1131 does not reach screen 7 without the link either.
    Feed(CommandRecord(1131));
    EXPECT_EQ(ScreenId(), 6);

    SetDornaLink(1);
    Feed(Key(VK_RIGHT, true));
    EXPECT_EQ(ScreenId(), 7);
    Feed(Key(VK_RIGHT, true));
    EXPECT_EQ(ScreenId(), 7);
    for (int expected : {6, 4, 1, 5, 3, 2, 0}) {
        Feed(Key(VK_LEFT, true));
        EXPECT_EQ(ScreenId(), expected);
    }
    // With the link on, command 1131 goes straight from screen 0 to screen 7.
    Feed(CommandRecord(1131));
    EXPECT_EQ(ScreenId(), 7);
    Feed(CommandRecord(1126));
    EXPECT_EQ(ScreenId(), 2);
    EXPECT_EQ(document->header.lastInputScreen, 2);
}

TEST_F(LevelTest, CtrlDownStopsAtTheLastRowOfAShortLevel)
{
    for (int i = 0; i < 3; ++i)
        tree->Item(-1, 10);
    StartEditor();
    // A screen holds 20 record lines, but the level has only 3 rows, so Ctrl+Down stops at index
    // 2.
    ASSERT_EQ(Level()->CurrentScreen()->visibleLines, 20);
    Feed(Key(VK_DOWN, false, true));
    EXPECT_EQ(CursorIndex(), 2);
    int column = 0, line = 0;
    screen->GetCursor(column, line);
    EXPECT_EQ(line, 7); // the third record line
    Feed(Key(VK_UP, false, true));
    EXPECT_EQ(CursorIndex(), 0);
}

TEST_F(LevelTest, TotalsCaptionsAndPriorityCaptionAnswerClicks)
{
    tree->Item(-1, 10);
    document->header.lastInputScreen = 3;
    StartEditor();
    const int lineHeight = screen->LineHeight;
    const int charWidth = screen->CharWidth;
    // Columns are 1-based, so 60 * charWidth is the left edge of column 61. That falls inside the
    // caption in columns 57 to 66, and the click shows screen 3. 45 * charWidth is column 46,
    // inside 43 to 52, which gives screen 2.
    const int submittedX = 60 * charWidth;
    const int titleY = lineHeight + lineHeight / 2; // line 2
    Feed(CommandRecord(CMD_MOUSE_CLICK, submittedX, titleY));
    EXPECT_EQ(ScreenId(), 3);
    Feed(CommandRecord(1124));
    ASSERT_EQ(ScreenId(), 0);
    Feed(CommandRecord(CMD_MOUSE_CLICK, submittedX, titleY));
    EXPECT_EQ(ScreenId(), 3);
    Feed(CommandRecord(CMD_MOUSE_CLICK, 45 * charWidth, titleY));
    EXPECT_EQ(ScreenId(), 2);

    ASSERT_EQ(document->header.priorityMode, 0);
    Feed(CommandRecord(CMD_MOUSE_CLICK, 12 * charWidth, 2 * lineHeight + lineHeight / 2)); // line 3
    EXPECT_EQ(document->header.priorityMode, 1);
    EXPECT_EQ(ScreenId(), 0);
    EXPECT_EQ(Row(3, 9, 20), "実行予算優先"_sj);
}

TEST_F(LevelTest, BarShowsTheLevelKeysWithoutF2ToF4AtTheTop)
{
    // With one parent and one child, F1 can enter a breakdown. At the top level F2 to F4 are
    // disabled, inside the breakdown they are enabled, and F2 back to the top disables F2 again.
    const int parent = tree->Add(-1, RowItem);
    tree->Item(parent, 10);
    StartEditor();
    // A button shows its key's number and, while enabled, its label.
    auto bar = screen->FuncBar.Captions();
    EXPECT_EQ(bar.captions[0], "1 ↓階層"_sj);
    EXPECT_EQ(bar.captions[6], "7 削  除"_sj);
    EXPECT_EQ(bar.captions[7], "8 行属性"_sj);
    EXPECT_TRUE(bar.enabled[0]);
    EXPECT_FALSE(bar.enabled[1]);
    EXPECT_FALSE(bar.enabled[2]);
    EXPECT_FALSE(bar.enabled[3]);
    EXPECT_TRUE(bar.enabled[6]);
    EXPECT_TRUE(bar.enabled[7]);

    Feed(F(1));
    bar = screen->FuncBar.Captions();
    EXPECT_EQ(bar.captions[1], "2 ↑階層"_sj);
    EXPECT_EQ(bar.captions[2], "3 次内訳"_sj);
    EXPECT_EQ(bar.captions[3], "4 前内訳"_sj);
    EXPECT_TRUE(bar.enabled[1]);
    EXPECT_TRUE(bar.enabled[2]);
    EXPECT_TRUE(bar.enabled[3]);
    Feed(F(2));
    EXPECT_FALSE(screen->FuncBar.Captions().enabled[1]);
}

TEST_F(LevelTest, RecalculationShowsItsMessageAndClearsIt)
{
    const int row = tree->Item(-1, 10);
    StartEditor();
    document->Row(row)->budgetUnitPrice = Yen(1234567);
    surface->Forget();
    Feed(CommandRecord(1041));
    bool shown = false;
    // The message must have been painted while the command ran, yet no cell may still hold it
    // afterwards.
    for (const auto& call : surface->CallsOf(Kind::Text))
        shown = shown || call.bytes.find("再計算中 お待ち下さい..."_sj) != std::string::npos;
    EXPECT_TRUE(shown);
    for (int line = 1; line <= Rows; ++line)
        EXPECT_EQ(Row(line).find("再計算中"_sj), std::string::npos) << line;
    EXPECT_EQ(Row(2, 28, 40), "    1,234,567");
}

TEST_F(LevelTest, CommandMarksTheEditorBusyWhileItRuns)
{
    const int parent = tree->Add(-1, RowItem);
    tree->Item(parent, 10);
    document->Row(parent)->isBreakdownSheet = 1;
    document->Row(parent)->breakdownQuantity = Yen(2);
    StartEditor();
    Feed(F(1));
    ASSERT_EQ(document->commandsAllowed, 1);
    // A click on the breakdown quantity edits it inside the command.
    const int column = Level()->tabColumn + 16;
    Feed(CommandRecord(CMD_MOUSE_CLICK, (column - 1) * screen->CharWidth + 2,
                       screen->LineHeight * 3 / 2 + screen->LineHeight));
    // While the quantity edit runs, commands are barred, printing is 1 and the window is told a
    // command runs. Esc ends the edit and restores all three.
    EXPECT_EQ(document->commandsAllowed, 0);
    EXPECT_EQ(document->printing, 1);
    EXPECT_EQ(commandRunning, 1);
    Feed(Char(27));
    EXPECT_EQ(document->commandsAllowed, 1);
    EXPECT_EQ(document->printing, 0);
    EXPECT_EQ(commandRunning, 0);

    // Command 1046 switches ModeWord to 1, and a second 1046 switches it back to 0.
    Feed(CommandRecord(1046));
    EXPECT_EQ(screen->ModeWord, 1);
    Feed(CommandRecord(1046));
    EXPECT_EQ(screen->ModeWord, 0);
}

} // namespace
} // namespace sorvi::editor::test
