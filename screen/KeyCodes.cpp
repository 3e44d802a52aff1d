/*
 * Lookups over the -1-ended key lists and the menu and special-key tables; each scans in order and
 * stops at the first match.
 */
#include "screen/KeyCodes.h"

namespace sorvi::screen {

namespace {

bool InList(const int* list, int key)
{
    for (; *list != -1; ++list) {
        if (*list == key)
            return true;
    }
    return false;
}

} // namespace

int MappedMenuKey(int menuId)
{
    for (const MenuKeyEntry& entry : MenuKeyTable) {
        if (entry.menuId == menuId)
            return entry.code;
    }
    return -1;
}

bool IsSpecialKey(int virtualKey)
{
    return InList(SpecialKeyTable, virtualKey);
}

bool IsSystemKey(int virtualKey)
{
    return InList(SystemKeyList, virtualKey);
}

void AppendSpecialKeyBytes(const GETKEY& key, std::string& out)
{
    for (const ScreenKeyMapEntry& entry : ScreenKeyMap) {
        // Keys without a map entry, such as F11 to F20, fall through and append nothing.
        if (entry.virtualKey != key.code)
            continue;
        // Escaped keys give two bytes: F1 (112) held with Shift appends 27, then 139.
        if (entry.escaped)
            out.push_back(static_cast<char>(ScreenKeyCode::Esc));
        out.push_back(static_cast<char>(key.Shift != 0 ? entry.shiftedCode : entry.code));
        return;
    }
}

} // namespace sorvi::screen
