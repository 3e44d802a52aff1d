// The pick list of the character-cell screen: a framed window of 10 rows over
// any number of entries, with a search field at the cursor. The screen
// remembers where the user left each list and shows it there again.
#include "screen/KeyCodes.h"
#include "screen/PopupKeys.h"
#include "screen/WinManager.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

using sorvi::screen::PickAction;
using sorvi::screen::PickListRows;
using sorvi::screen::PickListState;
using sorvi::screen::PopupRect;
using sorvi::screen::RememberedPickList;

namespace {

// The bar is at most this many cells wide.
constexpr int BarWidth = 27;

// A black band and a double yellow frame with a shadow; a yellow title row
// with three black stripes and the title on a yellow box over them. The
// title stays inside the pop-up.
void DrawPickFrame(WinManager& screen, const PopupRect& rect, int listWidth, const char* title)
{
    const int x1 = rect.x1;
    const int y1 = rect.y1;
    const int cw = screen.CharWidth;
    const int lh = screen.LineHeight;
    std::string heading = std::string(title != nullptr ? title : "") + "HELP ESC:終了"_sj;
    heading.resize(sorvi::sjis::SafeCutLength(heading, static_cast<std::size_t>(std::max(listWidth, 0))));
    const int headingLength = static_cast<int>(heading.size());
    const int c = (listWidth - headingLength) / 2;

    screen.DrawPopupShadow(rect, 7, 0);
    screen.DrawPopupFrame(rect, 4, 0, sorvi::screen::ShapeFilledBox);
    screen.DrawPopupFrame(rect, 3, 6, sorvi::screen::ShapeFrame);
    screen.DrawPopupFrame(rect, 2, 6, sorvi::screen::ShapeFrame);
    screen.PaintShape((x1 - 1) * cw, (y1 - 1) * lh, (x1 + listWidth - 1) * cw - 1, y1 * lh - 2, 6,
                      sorvi::screen::ShapeFilledBox, 0);
    for (const int stripe : {3, 8, 13}) {
        const int y = (y1 - 1) * lh + stripe;
        screen.PaintShape((x1 - 1) * cw - 1, y, rect.x2 * cw - 1, y, 0, sorvi::screen::ShapeLine, 0);
    }
    screen.PaintShape((x1 + c - 1) * cw, (y1 - 1) * lh, (x1 + c - 1 + headingLength) * cw - 1, y1 * lh - 2, 6,
                      sorvi::screen::ShapeFilledBox, 0);
    screen.SetColors(0, 6);
    screen.PutText(x1 + c, y1, heading.c_str());
}

// The entry where the screen remembers the list of key: its own, else the
// first free one (which takes the key), else the last (which keeps its old
// key).
RememberedPickList& RememberedEntry(std::span<RememberedPickList> lists, const void* key)
{
    const auto found =
        std::find_if(lists.begin(), lists.end(), [&](const RememberedPickList& e) { return e.key == key; });
    if (found != lists.end())
        return *found;
    const auto free =
        std::find_if(lists.begin(), lists.end(), [](const RememberedPickList& e) { return e.key == nullptr; });
    if (free == lists.end())
        return lists.back();
    *free = {key, 0, 0};
    return *free;
}

// The ten rows of the list and its bar, drawn again where they changed
// since the state shown.
class PickRows {
public:
    PickRows(WinManager& screen, const PopupRect& rect, int listWidth, int* const& values,
             const sorvi::screen::PickDraw& draw)
        : screen_(screen), x1_(rect.x1), y1_(rect.y1), listWidth_(listWidth), values_(values), draw_(draw)
    {
    }

    // The next Show draws every row.
    void Forget() { shown_ = {0, -1, -1}; }

    void Show(const PickListState& state)
    {
        if (state.top == shown_.top && state.bar == shown_.bar)
            return;
        screen_.PushColors();
        screen_.SetColors(7, -1);
        if (state.top == shown_.top && shown_.bar >= 0) {
            screen_.BlankField(x1_, RowOf(shown_.bar), listWidth_);
            Entry(state, shown_.bar);
        }
        if (state.top != shown_.top) {
            for (int slot = 0; slot < PickListRows; ++slot) {
                screen_.BlankField(x1_, RowOf(slot), listWidth_);
                Entry(state, slot);
            }
        }
        if (state.count > 0) {
            screen_.SetColors(0, 7);
            screen_.BlankField(x1_, RowOf(state.bar), std::min(BarWidth, listWidth_));
            Entry(state, state.bar);
        }
        screen_.PopColors();
        shown_ = state;
    }

private:
    int RowOf(int slot) const { return y1_ + 1 + slot; }
    void Entry(const PickListState& state, int slot)
    {
        if (draw_ && state.top + slot < state.count)
            draw_(screen_, x1_ + 2, RowOf(slot), values_[state.top + slot]);
    }

    WinManager& screen_;
    int x1_;
    int y1_;
    int listWidth_;
    int* const& values_; // the caller's array: a search may move it
    const sorvi::screen::PickDraw& draw_;
    PickListState shown_{0, -1, -1};
};

} // namespace

int WinManager::PickList(const char* title, int* const& values, int count, const sorvi::screen::PickDraw& draw,
                         int searchWidth, const sorvi::screen::PickSearch& search, int listWidth, const char* extra)
{
    searchWidth = std::max(searchWidth, 0);
    PushColors();
    int cx = 0;
    int cy = 0;
    GetCursor(cx, cy);

    // A pop-up that does not fit right of the cursor opens left of the
    // search field.
    PopupRect rect;
    PlacePopup(listWidth, PickListRows + 1, rect, searchWidth);
    MoveCursor(cx, cy);
    DrawPickFrame(*this, rect, listWidth, title);

    KeepCaret = 0;
    TextChanged = 0;
    std::vector<char> text(static_cast<std::size_t>(searchWidth) + 3, '\0');
    const int searchColumn = cx - searchWidth + 1;

    // Where the user left this list.
    RememberedPickList& remembered = RememberedEntry(PickLists, values);
    PickListState state = sorvi::screen::OpenPickList(std::max(count, 0), remembered.top, remembered.bar);
    PopColors();

    PickRows rows(*this, rect, listWidth, values, draw);
    auto leave = [&](bool remember, bool blankSearch) {
        RestoreArea(0);
        if (remember) {
            remembered.top = state.top;
            remembered.bar = state.bar;
        }
        if (blankSearch && searchWidth > 0)
            BlankField(searchColumn, cy, searchWidth);
    };

    for (;;) {
        rows.Show(state);
        if (searchWidth > 0)
            PutField(searchColumn, cy, searchWidth, text.data());
        const int key = EditLine(searchColumn, cy, searchWidth, sorvi::screen::EditMode::Number, text.data(), extra);
        const sorvi::screen::PickStep step =
            sorvi::screen::StepPickList(state, key, Command, TextChanged != 0, text[0] == '\0');
        state = step.state;
        switch (step.action) {
        case PickAction::Stay: break;
        case PickAction::Choose:
            leave(true, false);
            PickValue = values[state.top + state.bar];
            return 1;
        case PickAction::Search: {
            int result = -1;
            if (search && search(*this, text.data(), result, 1) != 0) {
                leave(true, false);
                PickValue = result;
                return 1;
            }
            if (result != -1) {
                // The caller refilled its array with the entries found.
                state = sorvi::screen::KeepInList({std::max(result, 0), 0, 0});
                rows.Forget();
                std::fill(text.begin(), text.end(), '\0');
                TextChanged = 0;
                if (searchWidth > 0)
                    BlankField(searchColumn, cy, searchWidth);
            }
            break;
        }
        case PickAction::Cancel: leave(true, true); return 0;
        case PickAction::Close: leave(false, false); return 0;
        }
    }
}
