// The editing levels as the user sees them: the frame, titles and totals
// read from the cells, entering and leaving breakdowns with their refusals,
// the totals written back into the parent row, the breakdown quantity and
// the neighbouring breakdowns.
#include "tests/editor/LevelFixture.h"

#include "common/messages/MessageBox.h"
#include "editor/screens/PriceScreens.h"
#include "tests/screen/PaintedCells.h"
#include "tests/screen/PaintedPixels.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::RecordingBeeper;
using sorvi::screen::Rgb;
using sorvi::screen::test::PaintedPixels;

TEST_F(LevelTest, FrameShowsCaptionsProjectTotalsPriorityAndModifiedMark)
{
    std::strcpy(document->header.projectName, "ABCDEFGHIJKLMNOPQRSTU");
    tree->Item(-1, 1234567);
    StartEditor();

    EXPECT_EQ(Row(1, 29, 38), "実行予算額"_sj);
    EXPECT_EQ(Row(1, 43, 52), "基準見積額"_sj);
    EXPECT_EQ(Row(1, 57, 66), "提出見積額"_sj);
    // The project name stands over the caption's last byte.
    EXPECT_EQ(Row(2, 2, 6), "工事 "_sj);
    EXPECT_EQ(Row(2, 7, 24), "ABCDEFGHIJKLMNOPQ ");
    for (int column : {28, 42, 56})
        EXPECT_EQ(Row(2, column, column + 12), "    1,234,567") << column;
    EXPECT_EQ(Row(3, 9, 20), "基準見積優先"_sj);
    EXPECT_EQ(Row(2, 78, 81), "    ");

    Feed(Chars("x"));
    Feed(Key(VK_RIGHT)); // the name changed: the document is modified
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);

    Feed(CommandRecord(1047)); // execution budget first
    EXPECT_EQ(Row(3, 9, 20), "実行予算優先"_sj);
    EXPECT_EQ(ScreenId(), 0);
}

// The priority caption as the window shows it, not only as its cells hold
// it: after a command redraws the caption's filled box, the last paint over
// the caption's place (columns 9 to 20 of line 3) must be its text again,
// also when the text is the same as before.
TEST_F(LevelTest, PriorityCaptionTextIsPaintedOverItsRedrawnBox)
{
    tree->Item(-1, 1000);
    StartEditor();
    const int cw = screen->CharWidth;
    const int lh = screen->LineHeight;
    const int left = 8 * cw;
    const int right = 20 * cw;
    const int top = 2 * lh;
    const int bottom = 3 * lh;
    const auto painted = [&](const std::string& caption) {
        bool shown = false;
        for (const sorvi::screen::SurfaceCall& call : surface->Calls()) {
            if (call.kind == Kind::FillRectangle && call.x < right && call.right > left && call.y < bottom &&
                call.bottom > top)
                shown = false;
            if (call.kind != Kind::Text || call.y < top || call.y >= bottom)
                continue;
            const int end = call.x + static_cast<int>(call.bytes.size()) * cw;
            if (call.x >= right || end <= left)
                continue;
            const std::size_t at = call.bytes.find(caption);
            shown = at != std::string::npos && call.x + static_cast<int>(at) * cw == left;
        }
        return shown;
    };
    ASSERT_TRUE(painted("基準見積優先"_sj));

    struct Case {
        const char* what;
        GETKEY command;
        std::string caption;
    };
    const Case cases[] = {
        {"project information changed", CommandRecord(1079), "基準見積優先"_sj},
        {"priority switched", CommandRecord(1047), "実行予算優先"_sj},
        {"caption clicked", CommandRecord(CMD_MOUSE_CLICK, 12 * cw, 2 * lh + lh / 2), "基準見積優先"_sj},
        {"project information changed again", CommandRecord(1079), "基準見積優先"_sj},
    };
    for (const Case& c : cases) {
        Feed(c.command);
        EXPECT_EQ(Row(3, 9, 20), c.caption) << c.what;
        EXPECT_TRUE(painted(c.caption)) << c.what;
    }
}

// What the window shows must be what the cells hold, text for text, on the
// real execution budget screen: entering a breakdown draws a frame whose
// caption line lies where the top level's column titles were, and leaving
// it fills the frame's lines and the screen title's box again under texts
// that did not change.
TEST_F(LevelTest, WindowShowsTheCellsAfterEnteringAndLeavingABreakdown)
{
    document->Row(tree->Item(-1, 1000))->name.SetCut("KISO");
    document->header.lastInputScreen = 0;
    screens = MakeInputScreen;
    StartEditor();
    const auto expectShown = [&](const char* step) {
        const std::vector<std::string> painted = PaintedRows(*surface, *screen);
        for (int line = 1; line <= Rows; ++line)
            EXPECT_EQ(painted[static_cast<std::size_t>(line - 1)], Row(line)) << step << ", line " << line;
    };
    expectShown("top level");
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    expectShown("breakdown");
    Feed(F(2));
    ASSERT_EQ(Level()->depth, 0);
    EXPECT_EQ(Row(1, 2, 24), "《 実 行 予 算 入 力 》"_sj);
    EXPECT_EQ(Row(1, 29, 38), "実行予算額"_sj);
    expectShown("back at the top");
}

// The grid's boxes are drawn before the outer frame; cleared cells of the
// caption line above them are blanked at the next key wait, whole height,
// which takes the top edge of the column-titles box with them: the line
// history must still hold the box for the replay that follows. On every
// screen (each drawn anew when switched to), in a breakdown and back at the
// top, that edge is one unbroken line across the grid.
TEST_F(LevelTest, TheColumnTitlesBoxKeepsItsTopEdgeOnEveryScreen)
{
    const int item = tree->Item(-1, 1000);
    document->Row(item)->name.SetCut("KISO");
    tree->Item(item, 500);
    document->header.lastInputScreen = 0;
    screens = MakeInputScreen;
    StartEditor();
    // Column rules may cross the edge; no pixel of it may be blank.
    const Rgb blank = ScreenPalette[static_cast<std::size_t>(screen->ScreenColor)];
    const auto expectWholeEdge = [&](const std::string& where) {
        const PaintedPixels pixels(*surface, *screen);
        const int y = (Level()->headerLine - 1) * screen->LineHeight - 1;
        // Inside the grey outer frame's left and right lines.
        const int left = 4;
        const int right = (screen->TextXLength - 1) * screen->CharWidth + 3;
        EXPECT_EQ(pixels.CountOf(left, right, y, blank), 0) << where;
    };
    expectWholeEdge("screen 0");
    for (int expected : {2, 3, 5, 1, 4, 6}) {
        Feed(Key(VK_RIGHT, true));
        ASSERT_EQ(ScreenId(), expected);
        expectWholeEdge("screen " + std::to_string(expected));
    }
    for (int i = 0; i < 6; ++i)
        Feed(Key(VK_LEFT, true));
    ASSERT_EQ(ScreenId(), 0);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    expectWholeEdge("breakdown");
    Feed(F(2));
    ASSERT_EQ(Level()->depth, 0);
    expectWholeEdge("back at the top");
}

// No character may stand in its own background's colour: a run of text
// over cells of different backgrounds (the parent row's number right-
// aligned into the title line's tab, where its leading blanks lie outside
// the tab) takes each cell's own.
TEST_F(LevelTest, NoTextIsDrawnInTheColourOfItsBackground)
{
    int parent = -1;
    for (int level = 0; level < 3; ++level) {
        parent = tree->Item(parent, 1000);
        document->Row(parent)->name.SetCut("KISO");
    }
    document->header.lastInputScreen = 0;
    screens = MakeInputScreen;
    StartEditor();
    const auto expectReadable = [&](const char* where) {
        const PaintedPixels pixels(*surface, *screen);
        for (int line = 1; line <= Rows; ++line) {
            for (int column = 1; column <= screen->TextXLength; ++column) {
                const PaintedPixels::TextCell cell = pixels.Cell(column, line);
                if (cell.byte == ' ')
                    continue;
                EXPECT_FALSE(cell.fore == cell.back)
                    << where << ": '" << cell.byte << "' at column " << column << " of line " << line;
            }
        }
    };
    expectReadable("top level");
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    expectReadable("breakdown");
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 2);
    expectReadable("breakdown of the breakdown");
    Feed(F(2));
    Feed(F(2));
    ASSERT_EQ(Level()->depth, 0);
    expectReadable("back at the top");
}

TEST_F(LevelTest, DeepestLevelIsSixAndOnlyItemRowsHaveBreakdowns)
{
    int parent = -1;
    for (int level = 0; level <= 6; ++level)
        parent = tree->Item(parent, 10);
    StartEditor();
    for (int depth = 1; depth <= 6; ++depth) {
        Feed(F(1));
        ASSERT_EQ(Level()->depth, depth);
    }
    EXPECT_TRUE(Boxes().empty());
    Feed(F(1));
    EXPECT_EQ(Level()->depth, 6);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "これ以上深く入れません."_sj);
    EXPECT_EQ(Boxes()[0].caption, "見積書の下層へ移動"_sj);
}

TEST_F(LevelTest, SubtotalCommentAndTaxRowsHaveNoBreakdown)
{
    tree->WithAmount(-1, RowSubtotal, 0);
    tree->Add(-1, RowComment);
    tree->WithAmount(-1, RowTax, 0);
    StartEditor();
    for (int row = 0; row < 3; ++row) {
        services.boxes->Clear();
        Feed(F(1));
        EXPECT_EQ(Level()->depth, 0) << row;
        ASSERT_EQ(Boxes().size(), 1u) << row;
        EXPECT_EQ(Boxes()[0].text, "通常データ行以外は内訳へ移れません."_sj);
        EXPECT_EQ(Boxes()[0].caption, "見積書の下層へ移動"_sj);
        Feed(Key(VK_DOWN));
    }
}

TEST_F(LevelTest, FullPoolRefusesANewBreakdown)
{
    tree->Item(-1, 10);
    document->maxRows = document->RowCount();
    for (int sequence = 1; document->NewRow(0, -1, RowComment, sequence) >= 0; ++sequence) {
    }
    StartEditor();
    Feed(F(1));
    EXPECT_EQ(Level()->depth, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "データが一杯なので下層へは移動できません."_sj);
}

// A parent row over three rows of 500, 300 and 200 yen in all three sets.
struct Family {
    int parent;
    int children[3];
};

Family MakeFamily(TreeBuilder& tree)
{
    Family f{};
    f.parent = tree.Add(-1, RowItem);
    f.children[0] = tree.Item(f.parent, 500);
    f.children[1] = tree.Item(f.parent, 300);
    f.children[2] = tree.Item(f.parent, 200);
    return f;
}

TEST_F(LevelTest, LeavingALevelWritesItsTotalIntoTheParentRowAndRenumbers)
{
    const Family f = MakeFamily(*tree);
    document->Row(f.children[0])->sequence = 7;
    document->Row(f.children[1])->sequence = 9;
    document->Row(f.children[2])->sequence = 12;
    StartEditor();
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    Feed(Chars("x"));
    Feed(Key(VK_RIGHT));
    Feed(F(2));
    ASSERT_EQ(Level()->depth, 0);

    const KojiEstim_Tag& p = *document->Row(f.parent);
    for (auto [quantity, price, amount] : {std::tuple{p.budgetQuantity, p.budgetUnitPrice, p.budgetAmount},
                                           std::tuple{p.standardQuantity, p.standardUnitPrice, p.standardAmount},
                                           std::tuple{p.submittedQuantity, p.submittedUnitPrice, p.submittedAmount}}) {
        EXPECT_EQ(quantity, Yen(1));
        EXPECT_EQ(price, Yen(1000));
        EXPECT_EQ(amount, Yen(1000));
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(document->Row(f.children[i])->sequence, i);
        EXPECT_EQ(document->Row(f.children[i])->level, 1);
    }
}

TEST_F(LevelTest, CostBreakdownSheetDividesByItsBreakdownQuantity)
{
    const Family f = MakeFamily(*tree);
    document->Row(f.parent)->isBreakdownSheet = 1;
    document->Row(f.parent)->breakdownQuantity = Yen(4);
    StartEditor();
    Feed(F(1));
    Feed(Chars("x"));
    Feed(Key(VK_RIGHT));
    Feed(F(2));
    ASSERT_EQ(Level()->depth, 0);
    EXPECT_TRUE(Boxes().empty());
    const KojiEstim_Tag& p = *document->Row(f.parent);
    EXPECT_EQ(p.budgetUnitPrice, Yen(250));
    EXPECT_EQ(p.standardUnitPrice, Yen(250));
    EXPECT_EQ(p.submittedUnitPrice, Yen(250));
}

TEST_F(LevelTest, LeavingASheetWithoutBreakdownQuantityAsksForIt)
{
    const Family f = MakeFamily(*tree);
    document->Row(f.parent)->isBreakdownSheet = 1;
    StartEditor();
    Feed(F(1));
    Feed(F(2)); // the warning, then the quantity input waits
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "代価数量が設定されていません\n代価数量を設定してください."_sj);
    EXPECT_EQ(document->Row(f.parent)->breakdownQuantity, fixed());
    Feed(Char(27));
    EXPECT_EQ(Level()->depth, 0);
    EXPECT_EQ(document->Row(f.parent)->breakdownQuantity, Yen(1));
}

TEST_F(LevelTest, ClosingFromASheetWithoutBreakdownQuantityNeitherWarnsNorWaits)
{
    const Family f = MakeFamily(*tree);
    document->Row(f.parent)->isBreakdownSheet = 1;
    StartEditor();
    Feed(F(1));
    const int waits = screen->InputWaits.Count();
    input->PostCommand(CMD_CLOSE_REQUEST);
    // The thread either ends or waits for input again; it must end.
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (thread->Running() && screen->InputWaits.Count() == waits && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(screen->InputWaits.Count(), waits);
    if (thread->Running()) // the input that should not be there: let it end
        FeedLast({Char(27)});
    thread->Join();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->Row(f.parent)->breakdownQuantity, Yen(1));
}

TEST_F(LevelTest, NextBreakdownBeyondTheLastItemRowOnlyBeeps)
{
    const Family first = MakeFamily(*tree);
    const Family last = MakeFamily(*tree);
    StartEditor();
    Feed(Key(VK_DOWN));
    Feed(F(1));
    ASSERT_EQ(Level()->parentRow, last.parent);
    Feed(F(3));
    EXPECT_EQ(Level()->parentRow, last.parent);
    EXPECT_EQ(services.beeper->Beeps(), std::vector{RecordingBeeper::ToneOf(400, 300)});

    Feed(F(4)); // the previous item row is the first family's
    EXPECT_EQ(Level()->parentRow, first.parent);
    EXPECT_EQ(services.beeper->Beeps().size(), 1u);
}

TEST_F(LevelTest, NextBreakdownMovesTheLevelToTheNextItemRow)
{
    const Family first = MakeFamily(*tree);
    tree->Add(-1, RowComment);
    const Family second = MakeFamily(*tree);
    document->Row(second.parent)->name.SetCut("Second");
    document->Row(second.children[0])->name.SetCut("Child");
    StartEditor();
    Feed(F(1));
    Feed(Chars("x"));
    Feed(Key(VK_RIGHT));
    Feed(F(3)); // over the comment row to the next item row
    ASSERT_EQ(Level()->parentRow, second.parent);
    EXPECT_TRUE(services.beeper->Beeps().empty());
    EXPECT_EQ(Row(3, 3, 6), "   3");
    EXPECT_EQ(Row(3, 9, 14), "Second");
    EXPECT_EQ(Row(6, kNameColumn, kNameColumn + 4), "Child");
    // What was edited below the first row reached it.
    EXPECT_EQ(document->Row(first.parent)->budgetAmount, Yen(1000));
    EXPECT_EQ(document->Row(first.parent)->budgetQuantity, Yen(1));
    Feed(F(2));
    EXPECT_EQ(Level()->depth, 0);
    EXPECT_EQ(CursorIndex(), 2);
}

// A jump as the outline's does it, between two reads of the document
// thread: the memories of the target's chain, every level unwinding, a
// restart.
void Jump(INPESTIM_STATICOFINSTANSE& state, KojiEstimControlWindow& level, int row)
{
    level.MarkJumpTarget(row);
    state.leaveAll = 1;
    state.keepCursorMemory = 0;
    state.document->restartEditor = 1;
}

TEST_F(LevelTest, RestartWalksDownToTheJumpTarget)
{
    tree->Item(-1, 10);
    const int a = tree->Add(-1, RowItem);
    tree->Item(a, 10);
    const int b = tree->Add(a, RowItem);
    int target = -1;
    for (int i = 0; i < 5; ++i) {
        const int c = tree->Item(b, 10 + i);
        if (i == 3)
            target = c;
    }
    StartEditor();
    Jump(*editing, *Level(), target);
    Feed(CommandRecord(1025)); // any command lets the loop see the unwinding
    ASSERT_EQ(Level()->depth, 2);
    EXPECT_EQ(Level()->parentRow, b);
    EXPECT_EQ(Level()->replaying, 0);
    EXPECT_EQ(editing->levels[1]->parentRow, a);
    EXPECT_EQ(document->restartEditor, 0);
    EXPECT_EQ(CursorIndex(), 3);
    EXPECT_EQ(document->currentRow, target);
}

TEST_F(LevelTest, JumpFromASheetWithoutBreakdownQuantityStillAsksForIt)
{
    const Family f = MakeFamily(*tree);
    const int other = tree->Item(-1, 10);
    document->Row(f.parent)->isBreakdownSheet = 1;
    StartEditor();
    Feed(F(1));
    Jump(*editing, *Level(), other);
    Feed(CommandRecord(1025)); // the warning, then the quantity input waits
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "代価数量が設定されていません\n代価数量を設定してください."_sj);
    Feed(Chars("3"));
    Feed(Char(13));
    EXPECT_EQ(document->Row(f.parent)->breakdownQuantity, Yen(3));
    EXPECT_EQ(Level()->depth, 0);
    EXPECT_EQ(document->currentRow, other);
}

} // namespace
} // namespace sorvi::editor::test
