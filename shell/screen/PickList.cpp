// The pick list of the character-cell screen: a framed window of 10 rows over
// any number of entries, with a search field at the cursor. The screen
// remembers where the user left each list and shows it there again.
#include "shell/screen/KeyCodes.h"
#include "shell/screen/WinManager.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <string>
#include <vector>

using sorvi::screen::PopupRect;

namespace {

// The window always has this many list rows, whatever the count; PlacePopup gets one more row for
// the title, and entries past the end of the list leave their rows blank.
constexpr int VisibleRows = 10;
// The bar is at most this many cells wide.
constexpr int BarWidth = 27;

} // namespace

// Returns 1 with the chosen value in PickValue, or 0 on Esc, on a close request or on Enter over
// an emptied search field. The address held in values is the key under which the scroll position
// is remembered between calls.
int WinManager::PickList(const char* title, int* const& values, int count, const sorvi::screen::PickDraw& draw,
                         int searchWidth, const sorvi::screen::PickSearch& search, int listWidth, const char* extra)
{
    count = std::max(count, 0);
    searchWidth = std::max(searchWidth, 0);
    PushColors();
    int cx = 0;
    int cy = 0;
    GetCursor(cx, cy);

    // A pop-up that does not fit right of the cursor opens left of the
    // search field.
    PopupRect rect;
    PlacePopup(listWidth, VisibleRows + 1, rect, searchWidth);
    // The cursor goes back to where it was read, so the search field, which ends at column cx on
    // row cy, follows the caller's cursor.
    MoveCursor(cx, cy);
    const int x1 = rect.x1;
    const int y1 = rect.y1;
    const int x2 = rect.x2;
    const int cw = CharWidth;
    const int lh = LineHeight;

    // The title stays inside the pop-up.
    std::string heading = std::string(title != nullptr ? title : "") + "HELP ESC:終了"_sj;
    // The heading is cut to the length SafeCutLength gives for listWidth, and only that cut text
    // is centred. For example, listWidth 40 and a 20-byte heading give c = 10.
    heading.resize(sorvi::sjis::SafeCutLength(heading, static_cast<std::size_t>(std::max(listWidth, 0))));
    const int headingLength = static_cast<int>(heading.size());
    const int c = (listWidth - headingLength) / 2;

    // A black band and a double yellow frame with a shadow; a yellow title
    // row with three black stripes and the title on a yellow box over them.
    DrawPopupShadow(rect, 7, 0);
    DrawPopupFrame(rect, 4, 0, sorvi::screen::ShapeFilledBox);
    DrawPopupFrame(rect, 3, 6, sorvi::screen::ShapeFrame);
    DrawPopupFrame(rect, 2, 6, sorvi::screen::ShapeFrame);
    PaintShape((x1 - 1) * cw, (y1 - 1) * lh, (x1 + listWidth - 1) * cw - 1, y1 * lh - 2, 6,
               sorvi::screen::ShapeFilledBox, 0);
    // Pixel offsets within the title row.
    for (const int stripe : {3, 8, 13}) {
        const int y = (y1 - 1) * lh + stripe;
        PaintShape((x1 - 1) * cw - 1, y, x2 * cw - 1, y, 0, sorvi::screen::ShapeLine, 0);
    }
    PaintShape((x1 + c - 1) * cw, (y1 - 1) * lh, (x1 + c - 1 + headingLength) * cw - 1, y1 * lh - 2, 6,
               sorvi::screen::ShapeFilledBox, 0);
    SetColors(0, 6);
    PutText(x1 + c, y1, heading.c_str());

    KeepCaret = 0;
    TextChanged = 0;
    // Zero-filled, so the search field starts empty and the text stays terminated.
    std::vector<char> text(static_cast<std::size_t>(searchWidth) + 3, '\0');
    // The field ends at the cursor column: cx 50 and searchWidth 8 put it on columns 43 to 50.
    const int searchColumn = cx - searchWidth + 1;

    // Where the user left this list.
    const void* const listKey = values;
    // This stays the entry used when no entry has this list's key and no entry is free.
    std::size_t entry = PickLists.size() - 1;
    const auto found = std::find_if(PickLists.begin(), PickLists.end(),
                                    [&](const sorvi::screen::RememberedPickList& e) { return e.key == listKey; });
    if (found != PickLists.end()) {
        entry = static_cast<std::size_t>(found - PickLists.begin());
    } else {
        const auto free = std::find_if(PickLists.begin(), PickLists.end(),
                                       [](const sorvi::screen::RememberedPickList& e) { return e.key == nullptr; });
        if (free != PickLists.end()) {
            entry = static_cast<std::size_t>(free - PickLists.begin());
            *free = {listKey, 0, 0};
        }
        // With no free entry the last one is used and keeps its key.
    }
    int top = std::max(PickLists[entry].top, 0);
    int bar = std::max(PickLists[entry].bar, 0);
    // A remembered position past the end of a shrunken list puts the bar on the last entry. With
    // count 25, top 20 and bar 7, the sum 27 is too large, so top becomes 15 and bar 9, showing
    // entries 15 to 24.
    if (top + bar >= count) {
        if (count <= VisibleRows) {
            top = 0;
            bar = std::max(count - 1, 0);
        } else {
            bar = VisibleRows - 1;
            top = count - VisibleRows;
        }
    }
    PopColors();

    auto rowOf = [&](int slot) { return y1 + 1 + slot; };
    auto drawEntry = [&](int slot) {
        if (draw && top + slot < count)
            draw(*this, x1 + 2, rowOf(slot), values[top + slot]);
    };
    // Only Enter and Esc store the position; a close request leaves the stored one as it was.
    auto remember = [&] {
        PickLists[entry].top = top;
        PickLists[entry].bar = bar;
    };
    auto blankSearch = [&] {
        if (searchWidth > 0)
            BlankField(searchColumn, cy, searchWidth);
    };

    // Both start at -1 so the first pass draws every row; a search refill sets them to -1 again.
    int shownTop = -1; // -1: every row is drawn again
    int shownBar = -1;
    for (;;) {
        if (top != shownTop || bar != shownBar) {
            PushColors();
            SetColors(7, -1);
            // When only the bar moved, just its old row is drawn again in normal colours before
            // the bar is painted on the new row.
            if (top == shownTop && shownBar >= 0) {
                BlankField(x1, rowOf(shownBar), listWidth);
                drawEntry(shownBar);
            }
            if (top != shownTop) {
                for (int slot = 0; slot < VisibleRows; ++slot) {
                    BlankField(x1, rowOf(slot), listWidth);
                    drawEntry(slot);
                }
            }
            if (count > 0) {
                SetColors(0, 7);
                BlankField(x1, rowOf(bar), std::min(BarWidth, listWidth));
                drawEntry(bar);
            }
            PopColors();
            shownTop = top;
            shownBar = bar;
        }

        if (searchWidth > 0)
            PutField(searchColumn, cy, searchWidth, text.data());
        // Enter reads TextChanged to tell a pick from a search. It is cleared before the loop and
        // after each refill.
        const int key = EditLine(searchColumn, cy, searchWidth, sorvi::screen::EditMode::Number, text.data(), extra);
        const bool moves = count > 0;
        switch (key) {
        case ScreenKeyCode::Up:
            if (moves) {
                if (bar > 0)
                    --bar;
                else if (top > 0)
                    --top;
            }
            break;
        case ScreenKeyCode::Down:
            if (moves) {
                // Down moves the bar to the bottom row, then scrolls. Overshoot is pulled back
                // below: with count 12, top 2 and bar 9, Down gives top 3 and bar 8, so the bar
                // stays on entry 11.
                if (bar < VisibleRows - 1)
                    ++bar;
                else if (top < count)
                    ++top;
            }
            break;
        case ScreenKeyCode::WheelUp:
            if (moves) {
                // The wheel scrolls first and moves the bar only once the window is at an end.
                if (top > 0)
                    --top;
                else if (bar > 0)
                    --bar;
            }
            break;
        case ScreenKeyCode::WheelDown:
            if (moves) {
                if (top + VisibleRows - 1 < count)
                    ++top;
                else if (top + bar + 1 < count)
                    ++bar;
            }
            break;
        case ScreenKeyCode::PageUp:
            if (count > VisibleRows - 1)
                top = std::max(top - VisibleRows, 0);
            break;
        case ScreenKeyCode::PageDown:
            if (count > VisibleRows - 1)
                top = top + 2 * VisibleRows < count ? top + VisibleRows : count - (VisibleRows - 1);
            break;
        case ScreenKeyCode::Enter:
            // When the field was not edited, Enter takes the entry under the bar.
            if (TextChanged == 0) {
                if (count > 0) {
                    RestoreArea(0);
                    remember();
                    PickValue = values[top + bar];
                    return 1;
                }
            } else if (text[0] == '\0') {
                RestoreArea(0);
                remember();
                blankSearch();
                return 0;
            } else {
                int result = -1;
                // A search that returns nonzero has chosen the value given in result.
                if (search && search(*this, text.data(), result, 1) != 0) {
                    RestoreArea(0);
                    remember();
                    PickValue = result;
                    return 1;
                }
                // A result of -1 leaves the list and the typed text as they were.
                if (result != -1) {
                    // The caller refilled its array with the entries found.
                    count = std::max(result, 0);
                    top = 0;
                    bar = 0;
                    shownTop = -1;
                    shownBar = -1;
                    std::fill(text.begin(), text.end(), '\0');
                    TextChanged = 0;
                    blankSearch();
                }
            }
            break;
        case ScreenKeyCode::Esc:
            RestoreArea(0);
            remember();
            blankSearch();
            return 0;
        case ScreenKeyCode::Command:
            // A close request returns at once, without storing the position or blanking the search
            // field.
            if (Command == CMD_CLOSE_REQUEST) {
                RestoreArea(0);
                return 0;
            }
            break;
        default:
            break;
        }
        // After every key, top + bar is kept below count. With count 0, top and bar both become 0.
        if (top + bar >= count)
            bar = count - top - 1;
        // Never a row outside the list, whatever the list did meanwhile.
        top = std::clamp(top, 0, std::max(count - 1, 0));
        bar = std::clamp(bar, 0, std::max(count - top - 1, 0));
    }
}
