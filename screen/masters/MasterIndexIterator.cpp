#include "screen/masters/MasterIndexIterator.h"

#include "common/messages/MessageBox.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

MasterIndexIterator::MasterIndexIterator(int capacity) : IndexIterator(capacity)
{
}

int MasterIndexIterator::NumericKey(int)
{
    return -1;
}

const char* MasterIndexIterator::CodeText(int)
{
    return "";
}

void MasterIndexIterator::Rebuild()
{
}

int MasterIndexIterator::FindCodeChecked(WinManager* screen, const char* text, int* id)
{
    return FindCode(screen, text, id, 1);
}

int MasterIndexIterator::IsListExitKey(WinManager& screen, int key)
{
    if (key == ScreenKeyCode::F1 + 9 || key == CMD_CLOSE_REQUEST)
        return 1;
    return key == ScreenKeyCode::Command && screen.Command == CMD_CLOSE_REQUEST ? 1 : 0;
}

namespace {

bool InKeyList(const int* keys, int key)
{
    if (keys == nullptr)
        return false;
    for (; *keys != -1; ++keys)
        if (*keys == key)
            return true;
    return false;
}

// Room for the longest code of any master (8 bytes) in any field width the
// line editor can show.
constexpr int kEditBytes = 256;

} // namespace

int MasterIndexIterator::InputCode(WinManager& screen, int column, int row, int width, const int* exitKeys, int* id,
                                   const char* prompt, const char* title, int required, int allowList)
{
    width = std::clamp(width, 0, kEditBytes - 1);
    screen.ShowPrompt(prompt);
    screen.PutText(column, row, DisplayText(*id));

    char text[kEditBytes] = {};
    if (IsValid(*id)) {
        if (KeySet != nullptr) {
            StrCopyN(text, CodeText(*id), static_cast<std::size_t>(width) + 1);
        } else {
            char number[24];
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(NumericKey(*id)));
            StrCopyN(text, number, static_cast<std::size_t>(width) + 1);
        }
    }
    // The code's characters, and "*": "*" and Enter ask for the list.
    const std::string allowed = std::string(KeySet != nullptr ? KeySet : "") + "*";

    screen.TextChanged = 0;
    screen.KeepCaret = 0;
    int listPrepared = 0;
    for (;;) {
        int key = screen.EditLine(column, row, width, sorvi::screen::EditMode::Number, text, allowed.c_str());
        if ((key == '*' || key == '-') && std::strchr(allowed.c_str(), key) != nullptr) {
            // A number field hands "*" and "-" typed first in a read back as
            // calculator keys; in a code they join the text like any other
            // character the code may hold.
            const std::size_t length = std::strlen(text);
            if (length < static_cast<std::size_t>(width)) {
                text[length] = static_cast<char>(key);
                text[length + 1] = '\0';
                screen.Caret = static_cast<int>(length) + 1;
                screen.TextChanged = 1;
                screen.PutField(column, row, width, text);
            }
            continue;
        }
        if (key == ScreenKeyCode::Enter && std::strchr(text, '*') != nullptr) {
            text[0] = '\0';
            listPrepared = 1;
            key = ScreenKeyCode::End;
        }
        if (key == ScreenKeyCode::End && allowList != 0) {
            if (listPrepared == 0) {
                Rebuild();
                listPrepared = 1;
            }
            if (PickFromList(screen, title, width, id) != 0) {
                screen.FieldChanged = 1;
                return ScreenKeyCode::Enter;
            }
            screen.PutText(column, row, DisplayText(*id));
            // Restoring the list's area asks for a repaint; the screen has
            // no repaint handler of its own, so the flag stays for the
            // document routine.
            if (screen.RepaintPending != 0)
                return ScreenKeyCode::Esc;
            continue;
        }
        if (IsListExitKey(screen, key) != 0) {
            screen.FieldChanged = screen.TextChanged;
            return key;
        }
        if (!InKeyList(exitKeys, key))
            continue;
        if (text[0] == '\0') {
            if (required != 0) {
                MsgWarningBox("省略できません."_sj);
                continue;
            }
            *id = -1;
        } else if (screen.TextChanged != 0) {
            if (listPrepared == 0) {
                Rebuild();
                listPrepared = 1;
            }
            if (FindCodeChecked(&screen, text, id) == 0)
                continue;
        }
        screen.PutText(column, row, DisplayText(*id));
        screen.FieldChanged = screen.TextChanged;
        return key;
    }
}

int MasterIndexIterator::PickFromList(WinManager& screen, const char* title, int width, int* id)
{
    ListOpen = 1;
    screen.PickListOpen = 1;
    const sorvi::screen::PickDraw draw = [this](WinManager& s, int column, int row, int value) {
        s.PutText(column, row, DisplayText(value));
    };
    const sorvi::screen::PickSearch search = [this](WinManager& s, const char* text, int& result, int) {
        return FindCode(&s, text, &result, 1);
    };
    // The list takes no function key: its own set leaves every button of
    // the bar off while it is open.
    const int noKeys[] = {-1};
    screen.PushFuncKeys(noKeys, nullptr, nullptr);
    const int chosen = screen.PickList(title, Items, Used, draw, width, search, BoxWidth, KeySet);
    screen.PopFuncKeys();
    ListOpen = 0;
    screen.PickListOpen = 0;
    if (chosen == 0)
        return 0;
    *id = screen.PickValue;
    return 1;
}
