/*
 * Builds screens 5, 6 and 7 on LedgerScreen. Each constructor hands its constant cell table and
 * movement tables to MakeLedgerGrid. DrawScreen draws the frame and boxes from the subclass's
 * Frame, then the subclass's DrawRules. Each screen's DrawRow draws its own fields before the base
 * draws the row number. Every AfterEdit ends in FinishEdit. Screen 5 also reprices the row and
 * passes a budget unit price to rows of the same item, while screens 6 and 7 turn off the copy to
 * same items. Vendors and work types go down a breakdown through PassDown, which leaves the
 * level's view rebuilt.
 */
#include "editor/screens/VendorScreens.h"

#include "common/money/AmountText.h"
#include "common/money/FixedPoint.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimISM.h"
#include "editor/screens/PriceRowSteps.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"

namespace sorvi::editor::screens {

namespace {

using Row = KojiEstimRowFields;

// The one caption for both vendor questions in PassVendorOn.
constexpr const char* kVendorCaption = "業者の設定"_sj;

// Copies the vendor code only, through SetBunruiCode; both PassDown and the same-item loop use it.
void CopyVendor(KojiEstim_Tag& to, const KojiEstim_Tag& from)
{
    SetBunruiCode(to.bunruiCode, from.bunruiCode);
}

// Copies the work-type code only; PassWorkTypeOn uses it, and only through PassDown.
void CopyWorkType(KojiEstim_Tag& to, const KojiEstim_Tag& from)
{
    SetDnKoshuCode(to.dnKoshuCode, from.dnKoshuCode);
}

// ---- Screen 5 -----------------------------------------------------------------------------

enum VendorCell { kName5, kSecondName5, kQuantity5, kUnit5, kUnitPrice5, kVendor5 };

// The entries follow VendorCell, so AfterEdit's cell numbers and CalculateIntoCell's lookup index
// this array in the same order. Only the quantity and unit-price cells name a value, its partner
// and a calculator text.
constexpr CellSpec kVendorScreenCells[] = {
    {CellKind::Name, 6, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::SecondName, 26, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::Quantity, 42, true, &Row::budgetQuantity, &Row::budgetUnitPrice, CalculatorText::Quantity},
    {CellKind::Unit, 52, true, nullptr, nullptr, CalculatorText::None},
    {CellKind::UnitPrice, 57, true, &Row::budgetUnitPrice, &Row::budgetQuantity, CalculatorText::UnitPrice},
    {CellKind::Vendor, 78, false, nullptr, nullptr, CalculatorText::None},
};
// Per cell, the next cell on Enter, Left and Right: Enter on the vendor (5) wraps to the name (0),
// Left stops at 0 and Right stops at 5.
constexpr int kVendorOnEnter[] = {1, 2, 3, 4, 5, 0};
constexpr int kVendorOnLeft[] = {0, 0, 1, 2, 3, 4};
constexpr int kVendorOnRight[] = {1, 2, 3, 4, 5, 5};

// ---- Screens 6 and 7 ------------------------------------------------------------------------

enum RemarkCell { kName6, kSecondName6, kRemark6, kItemCode6 };
// Cell numbers for the four-cell tables of screens 6 and 7.
enum WorkTypeCell { kName7, kSecondName7, kWorkType7, kVendor7 };

constexpr CellSpec kRemarkScreenCells[] = {
    {CellKind::Name, 6, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::SecondName, 26, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::Remark, 62, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::ItemCode, 93, false, nullptr, nullptr, CalculatorText::None},
};
constexpr CellSpec kWorkTypeScreenCells[] = {
    {CellKind::Name, 6, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::SecondName, 26, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::WorkType, 41, false, nullptr, nullptr, CalculatorText::None},
    {CellKind::Vendor, 78, false, nullptr, nullptr, CalculatorText::None},
};
// Shared by screens 6 and 7: Enter on cell 3 wraps to 0, Left stops at 0 and Right stops at 3.
constexpr int kFourOnEnter[] = {1, 2, 3, 0};
constexpr int kFourOnLeft[] = {0, 0, 1, 2};
constexpr int kFourOnRight[] = {1, 2, 3, 3};

} // namespace

// ---- What the three screens share ---------------------------------------------------------------

LedgerScreen::LedgerScreen(WinManager& screen, KojiEstimControlWindow& level_, int screenId_, int nameWidth_)
    : KojiEstimClass(screen, level_, screenId_, nameWidth_)
{
}

void LedgerScreen::MakeLedgerGrid(std::span<const CellSpec> specs, bool withShiftF9, const int* nextOnEnter,
                                  const int* nextOnLeft, const int* nextOnRight)
{
    // The same key list goes to the cells' context and to the grid; only screen 6 asks for the
    // Shift+F9 list.
    const int* keys = CellKeys(withShiftF9);
    MakeGrid(MakeCells(specs, ScreenCellContext(*this, keys, nameWidth, nullptr)), 1, keys, nextOnEnter,
             kSameCell.data(), kSameCell.data(), nextOnLeft, nextOnRight);
}

void LedgerScreen::DrawScreen()
{
    // The box lambda captures the frame by reference, which holds because DrawScreenFrame runs
    // while the frame is alive; the rules come from the subclass.
    const ScreenFrame frame = Frame();
    DrawScreenFrame(
        *this, frame, [this, &frame] { DrawGridBoxes(*this, headerLine, totalLine, frame.colour); },
        [this] { DrawRules(); });
}

void LedgerScreen::DrawNameRules(std::initializer_list<int> columns)
{
    // Column 25 sits just before the second-name cell at 26; the solid rules, pattern 0, stop at
    // the last data line.
    Screen->DrawColumnRule(25, headerLine + 1, totalLine - 1, kRuleColour, kDotted);
    for (int x : columns)
        Screen->DrawColumnRule(x, headerLine, totalLine - 1, kRuleColour, 0);
}

void LedgerScreen::DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
{
    // While replaying, nothing is drawn.
    if (level->replaying != 0)
        return;
    // A line without a row only blanks the three number cells.
    if (!inUse || row == nullptr)
        Screen->BlankField(2, line, 3);
    else
        DrawRowNumber(*this, *row, 2, line, index);
}

void LedgerScreen::PassDown(int rowId, void (*copy)(KojiEstim_Tag& to, const KojiEstim_Tag& from))
{
    const KojiEstim_Tag& row = *document->Row(rowId);
    Screen->ShowBusyMessage("お待ちください..."_sj);
    // Fills the document's Items and Used with the rows below, which the loop then walks.
    document->BuildSubtreeOrder(rowId, 1);
    for (int i = 0; i < document->Used; ++i)
        copy(*document->Row(document->Items[i]), row);
    // The subtree order has replaced the level's view in Items, so the level's children are
    // ordered again.
    document->BuildChildOrder(parentRow, 0);
    Screen->ClearMessage();
}

void LedgerScreen::PassVendorOn(int rowId)
{
    const KojiEstim_Tag& row = *document->Row(rowId);
    // The && order means the question is asked only for a row with children whose vendor the
    // master finds (index not -1).
    if (row.childCount != 0 && BunruiCodeIndex(row.bunruiCode) != -1 &&
        Screen->AskYesNo("下位のデータもこの業者に統一しますか？"_sj, kVendorCaption))
        PassDown(rowId, CopyVendor);
    // The same items are looked for whether or not the breakdown took the vendor; when there are
    // none, or the user says No, the grid is not refreshed.
    const TIndexIterator& same = document->SelectSameItems(rowId);
    if (same.Used == 0 ||
        !Screen->AskYesNo("他の階層に同じ項目がありますが、この業者に統一しますか？"_sj, kVendorCaption))
        return;
    // Only the selected rows take the vendor, not the rows below them.
    for (int i = 0; i < same.Used; ++i)
        CopyVendor(*document->Row(same.Items[i]), row);
    // A row of the same item may stand in this level.
    grid->Refresh();
}

void LedgerScreen::PassWorkTypeOn(int rowId)
{
    const KojiEstim_Tag& row = *document->Row(rowId);
    // Passes down under the same gate as the vendor, with no same-item step.
    if (row.childCount != 0 && DnKoshuCodeIndex(row.dnKoshuCode) != -1 &&
        Screen->AskYesNo("下位のデータもこのDorna工種に統一しますか？"_sj, "Dorna工種の設定"_sj))
        PassDown(rowId, CopyWorkType);
}

} // namespace sorvi::editor::screens

using namespace sorvi::editor::screens;

// ---- Screen 5 -------------------------------------------------------------------------------------

inputMode5::inputMode5(WinManager& screen, KojiEstimControlWindow& level_) : LedgerScreen(screen, level_, 5, 35)
{
    // The name loses the columns the unit price gains: with priceShift 2, the width is 33.
    nameWidth -= priceShift;
    MakeLedgerGrid(kVendorScreenCells, false, kVendorOnEnter, kVendorOnLeft, kVendorOnRight);
}

void inputMode5::DrawRules()
{
    WinManager& s = *Screen;
    const int sh = priceShift;
    const int first = headerLine + 1; // the first data line
    const int last = totalLine - 1;   // the last data line
    DrawNameRules({41 - sh, 51 - sh, 56 - sh});
    // These rules move left with the unit price; the amount rules at 66, 77 and 67 to 73 stay put.
    for (int x : {59 - sh, 62 - sh})
        s.DrawColumnRule(x, first, last, kRuleColour, kThousands);
    // With priceShift 0 there are no decimals, so there is no rule.
    if (sh > 0) // before the unit price's decimals
        s.DrawColumnRule(66 - sh, first, last, kRuleColour, 0);
    for (int x : {66, 77})
        s.DrawColumnRule(x, headerLine, totalLine, kRuleColour, 0);
    for (int x : {67, 70, 73})
        s.DrawColumnRule(x, first, totalLine, kRuleColour, kThousands);
}

ScreenFrame inputMode5::Frame() const
{
    static constexpr Caption titles[] = {
        {"No.", 2},        {"項 目 名 称"_sj, 8}, {"単位"_sj, 52},     {"数  量"_sj, 44},
        {"単  価"_sj, 59}, {"実行予算額"_sj, 67}, {"業者名称"_sj, 80},
    };
    static constexpr Caption totalsCaptions[] = {{"実行予算合計"_sj, 54}};
    return {13, titles, 10, 59, totalsCaptions};
}

void inputMode5::DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
{
    if (level->replaying != 0)
        return;
    WinManager& s = *Screen;
    if (inUse && row != nullptr && row->kind != RowComment) {
        // The field starts priceShift columns earlier and is as much wider, so it ends before
        // column 66 either way: 57 + 9, or 55 + 11.
        if (row->isBreakdownSheet != 0)
            s.PutField(57 - priceShift, line, 9 + priceShift, FormatUnitPricePadded(row->budgetUnitPrice));
        PutYen(s, 67, line, row->budgetAmount);
    } else {
        // Comment rows and empty lines blank the budget amount; the base still draws or blanks the
        // number.
        s.BlankField(67, line, 10);
    }
    LedgerScreen::DrawRow(inUse, row, line, index);
}

void inputMode5::DrawTotalLine()
{
    // The totals line is left alone while replaying or while leaving all.
    if (level->replaying != 0 || state.leaveAll != 0)
        return;
    Screen->PushColors();
    Screen->SetColors(7, -1);
    PutYen(*Screen, 67, totalLine, totals.budget);
    Screen->PopColors();
}

void inputMode5::CalculateIntoCell()
{
    sorvi::editor::screens::CalculateIntoCell(*this, [](int cell) {
        // The cell index reads the table directly; cells marked None make the calculator start
        // empty and store nothing.
        const CellSpec& spec = kVendorScreenCells[cell];
        return CalculatorCell{spec.calculator, spec.value};
    });
}

int inputMode5::AfterEdit(int rowId, int cell)
{
    KojiEstim_Tag& row = *document->Row(rowId);
    const KojiEstim_Tag& before = level->rowBeforeEdit;
    // A quantity or unit-price edit reprices the row and later asks FinishEdit to recalculate
    // after the copy to same items.
    const bool priced = cell == kQuantity5 || cell == kUnitPrice5;
    bool recalc = false;
    bool group = false;

    row.changed = 1;
    row.inUse = 1;
    // A second name of an expense row may name another rate or labour rate.
    if (cell == kSecondName5 && row.kind == RowExpense)
        recalc = true;
    if (priced) {
        recalc = true;
        // Only priced kinds take quantity times unit price; the cost rate follows only a new unit
        // price.
        if (IsPricedKind(row))
            row.budgetAmount = MultiplyFixed(row.budgetQuantity, row.budgetUnitPrice);
        if (cell == kUnitPrice5)
            row.UpdateCostRate();
        // In priority mode 1, a quantity edit can make the breakdown follow; the check uses the
        // quantity from before the edit.
        if (cell == kQuantity5 && document->header.priorityMode == 1 &&
            BreakdownFollowsQuantity(row, before.budgetQuantity))
            group = true;
    }
    // Runs on every unit-price edit, before the breakdown and derivations below.
    if (cell == kUnitPrice5)
        PassBudgetUnitPriceToSameItems(*document, rowId);
    // A vendor changes no amount: only the row is redrawn.
    if (cell == kVendor5)
        PassVendorOn(rowId);
    // Runs on every quantity edit, whatever the kind or mode, with the old quantity for
    // comparison.
    if (cell == kQuantity5)
        ElementsFollowBudgetQuantity(row, before.budgetQuantity);
    // Only item rows in priority mode 1 that are being recalculated derive their other fields from
    // the budget.
    if (recalc && row.kind == RowItem && document->header.priorityMode == 1)
        row.DeriveFromBudget();
    if (group) {
        // The row takes its breakdown's totals and the view is rebuilt, so the whole level must be
        // recalculated.
        RefreshGroup(*this, rowId, row);
        recalc = true;
    }
    // copyToSameItems stays true, so below a cost-breakdown sheet the same items take this level's
    // rows.
    FinishEdit(
        *this,
        {.levelChanged = recalc, .recalculateRows = row.HasLabourAmounts() != 0, .recalculateAfterCopy = priced});
    return 1;
}

// ---- Screen 6 -------------------------------------------------------------------------------------

inputMode6::inputMode6(WinManager& screen, KojiEstimControlWindow& level_) : LedgerScreen(screen, level_, 6, 55)
{
    // Keeps the full name width of 55 and the Shift+F9 key list.
    MakeLedgerGrid(kRemarkScreenCells, true, kFourOnEnter, kFourOnLeft, kFourOnRight);
}

void inputMode6::DrawRules()
{
    DrawNameRules({61, 92});
}

ScreenFrame inputMode6::Frame() const
{
    static constexpr Caption titles[] = {
        {"No.", 2},
        {"項 目 名 称"_sj, 10},
        {"摘  要"_sj, 65},
        {"コード"_sj, 94},
    };
    return {11, titles, 1, 0, {}};
}

int inputMode6::AfterEdit(int rowId, int cell)
{
    // The remark and the codes are bookkeeping: the row is not marked
    // changed for them (the document still becomes modified). Only a second
    // name of an expense row, which may name another rate or labour rate,
    // prices the level again.
    const KojiEstim_Tag& row = *document->Row(rowId);
    // Turns off the copy to same items; the level is recalculated only for an expense row's second
    // name.
    FinishEdit(*this, {.levelChanged = cell == kSecondName6 && row.kind == RowExpense,
                       .recalculateRows = row.HasLabourAmounts() != 0,
                       .copyToSameItems = false});
    return 1;
}

// ---- Screen 7 -------------------------------------------------------------------------------------

inputMode7::inputMode7(WinManager& screen, KojiEstimControlWindow& level_) : LedgerScreen(screen, level_, 7, 37)
{
    // The same narrowing as screen 5, by priceShift.
    nameWidth -= priceShift;
    MakeLedgerGrid(kWorkTypeScreenCells, false, kFourOnEnter, kFourOnLeft, kFourOnRight);
}

void inputMode7::DrawRules()
{
    DrawNameRules({40, 77});
}

ScreenFrame inputMode7::Frame() const
{
    static constexpr Caption titles[] = {
        {"No.", 2},
        {"項 目 名 称"_sj, 8},
        {"Dorna 工  種"_sj, 44},
        {"業者名称"_sj, 80},
    };
    return {13, titles, 1, 0, {}};
}

int inputMode7::AfterEdit(int rowId, int cell)
{
    KojiEstim_Tag& row = *document->Row(rowId);
    // Unlike screen 6, this screen marks the row changed and in use.
    row.changed = 1;
    row.inUse = 1;
    // Each pass asks its own questions; the work type goes before the vendor.
    if (cell == kWorkType7)
        PassWorkTypeOn(rowId);
    if (cell == kVendor7)
        PassVendorOn(rowId);
    FinishEdit(*this, {.levelChanged = cell == kSecondName7 && row.kind == RowExpense,
                       .recalculateRows = row.HasLabourAmounts() != 0,
                       .copyToSameItems = false});
    return 1;
}
