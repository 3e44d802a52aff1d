#pragma once
// Records kept by a character-cell screen.
#include <cstdint>
#include <memory>
#include <string_view>

// One changed text run waiting to be drawn (0-based cell, length in bytes).
struct DISPTEXTCASH {
    std::int16_t x;
    std::int16_t y;
    std::int16_t length;
};

// One saved colour pair (palette indexes; -1 as background = the cell's
// background-map colour).
struct TEXTCOLORDATA {
    int fore;
    int back;
};
static_assert(sizeof(TEXTCOLORDATA) == 8);

// One record of a screen's line history, in pixels.
struct tagGHIST {
    std::int16_t x1;
    std::int16_t y1;
    std::int16_t x2;
    std::int16_t y2;
    std::uint16_t style; // 0 solid; any other value draws as a solid silver line
    std::uint8_t colour; // palette index
    std::uint8_t kind;   // 0 line, 1 frame, 2 filled box
};
static_assert(sizeof(tagGHIST) == 12);

// One saved pop-up area. The copy holds, row after row from y1 to y2, the
// characters of the saved cells, then their attribute pairs, then their
// background-map colours.
struct HIDE_PARA {
    int size = 0;                  // bytes of the copy
    std::unique_ptr<char[]> cells; // the copy; null when nothing lay on the screen or memory ran out
    int x1 = 0;                    // first column (1-based)
    int y1 = 0;                    // first row
    int x2 = 0;                    // last saved column: one past the rectangle asked for
    int y2 = 0;                    // last row
    int left = 0;                  // pixel rectangle of the saved cells
    int top = 0;
    int right = 0;
    int bottom = 0;
};

namespace sorvi::screen {

// Shape kinds of the line history and of DrawShape / PaintShape.
inline constexpr int ShapeLine = 0;
inline constexpr int ShapeFrame = 1;
inline constexpr int ShapeFilledBox = 2;

// A pop-up rectangle in cells: 1-based, inclusive.
struct PopupRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const PopupRect&, const PopupRect&) = default;
};

// Columns of one row: 0-based, begin inclusive, end exclusive.
struct CellSpan {
    int begin = 0;
    int end = 0;
};

// The record of the search request to the main window (UM_FIND_STRING):
// the dialog's caption and the asker's buffer of size bytes, which receives
// the text ended by a zero byte. Both belong to the asker and are valid only
// during the call (the editor passes 40).
struct FindStringRecord {
    std::string_view title{};
    char* buffer = nullptr;
    int size = 0;
};

// The record sent with UM_SCROLLBAR: kinds 0-3 set up, move, re-range and
// hide the vertical bar; kinds 10-14 the horizontal bar.
struct ScrollBarRequest {
    int kind = 0;
    int unused1 = 0; // the set-up call stores its first two arguments here
    int unused2 = 0;
    int range = 0;
    int page = 0;
    int position = 0;
    int left = 0; // rectangle of a horizontal bar (kind 14)
    int top = 0;
    int right = 0;
    int bottom = 0;
};

} // namespace sorvi::screen
