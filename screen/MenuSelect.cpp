// The pop-up menu of the character-cell screen: a few fixed items in a
// framed box next to the cursor, chosen with the arrow keys and Enter, a
// click, or the item's first character.
#include "screen/KeyCodes.h"
#include "screen/PopupKeys.h"
#include "screen/WinManager.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

using sorvi::screen::MenuAction;
using sorvi::screen::PopupMenuItem;
using sorvi::screen::PopupRect;

namespace {

// A black band, a double cyan frame and a white body with a black shadow;
// the title centred, black on cyan with a black edge; the items black on
// white.
void DrawMenu(WinManager& screen, const PopupRect& rect, int width, const char* title,
              std::span<const PopupMenuItem> items)
{
    const int x1 = rect.x1;
    const int y1 = rect.y1;
    const int cw = screen.CharWidth;
    const int lh = screen.LineHeight;
    screen.SetColors(7, 0);
    screen.DrawPopupShadow(rect, 7, 0);
    screen.DrawPopupFrame(rect, 4, 0, sorvi::screen::ShapeFilledBox);
    screen.DrawPopupFrame(rect, 3, 5, sorvi::screen::ShapeFrame);
    screen.DrawPopupFrame(rect, 2, 5, sorvi::screen::ShapeFrame);
    screen.DrawPopupFrame(rect, 0, 7, sorvi::screen::ShapeFilledBox);

    const int titleLength = static_cast<int>(std::strlen(title));
    const int c = (width - titleLength) / 2;
    screen.PaintShape((x1 + c) * cw - 1, (y1 - 1) * lh, (x1 + c + titleLength) * cw, y1 * lh - 1, 0,
                      sorvi::screen::ShapeFilledBox, 0);
    screen.PaintShape((x1 + c) * cw, (y1 - 1) * lh, (x1 + c + titleLength) * cw - 1, y1 * lh - 2, 5,
                      sorvi::screen::ShapeFilledBox, 0);
    screen.SetColors(0, 5);
    screen.PutText(x1 + c + 1, y1, title);

    screen.SetColors(0, 7);
    for (std::size_t i = 0; i < items.size(); ++i)
        screen.PutText(x1 + 1, y1 + static_cast<int>(i) + 1, items[i].text);
}

// Draws the item marked before (-1: none) again on its background and the
// marked item white on black.
void DrawMark(WinManager& screen, const PopupRect& rect, std::span<const PopupMenuItem> items, int before, int current)
{
    screen.PushColors();
    if (before >= 0) {
        screen.SetColors(0, -1);
        screen.PutText(rect.x1 + 1, rect.y1 + before + 1, items[static_cast<std::size_t>(before)].text);
    }
    screen.SetColors(7, 0);
    screen.PutText(rect.x1 + 1, rect.y1 + current + 1, items[static_cast<std::size_t>(current)].text);
    screen.PopColors();
}

// The item at the pixel position (x, y), or -1.
int ItemAt(const WinManager& screen, const PopupRect& rect, int count, int x, int y)
{
    const int cw = screen.CharWidth;
    const int lh = screen.LineHeight;
    if (x < (rect.x1 + 1) * cw || x > (rect.x2 - 1) * cw)
        return -1;
    for (int i = 0; i < count; ++i) {
        if ((rect.y1 + i) * lh <= y && y <= (rect.y1 + i + 1) * lh)
            return i;
    }
    return -1;
}

} // namespace

int WinManager::MenuSelect(const char* title, int count, const PopupMenuItem* items, int cancelLast, int start)
{
    const int cancel = cancelLast != 0 ? count - 1 : -1;
    if (count <= 0 || items == nullptr)
        return -1;
    if (title == nullptr)
        title = "";
    const std::span<const PopupMenuItem> list(items, static_cast<std::size_t>(count));

    PushColors();
    sorvi::screen::MenuState state{count, std::clamp(start, 0, count - 1)};
    int drawn = -1; // the item drawn as marked

    const char* first = items[0].text != nullptr ? items[0].text : "";
    const int width = std::max(static_cast<int>(std::strlen(first)), static_cast<int>(std::strlen(title)));
    // Items that read "1.xxx" can be chosen by their first character.
    const std::vector<unsigned char> hotBytes = sorvi::screen::MenuHotBytes(list);
    const std::string hot = sorvi::screen::MenuHotSet(hotBytes);

    PopupRect rect;
    PlacePopup(width + 2, count + 1, rect, 1);
    DrawMenu(*this, rect, width, title, list);
    PopColors();

    // Takes the choice of item i unless its callback refuses it.
    auto choose = [&](int i) {
        if (items[i].callback) {
            MoveCursor(rect.x1 + 2, rect.y1 + i + 1);
            if (items[i].callback(*this) == 0)
                return false;
        }
        RestoreArea(0);
        return true;
    };

    char none[1] = {0};
    for (;;) {
        if (state.current != drawn) {
            DrawMark(*this, rect, list, drawn, state.current);
            drawn = state.current;
        }
        const int key = EditLine(0, 0, 0, sorvi::screen::EditMode::Text, none, hot.c_str());
        const int pointed = key == ScreenKeyCode::Command && Command != CMD_CLOSE_REQUEST
                                ? ItemAt(*this, rect, count, CommandX.load(), CommandY.load())
                                : -1;
        const sorvi::screen::MenuStep step = sorvi::screen::StepMenu(state, key, Command, pointed, hotBytes);
        state = step.state;
        switch (step.action) {
        case MenuAction::Stay: break;
        case MenuAction::Choose:
            if (choose(step.item))
                return step.item;
            break;
        case MenuAction::Cancel: RestoreArea(0); return cancel;
        }
    }
}
