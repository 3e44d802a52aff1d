#pragma once
// What crosses from a document window to its document thread: the kinds of
// GETKEY records, the command ids they carry, the virtual keys the window
// queues, the menu movements sent as mapped keys, how a special key becomes
// bytes for the line editor, and the key codes the line editor returns to
// document routines.
#include "screen/GetKey.h"

#include <cstdint>
#include <string>

namespace sorvi::screen {

// GETKEY::kind.
enum GetKeyKind : std::uint8_t {
    KindChar = 0,      // a typed character byte (a double-byte character is two records) or the wheel (23 / 26)
    KindSpecial = 1,   // a virtual key of SpecialKeyTable
    KindModifiers = 2, // only the three modifier bytes count
    KindMapped = 3,    // a ScreenKeyCode handed to the document routine unchanged
    KindCommand = 10,  // a command id, with x and y where the id says so
    KindNone = 16,     // what the reader takes from an empty ring
};

} // namespace sorvi::screen

// Command ids carried by records of kind 10.
inline constexpr int CMD_MOUSE_CLICK = 513; // x, y: where the left button was pressed
inline constexpr int CMD_MOUSE_DRAG = 2058; // x, y: the current drag position
inline constexpr int CMD_MOUSE_DRAG_END = 2059;
inline constexpr int CMD_VSCROLL = 277; // y: new position of the vertical bar
inline constexpr int CMD_HSCROLL = 276; // x: new position of the horizontal bar
inline constexpr int CMD_DEACTIVATE = 1088;
inline constexpr int CMD_CLOSE_REQUEST = 2039;
inline constexpr int CMD_MENU_FIRST = 1025; // the main window's menu commands
inline constexpr int CMD_MENU_LAST = 1150;

// Virtual keys the window turns into records.
inline constexpr int VK_PRIOR = 33;
inline constexpr int VK_NEXT = 34;
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F10 = 121;
inline constexpr int VK_F20 = 131;

// Lists of keys end with -1.
// F1 to F20: handled as key downs also when the system reports them as
// system keys (F10, Alt+F-keys), so that they reach the document routine.
inline constexpr int SystemKeyList[] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
                                        123, 124, 125, 126, 127, 128, 129, 130, 131, -1};
// The keys queued as kind 1, in this order.
inline constexpr int SpecialKeyTable[] = {112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
                                          123, 124, 125, 126, 127, 128, 129, 130, 131, 38,  40,
                                          37,  39,  45,  36,  33,  46,  35,  34,  27,  -1};

// Menu movement ids of the main window and the key code each is sent as.
struct MenuKeyEntry {
    int menuId;
    int code;
};
inline constexpr MenuKeyEntry MenuKeyTable[] = {
    {1055, 257}, // Shift + Left
    {1056, 260}, // Shift + Right
    {1057, 280}, // Shift + Down
    {1058, 261}, // Shift + Up
    {1059, 131}, // F3
    {1060, 132}, // F4
    {1061, 22},  // PageDown
    {1062, 18},  // PageUp
};

// How the virtual key of a kind-1 record becomes bytes for the line editor:
// escaped keys come as 27 followed by the code, the others as the code
// alone. F1-F10 carry shiftedCode when Shift is held. F11-F20 have no entry.
struct ScreenKeyMapEntry {
    int virtualKey;
    int code;
    int shiftedCode;
    bool escaped;
};
inline constexpr ScreenKeyMapEntry ScreenKeyMap[] = {
    {112, 129, 139, true}, {113, 130, 140, true}, {114, 131, 141, true}, {115, 132, 142, true}, {116, 133, 143, true},
    {117, 134, 144, true}, {118, 135, 145, true}, {119, 136, 146, true}, {120, 137, 147, true}, {121, 138, 148, true},
    {35, 151, 151, true},  {36, 150, 150, true},  {45, 149, 149, true},  {38, 5, 5, false},     {40, 24, 24, false},
    {37, 1, 1, false},     {39, 4, 4, false},     {33, 18, 18, false},   {46, 7, 7, false},     {34, 22, 22, false},
};

// The values the line editor returns to document routines.
namespace ScreenKeyCode {
inline constexpr int Left = 1;
inline constexpr int Right = 4;
inline constexpr int Up = 5;
inline constexpr int Delete = 7;
inline constexpr int BackSpace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int PageUp = 18;
inline constexpr int PageDown = 22;
inline constexpr int WheelUp = 23;
inline constexpr int Down = 24;
inline constexpr int WheelDown = 26;
inline constexpr int Esc = 27;
inline constexpr int F1 = 129;      // F1 .. F10 are 129 .. 138
inline constexpr int ShiftF1 = 139; // Shift+F1 .. Shift+F10 are 139 .. 148
inline constexpr int Insert = 149;
inline constexpr int Home = 150;
inline constexpr int End = 151;
inline constexpr int ShiftOffset = 256;
inline constexpr int CtrlOffset = 512;
inline constexpr int AltOffset = 1024;
inline constexpr int Command = 0xFFFFFF; // the id is in the screen's Command
} // namespace ScreenKeyCode

namespace sorvi::screen {

// The code a menu movement id is sent as; -1 when the id has no entry.
int MappedMenuKey(int menuId);

// True when the virtual key is one of SpecialKeyTable / SystemKeyList.
bool IsSpecialKey(int virtualKey);
bool IsSystemKey(int virtualKey);

// Appends the line-editor bytes of a kind-1 record to out; a key without an
// entry appends nothing.
void AppendSpecialKeyBytes(const GETKEY& key, std::string& out);

} // namespace sorvi::screen
