// The key steps of the pop-up menu and the pick list on their own: what a
// key changes and what the pop-up does next.
#include "screen/PopupKeys.h"

#include "screen/KeyCodes.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

namespace Key = ScreenKeyCode;

// Wraps each text as a menu item with an empty callback, so MenuHotBytes can be asked about the
// texts alone.
std::vector<unsigned char> HotBytes(std::vector<const char*> texts)
{
    std::vector<PopupMenuItem> items;
    for (const char* text : texts)
        items.push_back({text, {}});
    return MenuHotBytes(items);
}

// MenuHotBytes gives one byte per item only when the first item's text starts with a single-byte
// character and a dot; a later item whose text is empty or starts with a double-byte character
// gives 0.
TEST(PopupKeys, MenuHotLetters)
{
    using Bytes = std::vector<unsigned char>;
    EXPECT_EQ(HotBytes({"1.one", "2.two", "x"}), (Bytes{'1', '2', 'x'}));
    EXPECT_EQ(HotBytes({"a.one", "漢字"_sj, ""}), (Bytes{'a', 0, 0})); // a double-byte first character is none
    EXPECT_EQ(HotBytes({"one", "2.two"}), Bytes{});                    // the first item decides
    // An empty first item turns hot letters off, and so does a null text.
    EXPECT_EQ(HotBytes({"", "2.two"}), Bytes{});
    EXPECT_EQ(HotBytes({nullptr}), Bytes{});
    // MenuHotSet adds both cases of each letter and skips 0 bytes, so 'a', '1', 0 and 'B' give
    // "Aa1Bb".
    EXPECT_EQ(MenuHotSet(Bytes{'a', '1', 0, 'B'}), "Aa1Bb");
    EXPECT_EQ(MenuHotSet(Bytes{}), "");
}

// Each row opens a four-item menu with the row's item marked, feeds one key and checks the action,
// the item marked afterwards and the item chosen; the marked item is left alone by a choice or a
// cancel, and moving off either end wraps round.
TEST(PopupKeys, MenuSteps)
{
    // Item 3 has a 0 byte and so no hot letter; 'A' picks item 1 and 'b' picks item 2, so a hot
    // letter matches in either case.
    const std::vector<unsigned char> hot = {'1', 'a', 'B', 0};
    // With no hot bytes, typed letters only stay.
    const std::vector<unsigned char> none;
    struct Case {
        const char* name;
        int current;
        int key;
        int command;
        int pointed;
        bool hotLetters;
        MenuAction action;
        int currentAfter;
        // The item is -1 for every action but Choose.
        int item; // chosen, else -1
    };
    const Case cases[] = {
        {"up from the first goes to the last", 0, Key::Up, 0, -1, false, MenuAction::Stay, 3, -1},
        {"down from the last goes to the first", 3, Key::Down, 0, -1, false, MenuAction::Stay, 0, -1},
        {"down", 1, Key::Down, 0, -1, false, MenuAction::Stay, 2, -1},
        {"enter chooses the marked item", 2, Key::Enter, 0, -1, false, MenuAction::Choose, 2, 2},
        {"esc cancels", 2, Key::Esc, 0, -1, false, MenuAction::Cancel, 2, -1},
        {"the close request cancels", 2, Key::Command, CMD_CLOSE_REQUEST, 1, false, MenuAction::Cancel, 2, -1},
        {"a click marks the item under it", 2, Key::Command, CMD_MOUSE_CLICK, 1, false, MenuAction::Stay, 1, -1},
        {"a click beside the items marks nothing", 2, Key::Command, CMD_MOUSE_CLICK, -1, false, MenuAction::Stay, 2,
         -1},
        {"another command marks nothing", 2, Key::Command, 1079, 1, false, MenuAction::Stay, 2, -1},
        {"a hot letter chooses its item", 0, 'A', 0, -1, true, MenuAction::Choose, 0, 1},
        {"in either case", 0, 'b', 0, -1, true, MenuAction::Choose, 0, 2},
        {"a digit", 3, '1', 0, -1, true, MenuAction::Choose, 3, 0},
        {"a byte no item starts with", 0, 'c', 0, -1, true, MenuAction::Stay, 0, -1},
        {"typed letters do nothing without hot letters", 0, 'a', 0, -1, false, MenuAction::Stay, 0, -1},
        {"a function key is no hot letter", 0, Key::F1 + 1, 0, -1, true, MenuAction::Stay, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pointed is the item under the mouse, -1 for none; it only matters for a click.
        const MenuStep step = StepMenu({4, c.current}, c.key, c.command, c.pointed, c.hotLetters ? hot : none);
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(step.state.current, c.currentAfter);
        // A step never changes how many items the menu has.
        EXPECT_EQ(step.state.count, 4);
        EXPECT_EQ(step.item, c.item);
    }
}

// Holds only the top and bar of a pick list state, so comparisons leave the count out.
struct ListPlace {
    int top;
    int bar;
    friend bool operator==(const ListPlace&, const ListPlace&) = default;
};

ListPlace PlaceOf(const PickListState& state)
{
    return {state.top, state.bar};
}

// A list shows ten rows, bar 0 to 9, with the bar's entry at top plus bar. On opening, the bar is
// kept and the top is lowered until that entry is inside the list: with 25 entries, top 20 and bar
// 9 give entry 29, so the top becomes 15 and the entry becomes 24, the last.
TEST(PopupKeys, PickListOpensWhereTheUserLeftItAndStaysInside)
{
    struct Case {
        int count;
        ListPlace left;
        ListPlace opened;
    };
    for (const Case& c : std::vector<Case>{{15, {5, 7}, {5, 7}},    // as left
                                           {5, {2, 4}, {0, 4}},     // now shorter than a window
                                           {25, {20, 9}, {15, 9}},  // now ends inside the window
                                           {0, {3, 3}, {0, 0}},     // empty
                                           {15, {-2, -1}, {0, 0}}}) // never above the list
        EXPECT_EQ(PlaceOf(OpenPickList(c.count, c.left.top, c.left.bar)), c.opened) << c.count;

    // KeepInList keeps the top and moves the bar instead: with 5 entries, top 4 and bar 3 give
    // entry 7, so the bar drops to 0, which is entry 4.
    EXPECT_EQ(PlaceOf(KeepInList({5, 4, 3})), (ListPlace{4, 0}));
    // A top past the end is pulled back to the last entry first.
    EXPECT_EQ(PlaceOf(KeepInList({5, 9, 0})), (ListPlace{4, 0}));
    EXPECT_EQ(PlaceOf(KeepInList({0, 2, 5})), (ListPlace{0, 0}));
    EXPECT_EQ(PlaceOf(KeepInList({25, 10, 9})), (ListPlace{10, 9}));
}

// The state is built as count, top, bar. Page keys move the top by ten, but never past count minus
// 9, and only when there are more than nine entries. Down on the last entry moves the window and
// pulls the bar back, so 15 plus 9 becomes 16 plus 8, still entry 24.
TEST(PopupKeys, PickListSteps)
{
    struct Case {
        const char* name;
        int count;
        ListPlace from;
        int key;
        ListPlace to;
        // These members have defaults, so most rows give only the name, count, places and key.
        PickAction action = PickAction::Stay;
        bool typed = false;
        bool textEmpty = true;
        int command = 0;
    };
    const Case cases[] = {
        {"up moves the bar", 25, {4, 3}, Key::Up, {4, 2}},
        {"up on the first row moves the window", 25, {4, 0}, Key::Up, {3, 0}},
        {"up at the top stays", 25, {0, 0}, Key::Up, {0, 0}},
        {"down moves the bar", 25, {4, 3}, Key::Down, {4, 4}},
        {"down on the last row moves the window", 25, {4, 9}, Key::Down, {5, 9}},
        {"down on the last entry stays on it", 25, {15, 9}, Key::Down, {16, 8}},
        {"down in a short list stops at its end", 3, {0, 2}, Key::Down, {0, 2}},
        {"the wheel moves the window first", 25, {4, 3}, Key::WheelUp, {3, 3}},
        {"the wheel up at the top moves the bar", 25, {0, 3}, Key::WheelUp, {0, 2}},
        {"the wheel down moves the window", 25, {4, 3}, Key::WheelDown, {5, 3}},
        {"the wheel down at the end moves the bar", 25, {16, 3}, Key::WheelDown, {16, 4}},
        {"page down", 25, {0, 3}, Key::PageDown, {10, 3}},
        {"page down near the end shows the last nine", 25, {10, 3}, Key::PageDown, {16, 3}},
        {"page up", 25, {16, 3}, Key::PageUp, {6, 3}},
        {"page up stops at the top", 25, {6, 3}, Key::PageUp, {0, 3}},
        {"page keys need more than nine entries", 9, {0, 3}, Key::PageDown, {0, 3}},
        {"an empty list does not move", 0, {0, 0}, Key::Down, {0, 0}},
        {"enter chooses", 25, {4, 3}, Key::Enter, {4, 3}, PickAction::Choose},
        {"enter in an empty list stays", 0, {0, 0}, Key::Enter, {0, 0}},
        {"enter after typing searches", 25, {4, 3}, Key::Enter, {4, 3}, PickAction::Search, true, false},
        {"enter after typing and deleting cancels", 25, {4, 3}, Key::Enter, {4, 3}, PickAction::Cancel, true, true},
        {"esc cancels", 25, {4, 3}, Key::Esc, {4, 3}, PickAction::Cancel},
        {"the close request closes",
         25,
         {4, 3},
         Key::Command,
         {4, 3},
         PickAction::Close,
         false,
         true,
         CMD_CLOSE_REQUEST},
        {"another command stays", 25, {4, 3}, Key::Command, {4, 3}, PickAction::Stay, false, true, 1079},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Typed tells whether search text was entered and textEmpty whether that text is now
        // empty. Enter then searches, or cancels once the text has been emptied.
        const PickStep step = StepPickList({c.count, c.from.top, c.from.bar}, c.key, c.command, c.typed, c.textEmpty);
        EXPECT_EQ(step.action, c.action);
        EXPECT_EQ(PlaceOf(step.state), c.to);
        EXPECT_EQ(step.state.count, c.count);
    }
}

} // namespace
} // namespace sorvi::screen::test
