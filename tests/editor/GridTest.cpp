// The row grid of the input screens and the calculator, read from the cells:
// the row count, new rows from the empty line, kind colours and name cuts,
// operator keys that open the calculator.
#include "tests/editor/LevelFixture.h"

#include <cstring>

namespace sorvi::editor::test {
namespace {

using GridTest = LevelTest;

// The status line shows the used-row count in the six cells 80 to 85, right-aligned: 2 rows show
// five blanks and then 2. Typing a name on the empty line below the last row and pressing Enter
// (13) makes it a new top-level row, so the count becomes 3.
TEST_F(GridTest, StatusLineCountsRowsAndTheEmptyLineAddsOne)
{
    tree->Item(-1, 10);
    tree->Item(-1, 20);
    StartEditor();
    EXPECT_EQ(Row(1, 75, 79), "件数:"_sj);
    EXPECT_EQ(Fore(75, 1), 5);
    EXPECT_EQ(Row(1, 80, 85), "     2");
    EXPECT_EQ(Fore(85, 1), 7);

    // From the first of two rows, two Down keys reach index 2, which is the empty line after the
    // last row.
    Feed(Key(VK_DOWN));
    Feed(Key(VK_DOWN));
    ASSERT_EQ(CursorIndex(), 2);
    Feed(Chars("New"));
    Feed(Char(13));
    EXPECT_EQ(Row(1, 80, 85), "     3");
    ASSERT_EQ(document->Used, 3);
    const KojiEstim_Tag& added = *document->Row(document->Items[2]);
    EXPECT_STREQ(added.name, "New");
    EXPECT_EQ(added.inUse, 1);
    EXPECT_EQ(added.level, 0);
    EXPECT_EQ(added.parentId, -1);
    // The new row's sequence is one more than that of the row above it.
    EXPECT_EQ(added.sequence, document->Row(document->Items[1])->sequence + 1);
    EXPECT_GT(document->Assigned, document->Used); // a further empty line
    EXPECT_EQ(Row(5 + 2, kNameColumn, kNameColumn + 2), "New");
    EXPECT_EQ(Row(5 + 3, kNameColumn, kNameColumn + 9), std::string(10, ' '));
}

TEST_F(GridTest, LastSpareRowLeavesNoFurtherEmptyLine)
{
    tree->Item(-1, 10);
    // Setting maxRows to the current row count fixes the pool's size, so the comment rows added
    // below can fill it.
    document->maxRows = document->RowCount();
    // Comment rows under the item use up the pool but one row.
    while (document->Assigned - document->Used > 1 && document->NewRow(1, 0, RowComment, 0) >= 0) {
    }
    StartEditor();
    ASSERT_EQ(document->Assigned - document->Used, 1);
    // UsedRowCount also counts the comment rows under the item. Used counts only the top level's
    // rows: 1 before the new row and 2 after it.
    const int count = document->UsedRowCount();
    Feed(Key(VK_DOWN));
    Feed(Chars("Last"));
    Feed(Char(13));
    EXPECT_EQ(document->UsedRowCount(), count + 1);
    EXPECT_EQ(document->Used, 2);
    // Once the last spare row is taken, Assigned equals Used and no empty line is offered below
    // it.
    EXPECT_EQ(document->Assigned, document->Used);
    // With no empty line, Down, typing and Enter add nothing, so the count stays at count + 1.
    Feed(Key(VK_DOWN));
    Feed(Chars("More"));
    Feed(Char(13));
    EXPECT_EQ(document->UsedRowCount(), count + 1);
}

// Each kind has its own foreground colour at the name column. A 26-letter name shows only its
// first ten letters, padded with blanks to fifteen columns, while the stored name keeps all 26.
TEST_F(GridTest, RowsAreColouredByKindAndNamesCutToTheColumn)
{
    struct Case {
        int kind;
        int colour;
    };
    const Case cases[] = {{RowItem, 0},    {RowSubtotal, 1}, {RowTotal, 1},
                          {RowExpense, 0}, {RowComment, 12}, {RowDiscount, 2}};
    for (const Case& c : cases) {
        const int id = tree->Add(-1, c.kind);
        document->Row(id)->name.SetCut("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    StartEditor();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int line = 5 + static_cast<int>(i);
        EXPECT_EQ(Fore(kNameColumn, line), cases[i].colour) << i;
        EXPECT_EQ(Row(line, kNameColumn, kNameColumn + 14), "ABCDEFGHIJ     ") << i;
    }
    EXPECT_STREQ(document->Row(document->Items[0])->name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

TEST_F(GridTest, CalculatorShowsTheValueAndSetsItInTheCell)
{
    tree->Add(-1, RowItem); // quantity 0: nothing to offer
    StartEditor();
    Feed(Key(VK_RIGHT)); // the quantity cell
    Feed(F(8, true));    // Shift+F8
    const Popup p = FindCalculator();
    ASSERT_NE(p.line, 0);
    EXPECT_TRUE(Shows("計算式を入力してください."_sj));
    EXPECT_EQ(Row(p.line + 2, p.column + 8, p.column + 8), "=");

    // The result 7, not 9, shows that 2*3 is taken before the addition. It is shown with two
    // decimals, right-aligned in nine cells.
    Feed(Chars("1+2*3"));
    Feed(Char(13));
    EXPECT_EQ(Row(p.line + 2, p.column + 10, p.column + 18), "     7.00");
    EXPECT_EQ(Row(p.line + 3, p.column + 2, p.column + 37), "Enter:セット  ESC:終了  SPACE:再計算"_sj);
    EXPECT_EQ(Fore(p.column + 2, p.line + 3), 1);

    Feed(Char(' ')); // edit again: the result and hint go
    EXPECT_EQ(Row(p.line + 2, p.column + 10, p.column + 18), std::string(9, ' '));
    // The expression is kept after Space, so appending +1 gives 1+2*3+1 = 8.
    Feed(Chars("+1"));
    Feed(Char(13));
    EXPECT_EQ(Row(p.line + 2, p.column + 10, p.column + 18), "     8.00");
    // Forget drops the recorded surface calls, so CountOf below sees only what the closing Enter
    // paints.
    surface->Forget();
    // The second Enter sets the value into the quantity cell and closes the pop-up.
    Feed(Char(13));
    EXPECT_EQ(FindCalculator().line, 0);
    EXPECT_EQ(document->Row(document->Items[0])->budgetQuantity, Yen(8));
    // The screen under the pop-up is repainted whole.
    EXPECT_GT(surface->CountOf(Kind::CopyToWindow), 0);
    EXPECT_EQ(Row(1, 29, 38), "実行予算額"_sj);
    EXPECT_EQ(Row(5, kQuantityColumn + 9, kQuantityColumn + 9), "8");
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
}

TEST_F(GridTest, CalculatorWarnsOnAnErrorAndStaysOpen)
{
    tree->Item(-1, 10);
    StartEditor();
    Feed(F(8, true));
    const Popup p = FindCalculator();
    ASSERT_NE(p.line, 0);
    // Dividing by zero shows a message box, and the calculator stays open for another try.
    Feed(Chars("1/0"));
    Feed(Char(13));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "計算エラー"_sj);
    EXPECT_EQ(Boxes()[0].caption, "電卓"_sj);
    EXPECT_NE(FindCalculator().line, 0);
    Feed(Char(27));
    EXPECT_EQ(FindCalculator().line, 0);
    // The cursor stayed on the name cell, and Esc set nothing into it.
    EXPECT_EQ(document->Row(document->Items[0])->name[0], '\0');
}

TEST_F(GridTest, OperatorTypedInANumberCellOpensTheCalculatorWithTheValue)
{
    tree->Item(-1, 10); // quantity 1
    StartEditor();
    Feed(Key(VK_RIGHT));
    // An operator typed in a number cell opens the calculator with the cell's value followed by
    // that operator, giving "1*".
    Feed(Chars("*"));
    const Popup p = FindCalculator();
    ASSERT_NE(p.line, 0);
    EXPECT_EQ(Row(p.line + 1, p.column + 1, p.column + 2), "1*");
    Feed(Chars("4"));
    // The first Enter computes 1*4 and the second sets 4 into the cell.
    Feed(Char(13));
    Feed(Char(13));
    EXPECT_EQ(document->Row(document->Items[0])->budgetQuantity, Yen(4));
    EXPECT_EQ(Row(2, 78, 81), "更新"_sj);
}

} // namespace
} // namespace sorvi::editor::test
