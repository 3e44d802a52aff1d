#pragma once
// The keys of the screen's pop-up menu and pick list as steps over a small
// state: what a key changes and what the pop-up does next. Drawing, the
// callbacks and the saved screen area stay with the pop-ups
// (MenuSelect.cpp, PickList.cpp).
#include "screen/PopupMenuItem.h"

#include <span>
#include <string>
#include <vector>

namespace sorvi::screen {

// ---- Pop-up menu ------------------------------------------------------

struct MenuState {
    int count = 0;
    int current = 0; // the item marked
};

enum class MenuAction {
    Stay,   // the menu stays open
    Choose, // the item is chosen (its callback may still refuse)
    Cancel, // the menu closes without a choice
};

struct MenuStep {
    MenuState state;
    MenuAction action = MenuAction::Stay;
    int item = -1; // with Choose
};

// The hot byte of each item when the items read like "1.xxx" (the first
// item's second byte is a point and its first byte printable): the item's
// first byte, 0 for an item that starts with a double-byte character. Empty
// when the menu has no hot letters.
std::vector<unsigned char> MenuHotBytes(std::span<const PopupMenuItem> items);

// The bytes a key read hands back as keys for the hot bytes: both cases of
// a letter, any other byte as it is.
std::string MenuHotSet(std::span<const unsigned char> hotBytes);

// The step of a key: Up and Down move the mark round the items, Enter
// chooses the marked item, Esc and the close request cancel, a click on an
// item marks it, and a hot letter in either case chooses its first item.
// command is the command id when key is ScreenKeyCode::Command; pointed is
// the item at the command's position, -1 for none.
MenuStep StepMenu(const MenuState& state, int key, int command, int pointed, std::span<const unsigned char> hotBytes);

// ---- Pick list ----------------------------------------------------------

inline constexpr int PickListRows = 10;

struct PickListState {
    int count = 0; // entries in the list
    int top = 0;   // the entry shown on the first row
    int bar = 0;   // the row of the bar
};

enum class PickAction {
    Stay,   // the list stays open
    Choose, // the entry under the bar is chosen
    Search, // the search text is looked up
    Cancel, // the list closes without a choice
    Close,  // the window closes: the list ends without a choice
};

struct PickStep {
    PickListState state;
    PickAction action = PickAction::Stay;
};

// Where a list opens: where the user left it (top, bar), or, when that lies
// past the end of the list now, on its last entry.
PickListState OpenPickList(int count, int top, int bar);

// The state moved back inside the list: never a row outside it.
PickListState KeepInList(PickListState state);

// The step of a key: the arrow and wheel keys move the bar or the window
// one entry, the page keys ten; Enter chooses the entry under the bar when
// nothing was typed (typed false), cancels when the typed text is now empty,
// else asks for a search; Esc cancels; the close request closes. A state
// that stays is kept inside the list.
PickStep StepPickList(const PickListState& state, int key, int command, bool typed, bool textEmpty);

} // namespace sorvi::screen
