#pragma once
// Where the window puts its function-key bar and its ten buttons, worked out
// from the screen's size alone: the buttons share the screen's width less
// two cells, with a gap of one cell after F4 and after F8, and the bar stands
// on the screen's last row.
#include <array>

namespace sorvi::screen {

struct FuncButtonPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int fontHeight = 0; // of the caption
    friend bool operator==(const FuncButtonPlace&, const FuncButtonPlace&) = default;
};

struct FuncKeyLayout {
    std::array<FuncButtonPlace, 10> buttons{}; // relative to the bar
    // The bar in the window's client area.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The layout for a screen of pixelWidth pixels, cells charWidth pixels wide,
// rows lineHeight pixels high and the bar on row funcKeyRow (1-based).
FuncKeyLayout LayoutFuncKeys(int pixelWidth, int charWidth, int lineHeight, int funcKeyRow);

} // namespace sorvi::screen
