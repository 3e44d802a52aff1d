/*
 * Holds steps the input screens share. They run the calculator into the current cell and draw
 * pieces of a frame in DrawScreenFrame's order: edge bars, boxes, outer frame, then level lines
 * and totals. Others draw a row number, recalculate a group and pass a budget unit price on to
 * rows with the same item code. The last one redraws the screen and copies to same items at the
 * end of every edit. All of them work on the screen's grid, document, totals and level.
 */
#include "editor/screens/ScreenSteps.h"

#include "common/money/AmountText.h"
#include "common/text/NumberText.h"
#include "editor/KojiEstimISM.h"
#include "editor/screens/PriceRowSteps.h"
#include "estimate/document/KojiEstim.h"
#include "screen/ScreenRecords.h"

#include <cmath>

namespace sorvi::editor::screens {

// CalculatorText::None gives an empty string, so the calculator opens with no starting text.
std::string CalculatorInitialText(CalculatorText kind, fixed value)
{
    switch (kind) {
    case CalculatorText::Quantity: return FormatQuantity(value);
    case CalculatorText::UnitPrice: return FormatUnitPrice(value);
    case CalculatorText::Rate: return FormatFixed2(value);
    case CalculatorText::WholeYen: return FormatFixed(value, 0, 0);
    case CalculatorText::None: break;
    }
    return {};
}

void CalculateIntoCell(KojiEstimClass& screen, const std::function<CalculatorCell(int cell)>& cellOf)
{
    KojiEstimISM& grid = *screen.grid;
    int top = 0, field = 0, slot = 0;
    grid.GetPosition(top, field, slot);
    KojiEstim_Tag* row = grid.CurrentRow();
    const bool inList = field >= 0 && field < static_cast<int>(screen.cells.size());
    const CalculatorCell cell = inList ? cellOf(field) : CalculatorCell{};
    // With no row, or with a cell that holds no calculator value, the calculator still opens, but
    // without starting text, and its result is dropped.
    if (row == nullptr || cell.text == CalculatorText::None || cell.value == nullptr) {
        double ignored = 0;
        screen.Calculator(ignored, nullptr);
        return;
    }
    fixed& value = row->*cell.value;
    double result = 0;
    // A false return from Calculator leaves the value as it was.
    if (!screen.Calculator(result, CalculatorInitialText(cell.text, value).c_str()))
        return;
    InpStruct* input = screen.cells[static_cast<std::size_t>(field)];
    input->record = row;
    // The cell is bound to the current row before it is asked whether it takes a value, so the
    // check is made for this row.
    input->Bind();
    if (input->AcceptsValue() == 0)
        return;
    // The result is scaled by 10000 and rounded to the nearest integer; for example, 12.34567
    // gives 123457.
    value = fixed(std::llround(result * 10000.0));
    // A value put on an unused line inserts the record first. The screen's after-edit steps and a
    // redraw of the row then run, as they do for a typed value.
    if (grid.IsRecordUsed() == 0)
        grid.InsertRecord();
    grid.AfterEdit();
    grid.RedrawCurrentRow();
}

void DrawEdgeBars(KojiEstimClass& screen, int totalsLine)
{
    WinManager& s = *screen.Screen;
    const int top = (screen.headerLine - 1) * s.LineHeight;
    const int bottom = totalsLine * s.LineHeight - 1;
    const int right = s.TextXLength * s.CharWidth - 1;
    s.DrawShape(0, top, 1, bottom, 9, sorvi::screen::ShapeFilledBox, 0);
    s.DrawShape(right - 1, top, right, bottom, 9, sorvi::screen::ShapeFilledBox, 0);
}

void DrawGridBoxes(KojiEstimClass& screen, int lastTitleLine, int totalsLine, int colour)
{
    WinManager& s = *screen.Screen;
    const int top = screen.headerLine;
    const int last = s.TextXLength;
    s.DrawBox(1, top, last, lastTitleLine, 5, 0, colour);
    s.DrawBox(5, lastTitleLine + 1, last, totalsLine - 1, 5, 0, 7);
    s.DrawBox(1, top, 5, totalsLine, 5, 0, colour);
    s.DrawBox(1, totalsLine, last, totalsLine, 5, 0, colour);
}

void DrawOuterFrame(KojiEstimClass& screen)
{
    WinManager& s = *screen.Screen;
    s.DrawBox(1, 3, s.TextXLength, s.TextYLength - 2, 9, 0, 0);
}

void FinishDrawing(KojiEstimClass& screen)
{
    screen.DrawLevelLines();
    screen.DrawTotalLine();
    if (screen.state.leaveAll != 0) {
        screen.grid->Refresh();
        screen.grid->PrepareStep();
    }
}

void DrawRowNumber(KojiEstimClass& screen, const KojiEstim_Tag& row, int column, int line, int index)
{
    WinManager& s = *screen.Screen;
    s.PushColors();
    if (row.childCount != 0)
        screen.SetChildRowColours();
    else
        s.SetColors(7, -1);
    // index is 0-based, so the first row shows 1.
    s.PutNumber(column, line, 3, index + 1);
    s.PopColors();
}

void RefreshGroup(KojiEstimClass& screen, int rowId, KojiEstim_Tag& row)
{
    LevelAmounts& totals = screen.totals;
    // The group totals are written straight into the screen's totals before the row takes them.
    screen.document->CalculateGroup(rowId, &totals.budget, &totals.standard, &totals.submitted);
    TakeGroupTotals(row, totals);
    screen.document->BuildChildOrder(screen.parentRow, 1);
}

void PassBudgetUnitPriceToSameItems(KojiEstim& document, int rowId)
{
    const KojiEstim_Tag& row = *document.Row(rowId);
    // A row without an item code passes nothing on.
    if (row.itemCode[0] == '\0')
        return;
    const TIndexIterator& same = document.SelectSameItems(rowId);
    for (int i = 0; i < same.Used; ++i)
        document.Row(same.Items[i])->budgetUnitPrice = row.budgetUnitPrice;
}

void FinishEdit(KojiEstimClass& screen, const EditEnd& end)
{
    KojiEstim& document = *screen.document;
    if (end.levelChanged) {
        if (end.recalculateRows)
            screen.RecalculateLevelRows();
        screen.level->RecomputeLevelTotals();
        const LevelAmounts& totals = screen.totals;
        screen.level->DrawTotals(totals.budget, totals.standard, totals.submitted);
        screen.DrawTotalLine();
        screen.grid->Refresh();
    } else {
        screen.grid->RedrawCurrentRow();
    }
    // Copying to same items happens only when the edit asks for it, the level has a parent row,
    // and that parent is a cost-breakdown sheet. The whole estimate is recalculated only when the
    // copy changed something and the edit asked for it.
    if (!end.copyToSameItems || screen.parentRow < 0 || document.Row(screen.parentRow)->isBreakdownSheet == 0)
        return;
    const bool copied = document.UpdateSameItems() != 0;
    if (copied && end.recalculateAfterCopy)
        screen.Recalculate(true);
}

} // namespace sorvi::editor::screens
