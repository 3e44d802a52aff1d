#include "screen/forms/InpStruct.h"

#include "screen/ScreenRecords.h"
#include "screen/WinManager.h"

InpStruct::InpStruct(int column_, int rowOffset_, const int* exitKeys_, int required_)
    : column(column_), rowOffset(rowOffset_), exitKeys(exitKeys_), required(required_), requiredOnEntry(required_)
{
}

int InpStruct::WaitKey(int row)
{
    return screen->WaitKey(column, row + rowOffset, exitKeys, "");
}

void InpStruct::DrawSunkenBox(int cells)
{
    if (screen == nullptr)
        return;
    WinManager& s = *screen;
    const int cw = s.CharWidth;
    const int rh = s.LineHeight;
    const int left = cw * (column - 1) - 2;
    const int right = cw * (column - 1 + cells) + 2;
    const int top = rh * (rowOffset - 1) - 2;
    const int bottom = rh * rowOffset + 2;
    // Painted, not recorded: the box is no line of the screen and is not
    // drawn again when the screen replays its lines.
    s.Flush();
    s.FillBox(left, top, right, bottom, 7);
    constexpr int Line = sorvi::screen::ShapeLine;
    // Grey above and left, white below and right, one pixel outside; grey
    // above and left once more outside that.
    s.PaintShape(left - 1, bottom + 1, left - 1, top - 1, 9, Line, 0);
    s.PaintShape(left - 1, top - 1, right + 1, top - 1, 9, Line, 0);
    s.PaintShape(left - 1, bottom + 1, right + 1, bottom + 1, 7, Line, 0);
    s.PaintShape(right + 1, bottom + 1, right + 1, top - 1, 7, Line, 0);
    s.PaintShape(left - 2, bottom + 2, left - 2, top - 2, 9, Line, 0);
    s.PaintShape(left - 2, top - 2, right + 2, top - 2, 9, Line, 0);
}
