// The pop-up menu of the character-cell screen: a few fixed items in a
// framed box next to the cursor, chosen with the arrow keys and Enter, a
// click, or the item's first character.
#include "shell/screen/KeyCodes.h"
#include "shell/screen/WinManager.h"
#include "common/text/Sjis.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

using sorvi::screen::PopupMenuItem;
using sorvi::screen::PopupRect;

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
    return sorvi::sjis::IsLeadByte(first) ? 0 : first;
}

} // namespace

int WinManager::MenuSelect(const char* title, int count, const PopupMenuItem* items, int cancelLast, int start)
{
    const int cancel = cancelLast != 0 ? count - 1 : -1;
    if (count <= 0 || items == nullptr)
        return -1;
    if (title == nullptr)
        title = "";

    PushColors();
    int current = std::clamp(start, 0, count - 1);
    int drawn = -1; // the item drawn as current

    const char* first = items[0].text != nullptr ? items[0].text : "";
    const int titleLength = static_cast<int>(std::strlen(title));
    const int width = std::max(static_cast<int>(std::strlen(first)), titleLength);

    // Items that read "1.xxx" can be chosen by their first character.
    std::string hot;
    if (first[0] != 0 && first[1] == '.' && std::isprint(static_cast<unsigned char>(first[0]))) {
        for (int i = 0; i < count; ++i) {
            const unsigned char c = HotByte(items[i].text);
            if (c == 0)
                continue;
            if (IsAsciiLetter(c)) {
                hot.push_back(static_cast<char>(UpperAscii(c)));
                hot.push_back(static_cast<char>(std::tolower(c)));
            } else {
                hot.push_back(static_cast<char>(c));
            }
        }
    }
    const bool hotLetters = !hot.empty();

    PopupRect rect;
    PlacePopup(width + 2, count + 1, rect, 1);
    const int x1 = rect.x1;
    const int y1 = rect.y1;
    const int x2 = rect.x2;
    const int cw = CharWidth;
    const int lh = LineHeight;

    // A black band, a double cyan frame and a white body with a black shadow.
    SetColors(7, 0);
    DrawPopupShadow(rect, 7, 0);
    DrawPopupFrame(rect, 4, 0, sorvi::screen::ShapeFilledBox);
    DrawPopupFrame(rect, 3, 5, sorvi::screen::ShapeFrame);
    DrawPopupFrame(rect, 2, 5, sorvi::screen::ShapeFrame);
    DrawPopupFrame(rect, 0, 7, sorvi::screen::ShapeFilledBox);

    // The title, centred, black on cyan with a black edge.
    const int c = (width - titleLength) / 2;
    PaintShape((x1 + c) * cw - 1, (y1 - 1) * lh, (x1 + c + titleLength) * cw, y1 * lh - 1, 0,
               sorvi::screen::ShapeFilledBox, 0);
    PaintShape((x1 + c) * cw, (y1 - 1) * lh, (x1 + c + titleLength) * cw - 1, y1 * lh - 2, 5,
               sorvi::screen::ShapeFilledBox, 0);
    SetColors(0, 5);
    PutText(x1 + c + 1, y1, title);

    SetColors(0, 7);
    for (int i = 0; i < count; ++i)
        PutText(x1 + 1, y1 + i + 1, items[i].text);
    PopColors();

    // Takes the choice of item i unless its callback refuses it.
    auto choose = [&](int i) {
        if (items[i].callback) {
            MoveCursor(x1 + 2, y1 + i + 1);
            if (items[i].callback(*this) == 0)
                return false;
        }
        RestoreArea(0);
        return true;
    };

    char none[1] = {0};
    for (;;) {
        if (current != drawn) {
            PushColors();
            if (drawn >= 0) {
                SetColors(0, -1);
                PutText(x1 + 1, y1 + drawn + 1, items[drawn].text);
            }
            SetColors(7, 0);
            PutText(x1 + 1, y1 + current + 1, items[current].text);
            PopColors();
            drawn = current;
        }

        const int key = EditLine(0, 0, 0, sorvi::screen::EditMode::Text, none, hot.c_str());
        switch (key) {
        case ScreenKeyCode::Up:
            current = current == 0 ? count - 1 : current - 1;
            continue;
        case ScreenKeyCode::Down:
            current = current == count - 1 ? 0 : current + 1;
            continue;
        case ScreenKeyCode::Enter:
            if (choose(current))
                return current;
            continue;
        case ScreenKeyCode::Esc:
            RestoreArea(0);
            return cancel;
        case ScreenKeyCode::Command: {
            if (Command == CMD_CLOSE_REQUEST) {
                RestoreArea(0);
                return cancel;
            }
            const int x = CommandX.load();
            const int y = CommandY.load();
            if (x < (x1 + 1) * cw || x > (x2 - 1) * cw)
                continue;
            for (int i = 0; i < count; ++i) {
                if ((y1 + i) * lh <= y && y <= (y1 + i + 1) * lh) {
                    if (Command == CMD_MOUSE_CLICK)
                        current = i;
                    break;
                }
            }
            continue;
        }
        default:
            break;
        }
        if (!hotLetters || key <= 0 || key > 255)
            continue;
        const unsigned char typed = UpperAscii(static_cast<unsigned char>(key));
        for (int i = 0; i < count; ++i) {
            const unsigned char letter = HotByte(items[i].text);
            if (letter != 0 && UpperAscii(letter) == typed) {
                if (choose(i))
                    return i;
                break;
            }
        }
    }
}
