// Text and amount fields: binding, display, clearing, frames and input.
#include "tests/screen/DocumentFixture.h"

#include "screen/forms/InpStructCurrency.h"
#include "screen/forms/InpStructKString.h"
#include "screen/forms/InpStructString.h"
#include "screen/WindowMessages.h"
#include "common/text/SjisLiteral.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

// The record the fields bind to through member pointers; each array keeps one byte for the
// terminator, so `name` holds 20 characters and `note` holds 8.
struct Item {
    char name[21] = {};
    sorvi::money::Amount amount;
    char note[9] = {};
};

// Keys that end a field's input, with -1 closing the list; 13 and 27 are fed below as Enter and
// Esc, and the kanji test sees Down end its field as 24.
const int Exits[] = {13, 27, 5, 24, -1};

using InputField = DocumentTest;

TEST_F(InputField, TextFieldsBindToTheirRecordAndAreCutToTheScreenAndTheirText)
{
    Item a;
    Item b;
    std::strcpy(a.name, "first");
    std::strcpy(b.name, "second");
    // Column 95, row 0, width 10; `Display` adds its argument to the row, so `Display(4)` writes
    // row 4, and the width is cut at the screen's edge while `GetWidth` still reports 10.
    InpStructString name(95, 0, 10, Exits, &Item::name, "name");
    name.screen = screen.get();
    name.record = &a;
    name.Display(4);
    EXPECT_EQ(name.length, 5); // ends at the screen's edge
    EXPECT_EQ(Row(4, 95, 100), "first ");
    name.record = &b;
    // Rebinding makes `text` point into the new record, and the cut length is worked out again.
    name.Bind();
    EXPECT_EQ(name.text, b.name);
    EXPECT_EQ(name.length, 5);
    EXPECT_EQ(name.GetWidth(), 10);

    // Never more than the bound text holds.
    InpStructString wide(1, 0, 40, Exits, &Item::note, "");
    // Width 40 is capped by the bound array: `note` has 9 bytes, so the length is 8.
    EXPECT_EQ(wide.length, 8);

    // A standalone field keeps the text its owner gave it.
    char own[11] = "own";
    // A field made with `RecordText()` has no member to bind, so `Bind` leaves the `text` its
    // owner set in place even with a record attached.
    InpStructString standalone(1, 3, 10, Exits, RecordText(), "");
    standalone.screen = screen.get();
    standalone.id = 7;
    standalone.text = own;
    standalone.record = &a;
    standalone.Bind();
    EXPECT_EQ(standalone.text, own);
    standalone.Display(0);
    EXPECT_EQ(Row(3, 1, 10), "own       ");

    // `HasValue` is 1 only while a record is bound and its text is non-empty.
    EXPECT_EQ(name.HasValue(), 1);
    b.name[0] = '\0';
    EXPECT_EQ(name.HasValue(), 0);
    name.record = nullptr;
    EXPECT_EQ(name.HasValue(), 0);

    // `Clear` blanks the same cells that `Display(4)` wrote.
    name.Clear(4);
    EXPECT_EQ(Row(4, 95, 100), "      ");
}

TEST_F(InputField, AmountsAreShownWithTheirDecimalsAndPadding)
{
    // Amounts are raw values with four decimals, so 850000 is 85 and 12345000 is 1234.5, shown as
    // "1234.50" with two decimals.
    struct Case {
        const char* name;
        std::int64_t amount;
        int decimals;
        int blankWhenZero;
        int padBlanks;
        int padZeros;
        std::string cells; // columns 5 .. 20 of the row; the field is 9 .. 16
    };
    // With one decimal, `padBlanks` turns "85" into "85  ", and `padZeros` gives "85 0", so the
    // whole digits line up with "85.5". A nine-digit amount starts at column 8, one left of the
    // field.
    const std::vector<Case> cases = {
        {"two decimals", 12345000, 2, 0, 0, 0, "#### 1234.50####"},
        {"whole amount drops its zero fraction", 850000, 2, 0, 0, 0, "####      85####"},
        {"zero shown", 0, 0, 0, 0, 0, "####       0####"},
        {"zero blank", 0, 0, 1, 0, 0, "####        ####"},
        {"non-zero with blank zero", -30000, 0, 1, 0, 0, "####      -3####"},
        {"padded with blanks", 850000, 1, 0, 1, 0, "####    85  ####"},
        {"decimal amount not padded", 855000, 1, 0, 1, 0, "####    85.5####"},
        {"padded with zeros", 850000, 1, 0, 0, 1, "####    85 0####"},
        {"wider than the field starts further left", 1234567890000, 0, 0, 0, 0, "###123456789####"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Item row;
        row.amount = sorvi::money::Amount(c.amount);
        InpStructCurrency amount(9, 1, 8, c.decimals, Exits, &Item::amount, "", 0);
        amount.screen = screen.get();
        amount.record = &row;
        amount.blankWhenZero = c.blankWhenZero;
        amount.padBlanks = c.padBlanks;
        amount.padZeros = c.padZeros;
        // Filling the row with '#' shows exactly which cells `Display` writes and which it leaves
        // alone.
        screen->PutText(1, 6, std::string(30, '#').c_str());
        amount.Display(5);
        EXPECT_EQ(Row(6, 5, 20), c.cells);
        EXPECT_EQ(amount.HasValue(), c.amount != 0 ? 1 : 0);
    }
}

TEST_F(InputField, FramesAreSunkenWhiteBoxesOutsideTheLineHistory)
{
    Item row;
    InpStructString name(11, 3, 6, Exits, &Item::name, "");
    name.screen = screen.get();
    surface->Forget();
    name.DrawFrame();
    // The fill reaches 2 pixels past the cells: column 11 gives x = 8*10-2 = 78, and the last
    // cell, 11+6-1 = 16, gives a right edge of 8*16+2.
    const std::vector<SurfaceCall> fills = surface->CallsOf(Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 1u);
    // Cells 11..16 of row 3: 8-pixel cells, rows of 20 pixels.
    EXPECT_EQ(fills[0].x, 8 * 10 - 2);
    EXPECT_EQ(fills[0].y, 20 * 2 - 2);
    EXPECT_EQ(fills[0].right, 8 * 16 + 2);
    EXPECT_EQ(fills[0].bottom, 20 * 3 + 2);
    EXPECT_EQ(fills[0].colour, White);
    const std::vector<SurfaceCall> lines = surface->CallsOf(Kind::Polyline);
    // Six lines draw the sunken edge, grey first and white from the fourth on; none of them enters
    // the screen's line history.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].colour, (Rgb{128, 128, 128}));
    EXPECT_EQ(lines[0].points.front(), (PixelPoint{77, 63}));
    EXPECT_EQ(lines[3].colour, White);
    EXPECT_EQ(lines[5].points.back(), (PixelPoint{8 * 16 + 4, 36}));
    EXPECT_EQ(screen->LineHistory.Count, 0);

    InpStructCurrency amount(20, 4, 10, 2, Exits, &Item::amount, "", 0);
    amount.screen = screen.get();
    surface->Forget();
    amount.DrawFrame();
    // Width 10 from column 20 ends at column 29, so the right edge is 8*29+2.
    EXPECT_EQ(surface->CallsOf(Kind::FillRectangle)[0].right, 8 * 29 + 2);
    (void)row;
}

TEST_F(InputField, AWideTextFieldEditsItsWholeLengthOverItsNeighbours)
{
    Item row;
    // Width 15 is edited while 8, the last argument, is what `GetWidth` reports.
    InpStructString name(10, 1, 15, Exits, &Item::name, "名称を入力"_sj, 8);
    name.screen = screen.get();
    name.record = &row;
    std::vector<int> wideDuringEdit;
    Start([&](WinManager& s) {
        results.push_back(name.Input(4));
        results.push_back(s.FieldChanged);
        wideDuringEdit.push_back(s.WideEdit);
        s.WaitKey(1, 1, Exits, nullptr);
    });
    // Checked while the thread is inside `Input`: the screen is in wide-edit mode until the field
    // returns, which the thread sees reset to 0.
    EXPECT_EQ(screen->WideEdit, 1);
    Feed(Chars("abcdefghijkl\r"));
    EXPECT_STREQ(row.name, "abcdefghijkl");
    // Row 1 plus offset 4 gives row 5, and the edit spans all 15 columns, 10 to 24.
    EXPECT_EQ(Row(5, 10, 24), "abcdefghijkl   ");
    EXPECT_EQ(results, (std::vector<int>{13, 1}));
    EXPECT_EQ(wideDuringEdit, std::vector<int>{0});
    EXPECT_EQ(name.GetWidth(), 8);
    FeedLast({Char(27)});
}

TEST_F(InputField, TheKanjiFieldOpensTheInputMethod)
{
    Item row;
    InpStructKString name(10, 0, 20, Exits, &Item::name, "");
    name.screen = screen.get();
    name.record = &row;
    Start([&](WinManager&) { results.push_back(name.Input(2)); });
    std::vector<std::uintptr_t> states; // open-state requests, not the window placements
    // Only requests with `lParam` 0 carry the open state; `wParam` 1 asks for the input method to
    // open.
    for (const HostRequest& r : host.RequestsFor(UM_IME)) {
        if (r.lParam == 0)
            states.push_back(r.wParam);
    }
    EXPECT_EQ(states, std::vector<std::uintptr_t>{1});
    FeedLast({Special(VK_DOWN)});
    EXPECT_EQ(results, std::vector<int>{24});
}

TEST_F(InputField, PaddedAmountsAreTypedWhereTheirDigitsStand)
{
    Item first;
    first.amount = sorvi::money::Amount(850000); // 85, shown "85  " with one decimal
    Item second;
    second.amount = sorvi::money::Amount(70000); // 7, in column 1 with two decimals
    // `padded` sits at column 10 with width 8 and one decimal; `left` sits at column 1 with width
    // 6 and two decimals.
    InpStructCurrency padded(10, 0, 8, 1, Exits, &Item::amount, "金額"_sj, 0);
    InpStructCurrency left(1, 1, 6, 2, Exits, &Item::amount, "", 0);
    for (InpStructCurrency* field : {&padded, &left}) {
        field->screen = screen.get();
        field->padBlanks = 1;
    }
    padded.record = &first;
    left.record = &second;
    Start([&](WinManager& s) {
        padded.Display(3);
        results.push_back(padded.Input(3));
        left.Display(3);
        results.push_back(left.Input(3));
        s.WaitKey(1, 1, Exits, nullptr);
    });
    // The edit ends two columns left of the field's end: "85" stays put.
    EXPECT_EQ(Row(3, 8, 17), "      85  ");
    Feed(Chars("7"));
    EXPECT_EQ(Row(3, 8, 17), "     857  "); // typed where the digits stand
    Feed(Chars("\r"));
    // Typing 7 after 85 gives 857, which is 8570000 raw; after the edit, the field's column and
    // width are back to those it was made with.
    EXPECT_EQ(first.amount.Raw(), 8570000);
    EXPECT_EQ(Row(3, 8, 17), "     857  ");
    EXPECT_EQ(padded.column, 10);
    EXPECT_EQ(padded.width, 8);
    // In column 1 the edit starts at column 1 and is cut by what lies left.
    EXPECT_EQ(Row(4, 1, 6), "  7   ");
    Feed(Chars("2\r"));
    EXPECT_EQ(second.amount.Raw(), 720000);
    EXPECT_EQ(Row(4, 1, 6), " 72   ");
    EXPECT_EQ(left.column, 1);
    EXPECT_EQ(left.width, 6);
    EXPECT_EQ(results, (std::vector<int>{13, 13}));
    // Esc ends the thread's last `WaitKey`, so the routine can finish.
    FeedLast({Char(27)});
}

} // namespace
} // namespace sorvi::screen::test
