// The execution budget and standard estimate screens in the real editor:
// what a typed quantity, unit price, amount or cost rate derives in the row,
// the level and the other rows, what the screens show where, and how the
// cursor walks their cells.
#include "tests/editor/screens/InputScreenFixture.h"

#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstring>

namespace sorvi::editor::test {
namespace {

using sorvi::platform::MessageAnswer;

using PriceScreenTest = InputScreenTest;

TEST_F(PriceScreenTest, BudgetQuantityTimesUnitPriceIsShownInTheRowTheTotalsAndTheTitleLine)
{
    const int row = tree->Add(-1, RowItem);
    StartOn(0, 1);
    TypeQuantityAndUnitPrice("3", "1000");
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.budgetAmount, Yen(3000));
    EXPECT_EQ(Row(kFirstLine, 72, 81), "      3000");
    EXPECT_EQ(Row(kTotalLine, 72, 81), "      3000");
    EXPECT_EQ(Row(2, 28, 40), "        3,000");
    // Budget first: the standard and submitted sets follow at the cost rate
    // of 80 %.
    EXPECT_EQ(r.standardQuantity, Yen(3));
    EXPECT_EQ(r.standardUnitPrice, Yen(1250));
    EXPECT_EQ(r.standardAmount, Yen(3750));
    EXPECT_EQ(r.submittedQuantity, Yen(3));
    EXPECT_EQ(r.submittedAmount, Yen(3750));
    // The profit: submitted less budget total.
    EXPECT_EQ(Row(kTotalLine, 47, 56), "       750");
}

TEST_F(PriceScreenTest, ANewRowInABreakdownIsCountedInTheTotalsUpToTheTitleLine)
{
    const int parent = tree->Add(-1, RowItem);
    document->Row(parent)->name.SetCut("KISO");
    StartOn(0, 1);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    Feed(Chars("HAIKAN"));
    Feed(Char(13));
    Feed(Char(13));
    Enter("3");
    Feed(Char(13));
    Enter("1000");
    EXPECT_EQ(Row(kFirstLine + 1, 72, 81), "      3000");
    EXPECT_EQ(Row(kTotalLine, 72, 81), "      3000");
    EXPECT_EQ(Row(3, 28, 40), "        3,000");
    Feed(F(2));
    EXPECT_EQ(Row(kFirstLine, 72, 81), "      3000");
    EXPECT_EQ(Row(2, 28, 40), "        3,000");
    EXPECT_EQ(document->Row(parent)->budgetAmount, Yen(3000));
}

TEST_F(PriceScreenTest, UnderStandardPriorityABudgetQuantityFillsEmptyStandardAndSubmittedQuantities)
{
    const int row = tree->Add(-1, RowItem);
    document->Row(row)->budgetUnitPrice = Yen(800);
    document->Row(row)->standardUnitPrice = Yen(1000);
    document->Row(row)->costRate = Yen(50);
    StartOn(0, 0);
    ToCell(2);
    Enter("5");
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.budgetAmount, Yen(4000));
    EXPECT_EQ(r.standardQuantity, Yen(5));
    EXPECT_EQ(r.submittedQuantity, Yen(5));
    EXPECT_EQ(r.costRate, Yen(80));
}

TEST_F(PriceScreenTest, CostElementQuantitiesFollowTheBudgetQuantityUnlessTheyWereTheirOwn)
{
    const int row = tree->Add(-1, RowItem, Yen(2), Yen(100));
    KojiEstim_Tag& r = *document->Row(row);
    r.elementQuantity[0] = Yen(2); // the old budget quantity
    r.SetElementUnitPrice(0, Yen(50));
    r.elementQuantity[1] = Yen(7); // a quantity of its own, priced
    r.SetElementUnitPrice(1, Yen(10));
    r.elementQuantity[2] = Yen(9); // not priced
    StartOn(0, 1);
    ToCell(2);
    Enter("4");
    EXPECT_EQ(r.elementQuantity[0], Yen(4));
    EXPECT_EQ(r.elementQuantity[1], Yen(7));
    EXPECT_EQ(r.elementQuantity[2], Yen(4));
    EXPECT_EQ(r.elementQuantity[3], Yen(4));
}

TEST_F(PriceScreenTest, DiscountAmountBecomesQuantityOneAtThatPrice)
{
    const int discount = tree->Add(-1, RowDiscount);
    StartOn(0, 1);
    ToCell(5);
    Enter("-5000", true);
    const KojiEstim_Tag& r = *document->Row(discount);
    EXPECT_EQ(r.budgetQuantity, Yen(1));
    EXPECT_EQ(r.budgetUnitPrice, Yen(-5000));
    EXPECT_EQ(r.budgetAmount, Yen(-5000));

    // On the standard screen the standard and submitted sets take it.
    Feed(Key(VK_RIGHT, true));
    ASSERT_EQ(ScreenId(), 2);
    Feed(Key(VK_LEFT, false, true)); // Ctrl+Left: the first cell
    ToCell(5);
    Enter("-700", true);
    EXPECT_EQ(r.standardQuantity, Yen(1));
    EXPECT_EQ(r.standardUnitPrice, Yen(-700));
    EXPECT_EQ(r.submittedQuantity, Yen(1));
    EXPECT_EQ(r.submittedUnitPrice, Yen(-700));
    EXPECT_EQ(r.submittedAmount, Yen(-700));
}

TEST_F(PriceScreenTest, CellsTakeValuesOnlyOnTheRowsTheyBelongTo)
{
    const int item = tree->Add(-1, RowItem, Yen(1), Yen(100));
    const int parent = tree->Add(-1, RowItem);
    tree->Add(parent, RowItem, Yen(2), Yen(50));
    const int lowerTotal = tree->Add(parent, RowTotal);
    StartOn(0, 1);
    // The amount of an item row is its quantity times its unit price.
    ToCell(5);
    Enter("5000");
    EXPECT_EQ(document->Row(item)->budgetAmount, Yen(100));
    EXPECT_EQ(document->Row(item)->budgetQuantity, Yen(1));

    // The unit price of a row with children is its breakdown's: the cell
    // shows nothing, and the calculator's result is dropped.
    GoTo(1);
    Feed(Key(VK_LEFT, false, true));
    ToCell(4);
    EXPECT_EQ(Row(kFirstLine + 1, 62, 70), std::string(9, ' '));
    Feed(F(8, true));
    ASSERT_NE(FindCalculator().line, 0);
    Feed(Chars("5"));
    Feed(Char(13));
    Feed(Char(13));
    EXPECT_EQ(FindCalculator().line, 0);
    EXPECT_EQ(document->Row(parent)->budgetUnitPrice, Yen(100));

    // Below the top a total row has no cost rate.
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    GoTo(1);
    services.boxes->Clear();
    ToCell(6);
    Enter("60");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->Row(lowerTotal)->costRate, Yen(80));
    EXPECT_EQ(Row(kFirstLine + 2, 83, 89), std::string(7, ' '));
}

TEST_F(PriceScreenTest, NewUnitPriceReachesTheLiveRowsOfTheSameItemAndPathOnly)
{
    const int a = tree->Add(-1, RowItem, Yen(2), Yen(100));
    const int noCode = tree->Add(-1, RowItem, Yen(1), Yen(100));
    const int group = tree->Add(-1, RowItem);
    const int sameItem = tree->Add(group, RowItem, Yen(3), Yen(100));
    const int otherCode = tree->Add(group, RowItem, Yen(1), Yen(100));
    const int otherPath = tree->Add(group, RowItem, Yen(1), Yen(100));
    for (int id : {a, sameItem, otherPath})
        std::strcpy(document->Row(id)->itemCode, "A");
    std::strcpy(document->Row(otherCode)->itemCode, "B");
    for (int id : {a, sameItem, otherCode})
        document->Row(id)->itemPathCode.SetCut("P");
    document->Row(otherPath)->itemPathCode.SetCut("Q");
    StartOn(0, 1);
    ToCell(4);
    Enter("250");
    EXPECT_EQ(document->Row(a)->budgetAmount, Yen(500));
    EXPECT_EQ(document->Row(sameItem)->budgetUnitPrice, Yen(250));
    // Only the unit price: the amount follows at the next calculation.
    EXPECT_EQ(document->Row(sameItem)->budgetAmount, Yen(300));
    EXPECT_EQ(document->Row(otherCode)->budgetUnitPrice, Yen(100));
    EXPECT_EQ(document->Row(otherPath)->budgetUnitPrice, Yen(100));

    // A row without an item code passes its price to nobody.
    GoTo(1);
    Feed(Key(VK_LEFT, false, true));
    ToCell(4);
    Enter("300");
    EXPECT_EQ(document->Row(noCode)->budgetUnitPrice, Yen(300));
    EXPECT_EQ(document->Row(a)->budgetUnitPrice, Yen(250));
    EXPECT_EQ(document->Row(sameItem)->budgetUnitPrice, Yen(250));
    EXPECT_EQ(document->Row(otherCode)->budgetUnitPrice, Yen(100));
}

TEST_F(PriceScreenTest, CostRateOnATotalOrParentRowAsksBeforeItGoesDownAndNoRestoresIt)
{
    const int parent = tree->Add(-1, RowItem);
    const int child = tree->Add(parent, RowItem, Yen(1), Yen(1000));
    const int total = tree->Add(-1, RowTotal);
    const int leaf = tree->Add(-1, RowItem, Yen(1), Yen(1000));
    StartOn(0, 0);
    struct Case {
        int index;
        const char* question;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {0, "下位のデータを更新しますか？"_sj, MessageAnswer::No},
        {1, "全体のデータを更新しますか？"_sj, MessageAnswer::No},
        {0, "下位のデータを更新しますか？"_sj, MessageAnswer::Yes},
    };
    for (const Case& c : cases) {
        GoTo(c.index);
        const fixed before = RowAt(c.index).costRate;
        services.boxes->Clear();
        services.boxes->QueueAnswer(c.answer);
        Feed(Key(VK_LEFT, false, true));
        ToCell(6);
        Enter("60");
        ASSERT_EQ(Boxes().size(), 1u) << c.index;
        EXPECT_EQ(Boxes()[0].text, c.question);
        EXPECT_EQ(Boxes()[0].caption, "原価率による単価の調整"_sj);
        EXPECT_EQ(RowAt(c.index).costRate, c.answer == MessageAnswer::No ? before : Yen(60)) << c.index;
    }
    // Passed down under standard priority: the child's budget price follows
    // its standard price at the new rate.
    EXPECT_EQ(document->Row(child)->costRate, Yen(60));
    EXPECT_EQ(document->Row(child)->budgetUnitPrice, Yen(600));
    EXPECT_EQ(document->Row(total)->costRate, Yen(80));

    // A row alone prices itself by the rate, without a question.
    GoTo(2);
    services.boxes->Clear();
    Feed(Key(VK_LEFT, false, true));
    ToCell(6);
    Enter("90");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(document->Row(leaf)->budgetUnitPrice, Yen(900));
    EXPECT_EQ(document->Row(leaf)->budgetAmount, Yen(900));
}

TEST_F(PriceScreenTest, StandardScreenWalksItsCellsAndLeavesTheStandardSetToABudgetQuantity)
{
    tree->Add(-1, RowItem, Yen(2), Yen(100));
    tree->Add(-1, RowItem, Yen(1), Yen(100));
    StartOn(2, 0);
    Feed(Key(VK_RIGHT, false, true)); // Ctrl+Right: the last cell
    ASSERT_EQ(Cell(), 7);
    Feed(Key(VK_LEFT));
    ASSERT_EQ(Cell(), 6);
    Feed(Key(VK_RIGHT));
    EXPECT_EQ(Cell(), 7);
    Feed(Key(VK_RIGHT));
    EXPECT_EQ(Cell(), 0);
    Feed(Key(VK_RIGHT, false, true));
    Feed(Char(13));
    EXPECT_EQ(Cell(), 0);
    EXPECT_EQ(CursorIndex(), 1);

    // Standard first: a budget quantity changes the budget amount only.
    Feed(Key(VK_UP));
    Feed(Key(VK_RIGHT, false, true));
    Feed(Key(VK_LEFT));
    surface->Forget();
    Enter("3");
    const KojiEstim_Tag& r = RowAt(0);
    EXPECT_EQ(r.budgetQuantity, Yen(3));
    EXPECT_EQ(r.budgetAmount, Yen(300));
    EXPECT_EQ(r.standardQuantity, Yen(2));
    EXPECT_EQ(r.standardAmount, Yen(200));
    EXPECT_EQ(r.submittedQuantity, Yen(2));
    // The level's totals stay as they were: only the row was drawn.
    EXPECT_EQ(Row(2, 28, 40), "          300");
    EXPECT_EQ(Row(kTotalLine, 90, 99), "       300");
}

TEST_F(PriceScreenTest, StandardUnitPriceDerivesTheOtherSetsByThePriority)
{
    const int row = tree->Add(-1, RowItem);
    document->Row(row)->costRate = Yen(80);
    StartOn(2, 0);
    ToCell(2);
    Enter("4");
    Feed(Char(13));
    Enter("500");
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.standardAmount, Yen(2000));
    EXPECT_EQ(r.budgetQuantity, Yen(4));
    EXPECT_EQ(r.budgetUnitPrice, Yen(400));
    EXPECT_EQ(r.submittedQuantity, Yen(4));
    EXPECT_EQ(r.submittedAmount, Yen(2000));
    EXPECT_EQ(Row(kFirstLine, 90, 99), "      2000");
    EXPECT_EQ(Row(kTotalLine, 90, 99), "      2000");
    EXPECT_EQ(Row(2, 42, 54), "        2,000");
}

TEST_F(PriceScreenTest, TitlesAndTotalsCaptionsStandWhereTheColumnsAre)
{
    // clang-format off
    const Title titles[] = {
        {0, 4, 2, "No."}, {0, 4, 10, "項 目 名 称"_sj}, {0, 4, 47, "実行数量"_sj}, {0, 4, 57, "単位"_sj},
        {0, 4, 63, "実行単価"_sj}, {0, 4, 72, "実行予算額"_sj}, {0, 4, 84, "原価率"_sj}, {0, 4, 92, "基準数量"_sj},
        {0, kTotalLine, 38, "利益金額"_sj}, {0, kTotalLine, 59, "実行予算合計"_sj},
        {2, 4, 20, "No."}, {2, 4, 26, "項 目 名 称"_sj}, {2, 4, 75, "単位"_sj}, {2, 4, 68, "数  量"_sj},
        {2, 4, 82, "単  価"_sj}, {2, 4, 90, "基準見積額"_sj}, {2, 4, 3, "実行数量"_sj}, {2, 4, 13, "原価率"_sj},
        {2, kTotalLine, 69, "基準見積合計"_sj},
    };
    // clang-format on
    tree->Item(-1, 10);
    StartOn(0, 1);
    ExpectTitles(titles);
    EXPECT_EQ(Level()->CurrentScreen()->AmountKind(), 1);
    Feed(Key(VK_LEFT, true));
    EXPECT_EQ(ScreenId(), 0);
    EXPECT_EQ(Level()->CurrentScreen()->AmountKind(), 0);
}

TEST_F(PriceScreenTest, UnitPriceDecimalsMoveTheirColumnsAndTitlesLeft)
{
    SetUnitPriceDecimals(2); // the shift is 3
    tree->Item(-1, 10);
    StartOn(0, 1);
    EXPECT_EQ(Row(4, 44, 51), "実行数量"_sj);
    EXPECT_EQ(Row(4, 54, 57), "単位"_sj);
    EXPECT_EQ(Row(4, 60, 67), "実行単価"_sj);
    EXPECT_EQ(Row(4, 72, 81), "実行予算額"_sj);
    EXPECT_EQ(Row(4, 84, 89), "原価率"_sj);
    Feed(Key(VK_RIGHT, true));
    EXPECT_EQ(Row(4, 72, 75), "単位"_sj);
    EXPECT_EQ(Row(4, 79, 84), "単  価"_sj);
    EXPECT_EQ(Row(4, 90, 99), "基準見積額"_sj);
    EXPECT_EQ(Row(4, 3, 10), "実行数量"_sj);
}

TEST_F(PriceScreenTest, RulesBetweenTheColumnsAreSolidDottedOrThousands)
{
    tree->Item(-1, 10);
    StartOn(0, 1);
    // The rules of the last drawing, by pixel column: x = column x cell
    // width + the rule offset.
    struct Rule {
        int column;
        int style;
        int firstLine;
        int lastLine;
    };
    const Rule rules[] = {{46, 0, 4, 24},      {71, 0, 4, 25},  {25, 0x5555, 5, 24}, {64, 0x1111, 5, 24},
                          {72, 0x1111, 5, 25}, {36, 0, 25, 25}, {47, 0x1111, 25, 25}};
    // A patterned rule is drawn in silver (palette 8), a solid one in its
    // colour (5).
    const auto drawn = surface->CallsOf(Kind::Polyline);
    for (const Rule& r : rules) {
        const int x = r.column * screen->CharWidth + screen->RuleOffset;
        const sorvi::screen::PixelPoint top{x, (r.firstLine - 1) * screen->LineHeight - 1};
        const sorvi::screen::PixelPoint bottom{x, r.lastLine * screen->LineHeight - 1};
        const sorvi::screen::Rgb colour = ScreenPalette[r.style != 0 ? 8 : 5];
        const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const sorvi::screen::SurfaceCall& call) {
            return call.points.size() == 2 && call.points[0] == top && call.points[1] == bottom &&
                   call.colour == colour;
        });
        EXPECT_TRUE(found) << r.column;
    }
}

// Between the data lines and the totals line every number of four digits
// or more has a thousands rule at each boundary that leaves a multiple of
// three digits to its right, and the rule lies in the outermost pixel
// column of a digit's cell beside that boundary, where the screen font
// leaves the glyph's side bearing. No rule crosses a digit's cell further
// in, where its strokes are.
TEST_F(PriceScreenTest, ThousandsRulesStandOnTheEdgeBetweenTheDigitsTheySeparate)
{
    tree->Item(-1, 150000);
    tree->Item(-1, 1264000); // the total: 1414000
    StartOn(0, 1);
    const int cw = screen->CharWidth;
    const int lh = screen->LineHeight;
    const sorvi::screen::Rgb silver = ScreenPalette[8];
    for (const int screenId : {0, 2}) {
        if (screenId == 2) {
            surface->Forget();
            Feed(Key(VK_RIGHT, true));
        }
        ASSERT_EQ(ScreenId(), screenId);
        // The rules drawn by the screen, as pixel column and line range.
        struct Rule {
            int x, top, bottom;
        };
        std::vector<Rule> rules;
        for (const sorvi::screen::SurfaceCall& call : surface->CallsOf(Kind::Polyline)) {
            if (call.points.size() == 2 && call.points[0].x == call.points[1].x && call.colour == silver)
                rules.push_back({call.points[0].x, std::min(call.points[0].y, call.points[1].y),
                                 std::max(call.points[0].y, call.points[1].y)});
        }
        int numbers = 0;
        for (int line = kFirstLine; line <= kTotalLine; ++line) {
            const int middle = (line - 1) * lh + lh / 2;
            const auto ruledAt = [&](int x) {
                return std::any_of(rules.begin(), rules.end(),
                                   [&](const Rule& r) { return r.x == x && r.top <= middle && middle <= r.bottom; });
            };
            const std::string shown = Row(line);
            for (std::size_t at = 0; at < shown.size();) {
                if (shown[at] < '0' || shown[at] > '9') {
                    ++at;
                    continue;
                }
                std::size_t end = at;
                while (end < shown.size() && shown[end] >= '0' && shown[end] <= '9')
                    ++end;
                // The digits' cells, 0-based columns at to end - 1: pixels
                // [at * cw, end * cw).
                const int left = static_cast<int>(at) * cw;
                const int right = static_cast<int>(end) * cw;
                if (end - at >= 4)
                    ++numbers;
                for (std::size_t boundary = at + 1; boundary < end; ++boundary) {
                    const int edge = static_cast<int>(boundary) * cw; // first pixel of the right-hand cell
                    const bool thousands = (end - boundary) % 3 == 0;
                    EXPECT_EQ(thousands, ruledAt(edge - 1) || ruledAt(edge))
                        << "screen " << screenId << ", line " << line << ": \"" << shown.substr(at, end - at)
                        << "\" at its digit " << boundary - at;
                }
                for (const Rule& r : rules) {
                    const bool onEdge = r.x % cw == 0 || r.x % cw == cw - 1;
                    if (r.top <= middle && middle <= r.bottom && r.x >= left && r.x < right) {
                        EXPECT_TRUE(onEdge)
                            << "screen " << screenId << ", line " << line << ": a rule at pixel " << r.x
                            << " crosses the cell of a digit of \"" << shown.substr(at, end - at) << "\"";
                    }
                }
                at = end;
            }
        }
        // Both unit prices and amounts, and the total.
        EXPECT_GE(numbers, 5) << screenId;
    }
}

TEST_F(PriceScreenTest, RowNumberAndBreakdownSheetUnitPriceAreDrawnByTheScreen)
{
    const int sheet = tree->Add(-1, RowItem, Yen(2));
    tree->Add(sheet, RowItem, Yen(3), Yen(100));
    const int comment = tree->Add(-1, RowComment);
    document->Row(comment)->budgetAmount = Yen(5);
    document->Row(sheet)->isBreakdownSheet = 1;
    document->Row(sheet)->breakdownQuantity = Yen(1);
    StartOn(0, 1);
    EXPECT_EQ(Row(kFirstLine, 2, 4), "  1");
    EXPECT_EQ(Fore(4, kFirstLine), 0); // a row with children
    EXPECT_EQ(Back(4, kFirstLine), 7);
    EXPECT_EQ(Row(kFirstLine + 1, 2, 4), "  2");
    EXPECT_EQ(Fore(4, kFirstLine + 1), 7);
    // The sheet's unit price is its breakdown's total.
    EXPECT_EQ(Row(kFirstLine, 62, 70), "      300");
    EXPECT_EQ(Row(kFirstLine, 72, 81), "       600");
    // A comment row shows no amount, the empty line after it no number.
    EXPECT_EQ(Row(kFirstLine + 1, 72, 81), std::string(10, ' '));
    EXPECT_EQ(Row(kFirstLine + 2, 2, 4), "   ");
}

TEST_F(PriceScreenTest, CalculatorStartsWithTheCellsValueAndItsResultGoesIntoTheRow)
{
    const int row = tree->Add(-1, RowItem, Yen(12), Yen(100));
    StartOn(0, 1);
    ToCell(2);
    Feed(Chars("*"));
    Popup p = FindCalculator();
    ASSERT_NE(p.line, 0);
    EXPECT_EQ(Row(p.line + 1, p.column + 1, p.column + 4), "12* ");
    Feed(Chars("3"));
    Feed(Char(13));
    Feed(Char(13));
    EXPECT_EQ(FindCalculator().line, 0);
    EXPECT_EQ(document->Row(row)->budgetQuantity, Yen(36));
    EXPECT_EQ(document->Row(row)->budgetAmount, Yen(3600));
    EXPECT_EQ(Row(kFirstLine, 72, 81), "      3600");

    // The unit price is offered as well; Shift+F8 opens the calculator
    // without an operator.
    Feed(Key(VK_LEFT, false, true));
    ToCell(4);
    Feed(F(8, true));
    p = FindCalculator();
    ASSERT_NE(p.line, 0);
    EXPECT_EQ(Row(p.line + 1, p.column + 1, p.column + 4), "100 ");
    Feed(Char(27));

    // On the standard screen the budget quantity is not offered and the
    // result is not stored.
    Feed(Key(VK_RIGHT, true));
    Feed(Key(VK_RIGHT, false, true));
    Feed(Key(VK_LEFT));
    Feed(F(8, true));
    p = FindCalculator();
    ASSERT_NE(p.line, 0);
    EXPECT_EQ(Row(p.line + 1, p.column + 1, p.column + 4), "    ");
    Feed(Chars("5"));
    Feed(Char(13));
    Feed(Char(13));
    EXPECT_EQ(FindCalculator().line, 0);
    EXPECT_EQ(document->Row(row)->budgetQuantity, Yen(36));
}

TEST_F(PriceScreenTest, SaveRecalculatesTheAmountsLeftByACopiedUnitPrice)
{
    const int a = tree->Add(-1, RowItem, Yen(2), Yen(100));
    const int group = tree->Add(-1, RowItem);
    const int same = tree->Add(group, RowItem, Yen(3), Yen(100));
    for (int id : {a, same})
        std::strcpy(document->Row(id)->itemCode, "A");
    StartOn(0, 1);
    ToCell(4);
    Enter("250");
    ASSERT_EQ(document->Row(same)->budgetUnitPrice, Yen(250));
    ASSERT_EQ(document->Row(same)->budgetAmount, Yen(300));
    const auto path = temp.Path() / "same.qzDat";
    ASSERT_EQ(document->Save(path), 1);
    KojiEstim read;
    ASSERT_EQ(read.Load(path), 1);
    bool found = false;
    for (int id = 0; id < read.RowCount(); ++id) {
        const KojiEstim_Tag* row = read.Row(id);
        if (row->inUse != 0 && row->level == 1) {
            EXPECT_EQ(row->budgetAmount, Yen(750));
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace sorvi::editor::test
