// The typed cells of the estimate rows fed through the real editor: keys in
// on the document thread, the row's columns, the screen, the message line,
// warnings and the input-method state out.
#include "tests/editor/CellScreen.h"
#include "tests/editor/LevelFixture.h"

#include "common/settings/GlobalInform.h"
#include "estimate/files/FileFields.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"
#include "estimate/masters/Kubun.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace sorvi::editor::test {
namespace {

using sorvi::money::Amount;

// Grid row i of the current screen is drawn on screen line kFirstLine + i; the tests turn a screen
// line back into a grid row with line - kFirstLine.
constexpr int kFirstLine = 5; // the first record line of the grid at the top level

// Starts from the default settings record each time and changes only the two decimal counts, so
// one call never keeps a value from an earlier call; the tests call it before StartEditor.
void SetDecimals(int quantity, int unitPrice)
{
    INFORM record = sorvi::estimate::test::DefaultSettings();
    record.quantityDecimals = quantity;
    record.unitPriceDecimals = unitPrice;
    sorvi::settings::SetInform(record);
}

// Fixture over LevelTest with the standard cell layout: each test adds rows through tree before
// StartEditor, then drives keys with Feed and reads back the document's rows, the grid position
// and the screen text.
class CellsTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        // Installs the standard cells after the base setup, so every test here edits the same
        // column layout unless it installs its own, as the vendor test does.
        screens = CellScreens(StandardCells);
    }

    // A live item row at level 0 with a unit (so that the unit cell does
    // not open its list).
    int ItemRow(Amount quantity, Amount unitPrice, const char* name = "")
    {
        // Parent -1 puts the row at the top level; the returned id is what document->Row takes.
        const int id = tree->Add(-1, RowItem, quantity, unitPrice);
        // CopyField is given the field's size, so "m" is written within the fixed-size unit array.
        sorvi::estimate::CopyField(document->Row(id)->unit, sizeof document->Row(id)->unit, "m");
        document->Row(id)->name.Set(name);
        return id;
    }
    // From the first cell of the cursor row to cell k with Enter.
    void EnterTo(int k)
    {
        // Each Enter (character 13) commits the current cell and moves one cell right, so k
        // presses from the first cell land on cell k; this holds only while no cell on the way
        // opens a list, which is why ItemRow gives every row a unit.
        for (int i = 0; i < k; ++i)
            Feed(Char(13));
    }
    // The cell the grid's cursor stands on.
    int CellIndex() const
    {
        // GetPosition fills the top row, the field and a slot; only the field, the cell index, is
        // returned.
        int top = 0, field = 0, slot = 0;
        Level()->CurrentScreen()->grid->GetPosition(top, field, slot);
        return field;
    }
    // Gives the cell object itself, for checks such as AcceptsValue, HasValue or Text that the
    // screen text cannot show.
    InpStruct& Cell(int k) const { return *Level()->CurrentScreen()->cells[static_cast<std::size_t>(k)]; }
    std::string Message(const std::string& expected) const
    {
        // Reads only as many bytes of the message line, from column 1, as the expected text has,
        // so the comparison is on that prefix.
        return Row(screen->MessageLine, 1, static_cast<int>(expected.size()));
    }
    // kColumns holds each cell's first screen column; the read spans width bytes from there, both
    // ends included.
    std::string CellText(int line, int k, int width) const { return Row(line, kColumns[k], kColumns[k] + width - 1); }
    std::vector<std::string> Warnings() const
    {
        // Collects the text of every message box shown so far; tests that count warnings clear the
        // boxes first.
        std::vector<std::string> out;
        for (const auto& box : Boxes())
            out.push_back(box.text);
        return out;
    }
};

// ---- Limits of quantities and unit prices ----------------------------------------------------

TEST_F(CellsTest, QuantityAndProductLimitsAreCheckedOnTheFixedPointValues)
{
    // Each case edits one cell of its own row; a null warning means the value is stored and the
    // cursor moves on, otherwise one warning, one beep, a zeroed value and the cursor kept on the
    // cell are expected.
    struct Case {
        int cell;
        Amount quantity, unitPrice; // the row before the edit
        const char* typed;
        const char* warning; // null: accepted
        Amount stored;       // the edited column after the edit
    };
    // The two warning texts the cases expect: digits for a typed quantity with too many integer
    // digits, product for a quantity times unit price too long to show.
    const char* digits = "桁オーバーです."_sj;
    const char* product = "計算結果が桁オーバーです."_sj;
    // Amounts are fixed-point with four decimals: Yen(1) is Amount(10000), so "9999999.99" is
    // stored as 99999999900 and Amount(5000) is half a yen. The limit is on the product's text:
    // 100 × 99999999 = 9999999900 has ten characters and passes, while 100 × 100000000 has eleven
    // digits and -9999999900 has a sign plus ten digits, and both are warned.
    const Amount yen1 = Yen(1);
    // clang-format off
    const Case cases[] = {
        {kQuantity,  {},       yen1,                  "9999999.99", nullptr, Amount(99999999900)},
        {kQuantity,  {},       yen1,                  "10000000",   digits,  {}},
        {kQuantity,  {},       Yen(99999999),         "100",        nullptr, Yen(100)},
        {kQuantity,  {},       Yen(100000000),        "100",        product, {}},
        {kQuantity,  {},       Yen(-99999999),        "100",        product, {}},       // "-" and 10 digits
        {kQuantity,  {},       Amount(5000),          "0.5",        nullptr, Amount(5000)}, // 0.25 rounds to 0
        {kUnitPrice, Yen(100), {},                    "100000000",  product, {}},
        {kUnitPrice, Yen(100), {},                    "99999999",   nullptr, Yen(99999999)},
    };
    // clang-format on
    SetDecimals(2, 0);
    // Rows are added in case order before the editor starts, so case i sits on grid row i, screen
    // line kFirstLine + i.
    for (const Case& c : cases)
        ItemRow(c.quantity, c.unitPrice);
    StartEditor();
    int line = kFirstLine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The row id is looked up under the grid row instead of assuming ids follow screen order.
        const int id = Level()->CurrentScreen()->grid->RowIdAt(line - kFirstLine);
        KojiEstim_Tag& row = *document->Row(id);
        // A reference into the row, so each check below sees what the editor has written by then.
        Amount& edited = c.cell == kQuantity ? row.budgetQuantity : row.budgetUnitPrice;
        EnterTo(c.cell);
        // Boxes and beeps are cleared so the counts below belong to this case alone.
        services.boxes->Clear();
        services.beeper->Clear();
        Feed(Char(8)); // the number editor's BackSpace empties the field
        // The trailing carriage return commits the text as Enter does.
        Feed(Chars(std::string(c.typed) + "\r"));
        if (c.warning == nullptr) {
            EXPECT_TRUE(Warnings().empty());
            EXPECT_EQ(edited, c.stored);
            // An accepted value moves the cursor to the next cell.
            EXPECT_EQ(CellIndex(), c.cell + 1);
        } else {
            EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
            EXPECT_EQ(services.beeper->Beeps().size(), 1u);
            // The value is 0 and edited again.
            EXPECT_EQ(edited, Amount());
            EXPECT_EQ(CellIndex(), c.cell);
            // Retyping 5 shows the cell still takes a value after the warning; Warnings staying at
            // one box shows no new warning came with it.
            Feed(Char(8));
            Feed(Chars("5\r"));
            EXPECT_EQ(edited, Yen(5));
            EXPECT_EQ(Warnings().size(), 1u);
        }
        // Both branches leave the cursor on the cell after the edited one; Left brings it back,
        // then Down and Ctrl+Left put it on the next row's first cell, where the next case's
        // EnterTo starts.
        Feed(Key(VK_LEFT));
        ASSERT_EQ(CellIndex(), c.cell);
        Feed(Key(VK_DOWN));
        Feed(Key(VK_LEFT, false, true)); // Ctrl+Left: the row's first cell
        // Keeps line on the row the cursor now stands on.
        ++line;
    }
}

// Covers the length, sign included, of quantity × unit price rounded to whole yen.
TEST_F(CellsTest, TheProductTextLengthRoundsHalvesAwayFromZero)
{
    // 0.5 yen and -0.5 yen are printed "1" and "-1"; 999,999,999.5 has ten
    // digits before rounding and eleven after.
    EXPECT_EQ(WholeProductTextLength(Amount(5000), Yen(1)), 1);
    // The sign counts: -0.5 yen rounds to -1, two characters.
    EXPECT_EQ(WholeProductTextLength(Amount(-5000), Yen(1)), 2);
    // 0.4999 yen rounds down to 0, still one character.
    EXPECT_EQ(WholeProductTextLength(Amount(4999), Yen(1)), 1);
    // 99999999995000 is 9999999999.5 yen: ten digits, rounding up to 10000000000 with eleven.
    EXPECT_EQ(WholeProductTextLength(Amount(99999999995000), Yen(1)), 11);
    EXPECT_EQ(WholeProductTextLength(Amount(99999999994999), Yen(1)), 10);
    // Products beyond 64 bits.
    EXPECT_EQ(WholeProductTextLength(Amount(INT64_MAX), Amount(INT64_MAX)), 30);
    // About the same magnitude, negative: thirty digits and the sign.
    EXPECT_EQ(WholeProductTextLength(Amount(INT64_MIN), Amount(INT64_MAX)), 31);
}

// ---- The cost-element cell ---------------------------------------------------------------------

TEST_F(CellsTest, ElementCellTakesAPriceOrQuantityTimesPrice)
{
    // Each case types into the element cell of its own row and gives the element quantity and unit
    // price expected after Enter.
    struct Case {
        const char* typed;
        Amount quantity, unitPrice;
    };
    // Every row's budget quantity; a typed price with no quantity keeps this as the element
    // quantity.
    const Amount budget = Yen(4);
    // In "q*p" the part before the star is the element quantity; "12*" leaves the price 0, and
    // with zero unit-price decimals "300.75" stores 300, so the fraction is dropped, not rounded
    // up.
    const Case cases[] = {
        {"12.5*300", Amount(125000), Yen(300)},
        {"300", budget, Yen(300)},
        {"12*", Yen(12), Amount()},
        {"300.75", budget, Yen(300)},
    };
    // Two quantity decimals give the 12.50 drawn below; zero unit-price decimals drop the fraction
    // of 300.75.
    SetDecimals(2, 0);
    // One identical row per case, each with budget quantity 4 and unit price 10.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        ItemRow(budget, Yen(10));
    StartEditor();
    int line = kFirstLine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const KojiEstim_Tag& row = *document->Row(Level()->CurrentScreen()->grid->RowIdAt(line - kFirstLine));
        EnterTo(kElement);
        // Arriving at the element cell puts its prompt on the message line.
        EXPECT_EQ(Message("材料単価を入力してください."_sj), "材料単価を入力してください."_sj);
        Feed(Char(25)); // Ctrl+Y empties the text
        Feed(Chars(std::string(c.typed) + "\r"));
        // elementQuantity[0] and ElementUnitPrice(0) are the first element's pair, which the typed
        // text fills.
        EXPECT_EQ(row.elementQuantity[0], c.quantity);
        EXPECT_EQ(row.ElementUnitPrice(0), c.unitPrice);
        EXPECT_EQ(CellIndex(), kElement + 1);
        Feed(Key(VK_LEFT));
        Feed(Key(VK_DOWN));
        Feed(Key(VK_LEFT, false, true));
        ++line;
    }
    // Drawn as it is typed: the quantity with its decimals when it differs
    // from the budget quantity.
    EXPECT_EQ(CellText(kFirstLine, kElement, 9), "12.50*300");
    // The price-only and fractional cases draw just the price, since their quantity equals the
    // budget quantity.
    EXPECT_EQ(CellText(kFirstLine + 1, kElement, 9), "      300");
    // A zero price is still drawn: "12*" comes back as 12*0, right-aligned in nine columns.
    EXPECT_EQ(CellText(kFirstLine + 2, kElement, 9), "     12*0");
    EXPECT_EQ(CellText(kFirstLine + 3, kElement, 9), "      300");
}

TEST_F(CellsTest, ElementCellShowsLevelSumsBeyondTwoToTheThirtyFirstYen)
{
    // The element price set here is three billion yen, above 2^31.
    const int id = ItemRow(Yen(1), Yen(1));
    document->Row(id)->elementQuantity[0] = Yen(1);
    document->Row(id)->SetElementUnitPrice(0, Yen(3000000000));
    StartEditor();
    // The cell's text is read without entering it and holds all ten digits.
    EXPECT_STREQ(static_cast<InpStructNumTanka&>(Cell(kElement)).Text(), "3000000000");
}

// Typing stars after "12" keeps one star; a nine-character text takes no more, so the element text
// never grows past nine.
TEST_F(CellsTest, RepeatedStarsKeepTheElementTextWithinTheEditWidth)
{
    const int id = ItemRow(Yen(4), Yen(10));
    StartEditor();
    EnterTo(kElement);
    Feed(Char(25));
    Feed(Chars("12"));
    // Only the first of the 40 stars is taken, giving 12*3 below.
    for (int i = 0; i < 40; ++i)
        Feed(Char('*'));
    Feed(Chars("3"));
    const auto& cell = static_cast<InpStructNumTanka&>(Cell(kElement));
    EXPECT_STREQ(cell.Text(), "12*3");
    Feed(Char(25));
    // Stars into an empty text also stop at one.
    for (int i = 0; i < 40; ++i)
        Feed(Char('*'));
    EXPECT_STREQ(cell.Text(), "*");
    Feed(Chars("123456789"));
    // Digits after the lone star stop at the nine-character width.
    EXPECT_LE(std::strlen(cell.Text()), 9u);
    // A full text takes no "*" either.
    Feed(Char(25));
    Feed(Chars("123456789"));
    Feed(Char('*'));
    EXPECT_STREQ(cell.Text(), "123456789");
    Feed(Char(25));
    // The ten typed characters are cut to nine, "*12345678": committed as no quantity and the
    // eight digits after the star as the price.
    Feed(Chars("*123456789"));
    Feed(Char(13));
    EXPECT_EQ(document->Row(id)->elementQuantity[0], Amount());
    EXPECT_EQ(document->Row(id)->ElementUnitPrice(0), Yen(12345678));
}

// ---- Inactive cells --------------------------------------------------------------------------

TEST_F(CellsTest, AUnitPriceOnARowWithChildrenShowsNothingAndTakesNothing)
{
    const int parent = ItemRow(Yen(1), {});
    tree->Add(parent, RowItem, Yen(2), Yen(300));
    const int item = ItemRow(Yen(1), {});
    StartEditor();
    // Read after StartEditor: the parent has a unit price although it was added with none, so an
    // unchanged value below shows the cell took nothing.
    const Amount before = document->Row(parent)->budgetUnitPrice;
    ASSERT_NE(before, Amount());
    // The parent's unit-price cell is drawn blank even though the row holds a value.
    EXPECT_EQ(CellText(kFirstLine, kUnitPrice, 9), std::string(9, ' '));
    EnterTo(kUnitPrice);
    ASSERT_EQ(CellIndex(), kUnitPrice);
    // AcceptsValue 0: the cursor can stand on the cell, but typing changes nothing.
    EXPECT_EQ(Cell(kUnitPrice).AcceptsValue(), 0);
    // Not even the typed 5 is echoed.
    Feed(Chars("5"));
    EXPECT_EQ(CellText(kFirstLine, kUnitPrice, 9), std::string(9, ' '));
    // Enter still moves the cursor right, with the parent's value unchanged.
    Feed(Char(13));
    EXPECT_EQ(document->Row(parent)->budgetUnitPrice, before);
    EXPECT_EQ(CellIndex(), kUnitPrice + 1);
    // The other top-level row, untouched, stays at zero.
    EXPECT_EQ(document->Row(item)->budgetUnitPrice, Amount());

    // The amount cell takes only discount rows; the unit price of a row
    // without children takes a value.
    Feed(Key(VK_DOWN));
    EXPECT_EQ(Cell(kAmount).AcceptsValue(), 0);
    // Left returns to the unit price, which on this childless row takes a value.
    Feed(Key(VK_LEFT));
    ASSERT_EQ(CellIndex(), kUnitPrice);
    EXPECT_EQ(Cell(kUnitPrice).AcceptsValue(), 1);
}

// ---- Units -----------------------------------------------------------------------------------

TEST_F(CellsTest, TheUnitListOpensAtOnceOnALiveRowWithoutAUnit)
{
    // A unit master with two entries, m then kg, in the temp folder; loading it gives the list the
    // unit cell offers.
    sorvi::test::WriteWholeFile(KUBUN::UnitFile(temp.Path()), "m\nkg\n");
    KUBUN units;
    units.Load(1, temp.Path());
    // Both rows are added without a unit, unlike ItemRow, so reaching either unit cell opens the
    // list.
    const int first = tree->Add(-1, RowItem, Yen(1), Yen(1));
    const int second = tree->Add(-1, RowItem, Yen(1), Yen(1));
    StartEditor();
    EnterTo(kUnit);
    // The list is open as soon as the cursor reaches the unit cell, with no key pressed there.
    EXPECT_EQ(screen->PickListOpen.load(), 1);
    bool titled = false;
    // The list's title is looked for on every screen line, not at one position.
    for (int line = 1; line <= Rows; ++line)
        titled = titled || Row(line).find("単位HELP ESC:終了"_sj) != std::string::npos;
    EXPECT_TRUE(titled);
    // Enter takes the highlighted first entry, m, closes the list and moves on.
    Feed(Char(13));
    EXPECT_EQ(screen->PickListOpen.load(), 0);
    EXPECT_STREQ(document->Row(first)->unit, "m");
    EXPECT_EQ(CellIndex(), kUnit + 1);
    // The unit is drawn left-aligned and padded to four columns.
    EXPECT_EQ(CellText(kFirstLine, kUnit, 4), "m   ");

    // Left without a choice, the list does not come back by itself: the unit
    // is typed, or the list asked for with End.
    Feed(Key(VK_LEFT));
    Feed(Key(VK_DOWN));
    ASSERT_EQ(screen->PickListOpen.load(), 1);
    // Esc (27) closes the list but leaves the cursor on the unit cell, with its prompt and the
    // input method on.
    Feed(Char(27));
    EXPECT_EQ(screen->PickListOpen.load(), 0);
    EXPECT_EQ(CellIndex(), kUnit);
    const std::string prompt = "単位を入力してください.(一覧:End)"_sj;
    EXPECT_EQ(Message(prompt), prompt);
    EXPECT_EQ(screen->ImeOn, 1);
    // End reopens the list; Down then Enter picks the second entry, kg.
    Feed(Key(VK_END));
    ASSERT_EQ(screen->PickListOpen.load(), 1);
    Feed(Key(VK_DOWN));
    Feed(Char(13));
    EXPECT_STREQ(document->Row(second)->unit, "kg");
}

// ---- Names and codes -------------------------------------------------------------------------

TEST_F(CellsTest, ALabourRateReferenceNamesTheRowAfterItsColumn)
{
    // Two expense rows; only the second gets a first name of its own.
    const int b2 = tree->Add(-1, RowExpense);
    const int b9 = tree->Add(-1, RowExpense);
    document->Row(b9)->name.Set("Y");
    // With five labour columns, B2 refers to an existing column and B9 to none; the two cases
    // below rest on that count.
    ASSERT_EQ(KojiEstim_Tag::LabourColumns(), 5);
    StartEditor();
    EnterTo(kName2);
    // The second name of an expense row is typed without the input method.
    EXPECT_EQ(screen->ImeOn, 0);
    // Typing B2 as the second name sets the first name from column number 2, while name2 keeps B2
    // as typed.
    Feed(Chars("B2\r"));
    EXPECT_STREQ(document->Row(b2)->name, "歩掛り   2"_sj);
    EXPECT_STREQ(document->Row(b2)->name2, "B2");

    Feed(Key(VK_LEFT));
    Feed(Key(VK_DOWN));
    ASSERT_EQ(CellIndex(), kName2);
    // B9 is past the five columns, so the row keeps its own name Y.
    Feed(Chars("B9\r"));
    EXPECT_STREQ(document->Row(b9)->name, "Y");
    EXPECT_EQ(Row(kFirstLine + 1, kColumns[kName2], kColumns[kName2] + 1), "B9");
    // Fore reads the colour at the B9 text's first column; 2 is expected there.
    EXPECT_EQ(Fore(kColumns[kName2], kFirstLine + 1), 2);
}

TEST_F(CellsTest, ANameCellsCaretComesBackWhereItWasLeft)
{
    // Two rows, so Down has a row to move to and Up a row to come back from.
    ItemRow(Yen(1), Yen(1));
    ItemRow(Yen(1), Yen(1));
    StartEditor();
    int column = 0, line = 0;
    // Six letters into the first row's name cell, where the editor starts.
    Feed(Chars("ABCDEF"));
    // Two Lefts move the caret inside the text from offset 6 to 4; Down and Up then leave the cell
    // and return to it.
    Feed(Key(VK_LEFT));
    Feed(Key(VK_LEFT));
    Feed(Key(VK_DOWN));
    Feed(Key(VK_UP));
    // GetCursor gives the screen column and line; the caret is back at offset 4 on the first line.
    screen->GetCursor(column, line);
    EXPECT_EQ(line, kFirstLine);
    EXPECT_EQ(column, kColumns[kName] + 4);
    // Enter, with the cursor going right, starts the next edit at 0.
    Feed(Char(13));
    Feed(Key(VK_LEFT));
    ASSERT_EQ(CellIndex(), kName);
    screen->GetCursor(column, line);
    EXPECT_EQ(column, kColumns[kName]);
    // The text typed before the caret moves is what Enter committed.
    EXPECT_STREQ(document->Row(0)->name, "ABCDEF");
}

TEST_F(CellsTest, ItemCodesTakeLettersAndDigitsOnly)
{
    const int id = ItemRow(Yen(1), Yen(1));
    StartEditor();
    EnterTo(kCode);
    // The double-byte character and the period are dropped; the letters and digits around them
    // stay in order and in their case.
    Feed(Chars(std::string("AB") + "漢"_sj + ".c1\r"));
    EXPECT_STREQ(document->Row(id)->itemCode, "ABc1");
}

// ---- Amounts, rates and labour-rate amounts --------------------------------------------------

// A row without labour-rate amounts is shown without taking a block for
// them; an edit of one of its amounts gives it one.
TEST_F(CellsTest, ALabourAmountEditedIntoARowWithoutAmountsIsKept)
{
    // A comment row first, so the item is on the second screen line.
    tree->Add(-1, RowComment);
    const int item = ItemRow(Yen(1), Yen(1));
    StartEditor();
    // The item has no labour-amount block and its labour cell is drawn blank.
    EXPECT_EQ(CellText(kFirstLine + 1, kLabour, 6), std::string(6, ' '));
    EXPECT_EQ(document->Row(item)->labourAmounts, nullptr);
    Feed(Key(VK_DOWN));
    Feed(Key(VK_RIGHT, false, true)); // Ctrl+Right: the row's last cell
    ASSERT_EQ(CellIndex(), kLabour);
    // With no horizontal scroll the cell edits labour column 1, so the typed 3 lands there and
    // column 0 stays zero.
    Feed(Chars("3\r"));
    ASSERT_NE(document->Row(item)->labourAmounts, nullptr);
    EXPECT_EQ(document->Row(item)->LabourAmount(1), Yen(3));
    EXPECT_EQ(document->Row(item)->LabourAmount(0), fixed());
    // Drawn right-aligned in six columns as a whole number.
    EXPECT_EQ(CellText(kFirstLine + 1, kLabour, 6), "     3");
}

TEST_F(CellsTest, AmountRateAndLabourCellsTakeTheirRows)
{
    // A discount row with amount 0, an item and a comment, one per screen line from kFirstLine.
    const int discount = tree->WithAmount(-1, RowDiscount, 0);
    const int item = ItemRow(Yen(1), Yen(1));
    tree->Add(-1, RowComment);
    // Gives the item a labour-amount block with 1.5 in column 1, the column the unscrolled cell
    // shows.
    document->Row(item)->LabourAmountsToWrite()[1] = Amount(15000);
    StartEditor();
    // The 1.5 is drawn with three decimals.
    EXPECT_EQ(CellText(kFirstLine + 1, kLabour, 6), " 1.500");
    // The comment row's rate cell is blank.
    EXPECT_EQ(CellText(kFirstLine + 2, kRate, 7), std::string(7, ' '));

    // The editor starts on the discount row, whose amount cell takes a value.
    EnterTo(kAmount);
    const std::string prompt = "実行予算金額を入力してください."_sj;
    EXPECT_EQ(Message(prompt), prompt);
    Feed(Chars("5000\r"));
    EXPECT_EQ(document->Row(discount)->budgetAmount, Yen(5000));
    // No rate on a discount row.
    const Amount rate = document->Row(discount)->costRate;
    // Enter after the amount moved the cursor to the rate cell.
    ASSERT_EQ(CellIndex(), kRate);
    // A rate typed on the discount row is dropped, but Enter still moves on.
    Feed(Chars("12.5\r"));
    EXPECT_EQ(document->Row(discount)->costRate, rate);
    EXPECT_EQ(CellIndex(), kRate + 1);

    Feed(Key(VK_LEFT));
    Feed(Key(VK_DOWN));
    ASSERT_EQ(CellIndex(), kRate);
    Feed(Char(8));
    Feed(Chars("80\r"));
    // The rate 80 is stored as Yen(80), on the same fixed-point scale as amounts.
    EXPECT_EQ(document->Row(item)->costRate, Yen(80));
    // A whole rate keeps its digits where a rate with decimals has them.
    EXPECT_EQ(CellText(kFirstLine + 1, kRate, 7), "  80   ");

    // The labour-rate cell follows the screen's horizontal scroll.
    editing->labourColumnOffset = 2;
    Feed(Key(VK_RIGHT, false, true)); // Ctrl+Right: the row's last cell
    ASSERT_EQ(CellIndex(), kLabour);
    Feed(Char(8));
    Feed(Chars("2\r"));
    EXPECT_EQ(document->Row(item)->labourAmounts[3], Yen(2));
    EXPECT_EQ(document->Row(item)->labourAmounts[1], Amount(15000));
    // No labour-rate amount, and no value from the calculator, on a comment
    // row (Enter from the last cell went to it).
    Feed(Key(VK_RIGHT, false, true));
    ASSERT_EQ(CellIndex(), kLabour);
    EXPECT_EQ(Cell(kLabour).AcceptsValue(), 0);
    // The comment row's labour cell is drawn blank under the scroll as well.
    EXPECT_EQ(CellText(kFirstLine + 2, kLabour, 6), std::string(6, ' '));
}

// ---- Master codes --------------------------------------------------------------------------

TEST_F(CellsTest, VendorAndWorkTypeCellsShowAndTakeMasterCodes)
{
    using R = KojiEstimRowFields;
    // Screen columns of the two master-code cells in the layout installed below.
    static constexpr int vendorColumn = 30;
    static constexpr int workTypeColumn = 55;
    // Only linkDorna differs from the default settings, and it is set before the masters load.
    INFORM record = sorvi::estimate::test::DefaultSettings();
    record.linkDorna = 1;
    sorvi::settings::SetInform(record);
    // A vendor master with codes AB1 and 22; the item's code 22 is the second entry, which
    // Format(1) draws below.
    sorvi::test::WriteWholeFile(BUNRUI::VendorFile(temp.Path(), temp.Path()), "AB1,Upper vendor\n22,Second vendor\n");
    BUNRUI vendors;
    vendors.Load(1, temp.Path(), temp.Path());
    // A work-type master with codes 101 and 102; the item's 101 is entry 0.
    sorvi::test::WriteWholeFile(DNKOSHU::WorkTypeFile(temp.Path()), "101,基礎工事\n102,躯体\n"_sj);
    DNKOSHU workTypes(temp.Path());
    // Replaces the standard cells with three: the name, the vendor code and the work-type code,
    // both code cells given kItemAndExpenseRows as their row set.
    screens = CellScreens([](const int* keys, const INPESTIM_STATICOFINSTANSE&) {
        std::vector<std::unique_ptr<InpStruct>> cells;
        cells.push_back(std::make_unique<InpStructItemString>(6, 0, 60, keys, RecordText(&R::name), 14, false));
        cells.push_back(std::make_unique<InpStructBunrui>(vendorColumn, 0, keys, RecordText(&KojiEstim_Tag::bunruiCode),
                                                          kItemAndExpenseRows, 0));
        cells.push_back(std::make_unique<InpStructDnKoshu>(workTypeColumn, 0, keys, RecordText(&R::dnKoshuCode),
                                                           kItemAndExpenseRows, 0));
        return cells;
    });
    const int item = ItemRow(Yen(1), Yen(1));
    sorvi::estimate::CopyField(document->Row(item)->bunruiCode, sizeof document->Row(item)->bunruiCode, "22");
    sorvi::estimate::CopyField(document->Row(item)->dnKoshuCode, sizeof document->Row(item)->dnKoshuCode, "101");
    // A comment row holding vendor code 22 as well.
    const int comment = tree->Add(-1, RowComment);
    sorvi::estimate::CopyField(document->Row(comment)->bunruiCode, sizeof document->Row(comment)->bunruiCode, "22");
    StartEditor();
    const std::string vendor = vendors.Format(1);
    const std::string workType = workTypes.Format(0);
    // Format(-1) is the text the comment row shows despite its stored code.
    const std::string noVendor = vendors.Format(-1);
    EXPECT_EQ(Row(kFirstLine, vendorColumn, vendorColumn + static_cast<int>(vendor.size()) - 1), vendor);
    EXPECT_EQ(Row(kFirstLine, workTypeColumn, workTypeColumn + static_cast<int>(workType.size()) - 1), workType);
    EXPECT_EQ(Row(kFirstLine + 1, vendorColumn, vendorColumn + static_cast<int>(noVendor.size()) - 1), noVendor);
    EXPECT_EQ(Cell(1).GetWidth(), 21);

    // One Enter from the name cell reaches the vendor code.
    Feed(Char(13));
    const std::string prompt = "業者コードを入力してください.(一覧:End)"_sj;
    EXPECT_EQ(Message(prompt), prompt);
    // Ctrl+Y empties the current code before the new one is typed; the same is done for the work
    // type.
    Feed(Char(25));
    Feed(Chars("AB1\r"));
    EXPECT_STREQ(document->Row(item)->bunruiCode, "AB1");
    Feed(Char(25));
    Feed(Chars("102\r"));
    EXPECT_STREQ(document->Row(item)->dnKoshuCode, "102");
    // The work-type cell reports a value once 102 is committed.
    EXPECT_EQ(Cell(2).HasValue(), 1);
}

// ---- Prompts and the input method ------------------------------------------------------------

TEST_F(CellsTest, EachCellShowsItsPromptAndOpensOrClosesTheInputMethod)
{
    // Each cell's expected message and input-method state, in cell order, one per standard cell.
    struct Case {
        const char* prompt;
        int ime;
    };
    // clang-format off
    const Case cases[kStandardCells] = {
        {"項目名を入力してください.(マスター:End)"_sj, 1},
        {"項目名２を入力してください.(マスター:End)"_sj, 1},
        {"コードを入力してください."_sj, 0},
        {"数量を入力してください. 電卓:[+-*/]"_sj, 0},
        {"単位を入力してください.(一覧:End)"_sj, 1},
        {"単価を入力してください. 電卓:[+-*/]"_sj, 0},
        {"", 0}, // the amount cell waits on an item row
        {"予算掛率を入力してください."_sj, 0},
        {"材料単価を入力してください."_sj, 0},
        {"歩掛を入力してください."_sj, 0},
    };
    // clang-format on
    ItemRow(Yen(1), Yen(1));
    StartEditor();
    // Walks every cell with Enter from the first, checking the cursor is on k before reading the
    // message line.
    for (int k = 0; k < kStandardCells; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(CellIndex(), k);
        const std::string prompt = cases[k].prompt;
        // Sixty columns are compared, so the rest of the line after the prompt must be blank.
        EXPECT_EQ(Row(screen->MessageLine, 1, 60), prompt + std::string(60 - prompt.size(), ' '));
        // The amount cell shows no prompt on an item row, and its input-method state is left
        // unchecked.
        if (!prompt.empty()) {
            EXPECT_EQ(screen->ImeOn, cases[k].ime);
        }
        Feed(Char(13));
    }
}

} // namespace
} // namespace sorvi::editor::test
