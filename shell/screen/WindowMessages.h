#pragma once
// Requests of a document thread to its own window and to the main window.
// A sent request waits for the window's answer; a posted one does not.

// To the own window:
inline constexpr int UM_CARET = 2036;           // sent; lParam 0 hide, 1 make and show, 2 move to wParam (x << 16 | y)
inline constexpr int UM_LAYOUT_FUNCKEYS = 2037; // posted; lay out the function-key bar
inline constexpr int UM_SCROLLBAR = 2050;       // sent; lParam = address of the screen's ScrollRequest
inline constexpr int UM_IME = 2074;             // posted; input-method state and composition window

// To the main window:
inline constexpr int UM_BUSY_CURSOR = 2052; // sent; lParam 1 hourglass, 0 normal cursor
