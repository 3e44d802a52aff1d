#pragma once
// What a screen's pick list (WinManager::PickList) asks of its caller, and
// what the screen remembers of each list it showed.
#include <functional>

class WinManager;

namespace sorvi::screen {

// Draws the entry of value at (column, row) with the current colours.
using PickDraw = std::function<void(WinManager& screen, int column, int row, int value)>;

// Looks up the search text. Non-zero: the text chose one entry, whose value
// it stored in result. Zero with result set to n: it refilled the caller's
// value array with the n entries that match. Zero with result left at -1:
// nothing changed. warn is 1: the search may tell the user what it found.
using PickSearch = std::function<int(WinManager& screen, const char* text, int& result, int warn)>;

// Where the user left one list: its first row shown and the bar's row in
// the window, keyed by the address of the list's value array.
struct RememberedPickList {
    const void* key = nullptr; // null: a free entry
    int top = 0;
    int bar = 0;
};

} // namespace sorvi::screen
