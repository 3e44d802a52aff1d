/*
 * Defines the layouts of the budget screen and the standard screen and builds both on one
 * PriceScreen base. The constructor turns a layout's cell descriptions into input cells through
 * MakeCells and hands them to the grid with the layout's next-cell tables. Drawing reads the same
 * layout for titles, columns and amount fields. A cell's index in the layout's list is the number
 * that AfterEdit, CalculateIntoCell and FinishEdit work with, so the list and those handlers must
 * keep the same order. Each screen's AfterEdit recomputes the edited row, may recalculate its
 * group, and ends in FinishEdit; MakeInputScreen picks the screen class for a screen id.
 */
#include "editor/screens/PriceScreens.h"

#include "editor/screens/ElementScreen.h"
#include "editor/screens/LabourScreen.h"
#include "editor/screens/VendorScreens.h"

#include "common/money/AmountText.h"
#include "common/money/FixedPoint.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimISM.h"
#include "editor/cells/EstimateCells.h"
#include "editor/screens/PriceRowSteps.h"
#include "editor/screens/SubmittedScreen.h"
#include "estimate/document/KojiEstim.h"
#include "screen/forms/InpStructKString.h"
#include "screen/ScreenRecords.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace sorvi::editor::screens {

namespace {

using Row = KojiEstimRowFields;

} // namespace

// The budget screen's layout is built once on first call. PriceScreen keeps only a reference to
// it, and the function-local static lives as long as every screen. Its cells by index are 0 name,
// 1 second name, 2 budget quantity, 3 unit, 4 budget unit price, 5 budget amount, 6 cost rate and
// 7 standard quantity; inputMode0::AfterEdit relies on these numbers.
const PriceScreenLayout& BudgetLayout()
{
    // Fields follow PriceScreenLayout: screen id 0, amount kind 0, colour 13, row number at 2,
    // unit at 57, breakdown unit price at 62 and amount at 72; cellCount, nameWidth and shiftF9Key
    // keep their defaults of 8, 40 and false. Titles from column 30 to 63 move with the shift, so
    // with a shift of 2 the quantity title goes from 47 to 45 while the amount title at 72 stays.
    // On Enter, cells 0 to 5 step to the next cell and cells 6 and 7 go back to cell 0.
    static const PriceScreenLayout layout = {
        0,
        0,
        13,
        2,
        57,
        62,
        72,
        &Row::budgetUnitPrice,
        &Row::budgetAmount,
        "実行予算金額を入力"_sj,
        {{
            {CellKind::Name, 6, false, nullptr, nullptr, CalculatorText::None},
            {CellKind::SecondName, 26, false, nullptr, nullptr, CalculatorText::None},
            {CellKind::Quantity, 47, true, &Row::budgetQuantity, &Row::budgetUnitPrice, CalculatorText::Quantity},
            {CellKind::Unit, 57, true, nullptr, nullptr, CalculatorText::None},
            {CellKind::UnitPrice, 62, true, &Row::budgetUnitPrice, &Row::budgetQuantity, CalculatorText::UnitPrice},
            {CellKind::Amount, 72, false, &Row::budgetAmount, nullptr, CalculatorText::None},
            {CellKind::Rate, 83, false, &Row::costRate, nullptr, CalculatorText::Rate},
            {CellKind::Quantity, 91, false, &Row::standardQuantity, &Row::standardUnitPrice, CalculatorText::Quantity},
        }},
        {{
            {"No.", 2},
            {"項 目 名 称"_sj, 10},
            {"実行数量"_sj, 47},
            {"単位"_sj, 57},
            {"実行単価"_sj, 63},
            {"実行予算額"_sj, 72},
            {"原価率"_sj, 84},
            {"基準数量"_sj, 92},
        }},
        30,
        63,
        {{{"利益金額"_sj, 38}, {"実行予算合計"_sj, 59}}},
        {1, 2, 3, 4, 5, 6, 0, 0},
        {0, 0, 1, 2, 3, 4, 5, 6},
        {1, 2, 3, 4, 5, 6, 7, 7},
    };
    return layout;
}

// The standard screen's layout is also a function-local static held by reference. Its cells are 0
// name, 1 second name, 2 standard quantity, 3 unit, 4 standard unit price and 5 standard amount.
// Cell 6 is the budget quantity at column 2 and cell 7 the cost rate at 12; both lie left of the
// number column and are never shifted. inputMode2::AfterEdit relies on these numbers.
const PriceScreenLayout& StandardLayout()
{
    // Screen id 2, amount kind 1, colour 12, number at 20, unit at 75, breakdown unit price at 80
    // and amount at 90. Titles from 30 to 82 shift, which takes the unit, quantity and unit price
    // titles but not the amount title at 90 or the budget titles at 3 and 13. Only one totals
    // caption is set; the empty ones have a null text and are skipped when drawn. Enter runs from
    // 0 to 5 and back to 0, from 6 to 7, and from 7 back to 0.
    static const PriceScreenLayout layout = {
        2,
        1,
        12,
        20,
        75,
        80,
        90,
        &Row::standardUnitPrice,
        &Row::standardAmount,
        "基準見積金額を入力"_sj,
        {{
            {CellKind::Name, 24, false, nullptr, nullptr, CalculatorText::None},
            {CellKind::SecondName, 44, false, nullptr, nullptr, CalculatorText::None},
            {CellKind::Quantity, 65, true, &Row::standardQuantity, &Row::standardUnitPrice, CalculatorText::Quantity},
            {CellKind::Unit, 75, true, nullptr, nullptr, CalculatorText::None},
            {CellKind::UnitPrice, 80, true, &Row::standardUnitPrice, &Row::standardQuantity, CalculatorText::UnitPrice},
            {CellKind::Amount, 90, false, &Row::standardAmount, nullptr, CalculatorText::WholeYen},
            {CellKind::Quantity, 2, false, &Row::budgetQuantity, &Row::budgetUnitPrice, CalculatorText::None},
            {CellKind::Rate, 12, false, &Row::costRate, nullptr, CalculatorText::None},
        }},
        {{
            {"No.", 20},
            {"項 目 名 称"_sj, 26},
            {"単位"_sj, 75},
            {"数  量"_sj, 68},
            {"単  価"_sj, 82},
            {"基準見積額"_sj, 90},
            {"実行数量"_sj, 3},
            {"原価率"_sj, 13},
        }},
        30,
        82,
        {{{"基準見積合計"_sj, 69}, {}}},
        {1, 2, 3, 4, 5, 0, 7, 0},
        {0, 0, 1, 2, 3, 4, 6, 6},
        {1, 2, 3, 4, 5, 5, 7, 0},
    };
    return layout;
}

// Whole yen right-aligned in 10 cells.
void PutYen(WinManager& screen, int column, int line, fixed value)
{
    screen.PutField(column, line, 10, FormatFixed(value, 0, 0));
}

// Every CellKind has a case that appends exactly one cell, so the result holds one cell per spec
// and a cell's index is its spec's index. A shifted cell moves left by the shift, and the unit
// price also widens by it so its right edge stays put. For example, at column 62 with a shift of 2
// it starts at 60 and is 11 wide, ending where a 9-wide field at 62 ends.
std::vector<std::unique_ptr<InpStruct>> MakeCells(std::span<const CellSpec> specs, const CellContext& context)
{
    const int s = context.shift;
    const int* keys = context.keys;
    std::vector<std::unique_ptr<InpStruct>> cells;
    for (const CellSpec& spec : specs) {
        const int column = spec.shifted ? spec.column - s : spec.column;
        switch (spec.kind) {
        case CellKind::Name:
            cells.push_back(std::make_unique<InpStructItemString>(column, 0, kNameEditWidth, keys,
                                                                  RecordText(&Row::name), context.nameWidth, false));
            break;
        case CellKind::SecondName:
            cells.push_back(std::make_unique<InpStructItemString>(
                column, 0, kNameEditWidth, keys, RecordText(&Row::name2), context.nameWidth - 20, true));
            break;
        case CellKind::Quantity:
            cells.push_back(std::make_unique<InpStructNum>(column, 0, 9, context.quantityDecimals, keys,
                                                           RecordAmount(spec.value), kItemAndExpenseRows,
                                                           RecordAmount(spec.paired)));
            break;
        case CellKind::Unit:
            cells.push_back(
                std::make_unique<InpStructTanni2>(column, 0, keys, RecordText(&Row::unit), kItemAndExpenseRows));
            break;
        case CellKind::UnitPrice:
            cells.push_back(std::make_unique<InpStructTanka>(column, 0, 9 + s, context.unitPriceDecimals, keys,
                                                             RecordAmount(spec.value), kItemAndExpenseRows,
                                                             RecordAmount(spec.paired)));
            break;
        case CellKind::Amount:
            // The amount cell always takes the discount rows, whatever the level.
            cells.push_back(std::make_unique<InpStructDKingaku>(column, 0, 10, keys, RecordAmount(spec.value),
                                                                kDiscountRows, context.amountPrompt, 0));
            break;
        case CellKind::Rate:
            cells.push_back(std::make_unique<InpStructRitu>(column, 0, keys, RecordAmount(spec.value),
                                                            context.top ? &kTopRateRows : &kLowerRateRows,
                                                            "予算掛率を入力"_sj, 0));
            break;
        case CellKind::AdjustRate:
            cells.push_back(std::make_unique<InpStructRitu>(column, 0, keys, RecordAmount(spec.value),
                                                            context.top ? &kTopRateRows : &kLowerRateRows,
                                                            "見積調整率を入力"_sj, 0));
            break;
        case CellKind::SubmittedAmount:
            // Unlike the amount cell, the submitted amount's rows depend on whether the screen is
            // at the top level.
            cells.push_back(std::make_unique<InpStructDKingaku>(column, 0, 10, keys, RecordAmount(spec.value),
                                                                context.top ? kTopSubmittedRows : kLowerSubmittedRows,
                                                                context.amountPrompt, 0));
            break;
        case CellKind::Vendor:
            cells.push_back(std::make_unique<InpStructBunrui>(column, 0, keys, RecordText(&KojiEstim_Tag::bunruiCode),
                                                              kItemAndExpenseRows, 0));
            break;
        case CellKind::WorkType:
            cells.push_back(std::make_unique<InpStructDnKoshu>(column, 0, keys, RecordText(&Row::dnKoshuCode),
                                                               kItemAndExpenseRows, 0));
            break;
        case CellKind::Remark:
            cells.push_back(
                std::make_unique<InpStructKString>(column, 0, 30, keys, RecordText(&Row::remark), "摘要を入力"_sj));
            break;
        case CellKind::ItemCode:
            cells.push_back(std::make_unique<InpStructItemCode>(column, 0, 7, keys, RecordText(&Row::itemCode)));
            break;
        }
    }
    return cells;
}

CellContext ScreenCellContext(const KojiEstimClass& screen, const int* keys, int nameWidth, const char* amountPrompt)
{
    return CellContext{.shift = screen.priceShift,
                       .keys = keys,
                       .top = screen.depth == 0,
                       .quantityDecimals = screen.state.quantityDecimals,
                       .unitPriceDecimals = screen.state.unitPriceDecimals,
                       .nameWidth = nameWidth,
                       .amountPrompt = amountPrompt};
}

// The base class is constructed first, so priceShift holds the base's value when read here. The
// name cells get the layout's width less the shift, for example 40 − 2 = 38, since the shifted
// columns start that much further left; the base still receives the unshifted width.
PriceScreen::PriceScreen(WinManager& screen, KojiEstimControlWindow& level_, const PriceScreenLayout& layout)
    : KojiEstimClass(screen, level_, layout.screenId, layout.nameWidth), layout_(layout)
{
    const int* keys = CellKeys(layout.shiftF9Key);
    // std::span::first requires cellCount to be no larger than the 8 entries of the array; a
    // smaller count leaves the last specs out.
    const std::span<const CellSpec> specs = std::span(layout.cells).first(static_cast<std::size_t>(layout.cellCount));
    MakeGrid(MakeCells(specs, ScreenCellContext(*this, keys, layout.nameWidth - priceShift, layout.amountPrompt)), 1,
             keys, layout.nextOnEnter.data(), kSameCell.data(), kSameCell.data(), layout.nextOnLeft.data(),
             layout.nextOnRight.data());
}

int PriceScreen::PriorityMode() const
{
    return document->header.priorityMode;
}

// ---- Drawing ----------------------------------------------------------------------------

void DrawScreenFrame(KojiEstimClass& screen, const ScreenFrame& frame, const std::function<void()>& drawBoxes,
                     const std::function<void()>& drawRules)
{
    if (screen.state.leaveAll != 0 || screen.level->replaying != 0)
        return;
    WinManager& s = *screen.Screen;
    const int titleLine = screen.headerLine;
    const int totalsLine = screen.totalLine;
    // The level's title colour is recorded before anything is drawn, even when the frame is drawn
    // again.
    screen.level->lastColour = frame.colour;
    // Every cell of the grid's lines is written anew, and the line history
    // starts again with the grid's boxes, which are replayed when cleared
    // cells along their edges are blanked.
    s.ClearArea(1, titleLine, s.TextXLength, totalsLine);
    s.ForgetLines();

    DrawEdgeBars(screen, totalsLine);

    drawBoxes();
    DrawOuterFrame(screen);
    drawRules();
    for (int line = titleLine; line < totalsLine; ++line)
        s.DrawHLine(1, line, s.TextXLength, kRuleColour, 0);

    // Titles are drawn in colour 5 between PushColors and PopColors, so the colours set before the
    // frame come back afterwards.
    s.PushColors();
    s.SetColors(5, -1);
    for (const Caption& title : frame.titles) {
        // The shift range is inclusive at both ends: with 30 to 63 and a shift of 2, a title at 63
        // is drawn at 61 and one at 72 stays at 72.
        const bool shifted = title.column >= frame.shiftFirst && title.column <= frame.shiftLast;
        s.PutText(shifted ? title.column - screen.priceShift : title.column, titleLine, title.text);
    }
    // Captions with a null text, such as the empty entries of a layout, are skipped.
    for (const Caption& caption : frame.totalsCaptions)
        if (caption.text != nullptr)
            s.PutText(caption.column, totalsLine, caption.text);
    s.PopColors();

    FinishDrawing(screen);
}

void PriceScreen::DrawScreen()
{
    // Titles and captions come from the layout. The two callbacks reach the subclass's DrawBoxes
    // and DrawRules through virtual calls, so the boxes are drawn before the outer frame and the
    // rules after it.
    DrawScreenFrame(
        *this, {layout_.colour, layout_.titles, layout_.shiftFirst, layout_.shiftLast, layout_.totalsCaptions},
        [this] { DrawBoxes(); }, [this] { DrawRules(); });
}

void PriceScreen::DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
{
    if (level->replaying != 0)
        return;
    WinManager& s = *Screen;
    // An empty line, or one with no row, only has its number, unit and amount fields blanked, 3, 4
    // and 10 cells wide at the layout's columns.
    if (!inUse || row == nullptr) {
        s.BlankField(layout_.numberColumn, line, 3);
        s.BlankField(layout_.unitColumn, line, 4);
        s.BlankField(layout_.amountColumn, line, 10);
        return;
    }
    // Comment rows show neither unit price nor amount, only their number.
    if (row->kind != RowComment) {
        // The unit price is drawn here only for cost-breakdown sheets. It goes at the shifted
        // column and is 9 plus the shift wide, the same place as the unit price cell.
        if (row->isBreakdownSheet != 0)
            s.PutField(layout_.unitPriceColumn - priceShift, line, 9 + priceShift,
                       FormatUnitPricePadded(row->*layout_.unitPrice));
        PutYen(s, layout_.amountColumn, line, row->*layout_.amount);
    }
    DrawRowNumber(*this, *row, layout_.numberColumn, line, index);
}

// ---- Editing ------------------------------------------------------------------------------

void PriceScreen::CalculateIntoCell()
{
    screens::CalculateIntoCell(*this, [this](int cell) {
        // The cell number indexes the layout's specs. The shared step only asks for numbers below
        // the screen's cell count, and that count is at most the 8 specs, so the index stays in
        // range.
        const CellSpec& spec = layout_.cells[static_cast<std::size_t>(cell)];
        return CalculatorCell{spec.calculator, spec.value};
    });
}

bool PriceScreen::EditCostRate(int rowId, KojiEstim_Tag& row)
{
    const char* question = CostRateQuestion(row);
    // A null question means the row takes the rate itself. It is repriced from its current cost
    // rate under the priority mode, and nothing is asked or rebuilt.
    if (question == nullptr) {
        row.SetCostRate(PriorityMode(), row.costRate);
        return false;
    }
    const bool yes = Screen->AskYesNo(question, CostRateCaption());
    // On No, the row is assigned the level's copy from before the edit. The child order is rebuilt
    // after either answer.
    if (yes)
        document->ApplyCostRate(rowId);
    else
        row = level->rowBeforeEdit;
    document->BuildChildOrder(parentRow, 1);
    return yes;
}

void PriceScreen::RuleColumns(std::initializer_list<int> columns, int firstLine, int lastLine, int pattern)
{
    for (int x : columns)
        Screen->DrawColumnRule(x, firstLine, lastLine, kRuleColour, pattern);
}

void PriceScreen::FinishEdit(const KojiEstim_Tag& row, int cell, bool levelChanged)
{
    // Names and units change no amount.
    const CellKind kind = layout_.cells[static_cast<std::size_t>(cell)].kind;
    // recalculateRows follows the row's labour-rate amounts, and recalculateAfterCopy is false
    // only for the name, second name and unit cells. copyToSameItems is not set here and keeps its
    // default from EditEnd.
    screens::FinishEdit(*this, {.levelChanged = levelChanged,
                                .recalculateRows = row.HasLabourAmounts() != 0,
                                .recalculateAfterCopy =
                                    kind != CellKind::Name && kind != CellKind::SecondName && kind != CellKind::Unit});
}

} // namespace sorvi::editor::screens

using namespace sorvi::editor::screens;

// ---- Screen 0 ---------------------------------------------------------------------------------

inputMode0::inputMode0(WinManager& screen, KojiEstimControlWindow& level_) : PriceScreen(screen, level_, BudgetLayout())
{
}

void inputMode0::DrawBoxes()
{
    // The title box covers only the header line, in the same colour 13 as the layout.
    DrawGridBoxes(*this, headerLine, totalLine, 13);
    // The standard quantity's title in the standard screen's colour.
    Screen->DrawBox(90, headerLine, 100, headerLine, 5, 0, 12);
}

void inputMode0::DrawRules()
{
    const int sh = priceShift;
    const int first = headerLine + 1; // the first data line
    const int last = totalLine - 1;   // the last data line
    // Rules that follow the unit-price shift are written as offsets. With a shift of 2, the rules
    // at 46, 56 and 61 move to 44, 54 and 59, while those at 71, 82 and 90 stay, and only the
    // unmoved ones reach the totals line.
    RuleColumns({46 - sh, 56 - sh, 61 - sh}, headerLine, last);
    RuleColumns({71, 82, 90}, headerLine, totalLine);
    // Where the second name begins.
    RuleColumns({25}, first, last, kDotted);
    RuleColumns({64 - sh, 67 - sh}, first, last, kThousands);
    if (sh > 0) // before the unit price's decimals
        RuleColumns({71 - sh}, first, last);
    // The ticks at 72, 75 and 78 fall inside the 10-wide budget amount put at 72, on the data
    // lines and on the totals line.
    RuleColumns({72, 75, 78}, first, totalLine, kThousands);
    // On the totals line, rules frame the profit amount at 47, and the ticks at 47, 50 and 53 fall
    // inside that field.
    RuleColumns({36, 46, 57}, totalLine, totalLine);
    RuleColumns({47, 50, 53}, totalLine, totalLine, kThousands);
}

void inputMode0::DrawTotalLine()
{
    if (level->replaying != 0 || state.leaveAll != 0)
        return;
    Screen->PushColors();
    Screen->SetColors(7, -1);
    // The profit is the submitted total less the budget total. For example, 1,200,000 submitted
    // and 1,000,000 budgeted put 200,000 at column 47.
    PutYen(*Screen, 47, totalLine, totals.submitted - totals.budget);
    PutYen(*Screen, 72, totalLine, totals.budget);
    Screen->PopColors();
}

// cell is the budget layout's cell index. recalc gathers edits that change amounts and also gates
// the item row's rederivation; refresh only asks for a level redraw. group asks for the row's
// group to be recalculated, and it ends by setting recalc.
int inputMode0::AfterEdit(int rowId, int cell)
{
    KojiEstim_Tag& row = *document->Row(rowId);
    const KojiEstim_Tag& before = level->rowBeforeEdit;
    const int mode = PriorityMode();
    bool recalc = false;
    bool refresh = false;
    bool group = false;

    row.changed = 1;
    row.inUse = 1;
    // A second name of an expense row may name another rate or labour rate.
    if (cell == 1 && row.kind == RowExpense)
        recalc = true;
    // Quantity (2) and unit price (4) set the budget amount only on priced kinds; other rows keep
    // their amount.
    if (cell == 2 || cell == 4) {
        if (IsPricedKind(row)) {
            row.budgetAmount = MultiplyFixed(row.budgetQuantity, row.budgetUnitPrice);
            recalc = true;
        }
        // Under priority mode 1, a quantity change that BreakdownFollowsQuantity accepts against
        // the quantity before the edit recalculates the group.
        if (cell == 2 && mode == 1 && BreakdownFollowsQuantity(row, before.budgetQuantity))
            group = true;
        // A new budget unit price is copied to the rows with the same item code.
        if (cell == 4)
            PassBudgetUnitPriceToSameItems(*document, rowId);
    }
    if (cell == 5 && row.kind == RowDiscount) {
        SetDiscountFromBudgetAmount(row);
        recalc = true;
    }
    // The cost rate always redraws the level, but it recalculates only when EditCostRate reports
    // that the rate went down to the rows below.
    if (cell == 6) {
        if (EditCostRate(rowId, row))
            recalc = true;
        refresh = true;
    }
    if (cell == 7) {
        if (IsPricedKind(row))
            row.standardAmount = MultiplyFixed(row.standardQuantity, row.standardUnitPrice);
        // Under priority mode 0, the standard quantity drives the row's other values, may
        // recalculate the group, and always redraws the level.
        if (mode == 0) {
            row.DeriveFromStandard();
            if (BreakdownFollowsQuantity(row, before.standardQuantity))
                group = true;
            refresh = true;
        }
    }
    // The elements follow a budget quantity change in either mode, after the budget amount has
    // been set.
    if (cell == 2)
        ElementsFollowBudgetQuantity(row, before.budgetQuantity);
    // Only item rows are rederived, and only when one of the steps above set recalc.
    if (recalc && row.kind == RowItem)
        DeriveAfterBudgetPrice(row, mode);
    // The group is recalculated once the row's own values are set, and that always counts as a
    // level change.
    if (group) {
        RefreshGroup(*this, rowId, row);
        recalc = true;
    }
    // The standard amount is taken again from the standard quantity and unit price after the
    // derivation and the group recalculation have run.
    if (cell == 7 && IsPricedKind(row))
        row.standardAmount = MultiplyFixed(row.standardQuantity, row.standardUnitPrice);
    FinishEdit(row, cell, recalc || refresh);
    return 1;
}

// ---- Screen 2 ---------------------------------------------------------------------------------

inputMode2::inputMode2(WinManager& screen, KojiEstimControlWindow& level_)
    : PriceScreen(screen, level_, StandardLayout())
{
}

// The boxes split the budget columns, 1 to 19, from the standard ones, 23 to the last column. The
// number column's box, 19 to 23, runs from the title line to the totals line. The budget titles
// are boxed last, so colour 13 covers that part of the title box drawn in 12.
void inputMode2::DrawBoxes()
{
    WinManager& s = *Screen;
    const int last = TextXLength;
    s.DrawBox(1, headerLine, last, headerLine, 5, 0, 12);
    s.DrawBox(1, headerLine + 1, 19, totalLine - 1, 5, 0, 7);
    s.DrawBox(23, headerLine + 1, last, totalLine - 1, 5, 0, 7);
    s.DrawBox(19, headerLine, 23, totalLine, 5, 0, 12);
    s.DrawBox(1, totalLine, last, totalLine, 5, 0, 12);
    // The budget columns' titles in the budget screen's colour.
    s.DrawBox(1, headerLine, 19, headerLine, 5, 0, 13);
}

void inputMode2::DrawRules()
{
    const int sh = priceShift;
    const int first = headerLine + 1;
    const int last = totalLine - 1;
    // With a shift of 2, the rules at 64, 74 and 79 move to 62, 72 and 77. The rule at 11, between
    // the budget quantity and the cost rate, never moves, and only the one at 89 reaches the
    // totals line.
    RuleColumns({11, 64 - sh, 74 - sh, 79 - sh}, headerLine, last);
    RuleColumns({89}, headerLine, totalLine);
    RuleColumns({43}, first, last, kDotted);
    RuleColumns({82 - sh, 85 - sh}, first, last, kThousands);
    if (sh > 0)
        RuleColumns({89 - sh}, first, last);
    // The ticks at 90, 93 and 96 fall inside the 10-wide standard amount at 90.
    RuleColumns({90, 93, 96}, first, totalLine, kThousands);
}

void inputMode2::DrawTotalLine()
{
    if (level->replaying != 0 || state.leaveAll != 0)
        return;
    Screen->PushColors();
    Screen->SetColors(7, -1);
    // The standard total goes in the same 10-cell field at 90 as the row amounts above it.
    PutYen(*Screen, 90, totalLine, totals.standard);
    Screen->PopColors();
}

// This follows the budget screen's steps but on the standard layout's cell numbers. It has no
// separate refresh flag, so every level redraw goes through recalc.
int inputMode2::AfterEdit(int rowId, int cell)
{
    KojiEstim_Tag& row = *document->Row(rowId);
    const KojiEstim_Tag& before = level->rowBeforeEdit;
    const int mode = PriorityMode();
    bool recalc = false;
    bool group = false;

    row.changed = 1;
    row.inUse = 1;
    if (cell == 1 && row.kind == RowExpense)
        recalc = true;
    // Quantity (2) and unit price (4) set the standard amount on priced kinds. Under priority mode
    // 0, a quantity change may also recalculate the group.
    if (cell == 2 || cell == 4) {
        if (IsPricedKind(row)) {
            row.standardAmount = MultiplyFixed(row.standardQuantity, row.standardUnitPrice);
            recalc = true;
        }
        if (cell == 2 && mode == 0 && BreakdownFollowsQuantity(row, before.standardQuantity))
            group = true;
    }
    // Only item rows are rederived, and only when the quantity, the unit price or an expense row's
    // second name set recalc.
    if (recalc && row.kind == RowItem)
        DeriveAfterStandardPrice(row, mode);
    if (cell == 5 && row.kind == RowDiscount) {
        SetDiscountFromStandardAmount(row);
        recalc = true;
    }
    // The budget quantity (6) sets the budget amount on priced kinds. Under priority mode 1 it
    // also drives the row's other values and always recalculates.
    if (cell == 6) {
        if (IsPricedKind(row))
            row.budgetAmount = MultiplyFixed(row.budgetQuantity, row.budgetUnitPrice);
        if (mode == 1) {
            row.DeriveFromBudget();
            if (BreakdownFollowsQuantity(row, before.budgetQuantity))
                group = true;
            recalc = true;
        }
    }
    if (cell == 7) {
        // The cost rate recalculates whatever EditCostRate returns.
        EditCostRate(rowId, row);
        recalc = true;
    }
    if (group) {
        RefreshGroup(*this, rowId, row);
        recalc = true;
    }
    // The adjust rate is updated only after a unit price edit that changed amounts.
    if (cell == 4 && recalc)
        row.UpdateAdjustRate();
    FinishEdit(row, cell, recalc);
    return 1;
}

// ---- Making the screens ----------------------------------------------------------------------

namespace sorvi::editor {

std::unique_ptr<KojiEstimClass> MakeInputScreen(WinManager& screen, KojiEstimControlWindow& level, int screenId)
{
    switch (screenId) {
    case 0: return std::make_unique<inputMode0>(screen, level);
    // Screen 1 also receives the element line stored for level 1 in the editing state; ids other
    // than 0 to 7 get the plain screen.
    case 1: return std::make_unique<inputMode1>(screen, level, level.state.elementLine[1]);
    case 2: return std::make_unique<inputMode2>(screen, level);
    case 3: return std::make_unique<inputMode3>(screen, level);
    case 4: return std::make_unique<inputMode4>(screen, level);
    case 5: return std::make_unique<inputMode5>(screen, level);
    case 6: return std::make_unique<inputMode6>(screen, level);
    case 7: return std::make_unique<inputMode7>(screen, level);
    default: return MakePlainScreen(screen, level, screenId);
    }
}

} // namespace sorvi::editor
