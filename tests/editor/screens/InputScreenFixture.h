#pragma once
// The real input screens in the editor harness: the levels run with
// MakeInputScreen, a unit master of the test's own, and the cursor moved
// and values typed as the user does.
#include "tests/editor/LevelFixture.h"

#include "common/settings/GlobalInform.h"
#include "editor/screens/PriceScreens.h"
#include "estimate/masters/Kubun.h"
#include "tests/support/TempFolder.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace sorvi::editor::test {

class InputScreenTest : public LevelTest {
protected:
    static constexpr int kFirstLine = 5;  // the first row's line at the top level
    static constexpr int kTotalLine = 25; // the totals line of a screen of 27 lines

    void SetUp() override
    {
        LevelTest::SetUp();
        screens = MakeInputScreen;
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(temp.Path()), "m\nkg\n");
        units.Load(1, temp.Path());
    }

    // Runs the editor on the screen with the priority mode. The item and
    // expense rows get a unit, so that the unit cell on their way does not
    // open the unit list by itself.
    void StartOn(int screenId, int priorityMode)
    {
        for (int id = 0; id < document->RowCount(); ++id) {
            KojiEstim_Tag* row = document->Row(id);
            if (row->inUse != 0 && (row->kind == RowItem || row->kind == RowExpense) && row->unit[0] == '\0')
                std::strcpy(row->unit, "m");
        }
        document->header.lastInputScreen = screenId;
        document->header.priorityMode = priorityMode;
        StartEditor();
    }
    // The cursor from the first cell of its row to cell n, by Enter (Right
    // would move the caret through a text first).
    void ToCell(int n)
    {
        for (int i = 0; i < n; ++i)
            Feed(Char(13));
    }
    // Types the text over the cell under the cursor (emptied with
    // Backspace unless it shows 0, over which a minus sign can be typed)
    // and ends it with Enter.
    void Enter(const std::string& typed, bool overZero = false)
    {
        if (!overZero)
            Feed(std::vector<GETKEY>(12, Char(8)));
        Feed(Chars(typed));
        Feed(Char(13));
    }
    // From the first cell of the row: the quantity typed into cell 2, the
    // unit passed, the unit price typed into cell 4.
    void TypeQuantityAndUnitPrice(const std::string& quantity, const std::string& unitPrice)
    {
        ToCell(2);
        Enter(quantity);
        ASSERT_EQ(Cell(), 3);
        Feed(Char(13));
        Enter(unitPrice);
    }
    // The cursor to the row at the view index.
    void GoTo(int index)
    {
        while (CursorIndex() < index)
            Feed(Key(VK_DOWN));
        while (CursorIndex() > index)
            Feed(Key(VK_UP));
    }
    int Cell() const
    {
        int top = 0, field = 0, slot = 0;
        Level()->CurrentScreen()->grid->GetPosition(top, field, slot);
        return field;
    }
    KojiEstim_Tag& RowAt(int index) const { return *document->Row(document->Items[index]); }

    // A column title or totals caption of a screen.
    struct Title {
        int screen;
        int line;
        int column;
        const char* text;
    };
    // Each title stands at its place in colour 5; the screens are reached
    // with Shift+Right in the order of the list.
    void ExpectTitles(std::span<const Title> titles)
    {
        for (const Title& t : titles) {
            for (int i = 0; i < 8 && ScreenId() != t.screen; ++i)
                Feed(Key(VK_RIGHT, true));
            ASSERT_EQ(ScreenId(), t.screen);
            const int end = t.column + static_cast<int>(std::strlen(t.text)) - 1;
            EXPECT_EQ(Row(t.line, t.column, end), t.text) << t.screen << " " << t.column;
            EXPECT_EQ(Fore(t.column, t.line), 5) << t.screen << " " << t.column;
        }
    }

    KUBUN units;

    static void SetUnitPriceDecimals(int decimals)
    {
        INFORM record = sorvi::settings::CurrentInform();
        record.unitPriceDecimals = decimals;
        sorvi::settings::SetInform(record);
    }
};

} // namespace sorvi::editor::test
