// The scrolling of the pick lists, the structure outline and the item
// picker: one cursor for the cursor, page and wheel keys.
#include "screen/ListCursor.h"

#include <gtest/gtest.h>

#include <string>

using sorvi::screen::ListCursor;

namespace {

// One value for each ListCursor move the table can ask for.
enum class Move { Up, Down, PageUp, PageDown, WheelUp, WheelDown };

// count is the number of rows and lines the window's height. top is the first row shown, and line
// is the cursor's line within the window. The After fields hold the expected top and line.
struct Case {
    const char* what;
    int count;
    int lines;
    int top;
    int line;
    Move move;
    int topAfter;
    int lineAfter;
};

// Makes the one call for each move. The return values are dropped here;
// ScrollingReportsWhetherTheListMoved checks them.
void Apply(ListCursor& cursor, Move move)
{
    switch (move) {
    case Move::Up: cursor.Up(); break;
    case Move::Down: cursor.Down(); break;
    case Move::PageUp: cursor.PageUp(); break;
    case Move::PageDown: cursor.PageDown(); break;
    case Move::WheelUp: cursor.WheelUp(); break;
    case Move::WheelDown: cursor.WheelDown(); break;
    }
}

} // namespace

TEST(ListCursor, MovesTheCursorAndScrollsTheListWithinItsEnds)
{
    const Case cases[] = {
        // Scrolling by line.
        {"down inside the window", 20, 5, 0, 2, Move::Down, 0, 3},
        {"down at the window's bottom scrolls", 20, 5, 0, 4, Move::Down, 1, 4},
        {"down from the last row leaves a blank line below it", 20, 5, 15, 4, Move::Down, 16, 4},
        {"down past the blank line does nothing", 20, 5, 16, 4, Move::Down, 16, 4},
        {"up inside the window", 20, 5, 3, 2, Move::Up, 3, 1},
        {"up at the window's top scrolls", 20, 5, 3, 0, Move::Up, 2, 0},
        {"up on the first row does nothing", 20, 5, 0, 0, Move::Up, 0, 0},
        // Page ends.
        {"page down a whole page", 20, 5, 0, 2, Move::PageDown, 5, 2},
        {"page down near the end stops at the last top", 20, 5, 12, 1, Move::PageDown, 16, 1},
        {"page down at the last top stays", 20, 5, 16, 0, Move::PageDown, 16, 0},
        {"page down with exactly a window of rows", 5, 5, 0, 0, Move::PageDown, 1, 0},
        {"page down in a list shorter than the window", 4, 5, 0, 3, Move::PageDown, 0, 3},
        {"page up a whole page", 20, 5, 12, 1, Move::PageUp, 7, 1},
        {"page up near the start stops at the first row", 20, 5, 3, 1, Move::PageUp, 0, 1},
        {"page up in a list that fits does nothing", 3, 5, 0, 2, Move::PageUp, 0, 2},
        {"page up brings a scrolled short list back", 3, 5, 1, 0, Move::PageUp, 0, 0},
        // The wheel: the list first, the cursor where the list cannot move.
        {"wheel down scrolls", 20, 5, 0, 2, Move::WheelDown, 1, 2},
        {"wheel down at the last top moves the cursor", 20, 5, 16, 1, Move::WheelDown, 16, 2},
        {"wheel down never passes the last row", 20, 5, 16, 3, Move::WheelDown, 16, 3},
        {"wheel up scrolls", 20, 5, 4, 2, Move::WheelUp, 3, 2},
        {"wheel up at the first top moves the cursor", 20, 5, 0, 2, Move::WheelUp, 0, 1},
        // An empty list.
        {"empty: down", 0, 5, 0, 0, Move::Down, 0, 0},
        {"empty: up", 0, 5, 0, 0, Move::Up, 0, 0},
        {"empty: page down", 0, 5, 0, 0, Move::PageDown, 0, 0},
        {"empty: page up", 0, 5, 0, 0, Move::PageUp, 0, 0},
        {"empty: wheel down", 0, 5, 0, 0, Move::WheelDown, 0, 0},
        {"empty: wheel up", 0, 5, 0, 0, Move::WheelUp, 0, 0},
        // One row.
        {"one row: down to the line after it", 1, 5, 0, 0, Move::Down, 0, 1},
        {"one row: no further", 1, 5, 0, 1, Move::Down, 0, 1},
        {"one row: page down", 1, 5, 0, 0, Move::PageDown, 0, 0},
        {"one row: wheel down", 1, 5, 0, 0, Move::WheelDown, 0, 0},
        {"one row: wheel up", 1, 5, 0, 0, Move::WheelUp, 0, 0},
    };
    for (const Case& c : cases) {
        int top = c.top;
        int line = c.line;
        // The cursor writes its moves back into top and line, which is why the locals are read
        // afterwards.
        ListCursor cursor(c.count, c.lines, top, line);
        Apply(cursor, c.move);
        EXPECT_EQ(top, c.topAfter) << c.what;
        EXPECT_EQ(line, c.lineAfter) << c.what;
        // Position is always top + line, the row under the cursor.
        EXPECT_EQ(cursor.Position(), c.topAfter + c.lineAfter) << c.what;
    }
}

TEST(ListCursor, ScrollingReportsWhetherTheListMoved)
{
    int top = 0;
    int line = 3;
    // 7 rows in 5 lines, so the last top is 7 − 5 + 1 = 3. The first ScrollUp is refused because
    // top is already 0.
    ListCursor cursor(7, 5, top, line);
    EXPECT_FALSE(cursor.ScrollUp());
    EXPECT_TRUE(cursor.ScrollDown());
    EXPECT_TRUE(cursor.ScrollDown());
    EXPECT_TRUE(cursor.ScrollDown()); // top 3: one blank line below the last row
    // Top is at 3, so a further scroll is refused and reports false.
    EXPECT_FALSE(cursor.ScrollDown());
    EXPECT_EQ(top, 3);
    EXPECT_EQ(line, 3); // the cursor's line stays while the list scrolls
    EXPECT_TRUE(cursor.ScrollUp());
    EXPECT_EQ(top, 2);
}
