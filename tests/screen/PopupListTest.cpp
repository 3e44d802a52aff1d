// The pop-up menu and the pick list on a real document thread: keys in,
// choices, cells and remembered positions out.
#include "tests/screen/DocumentFixture.h"

#include "screen/KeyCodes.h"
#include "common/text/SjisLiteral.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

using PopupMenu = DocumentTest;
using PickListTest = DocumentTest;

std::vector<PopupMenuItem> BudgetMenu()
{
    return {{"1.予算"_sj, {}}, {"2.見積"_sj, {}}, {"3.取消"_sj, {}}};
}

// 1-based column and row where text first stands on the screen; row 0 when
// it is nowhere.
struct Place {
    int column = 0;
    int row = 0;
};

Place Find(WinManager& screen, const std::string& text)
{
    for (int row = 1; row <= screen.TextYLength; ++row) {
        const std::string line(screen.CellText(0, row - 1), static_cast<std::size_t>(screen.TextXLength));
        const std::size_t at = line.find(text);
        if (at != std::string::npos)
            return {static_cast<int>(at) + 1, row};
    }
    return {};
}

TEST_F(PopupMenu, TypedDigitChoosesItsItemAndTheAreaIsRestored)
{
    screen->PutText(1, 3, "underneath the menu");
    const std::string before = Row(3) + Row(4) + Row(5) + Row(6) + Row(7);
    const std::vector<PopupMenuItem> items = BudgetMenu();
    int chosen = -2;
    Start([&](WinManager& s) { chosen = s.MenuSelect("入力画面"_sj, 3, items.data(), 0, -1); });
    const Place first = Find(*screen, "1.予算"_sj);
    ASSERT_NE(first.row, 0);
    EXPECT_EQ(Fore(first.column, first.row), 7); // the first item is marked
    EXPECT_EQ(Back(first.column, first.row), 0);
    const Place title = Find(*screen, "入力画面"_sj);
    EXPECT_EQ(title.row, first.row - 1);
    EXPECT_EQ(Back(title.column, title.row), 5);
    Feed(Chars("x")); // not the first character of any item
    FeedLast(Chars("2"));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(Row(3) + Row(4) + Row(5) + Row(6) + Row(7), before);
    EXPECT_EQ(screen->SavedAreas.size(), 0u);
}

TEST_F(PopupMenu, HotLettersTakeEitherCase)
{
    const std::vector<PopupMenuItem> items = {{"A.Add", {}}, {"B.Bye", {}}, {"-.None", {}}};
    Start([&](WinManager& s) {
        results.push_back(s.MenuSelect("", 3, items.data(), 0, 0));
        results.push_back(s.MenuSelect("", 3, items.data(), 0, 0));
        results.push_back(s.MenuSelect("", 3, items.data(), 0, 0));
    });
    Feed(Chars("b"));
    Feed(Chars("c-"));
    FeedLast(Chars("A"));
    EXPECT_EQ(results, (std::vector<int>{1, 2, 0}));
}

TEST_F(PopupMenu, UpAndDownWrapAround)
{
    const std::vector<PopupMenuItem> items = BudgetMenu();
    int chosen = -2;
    Start([&](WinManager& s) {
        chosen = s.MenuSelect("", 3, items.data(), 0, 0);
        results.push_back(chosen);
        chosen = s.MenuSelect("", 3, items.data(), 0, 2);
    });
    Feed(Special(VK_UP));
    const Place last = Find(*screen, "3.取消"_sj);
    const Place first = Find(*screen, "1.予算"_sj);
    EXPECT_EQ(Back(last.column, last.row), 0);
    EXPECT_EQ(Back(first.column, first.row), 0xFF); // drawn again in black on its background
    EXPECT_EQ(Map(first.column, first.row), 7);
    EXPECT_EQ(Fore(first.column, first.row), 0);
    Feed(Char(13));
    EXPECT_EQ(results, std::vector<int>{2});
    Feed(Special(VK_DOWN));
    FeedLast({Char(13)});
    EXPECT_EQ(chosen, 0);
}

TEST_F(PopupMenu, EscAndTheCloseRequestGiveTheCancelValue)
{
    const std::vector<PopupMenuItem> items = BudgetMenu();
    Start([&](WinManager& s) {
        results.push_back(s.MenuSelect("", 3, items.data(), 1, 0));
        results.push_back(s.MenuSelect("", 3, items.data(), 0, 0));
        results.push_back(s.MenuSelect("", 3, items.data(), 1, 0));
    });
    Feed(Char(27));
    Feed(Char(27));
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    EXPECT_EQ(results, (std::vector<int>{2, -1, 2}));
}

TEST_F(PopupMenu, AClickMarksAnItemAndARefusingCallbackKeepsTheMenuOpen)
{
    int asked = 0;
    std::vector<PopupMenuItem> items = {
        {"Open", {}},
        {"Save", [&](WinManager&) { return ++asked >= 2 ? 1 : 0; }},
        {"Quit", {}},
    };
    int chosen = -2;
    Start([&](WinManager& s) { chosen = s.MenuSelect("File", 3, items.data(), 0, 0); });
    const Place save = Find(*screen, "Save");
    ASSERT_NE(save.row, 0);
    const int x = save.column * screen->CharWidth;
    const int y = (save.row - 1) * screen->LineHeight + 3;
    Feed(Chars("s")); // no hot letters: "Open" has no point as its second byte
    Feed(CommandRecord(CMD_MOUSE_CLICK, x, y));
    EXPECT_EQ(Back(save.column, save.row), 0);
    Feed(Char(13)); // refused: the menu stays, the item stays current
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Back(save.column, save.row), 0);
    EXPECT_EQ(chosen, -2);
    FeedLast({Char(13)});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(chosen, 1);
}

TEST_F(PopupMenu, KeysTypedAheadAreEachActedOn)
{
    const std::vector<PopupMenuItem> items = BudgetMenu();
    Start([&](WinManager& s) { results.push_back(s.MenuSelect("", 3, items.data(), 0, 0)); });
    FeedLast({Special(VK_DOWN), Special(VK_DOWN), Char(13)});
    EXPECT_EQ(results, std::vector<int>{2});
}

TEST_F(PopupMenu, ADoubleByteCharacterIsNoHotLetter)
{
    // The trail byte of this katakana is "A", the first letter of an item.
    const std::vector<PopupMenuItem> items = {{"A.Add", {}}, {"B.Bye", {}}};
    Start([&](WinManager& s) { results.push_back(s.MenuSelect("", 2, items.data(), 0, 0)); });
    FeedLast(Chars("ア"_sj + std::string("b")));
    EXPECT_EQ(results, std::vector<int>{1});
}

// A routine that opens the list at (40, 5) again and again, each time over
// the same array filled afresh with the entries (and the count of counts[n]
// for the n-th opening, when given), keeping the value chosen each time, until
// the close request.
class PickRoutine {
public:
    explicit PickRoutine(int entries)
    {
        for (int i = 0; i < entries; ++i)
            initial.push_back(100 + i);
        values.reserve(64); // the array keeps its address
    }
    void Run(WinManager& s)
    {
        for (std::size_t opening = 0;; ++opening) {
            values.assign(initial.begin(), initial.end());
            const int count = opening < counts.size() ? counts[opening] : static_cast<int>(values.size());
            s.MoveCursor(40, 5);
            int* data = values.data();
            const int got = s.PickList(
                "一覧"_sj, data, count,
                [](WinManager& screen, int column, int row, int value) {
                    screen.PutText(column, row, std::to_string(value).c_str());
                },
                6, search, 20, nullptr);
            results.push_back(got == 1 ? s.PickValue : -1);
            if (s.Command == CMD_CLOSE_REQUEST)
                return;
        }
    }
    std::vector<int> initial;
    std::vector<int> values;
    std::vector<int> counts;
    PickSearch search;
    std::vector<int> results; // the value chosen, -1 for none
};

// The value shown on the first list row and the value under the bar.
struct ListView {
    int first = -1;
    int bar = -1;
};

ListView Shown(WinManager& screen)
{
    const Place title = Find(screen, "HELP ESC:"_sj);
    ListView view;
    if (title.row == 0)
        return view;
    for (int slot = 0; slot < 10; ++slot) {
        const int row = title.row + 1 + slot;
        const std::string cells(screen.CellText(43, row - 1), 6);
        const int value = std::atoi(cells.c_str() + 2);
        if (slot == 0)
            view.first = value;
        if (screen.CellAttr(43, row - 1)[1] == 7)
            view.bar = value;
    }
    return view;
}

TEST_F(PickListTest, PagesAndReopensWhereTheUserLeftIt)
{
    PickRoutine routine(25);
    Start([&](WinManager& s) { routine.Run(s); });
    EXPECT_EQ(Shown(*screen).first, 100);
    EXPECT_EQ(Shown(*screen).bar, 100);
    Feed(Special(VK_NEXT));
    EXPECT_EQ(Shown(*screen).first, 110);
    Feed(Special(VK_NEXT)); // top 10: 25 - 9
    EXPECT_EQ(Shown(*screen).first, 116);
    Feed(Special(VK_NEXT));
    EXPECT_EQ(Shown(*screen).first, 116);
    Feed(Special(VK_DOWN));
    Feed(Special(VK_DOWN));
    EXPECT_EQ(Shown(*screen).bar, 118);
    Feed(Char(27));
    EXPECT_EQ(routine.results, std::vector<int>{-1});
    // Opened again: the same window and bar.
    EXPECT_EQ(Shown(*screen).first, 116);
    EXPECT_EQ(Shown(*screen).bar, 118);
    Feed(Special(VK_PRIOR));
    EXPECT_EQ(Shown(*screen).first, 106);
    Feed(Char(13));
    EXPECT_EQ(routine.results, (std::vector<int>{-1, 108}));
    Close(); // before the routine goes
}

TEST_F(PickListTest, MovesStayInsideTheList)
{
    PickRoutine routine(15);
    Start([&](WinManager& s) { routine.Run(s); });
    for (int i = 0; i < 12; ++i)
        Feed(Special(VK_DOWN));
    EXPECT_EQ(Shown(*screen).first, 103);
    EXPECT_EQ(Shown(*screen).bar, 112);
    Feed(Char(13));
    EXPECT_EQ(routine.results, std::vector<int>{112});
    EXPECT_EQ(Shown(*screen).bar, 112);
    for (int i = 0; i < 5; ++i)
        Feed(Special(VK_DOWN)); // the bar stops at the last entry
    EXPECT_EQ(Shown(*screen).bar, 114);
    Feed(Char(26)); // wheel down: nothing more below
    EXPECT_EQ(Shown(*screen).bar, 114);
    for (int i = 0; i < 20; ++i)
        Feed(Special(VK_UP));
    EXPECT_EQ(Shown(*screen).first, 100);
    EXPECT_EQ(Shown(*screen).bar, 100);
    Feed(Char(23)); // wheel up at the top
    Feed(Char(26)); // wheel down moves the window
    EXPECT_EQ(Shown(*screen).first, 101);
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    EXPECT_EQ(routine.results, (std::vector<int>{112, -1}));
}

TEST_F(PickListTest, KeysTypedAheadAreEachActedOn)
{
    PickRoutine routine(15);
    Start([&](WinManager& s) { routine.Run(s); });
    Feed({Special(VK_DOWN), Special(VK_DOWN), Char(13), Special(VK_UP), Char(13)});
    EXPECT_EQ(routine.results, (std::vector<int>{102, 101}));
    Close(); // before the routine goes
}

TEST_F(PickListTest, SearchNarrowsOrChoosesAndAnEmptyTextCancels)
{
    PickRoutine routine(25);
    std::vector<std::string> asked;
    routine.search = [&](WinManager&, const char* typed, int& result, int warn) {
        asked.push_back(std::string(typed) + (warn == 1 ? "!" : "?"));
        if (std::string(typed) == "7") {
            routine.values.assign({107, 117, 127});
            result = 3;
            return 0;
        }
        if (std::string(typed) == "120") {
            result = 120;
            return 1;
        }
        return 0; // nothing found: result stays -1
    };
    Start([&](WinManager& s) { routine.Run(s); });
    Feed(Chars("9\r"));
    EXPECT_EQ(Shown(*screen).first, 100); // nothing changed
    Feed({Char(8)});
    Feed(Chars("7\r"));
    EXPECT_EQ(Shown(*screen).first, 107);
    EXPECT_EQ(Shown(*screen).bar, 107);
    EXPECT_EQ(Row(10, 44, 63).find("127"), 2u);
    EXPECT_EQ(Row(5, 35, 40), "      "); // the search field is blanked
    Feed({Special(VK_DOWN), Char(13)});
    EXPECT_EQ(routine.results, std::vector<int>{117});
    Feed(Chars("120\r"));
    EXPECT_EQ(routine.results, (std::vector<int>{117, 120}));
    Feed(Chars("5"));
    Feed({Char(8), Char(13)}); // typed, then emptied: cancelled
    EXPECT_EQ(routine.results, (std::vector<int>{117, 120, -1}));
    EXPECT_EQ(asked, (std::vector<std::string>{"9!", "7!", "120!"}));
    Close(); // before the routine goes
}

TEST_F(PickListTest, AnEmptyListOnlyLeavesAndLeavesNoBarBehindTheList)
{
    PickRoutine routine(3);
    routine.counts = {0, 3};
    Start([&](WinManager& s) { routine.Run(s); });
    EXPECT_EQ(Shown(*screen).bar, -1);
    Feed(Char(13)); // nothing typed, nothing to choose
    Feed(Special(VK_DOWN));
    Feed(Special(VK_NEXT));
    EXPECT_TRUE(routine.results.empty());
    Feed(Char(27));
    // The same array with entries now: the bar stands on the first.
    EXPECT_EQ(Shown(*screen).bar, 100);
    Feed(Char(13));
    EXPECT_EQ(routine.results, (std::vector<int>{-1, 100}));
    Close(); // before the routine goes
}

TEST_F(PickListTest, TheCloseRequestLeavesWithoutChoosing)
{
    PickRoutine routine(5);
    Start([&](WinManager& s) { routine.Run(s); });
    Feed(Special(VK_DOWN));
    FeedLast({CommandRecord(CMD_CLOSE_REQUEST)});
    EXPECT_EQ(routine.results, std::vector<int>{-1});
    EXPECT_EQ(screen->SavedAreas.size(), 0u);
    EXPECT_EQ(Find(*screen, "HELP ESC:"_sj).row, 0);
}

} // namespace
} // namespace sorvi::screen::test
