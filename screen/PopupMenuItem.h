#pragma once
// One item of a screen's pop-up menu (WinManager::MenuSelect).
#include <functional>

class WinManager;

namespace sorvi::screen {

struct PopupMenuItem {
    const char* text = ""; // Shift-JIS
    // Asked when the item is chosen, with the cursor on the item: non-zero
    // takes the choice, 0 keeps the menu open. Empty: the choice is taken.
    std::function<int(WinManager&)> callback;
};

} // namespace sorvi::screen
