// The cost-element screen in the real editor: elements typed as unit prices
// or quantity*price, what the screen shows of them and of the difference to
// the budget amount, the roll-up into subtotal, total and parent rows while
// the totals line is drawn, and the element line that Shift+F9 moves.
#include "tests/editor/screens/InputScreenFixture.h"

#include "common/text/SjisLiteral.h"
#include "screen/program/CommandIds.h"
#include "screen/DispFuncKeyManager.h"

#include <array>
#include <string>

namespace sorvi::editor::test {
namespace {

constexpr int kTop = 6; // the first record's first line at the top level

class ElementScreenTest : public InputScreenTest {
protected:
    void SetElement(int row, int element, long long quantity, long long price)
    {
        KojiEstim_Tag& r = *document->Row(row);
        r.elementQuantity[element] = Yen(quantity);
        r.SetElementUnitPrice(element, Yen(price));
    }
    // The four element unit prices of a row, and whether every element
    // quantity is 1.
    std::array<fixed, 4> Prices(int row) const
    {
        const KojiEstim_Tag& r = *document->Row(row);
        return {r.ElementUnitPrice(0), r.ElementUnitPrice(1), r.ElementUnitPrice(2), r.ElementUnitPrice(3)};
    }
    bool QuantitiesOne(int row) const
    {
        const KojiEstim_Tag& r = *document->Row(row);
        for (const fixed& q : r.elementQuantity)
            if (q != Yen(1))
                return false;
        return true;
    }
    std::string ShiftF9Label() const { return screen->FuncKeys->ShiftLabels()->Label(8); }
};

TEST_F(ElementScreenTest, ElementsTypedAsUnitPricesShowWithWhatTheyLeaveOfTheBudgetInRed)
{
    const int row = tree->Add(-1, RowItem, Yen(2), Yen(2000));
    StartOn(1, 0);
    ToCell(4);
    Enter("1000");
    Enter("500");
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.elementQuantity[0], Yen(2));
    EXPECT_EQ(r.ElementUnitPrice(0), Yen(1000));
    EXPECT_EQ(r.elementQuantity[1], Yen(2));
    EXPECT_EQ(r.ElementUnitPrice(1), Yen(500));
    // The cells show the prices on the second line, the budget amount
    // beside them and the 1,000 the elements leave of it above in red.
    EXPECT_EQ(Row(kTop + 1, 51, 59), "     1000");
    EXPECT_EQ(Row(kTop + 1, 61, 69), "      500");
    EXPECT_EQ(Row(kTop + 1, 91, 99), "     4000");
    EXPECT_EQ(Row(kTop, 91, 99), "     1000");
    for (int column = 96; column <= 99; ++column)
        EXPECT_EQ(Fore(column, kTop), 2) << column;
    // The totals line sums the element amounts.
    EXPECT_EQ(Row(kTotalLine, 51, 59), "     2000");
    EXPECT_EQ(Row(kTotalLine, 61, 69), "     1000");
    EXPECT_EQ(Row(kTotalLine, 91, 99), "     4000");

    // Elements that make up the budget leave nothing to show.
    Enter("500");
    EXPECT_EQ(Row(kTop, 91, 99), std::string(9, ' '));
}

TEST_F(ElementScreenTest, BudgetQuantityTakesAlongTheElementQuantitiesThatFollowedIt)
{
    const int row = tree->Add(-1, RowItem, Yen(2), Yen(100));
    SetElement(row, 0, 2, 50);
    SetElement(row, 1, 7, 10);
    StartOn(1, 0);
    EXPECT_EQ(Row(kTop + 1, 61, 69), "     7*10");
    ToCell(2);
    Enter("4");
    const KojiEstim_Tag& r = *document->Row(row);
    EXPECT_EQ(r.elementQuantity[0], Yen(4));
    EXPECT_EQ(r.elementQuantity[1], Yen(7));
    EXPECT_EQ(r.budgetAmount, Yen(400));
    EXPECT_EQ(Row(kTop + 1, 51, 59), "       50");
    EXPECT_EQ(Row(kTop + 1, 61, 69), "     7*10");
    EXPECT_EQ(Row(kTop + 1, 91, 99), "      400");
    EXPECT_EQ(Row(kTotalLine, 51, 59), "      200");
    EXPECT_EQ(Row(kTotalLine, 61, 69), "       70");
}

TEST_F(ElementScreenTest, DrawingTheTotalsRollsTheElementsUpIntoSubtotalTotalAndParentRowsWithoutMarkingThem)
{
    const int parent = tree->Add(-1, RowItem);
    const int a = tree->Add(parent, RowItem);
    SetElement(a, 0, 1, 100);
    SetElement(a, 1, 1, 10);
    const int b = tree->Add(parent, RowItem);
    SetElement(b, 0, 2, 50);
    SetElement(b, 2, 1, 7);
    const int subtotal = tree->Add(parent, RowSubtotal);
    const int c = tree->Add(parent, RowItem);
    SetElement(c, 0, 1, 1000);
    SetElement(c, 3, 3, 1);
    const int total = tree->Add(parent, RowTotal);
    const int sheet = tree->Add(-1, RowItem);
    const int part = tree->Add(sheet, RowItem);
    SetElement(part, 0, 1, 1000);
    SetElement(part, 1, 2, 15);
    SetElement(sheet, 0, 4, 0);
    document->Row(sheet)->isBreakdownSheet = 1;
    document->Row(sheet)->breakdownQuantity = Yen(10);

    // Screen 0 rolls nothing up.
    StartOn(0, 0);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    EXPECT_EQ(Prices(subtotal), (std::array<fixed, 4>{}));
    for (int id : {parent, subtotal, total})
        document->Row(id)->changed = 0;
    const int modified = document->changed;

    Command(sorvi::commands::cmd::kFirstInputScreen + 1);
    ASSERT_EQ(ScreenId(), 1);
    // The subtotal takes the two rows above it, the total all three, the
    // parent the level.
    EXPECT_EQ(Prices(subtotal), (std::array<fixed, 4>{Yen(200), Yen(10), Yen(7), Yen(0)}));
    EXPECT_TRUE(QuantitiesOne(subtotal));
    EXPECT_EQ(Prices(total), (std::array<fixed, 4>{Yen(1200), Yen(10), Yen(7), Yen(3)}));
    EXPECT_TRUE(QuantitiesOne(total));
    EXPECT_EQ(Prices(parent), (std::array<fixed, 4>{Yen(1200), Yen(10), Yen(7), Yen(3)}));
    EXPECT_TRUE(QuantitiesOne(parent));
    for (int id : {parent, subtotal, total})
        EXPECT_EQ(document->Row(id)->changed, 0) << id;
    EXPECT_EQ(document->changed, modified);
    // One line higher at depth 1: the level's sums.
    EXPECT_EQ(Row(kTotalLine - 1, 51, 59), "     1200");
    EXPECT_EQ(Row(kTotalLine - 1, 81, 89), "        3");

    // On a unit-price breakdown the parent's prices are per breakdown
    // quantity, its quantities its own.
    Feed(F(2));
    GoTo(1);
    Feed(F(1));
    ASSERT_EQ(Level()->parentRow, sheet);
    EXPECT_EQ(Prices(sheet), (std::array<fixed, 4>{Yen(100), Yen(3), Yen(0), Yen(0)}));
    EXPECT_EQ(document->Row(sheet)->elementQuantity[0], Yen(4));
}

TEST_F(ElementScreenTest, ShiftF9MovesTheElementCellsToTheFirstLineAndBackForEveryLevel)
{
    const int parent = tree->Add(-1, RowItem);
    const int row = tree->Add(parent, RowItem, Yen(2), Yen(300));
    SetElement(row, 0, 2, 100);
    SetElement(row, 1, 3, 10);
    StartOn(1, 0);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    const int first = kTop + 1; // the record's first line at depth 1
    EXPECT_EQ(ShiftF9Label(), "要素計"_sj);
    EXPECT_EQ(Row(first + 1, 51, 59), "      100");
    EXPECT_EQ(Row(first + 1, 61, 69), "     3*10");
    EXPECT_EQ(Row(first, 51, 69), std::string(19, ' '));

    Feed(F(9, true));
    EXPECT_EQ(ShiftF9Label(), "単  価"_sj);
    EXPECT_EQ(editing->elementLine[1], 1);
    // The cells on the first line, their amounts on the second; the unit
    // price stays where it was.
    EXPECT_EQ(Row(first, 51, 59), "      100");
    EXPECT_EQ(Row(first, 61, 69), "     3*10");
    EXPECT_EQ(Row(first + 1, 51, 59), "      200");
    EXPECT_EQ(Row(first + 1, 61, 69), "       30");
    EXPECT_EQ(Row(first + 1, 41, 49), "      300");
    ToCell(4);
    Enter("7*20");
    EXPECT_EQ(document->Row(row)->elementQuantity[0], Yen(7));
    EXPECT_EQ(document->Row(row)->ElementUnitPrice(0), Yen(20));
    EXPECT_EQ(Row(first + 1, 51, 59), "      140");

    // The level above took the choice along.
    Feed(F(2));
    ASSERT_EQ(Level()->depth, 0);
    EXPECT_EQ(Level()->CurrentScreen()->GetElementLine(), 1);
    EXPECT_EQ(Row(kTop, 51, 59), "      140");

    Feed(F(9, true));
    EXPECT_EQ(ShiftF9Label(), "要素計"_sj);
    EXPECT_EQ(editing->elementLine[1], 0);
    EXPECT_EQ(Row(kTop + 1, 51, 59), "      140");
    EXPECT_EQ(Row(kTop, 51, 59), std::string(9, ' '));
}

TEST_F(ElementScreenTest, BelowTheTopTheTotalsLineMovesUpOverAGreyLineWhenTheTitleLineIsOdd)
{
    const int parent = tree->Add(-1, RowItem);
    tree->Add(parent, RowItem, Yen(1), Yen(100));
    StartOn(1, 0);
    EXPECT_EQ(Row(kTotalLine, 21, 27), "合   計"_sj);
    EXPECT_EQ(Map(50, kTotalLine), 13);
    Feed(F(1));
    ASSERT_EQ(Level()->depth, 1);
    EXPECT_EQ(Row(kTotalLine - 1, 21, 27), "合   計"_sj);
    EXPECT_EQ(Map(50, kTotalLine - 1), 13);
    EXPECT_EQ(Map(50, kTotalLine), 9);
    EXPECT_EQ(Row(kTotalLine - 1, 91, 99), "      100");
}

TEST_F(ElementScreenTest, AnElementTypedOnARowWithChildrenIsRefusedAndTheRowRestored)
{
    const int parent = tree->Add(-1, RowItem);
    tree->Add(parent, RowItem, Yen(1), Yen(100));
    StartOn(1, 0);
    const KojiEstim_Tag before = *document->Row(parent);
    ToCell(4);
    Enter("700");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "下位のデータを調整してください."_sj);
    const KojiEstim_Tag& r = *document->Row(parent);
    EXPECT_EQ(r.elementQuantity[0], before.elementQuantity[0]);
    EXPECT_EQ(r.ElementUnitPrice(0), before.ElementUnitPrice(0));
    EXPECT_EQ(r.budgetAmount, before.budgetAmount);
}

} // namespace
} // namespace sorvi::editor::test
