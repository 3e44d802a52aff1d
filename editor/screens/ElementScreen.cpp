/*
 * Draws and edits the cost-element screen. The constructor builds eight cells per record: two
 * names, the budget quantity, the budget unit price and four element unit prices. It hands them to
 * the shared grid, and the base class then calls DrawScreen, DrawRow and DrawTotalLine to paint
 * the record pairs, and AfterEdit after each cell edit. DrawTotalLine also writes the element sums
 * into the level's subtotal, total and parent rows, so those rows' elements depend on it having
 * run. elementLine_ decides which line of a record holds the element cells; SetElementLine moves
 * them, and Shift+F9 toggles it through HandleKey.
 */
#include "editor/screens/ElementScreen.h"

#include "common/messages/MessageBox.h"
#include "common/money/AmountText.h"
#include "common/money/FixedPoint.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimISM.h"
#include "editor/cells/EstimateCells.h"
#include "editor/screens/PriceRowSteps.h"
#include "editor/screens/ScreenSteps.h"
#include "estimate/document/KojiEstim.h"

#include <memory>
#include <utility>
#include <vector>

using namespace sorvi::editor;
using namespace sorvi::editor::screens;

namespace {

using Row = KojiEstimRowFields;
using Sums = std::array<fixed, 4>;

// Name width before priceShift: the first name cell gets kNameWidth - s and the second 20 fewer.
constexpr int kNameWidth = 44;
// Cells 0 to 3 are the two names, the budget quantity and the budget unit price; the four element
// cells follow from this index.
constexpr int kFirstElementCell = 4;
// The key code HandleKey takes for itself to toggle the element line; every other key goes to the
// base class.
constexpr int kShiftF9 = 147;
constexpr int kShiftF9Label = 19;  // label 9 of the shifted set
// For example, element 2 sits at 71, the same column as its second-line title.
constexpr int kElementColumn = 51; // element i at 51 + 10 i
constexpr int kTotalColumn = 91;
constexpr int kWidth = 9;

// Cell moves by cell index: Enter goes to the next cell and wraps from the last element (7) to the
// first name (0). Left and Right stop at 0 and 7. kSame keeps the cell for the two moves it is
// passed for.
constexpr int kNextOnEnter[] = {1, 2, 3, 4, 5, 6, 7, 0};
constexpr int kNextOnLeft[] = {0, 0, 1, 2, 3, 4, 5, 6};
constexpr int kNextOnRight[] = {1, 2, 3, 4, 5, 6, 7, 7};
constexpr int kSame[] = {0, 1, 2, 3, 4, 5, 6, 7};

struct Title {
    const char* text;
    int column;
    int line; // 0 the first title line, 1 the second
};

// Gives the static table and its length through count; DrawScreen adds each title's line, 0 or 1,
// to headerLine.
const Title* Titles(int& count)
{
    static const Title titles[] = {
        {"No.", 2, 0},          {"項 目 名 称"_sj, 10, 0}, {"数  量"_sj, 31, 1},   {"単  価"_sj, 43, 1},
        {"材 料 費"_sj, 52, 0}, {"単価/金額"_sj, 51, 1},   {"労 務 費"_sj, 62, 0}, {"単価/金額"_sj, 61, 1},
        {"外 注 費"_sj, 72, 0}, {"単価/金額"_sj, 71, 1},   {"経    費"_sj, 82, 0}, {"単価/金額"_sj, 81, 1},
        {"実行合計"_sj, 92, 1},
    };
    count = static_cast<int>(std::size(titles));
    return titles;
}

const char* ElementPrompt(int element)
{
    static const char* const prompts[4] = {"材料単価を入力"_sj, "労務単価を入力"_sj, "外注単価を入力"_sj,
                                           "経費単価を入力"_sj};
    // There is no range check, so element must be 0 to 3, as MakeCells and the other callers pass.
    return prompts[element];
}

// The four element amounts of a row: quantity x unit price of each.
Sums ElementAmounts(KojiEstim_Tag& row)
{
    Sums amounts{};
    for (int i = 0; i < 4; ++i)
        amounts[static_cast<std::size_t>(i)] = row.CostElementAmount(i);
    return amounts;
}

// Whole yen right-aligned in the 9 cells of an element or total column.
void PutYen(WinManager& screen, int column, int line, fixed value)
{
    screen.PutField(column, line, kWidth, FormatFixed(value, 0, 0));
}

// Every element of the row at quantity 1 and the sum as unit price.
void TakeSums(KojiEstim_Tag& row, const Sums& sums)
{
    // Quantity 1 makes each element's amount equal its sum: a material sum of 1500 becomes 1 x
    // 1500.
    for (std::size_t i = 0; i < 4; ++i) {
        row.elementQuantity[i] = fixed::FromUnits(1);
        row.SetElementUnitPrice(static_cast<int>(i), sums[i]);
    }
}

// s is priceShift: the quantity and unit price cells move s columns left, and the unit price cell
// widens by s. With s = 2, the quantity sits at 29, the unit price at 39 with width 11, and the
// first name is 42 wide.
std::vector<std::unique_ptr<InpStruct>> MakeCells(int s, const int* keys, int elementLine, int quantityDecimals,
                                                  int unitPriceDecimals)
{
    std::vector<std::unique_ptr<InpStruct>> cells;
    cells.push_back(std::make_unique<InpStructItemString>(6, 0, kNameEditWidth, keys, RecordText(&Row::name),
                                                          kNameWidth - s, false));
    cells.push_back(std::make_unique<InpStructItemString>(26, 0, kNameEditWidth, keys, RecordText(&Row::name2),
                                                          kNameWidth - s - 20, true));
    cells.push_back(std::make_unique<InpStructNum>(31 - s, 1, 9, quantityDecimals, keys,
                                                   RecordAmount(&Row::budgetQuantity), kItemAndExpenseRows,
                                                   RecordAmount(&Row::budgetUnitPrice)));
    cells.push_back(std::make_unique<InpStructTanka>(41 - s, 1, 9 + s, unitPriceDecimals, keys,
                                                     RecordAmount(&Row::budgetUnitPrice), kItemAndExpenseRows,
                                                     RecordAmount(&Row::budgetQuantity)));
    // Element cells sit at row offset 1 - elementLine: the record's second line for 0, its first
    // for 1. SetElementLine rewrites this same offset later.
    for (int i = 0; i < 4; ++i)
        cells.push_back(std::make_unique<InpStructNumTanka>(kElementColumn + 10 * i, 1 - elementLine, kWidth, keys, i,
                                                            kItemAndExpenseRows, ElementPrompt(i), 0));
    return cells;
}

} // namespace

inputMode1::inputMode1(WinManager& screen, KojiEstimControlWindow& level_, int elementLine)
    : KojiEstimClass(screen, level_, 1, kNameWidth), elementLine_(elementLine)
{
    // The grid ends above the totals line this screen draws.
    const int levelTotalLine = totalLine;
    // TotalsLine is put into totalLine only while MakeGrid sizes the grid, so that the grid ends
    // above this screen's totals line. With headerLine 3 and totalLine 20 that is 19. The level's
    // own value is put back afterwards.
    totalLine = TotalsLine();
    const int* keys = CellKeys(true);
    // The 2 matches a record's two lines, names above and prices below.
    MakeGrid(MakeCells(priceShift, keys, elementLine_, state.quantityDecimals, state.unitPriceDecimals), 2, keys,
             kNextOnEnter, kSame, kSame, kNextOnLeft, kNextOnRight);
    totalLine = levelTotalLine;
}

// ---- Drawing ----------------------------------------------------------------------------

void inputMode1::DrawScreen()
{
    // Nothing is drawn while all levels are being left or while the level replays.
    if (state.leaveAll != 0 || level->replaying != 0)
        return;
    WinManager& s = *Screen;
    const int sumLine = TotalsLine();
    level->lastColour = 13;
    s.ClearArea(1, headerLine, TextXLength, totalLine);
    s.ForgetLines();          // the history starts again with the grid's boxes
    if (sumLine != totalLine) // the line freed below the totals
        s.DrawBox(1, totalLine, TextXLength, totalLine, 9, 0, 9);
    DrawEdgeBars(*this, sumLine);

    // The boxes stop at sumLine, so when headerLine is odd the line freed below the totals is
    // drawn separately above.
    DrawGridBoxes(*this, headerLine + 1, sumLine, 13);
    DrawOuterFrame(*this);
    DrawRules();

    // The titles go out in colour 5 between push and pop, so the caller's colours come back
    // afterwards.
    s.PushColors();
    s.SetColors(5, -1);
    int count = 0;
    const Title* titles = Titles(count);
    for (int i = 0; i < count; ++i)
        s.PutText(titles[i].column, headerLine + titles[i].line, titles[i].text);
    s.PutText(21, sumLine, "合   計"_sj);
    s.PopColors();

    FinishDrawing(*this);
}

void inputMode1::DrawRules()
{
    WinManager& s = *Screen;
    const int sh = priceShift;
    const int sumLine = TotalsLine();
    // Full-height rules between the element and total columns, then the thousands marks inside
    // each of them: 53 and 56 for material, up to 93 and 96 for the total.
    for (int x : {50, 60, 70, 80, 90})
        s.DrawColumnRule(x, headerLine, sumLine, kRuleColour, 0);
    for (int x : {53, 56, 63, 66, 73, 76, 83, 86, 93, 96})
        s.DrawColumnRule(x, headerLine, sumLine, kRuleColour, kThousands);
    // The titles make the first pair of lines; the records follow.
    for (int record = 0; record <= visibleLines; ++record) {
        // Record r takes lines headerLine + 2r and the next; with headerLine 4, record 1 is on 6
        // and 7. Record 0 is the title pair and only gets its bottom rule.
        const int first = headerLine + 2 * record;
        const int second = first + 1;
        // Stops at the totals line, so a pair cut short by it is not ruled.
        if (second >= sumLine)
            break;
        s.DrawHLine(1, second, TextXLength, kRuleColour, 0);
        if (record == 0)
            continue;
        s.DrawColumnRule(25, first, first, kRuleColour, kDotted);
        // The price rules move left with priceShift, as the cells do; the extra rule at 49 - sh
        // appears only when shifted.
        for (int x : {30 - sh, 40 - sh})
            s.DrawColumnRule(x, second, second, kRuleColour, 0);
        for (int x : {43 - sh, 46 - sh})
            s.DrawColumnRule(x, second, second, kRuleColour, kThousands);
        if (sh > 0)
            s.DrawColumnRule(49 - sh, second, second, kRuleColour, 0);
    }
}

void inputMode1::DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
{
    if (level->replaying != 0)
        return;
    WinManager& s = *Screen;
    // An unused slot or a null row blanks the number, the four element amounts and both total
    // fields, then returns without a row number.
    if (!inUse || row == nullptr) {
        s.BlankField(2, line, 3);
        for (int i = 0; i < 4; ++i)
            s.BlankField(kElementColumn + 10 * i, line + 1, kWidth);
        s.BlankField(kTotalColumn, line, kWidth);
        s.BlankField(kTotalColumn, line + 1, kWidth);
        return;
    }
    // Comment rows carry no amounts: only the total column is blanked, and the row number is still
    // drawn below.
    if (row->kind == RowComment) {
        s.BlankField(kTotalColumn, line, kWidth);
        s.BlankField(kTotalColumn, line + 1, kWidth);
    } else {
        if (row->isBreakdownSheet != 0)
            s.PutField(41 - priceShift, line + 1, 9 + priceShift, FormatUnitPricePadded(row->budgetUnitPrice));
        const Sums amounts = ElementAmounts(*row);
        fixed sum{};
        // The element sum is always built, but the amounts are printed only when the cells are on
        // the first line (elementLine_ 1). That leaves the second line free for the amounts.
        for (int i = 0; i < 4; ++i) {
            sum += amounts[static_cast<std::size_t>(i)];
            if (elementLine_ == 1)
                PutYen(s, kElementColumn + 10 * i, line + 1, amounts[static_cast<std::size_t>(i)]);
        }
        PutYen(s, kTotalColumn, line + 1, row->budgetAmount);
        // For example, a budget amount of 10000 with elements summing to 9000 shows 1000 on the
        // first line in colour 2. When the two are equal, the field is blanked.
        if (sum != row->budgetAmount) {
            // What the elements leave of the budget amount.
            s.PushColors();
            s.SetColors(2, -1);
            PutYen(s, kTotalColumn, line, row->budgetAmount - sum);
            s.PopColors();
        } else {
            s.BlankField(kTotalColumn, line, kWidth);
        }
    }
    DrawRowNumber(*this, *row, 2, line, index);
}

void inputMode1::DrawTotalLine()
{
    if (level->replaying != 0 || state.leaveAll != 0)
        return;
    // The level's sums, the sums since the last subtotal row and the running
    // sums that total rows take.
    Sums levelSums{}, sinceSubtotal{}, running{};
    // Walks the rows in document order, so a subtotal takes only the items since the previous
    // subtotal, and a total takes every item above it. Material items of 100 and 50, a subtotal,
    // an item of 30, a subtotal and a total give 150, 30 and 180.
    for (int pos = 0; pos < document->Used; ++pos) {
        KojiEstim_Tag& row = *document->Row(document->Items[pos]);
        switch (row.kind) {
        case RowItem: {
            const Sums amounts = ElementAmounts(row);
            for (std::size_t i = 0; i < 4; ++i) {
                levelSums[i] += amounts[i];
                sinceSubtotal[i] += amounts[i];
                running[i] += amounts[i];
            }
            break;
        }
        case RowSubtotal:
            TakeSums(row, sinceSubtotal);
            sinceSubtotal = Sums{};
            break;
        // running is never reset, so subtotals in between do not change what a total takes.
        case RowTotal: TakeSums(row, running); break;
        default: break;
        }
    }
    WinManager& s = *Screen;
    const int sumLine = TotalsLine();
    s.PushColors();
    s.SetColors(7, -1);
    for (int i = 0; i < 4; ++i)
        PutYen(s, kElementColumn + 10 * i, sumLine, levelSums[static_cast<std::size_t>(i)]);

    // A negative parentRow means there is no parent row to fill; an empty level leaves the parent
    // as it is.
    if (document->Used > 0 && parentRow >= 0) {
        KojiEstim_Tag& parent = *document->Row(parentRow);
        if (level->isBreakdownLevel != 0) {
            // A unit-price breakdown: the parent's prices per breakdown
            // quantity, its quantities as they are.
            const fixed per = parent.breakdownQuantity.IsZero() ? fixed::FromUnits(1) : parent.breakdownQuantity;
            for (std::size_t i = 0; i < 4; ++i)
                parent.SetElementUnitPrice(static_cast<int>(i), sorvi::money::DivideTruncated(levelSums[i], per));
        } else {
            TakeSums(parent, levelSums);
        }
    }
    // The total column shows the level's budget total, not the sum of the element sums, so the two
    // can differ.
    PutYen(s, kTotalColumn, sumLine, totals.budget);
    s.PopColors();
}

// ---- Editing ------------------------------------------------------------------------------

int inputMode1::AfterEdit(int rowId, int cell)
{
    // Cell indexes: 0 and 1 are the names, 2 the quantity, 3 the unit price, and 4 to 7 the
    // elements.
    KojiEstim_Tag& row = *document->Row(rowId);
    // The copy taken before the edit: it gives the old budget quantity and is what an element edit
    // on a parent row is undone to.
    const KojiEstim_Tag& before = level->rowBeforeEdit;
    const int mode = document->header.priorityMode;
    bool recalc = false;
    bool group = false;

    row.changed = 1;
    row.inUse = 1;
    // The second name of an expense row is the only name edit that marks the level for
    // recalculation.
    if (cell == 1 && row.kind == RowExpense)
        recalc = true;
    // Runs before the amounts are recomputed and compares against the old quantity. With an old
    // quantity of 10 and a new one of 12, an element quantity of 10 becomes 12.
    if (cell == 2)
        ElementsFollowBudgetQuantity(row, before.budgetQuantity);
    if (cell == 2 || cell == 3) {
        if (IsPricedKind(row)) {
            row.budgetAmount = MultiplyFixed(row.budgetQuantity, row.budgetUnitPrice);
            row.standardAmount = MultiplyFixed(row.standardQuantity, row.standardUnitPrice);
            row.submittedAmount = MultiplyFixed(row.submittedQuantity, row.submittedUnitPrice);
        }
        // A group refresh is only considered under budget priority (mode 1) and after a quantity
        // edit.
        if (cell == 2 && mode == 1 && BreakdownFollowsQuantity(row, before.budgetQuantity))
            group = true;
        if (cell == 3)
            PassBudgetUnitPriceToSameItems(*document, rowId);
        recalc = true;
    }
    if (cell >= kFirstElementCell) {
        if (row.childCount != 0) {
            // The elements of a row with children come from its breakdown.
            MsgWarningBox("下位のデータを調整してください."_sj, nullptr);
            // The whole row goes back to the copy, which also drops the changed and inUse marks
            // set above.
            row = before;
        } else {
            recalc = true;
        }
    }
    // Only item rows derive after an edit: the other sets under mode 1, otherwise only the cost
    // rate.
    if (recalc && row.kind == RowItem) {
        if (mode == 1)
            row.DeriveFromBudget();
        else
            row.UpdateCostRate();
    }
    // RefreshGroup reprices the row's breakdown; recalc is set again so that FinishEdit
    // recalculates the level.
    if (group) {
        RefreshGroup(*this, rowId, row);
        recalc = true;
    }
    // Only edits of the two name cells skip the recalculation after copy.
    FinishEdit(*this, {.levelChanged = recalc,
                       .recalculateRows = row.HasLabourAmounts() != 0,
                       .recalculateAfterCopy = cell != 0 && cell != 1});
    return 1;
}

void inputMode1::SetElementLine(int value)
{
    // Compared before the assignment, so a repeated value neither redraws nor propagates.
    const bool changed = value != elementLine_;
    elementLine_ = value;
    // Moves cells 4 to 7: a value of 1 gives offset 0, the record's first line.
    for (int i = kFirstElementCell; i < kFirstElementCell + 4; ++i)
        cells[static_cast<std::size_t>(i)]->rowOffset = 1 - value;
    // The level passes the choice it keeps to a screen it makes: nothing to
    // draw or to pass on then.
    if (!changed || levelActive == 0)
        return;
    // Propagates first, then redraws the screen, the level totals, the totals line and the grid,
    // so that the cells show at their new line.
    level->PropagateElementLine(value);
    DrawScreen();
    level->DrawTotals(totals.budget, totals.standard, totals.submitted);
    DrawTotalLine();
    grid->Refresh();
}

void inputMode1::LabelShiftF9()
{
    // The label depends on elementLine_, so it is set again after each toggle and on entering the
    // key loop.
    grid->SetFuncLabel(kShiftF9Label, elementLine_ == 0 ? "要素計"_sj : "単  価"_sj);
}

int inputMode1::KeyLoop()
{
    LabelShiftF9();
    return KojiEstimClass::KeyLoop();
}

int inputMode1::HandleKey(int key)
{
    if (key != kShiftF9)
        return KojiEstimClass::HandleKey(key);
    // 1 - elementLine_ flips between 0 and 1; the key is consumed here and not passed to the base
    // class.
    SetElementLine(1 - elementLine_);
    LabelShiftF9();
    return 1;
}

void inputMode1::CalculateIntoCell()
{
    // Only the budget quantity and unit price cells take a calculator result; any other cell gets
    // an empty CalculatorCell.
    screens::CalculateIntoCell(*this, [](int cell) {
        switch (cell) {
        case 2: return CalculatorCell{CalculatorText::Quantity, &Row::budgetQuantity};
        case 3: return CalculatorCell{CalculatorText::UnitPrice, &Row::budgetUnitPrice};
        default: return CalculatorCell{};
        }
    });
}
