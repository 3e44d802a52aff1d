/*
 * Turns one key into the next state of a pop-up menu or a pick list, without drawing anything. For
 * a menu, MenuHotBytes takes one hot byte per item, MenuHotSet widens those bytes to both letter
 * cases for the key read, and StepMenu matches them without regard to case. For a pick list,
 * OpenPickList places the list where the user left it, and StepPickList hands each movement key to
 * a ListCursor and then applies KeepInList. Each step returns a new state and an action; the
 * caller stores the state and acts on the action.
 */
#include "screen/PopupKeys.h"

#include "screen/KeyCodes.h"
#include "screen/ListCursor.h"
#include "common/text/Sjis.h"

#include <algorithm>
#include <cctype>

namespace sorvi::screen {
namespace {

bool IsAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

unsigned char UpperAscii(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The first byte of an item's text when it can be a hot letter: a single-byte
// character (the line editor hands single bytes back as keys); 0 otherwise.
unsigned char HotByte(const char* text)
{
    const auto first = static_cast<unsigned char>(text != nullptr ? text[0] : 0);
    // A lead byte starts a double-byte character, which cannot come back as a single key, so that
    // item gets 0 and has no hot byte.
    return sorvi::sjis::IsLeadByte(first) ? 0 : first;
}

} // namespace

std::vector<unsigned char> MenuHotBytes(std::span<const PopupMenuItem> items)
{
    std::vector<unsigned char> bytes;
    // Only the first item decides whether the menu has hot letters. An empty menu or a null first
    // text reads as "" and yields no bytes.
    const char* first = !items.empty() && items[0].text != nullptr ? items[0].text : "";
    // Testing first[0] first keeps first[1] from being read past the end of an empty text. For
    // example, "1.Open" passes, but "Open" fails because its second byte is 'p'.
    if (first[0] == 0 || first[1] != '.' || !std::isprint(static_cast<unsigned char>(first[0])))
        return bytes;
    // Once the first item qualifies, every item gets one byte, so the vector's indices match the
    // items' indices.
    for (const PopupMenuItem& item : items)
        bytes.push_back(HotByte(item.text));
    return bytes;
}

std::string MenuHotSet(std::span<const unsigned char> hotBytes)
{
    std::string set;
    for (const unsigned char c : hotBytes) {
        // A 0 byte marks an item without a hot byte, so it is kept out of the set.
        if (c == 0)
            continue;
        if (IsAsciiLetter(c)) {
            set.push_back(static_cast<char>(UpperAscii(c)));
            // For example, a hot byte 'o' adds "Oo", so the key read hands back either case.
            set.push_back(static_cast<char>(std::tolower(c)));
        } else {
            set.push_back(static_cast<char>(c));
        }
    }
    return set;
}

MenuStep StepMenu(const MenuState& state, int key, int command, int pointed, std::span<const unsigned char> hotBytes)
{
    MenuStep step{state};
    const int last = state.count - 1;
    switch (key) {
    // The mark wraps around the ends. With count 3, Up from 0 goes to 2, and Down from 2 goes to
    // 0.
    case ScreenKeyCode::Up: step.state.current = state.current == 0 ? last : state.current - 1; return step;
    case ScreenKeyCode::Down: step.state.current = state.current == last ? 0 : state.current + 1; return step;
    case ScreenKeyCode::Enter: return {state, MenuAction::Choose, state.current};
    case ScreenKeyCode::Esc: return {state, MenuAction::Cancel};
    case ScreenKeyCode::Command:
        if (command == CMD_CLOSE_REQUEST)
            return {state, MenuAction::Cancel};
        // A click outside the items (pointed -1, or pointed at or past count) leaves the mark
        // where it was. A click only marks an item and never chooses it.
        if (command == CMD_MOUSE_CLICK && pointed >= 0 && pointed < state.count)
            step.state.current = pointed;
        return step;
    default: break;
    }
    // Only keys from 1 to 255 can match a hot byte. When the menu has no hot letters, every such
    // key stays.
    if (hotBytes.empty() || key <= 0 || key > 255)
        return step;
    const unsigned char typed = UpperAscii(static_cast<unsigned char>(key));
    // The scan runs from the first item, so when two items share a letter, the earlier item is
    // chosen.
    for (std::size_t i = 0; i < hotBytes.size(); ++i) {
        if (hotBytes[i] != 0 && UpperAscii(hotBytes[i]) == typed)
            return {state, MenuAction::Choose, static_cast<int>(i)};
    }
    return step;
}

PickListState OpenPickList(int count, int top, int bar)
{
    // Negative saved positions are raised to 0 before the end check.
    PickListState state{count, std::max(top, 0), std::max(bar, 0)};
    // For example, with count 25 and a saved top 20 and bar 7, top + bar is 27 and reaches past
    // the end. The list then opens with top 15 and bar 9, on its last entry. With count 4 it opens
    // with top 0 and bar 3.
    if (state.top + state.bar >= count) {
        if (count <= PickListRows) {
            state.top = 0;
            state.bar = std::max(count - 1, 0);
        } else {
            state.bar = PickListRows - 1;
            state.top = count - PickListRows;
        }
    }
    return state;
}

PickListState KeepInList(PickListState state)
{
    const int count = state.count;
    // The bar is pulled up first so that top + bar lands on the last entry. For example, with
    // count 5, top 3 and bar 4, the bar becomes 1.
    if (state.top + state.bar >= count)
        state.bar = count - state.top - 1;
    // std::max keeps each upper bound at 0 or more, as std::clamp needs. For an empty list, top
    // and bar both end at 0.
    state.top = std::clamp(state.top, 0, std::max(count - 1, 0));
    state.bar = std::clamp(state.bar, 0, std::max(count - state.top - 1, 0));
    return state;
}

PickStep StepPickList(const PickListState& state, int key, int command, bool typed, bool textEmpty)
{
    PickListState s = state;
    const bool moves = s.count > 0;
    ListCursor cursor(s.count, PickListRows, s.top, s.bar);
    switch (key) {
    case ScreenKeyCode::Up:
        if (moves)
            cursor.Up();
        break;
    case ScreenKeyCode::Down:
        if (moves)
            cursor.Down();
        break;
    case ScreenKeyCode::WheelUp:
        if (moves)
            cursor.WheelUp();
        break;
    case ScreenKeyCode::WheelDown:
        if (moves)
            cursor.WheelDown();
        break;
    case ScreenKeyCode::PageUp:
        // Page Up acts only when the list has at least PickListRows entries.
        if (s.count > PickListRows - 1)
            cursor.PageUp();
        break;
    case ScreenKeyCode::PageDown: cursor.PageDown(); break;
    case ScreenKeyCode::Enter:
        // With nothing typed, Enter on an empty list falls through to Stay instead of choosing.
        if (!typed) {
            if (s.count > 0)
                return {state, PickAction::Choose};
        } else if (textEmpty) {
            return {state, PickAction::Cancel};
        } else {
            return {KeepInList(s), PickAction::Search};
        }
        break;
    // Esc, like Choose and Cancel, returns the state as it came in, without KeepInList.
    case ScreenKeyCode::Esc: return {state, PickAction::Cancel};
    case ScreenKeyCode::Command:
        if (command == CMD_CLOSE_REQUEST)
            return {state, PickAction::Close};
        break;
    default: break;
    }
    // Unhandled keys and other commands also stay, with the state kept inside the list.
    return {KeepInList(s), PickAction::Stay};
}

} // namespace sorvi::screen
