/*
 * Draws and edits the labour-productivity screen. The constructor builds two name cells, the
 * budget and standard unit-price cells and five labour-rate cells, and the base class drives
 * drawing and editing through the overrides. The labour cells and their titles follow the shared
 * state.labourColumnOffset, which HandleKey moves on a horizontal scroll command. ShowScrollBar
 * and HideScrollBar ask the window host for the bar through the screen's ScrollRequest; hiding
 * runs as the screen's leave step.
 */
#include "editor/screens/LabourScreen.h"

#include "common/money/AmountText.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimISM.h"
#include "editor/cells/EstimateCells.h"
#include "editor/screens/ScreenSteps.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "screen/program/CommandIds.h"
#include "screen/KeyCodes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace cmd = sorvi::commands::cmd;

using namespace sorvi::editor;
using namespace sorvi::editor::screens;

namespace {

using Row = KojiEstimRowFields;

// The first name cell's width; the second name cell is 20 narrower.
constexpr int kLabourNameWidth = 32;
constexpr int kFirstLabourCell = 4;
// With i from 0, the fifth shown cell (i = 4) starts at 94 and ends at 99 with width 6.
constexpr int kLabourColumn = 66; // cell i at 66 + 7 i
constexpr int kLabourStep = 7;
constexpr int kLabourWidth = 6;
constexpr int kKindColumn = 59;

// The scroll bar's requests (UM_SCROLLBAR): place and set up the horizontal
// bar, hide it.
constexpr int kPlaceHorizontalBar = 14;
constexpr int kHideHorizontalBar = 13;

// Enter wraps from the last labour cell (8) back to the first name; Left and Right stop at 0 and
// 8.
constexpr int kLabourNextOnEnter[] = {1, 2, 3, 4, 5, 6, 7, 8, 0};
constexpr int kLabourNextOnLeft[] = {0, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kLabourNextOnRight[] = {1, 2, 3, 4, 5, 6, 7, 8, 8};
constexpr int kLabourSame[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

struct LabourTitle {
    const char* text;
    int column;
};

// The text of each row kind in the column 「行属性」.
const char* KindText(int kind)
{
    static const char* const texts[] = {"ﾃﾞｰﾀ行"_sj, "小計行"_sj, "合計行"_sj, "経費行"_sj,
                                        "ｺﾒﾝﾄ行"_sj, "値引行"_sj, "消費税"_sj};
    // A kind outside the table gives an empty string instead of reading past it.
    return kind >= 0 && kind < static_cast<int>(std::size(texts)) ? texts[kind] : "";
}

// The short name of a labour-rate column, from the master when there is one.
const char* ShortName(int column)
{
    const BUGAKARI* columns = BUGAKARI::Instance();
    // Without a master loaded, the default short name of the column is used.
    return columns != nullptr ? columns->ShortName(column) : BUGAKARI::DefaultShortName(column);
}

// The labour-rate columns of the run.
int ColumnCount()
{
    return LabourColumnCount.load();
}

std::vector<std::unique_ptr<InpStruct>> MakeCells(const int* keys, int unitPriceDecimals, const int& offset)
{
    std::vector<std::unique_ptr<InpStruct>> cells;
    cells.push_back(std::make_unique<InpStructItemString>(6, 0, kNameEditWidth, keys, RecordText(&Row::name),
                                                          kLabourNameWidth, false));
    cells.push_back(std::make_unique<InpStructItemString>(26, 0, kNameEditWidth, keys, RecordText(&Row::name2),
                                                          kLabourNameWidth - 20, true));
    // Both unit prices sit at row offset 0, because a row here takes a single line.
    cells.push_back(std::make_unique<InpStructTanka>(39, 0, 9, unitPriceDecimals, keys,
                                                     RecordAmount(&Row::budgetUnitPrice), kItemAndExpenseRows,
                                                     RecordAmount(&Row::budgetQuantity)));
    cells.push_back(std::make_unique<InpStructTanka>(49, 0, 9, unitPriceDecimals, keys,
                                                     RecordAmount(&Row::standardUnitPrice), kItemAndExpenseRows,
                                                     RecordAmount(&Row::standardQuantity)));
    // Each labour cell gets its shown index i and a reference to the offset that HandleKey
    // changes.
    for (int i = 0; i < inputMode4::kShownColumns; ++i)
        cells.push_back(std::make_unique<InpStructBugakari>(kLabourColumn + kLabourStep * i, 0, kLabourWidth, 3, keys,
                                                            i, kItemAndExpenseRows, offset));
    return cells;
}

} // namespace

inputMode4::inputMode4(WinManager& screen, KojiEstimControlWindow& level_)
    : KojiEstimClass(screen, level_, 4, kLabourNameWidth)
{
    const int* keys = CellKeys(false);
    // The 1 is the lines per record, one for this screen.
    MakeGrid(MakeCells(keys, state.unitPriceDecimals, state.labourColumnOffset), 1, keys, kLabourNextOnEnter,
             kLabourSame, kLabourSame, kLabourNextOnLeft, kLabourNextOnRight);
    // The bar that DrawScreen requests is taken down when this screen is left.
    onLeave = [this] { HideScrollBar(); };
}

// ---- Drawing ----------------------------------------------------------------------------

void inputMode4::DrawScreen()
{
    if (state.leaveAll != 0 || level->replaying != 0)
        return;
    WinManager& s = *Screen;
    level->lastColour = 10;
    s.ClearArea(1, headerLine, TextXLength, totalLine);
    s.ForgetLines(); // the history starts again with the grid's boxes
    DrawEdgeBars(*this, totalLine);
    // Boxes and rules go first, so the titles are written over them.
    DrawBoxesAndRules();

    static const LabourTitle titles[] = {
        {"No.", 2}, {"項 目 名 称"_sj, 8}, {"実行単価"_sj, 40}, {"基準単価"_sj, 50}, {"行属性"_sj, 59},
    };
    s.PushColors();
    s.SetColors(5, -1);
    for (const LabourTitle& title : titles)
        s.PutText(title.column, headerLine, title.text);
    s.PopColors();
    DrawLabourTitles();
    FinishDrawing(*this);
    if (state.leaveAll == 0)
        ShowScrollBar();
}

void inputMode4::DrawBoxesAndRules()
{
    WinManager& s = *Screen;
    DrawGridBoxes(*this, headerLine, totalLine, 10);
    // The budget and standard unit prices' titles in their screens' colours.
    s.DrawBox(38, headerLine, 48, headerLine, 5, 0, 13);
    s.DrawBox(48, headerLine, 58, headerLine, 5, 0, 12);
    DrawOuterFrame(*this);

    // The dotted rule between the two names stops short of the header line and of the totals line.
    s.DrawColumnRule(25, headerLine + 1, totalLine - 1, kRuleColour, kDotted);
    for (int x : {38, 48, 58})
        s.DrawColumnRule(x, headerLine, totalLine, kRuleColour, 0);
    // One rule a column left of each labour cell: 65, 72, 79, 86 and 93.
    for (int i = 0; i < kShownColumns; ++i)
        s.DrawColumnRule(kLabourColumn - 1 + kLabourStep * i, headerLine, totalLine - 1, kRuleColour, 0);
    for (int line = headerLine; line < totalLine; ++line)
        s.DrawHLine(1, line, TextXLength, kRuleColour, 0);
}

void inputMode4::DrawLabourTitles()
{
    WinManager& s = *Screen;
    s.PushColors();
    s.SetColors(7, -1);
    for (int i = 0; i < kShownColumns; ++i)
        s.PutField(kLabourColumn + kLabourStep * i, headerLine, -kLabourWidth, ShortName(i + state.labourColumnOffset));
    s.PopColors();
}

void inputMode4::ShowScrollBar()
{
    const int count = ColumnCount();
    // When every column fits, no bar is requested.
    if (count <= kShownColumns)
        return;
    WinManager& s = *Screen;
    sorvi::screen::ScrollBarRequest& request = s.ScrollRequest;
    request.kind = kPlaceHorizontalBar;
    request.unused1 = 0;
    request.unused2 = kShownColumns;
    request.range = count - 6;
    request.page = kShownColumns;
    // From the middle of column 65 to the middle of column 100, over the
    // totals line.
    request.left = 64 * CharWidth + CharWidth / 2;
    request.right = 99 * CharWidth + CharWidth / 2;
    // Top and bottom cover exactly line totalLine - 1, in pixels.
    request.top = (totalLine - 1) * LineHeight;
    request.bottom = totalLine * LineHeight - 1;
    s.Host->SendScrollBar(request);
}

void inputMode4::HideScrollBar()
{
    WinManager& s = *Screen;
    // Only the kind changes; the rest of the last request is sent as it stands.
    s.ScrollRequest.kind = kHideHorizontalBar;
    s.Host->SendScrollBar(s.ScrollRequest);
}

void inputMode4::DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
{
    if (level->replaying != 0)
        return;
    WinManager& s = *Screen;
    // Unused slots blank the number, both unit prices and the kind column.
    if (!inUse || row == nullptr) {
        s.BlankField(2, line, 3);
        s.BlankField(37, line, 10);
        s.BlankField(48, line, 10);
        s.BlankField(kKindColumn, line, kLabourWidth);
        return;
    }
    const int labourColumn = row->LabourColumn();
    // A labour-rate row shows its column's short name; any other row shows its kind text.
    s.PutField(kKindColumn, line, kLabourWidth, labourColumn >= 0 ? ShortName(labourColumn) : KindText(row->kind));
    if (row->isBreakdownSheet != 0) {
        s.PutField(39, line, 9, FormatUnitPricePadded(row->budgetUnitPrice));
        s.PutField(49, line, 9, FormatUnitPricePadded(row->standardUnitPrice));
    }
    DrawRowNumber(*this, *row, 2, line, index);
}

// ---- Editing ------------------------------------------------------------------------------

int inputMode4::AfterEdit(int rowId, int cell)
{
    KojiEstim_Tag& row = *document->Row(rowId);
    const bool labourCell = cell >= kFirstLabourCell;
    // Only the budget unit price is passed on to the same items; the standard one (cell 3) is not.
    if (cell == 2)
        PassBudgetUnitPriceToSameItems(*document, rowId);
    if (labourCell && row.ExpenseRowKind() == 8 && row.labourAmounts != nullptr) {
        // A labour-rate row turns the amounts of the other rows into money
        // and keeps none of its own: every amount is cleared whole.
        std::fill(row.labourAmounts, row.labourAmounts + KojiEstim_Tag::LabourColumns(), fixed());
    }
    // The names mark the level changed only on an expense row's second name, and only labour cells
    // ask for the rows to be recalculated.
    FinishEdit(*this, {.levelChanged = cell >= 2 || (cell == 1 && row.kind == RowExpense),
                       .recalculateRows = labourCell,
                       .recalculateAfterCopy = cell != 0 && cell != 1});
    return 1;
}

int inputMode4::HandleKey(int key)
{
    if (key == ScreenKeyCode::Command && Screen->Command == cmd::HScroll) {
        // With 8 columns, last is 3, so a command position of 5 becomes 3 and columns 3 to 7 show;
        // a negative position becomes 0.
        const int last = std::max(ColumnCount() - kShownColumns, 0);
        state.labourColumnOffset = std::clamp(Screen->CommandX.load(), 0, last);
        // Only the titles and the grid are redrawn; the frame stays.
        DrawLabourTitles();
        grid->Refresh();
    }
    // The key still reaches the base handler after the scroll is handled.
    return KojiEstimClass::HandleKey(key);
}

void inputMode4::CalculateIntoCell()
{
    screens::CalculateIntoCell(*this, [](int cell) {
        switch (cell) {
        case 2: return CalculatorCell{CalculatorText::UnitPrice, &Row::budgetUnitPrice};
        case 3: return CalculatorCell{CalculatorText::UnitPrice, &Row::standardUnitPrice};
        default: return CalculatorCell{};
        }
    });
}
