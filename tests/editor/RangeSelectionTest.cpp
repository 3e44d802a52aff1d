// The range selection as the user makes it: a mouse drag over the rows,
// then the keys and commands of range mode.
#include "tests/editor/RowEditFixture.h"

#include "estimate/document/KojiEstim.h"

#include <string>
#include <vector>

namespace sorvi::editor::test {
namespace {

using Texts = std::vector<std::string>;

class RangeTest : public RowEditTest {
protected:
    // Rows R1 to R8 at the top; R4 has a child R4a with a child R4b.
    void StartWithEightRows()
    {
        for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"})
            Named(-1, name, 10);
        Named(IdOf("R4"), "R4a", 20);
        Named(IdOf("R4a"), "R4b", 30);
        StartEditor();
    }
    // A drag from the row of one view index to another's.
    void Drag(int from, int to)
    {
        Feed(DragToIndex(from));
        Feed(DragToIndex(to));
    }
    bool Highlighted(int index) const
    {
        return Fore(kNameColumn, kFirstGridLine + index) == 7 && Back(kNameColumn, kFirstGridLine + index) == 0;
    }
    bool RangeOn() const { return editing->rangeActive != 0 && document->rangeSelected != 0; }
};

TEST_F(RangeTest, DragFromRowThreeToSevenThenF6CopiesThemWithTheirDescendants)
{
    StartWithEightRows();
    Drag(2, 6);
    EXPECT_TRUE(RangeOn());
    EXPECT_TRUE(Drew("範囲指定中"_sj));
    EXPECT_EQ(CursorIndex(), 6);
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(Highlighted(index), index >= 2 && index <= 6) << index;

    surface->Forget();
    Feed(F(6));
    EXPECT_TRUE(Drew("データ記憶中..."_sj));
    EXPECT_EQ(ClipboardRows(), (Texts{"R3", "R4", "R4a", "R4b", "R5", "R6", "R7"}));
    EXPECT_FALSE(RangeOn());
    EXPECT_EQ(editing->rangeActive, 0);
    EXPECT_EQ(document->rangeSelected, 0);
    EXPECT_EQ(editing->selection.Used, 0);
    EXPECT_FALSE(Highlighted(3));
    EXPECT_EQ(document->Used, 8); // the level's view again
    EXPECT_EQ(document->changed, 0);
}

TEST_F(RangeTest, ADragStartsOnlyOverTheRowsAndBelowThemAtTheLastRow)
{
    Named(-1, "R1", 10);
    Named(-1, "R2", 10);
    StartEditor();
    Feed(DragTo(2, screen->LineHeight)); // over the frame's totals
    EXPECT_FALSE(RangeOn());
    Feed(DragToIndex(10)); // below the rows: the last row
    EXPECT_TRUE(RangeOn());
    EXPECT_EQ(CursorIndex(), 1);
    EXPECT_EQ(Level()->CurrentScreen()->grid->rangeAnchor, 1);
    EXPECT_TRUE(Highlighted(1));
    EXPECT_FALSE(Highlighted(0));
    Feed(Char(27));

    // A level without rows has nothing to select.
    Close();
    tree->Reset();
    StartAgain();
    Feed(DragToIndex(0));
    EXPECT_FALSE(RangeOn());
    EXPECT_EQ(document->rangeSelected, 0);
}

TEST_F(RangeTest, EscEndsTheRangeAndCopiesNothing)
{
    StartWithEightRows();
    Drag(2, 6);
    Feed(Char(27));
    EXPECT_FALSE(RangeOn());
    EXPECT_TRUE(ClipboardRows().empty());
    EXPECT_FALSE(Highlighted(4));
    // Keys of the cells work again.
    Feed(Chars("x"));
    Feed(Char(13));
    EXPECT_EQ(std::string(document->Row(document->Items[6])->name), "xR7");
}

TEST_F(RangeTest, UpDownAndDragsMoveTheEndAndADragBelowTheRowsStopsAtTheLast)
{
    StartWithEightRows();
    Drag(2, 4);
    Feed(Key(VK_UP));
    Feed(Key(VK_UP));
    Feed(Key(VK_UP)); // above the anchor
    EXPECT_EQ(CursorIndex(), 1);
    EXPECT_TRUE(Highlighted(1));
    EXPECT_TRUE(Highlighted(2));
    EXPECT_FALSE(Highlighted(3));
    Feed(Key(VK_DOWN));
    EXPECT_FALSE(Highlighted(1));

    Feed(DragTo(kFirstGridLine + 15, screen->LineHeight)); // under the last row
    EXPECT_EQ(CursorIndex(), 7);
    Feed(Key(VK_DOWN)); // nothing follows
    EXPECT_EQ(CursorIndex(), 7);
    Feed(CommandRecord(1033));
    EXPECT_EQ(ClipboardRows(), (Texts{"R3", "R4", "R4a", "R4b", "R5", "R6", "R7", "R8"}));

    // The end of a drag followed by a new click ends a range without action.
    Drag(0, 1);
    Feed(CommandRecord(CMD_MOUSE_DRAG_END));
    EXPECT_FALSE(RangeOn());
    EXPECT_EQ(ClipboardRows().size(), 8u);
}

TEST_F(RangeTest, CutOfTheRangeAsksAndNoKeepsRangeAndRows)
{
    StartWithEightRows();
    Drag(2, 3);
    Feed(F(7)); // answered No
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "指定範囲のデータを全て削除してもよろしいですか？"_sj);
    EXPECT_EQ(Boxes()[0].caption, "データの削除"_sj);
    EXPECT_TRUE(RangeOn());
    EXPECT_EQ(document->UsedRowCount(), 10);

    AnswerYes();
    Feed(CommandRecord(1032));
    EXPECT_FALSE(RangeOn());
    EXPECT_EQ(Names(-1), (Texts{"R1", "R2", "R5", "R6", "R7", "R8"}));
    EXPECT_EQ(document->UsedRowCount(), 6);
    EXPECT_EQ(ClipboardRows(), (Texts{"R3", "R4", "R4a", "R4b"}));
    EXPECT_EQ(Level()->totals.budget, Yen(60));
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
    EXPECT_EQ(Row(1, 80, 85), "     6");
    EXPECT_LT(CursorIndex(), 6);
}

TEST_F(RangeTest, ACutOfTheRangeThatTheClipboardRefusesKeepsTheRows)
{
    StartWithEightRows();
    Drag(2, 3);
    clipboard.HoldOpenByOtherProgram(1000);
    AnswerYes();
    Feed(F(7));
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "クリップボードに書き込めませんでした.\nデータは削除されていません."_sj);
    EXPECT_EQ(Boxes()[1].caption, "データの切り取り"_sj);
    EXPECT_EQ(document->UsedRowCount(), 10);
    EXPECT_EQ(document->Used, 8);
    EXPECT_EQ(document->changed, 0);
    EXPECT_TRUE(RangeOn());
    Feed(Char(27));
}

TEST_F(RangeTest, ZeroClearingWithARangeClearsOnlyTheSelectedRowsAndTheirDescendants)
{
    StartWithEightRows();
    Drag(3, 4); // R4 (with R4a and R4b) and R5
    AnswerYes();
    Feed(CommandRecord(1104));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(RangeOn()); // the range stays
    for (const char* name : {"R4b", "R5"})
        EXPECT_EQ(document->Row(IdOf(name))->budgetQuantity, fixed()) << name;
    for (const char* name : {"R4", "R4a", "R4b", "R5"})
        EXPECT_EQ(document->Row(IdOf(name))->budgetAmount, fixed()) << name;
    for (const char* name : {"R1", "R2", "R3", "R6", "R7", "R8"})
        EXPECT_EQ(document->Row(IdOf(name))->budgetQuantity, Yen(1)) << name;
    EXPECT_EQ(Level()->totals.budget, Yen(60));

    AnswerYes();
    Feed(CommandRecord(1105));
    EXPECT_EQ(document->Row(IdOf("R5"))->budgetUnitPrice, fixed());
    EXPECT_EQ(document->Row(IdOf("R6"))->budgetUnitPrice, Yen(10));
    Feed(CommandRecord(CMD_CLOSE_REQUEST)); // ends the range, not the routine
    EXPECT_FALSE(RangeOn());
    EXPECT_TRUE(RoutineRunning());
}

TEST_F(RangeTest, SimpleTextCopyOfTheRangeHoldsItsRowsAndEndsIt)
{
    StartWithEightRows();
    Drag(6, 7);
    Feed(CommandRecord(1037));
    EXPECT_FALSE(RangeOn());
    sorvi::io::MemoryStream stream;
    ASSERT_TRUE(ClipboardGetStream(stream, sorvi::clip::kTextFormat));
    const std::string copied(stream.View());
    EXPECT_NE(copied.find("R7"), std::string::npos);
    EXPECT_NE(copied.find("R8"), std::string::npos);
    EXPECT_EQ(copied.find("R6"), std::string::npos);
    EXPECT_EQ(document->Used, 8);
    EXPECT_EQ(document->Row(IdOf("R1"))->hidden, 0);
}

} // namespace
} // namespace sorvi::editor::test
