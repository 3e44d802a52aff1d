/*
 * Base of the estimate input screens, working on the cursor, totals and document that one level of
 * KojiEstimControlWindow hands it. MakeGrid moves a screen's cells into a KojiEstimISM grid, sets
 * the function keys and draws. KeyLoop reads keys through the grid and handles the keys that
 * change screen or level itself. It hands the rest to HandleKey and returns the screen id to
 * switch to, or -1 to leave the level. PlainScreen is a screen with no cells of its own.
 */
#include "editor/KojiEstimClass.h"

#include "common/money/AmountText.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "screen/forms/InpStructCurrency.h"
#include "screen/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Key = ScreenKeyCode;

KojiEstimClass::KojiEstimClass(WinManager& screen, KojiEstimControlWindow& level_, int screenId_, int nameWidth_)
    : wmWrap(screen), INPESTIMBASE(level_.state), level(&level_), screenId(screenId_), nameWidth(nameWidth_),
      parentLevel(level_.parentLevel), parentRow(level_.parentRow), depth(level_.depth),
      levelActive(level_.levelActive), headerLine(level_.headerLine), totalLine(level_.totalLine),
      tabColumn(level_.tabColumn), topRecord(level_.topRecord), fieldIndex(level_.fieldIndex),
      cursorLine(level_.cursorLine), others(level_.others), totals(level_.totals), document(level_.document)
{
    // The price shift is one more than the unit-price decimals, or 0 without decimals: 2 decimals
    // give 3.
    priceShift = state.unitPriceDecimals != 0 ? state.unitPriceDecimals + 1 : 0;
}

// The cells hold raw pointers to the cells whose owners MakeGrid moved into the grid, so they are
// dropped before the grid goes.
KojiEstimClass::~KojiEstimClass()
{
    cells.clear();
    grid.reset();
}

// The top level (depth 0) takes fixed key lists; deeper levels take the lists kept in the editing
// state.
const int* KojiEstimClass::CellKeys(bool withShiftF9) const
{
    if (depth == 0)
        return withShiftF9 ? sorvi::editor::kTopInputKeysWithShiftF9 : sorvi::editor::kTopInputKeys;
    return withShiftF9 ? state.keyListWithShiftF9 : state.keyList;
}

void KojiEstimClass::MakeGrid(std::vector<std::unique_ptr<InpStruct>> cellList, int linesPerRecord, const int* keyList,
                              const int* nextOnEnter, const int* nextOnUp, const int* nextOnDown, const int* nextOnLeft,
                              const int* nextOnRight)
{
    // The pointers are taken before cellList is moved into the grid, after which the list is
    // empty.
    cells.clear();
    for (const auto& cell : cellList)
        cells.push_back(cell.get());
    grid = std::make_unique<KojiEstimISM>(*Screen, std::move(cellList), headerLine + (linesPerRecord > 1 ? 2 : 1),
                                          totalLine - 1, linesPerRecord, state.enterFirst, state.funcLabels,
                                          nextOnEnter, nextOnUp, nextOnDown, nextOnLeft, nextOnRight, *this);
    Screen->SetFuncKeys(keyList, state.funcLabels, state.shiftFuncLabels);
    SetGridRecords();
    grid->Refresh();
    // Read after Refresh, which fills in the grid's window size.
    visibleLines = grid->windowRecords;
}

void KojiEstimClass::SetGridRecords()
{
    grid->SetRecordCount(document->Assigned, document->Used);
}

// ---- Slots ------------------------------------------------------------------------------

void KojiEstimClass::PlaceCursor()
{
    // While replaying or leaving all levels, the stored position is set as it is, with no clamping
    // or drawing.
    if (level->replaying != 0 || state.leaveAll != 0) {
        grid->SetPosition(topRecord, fieldIndex, cursorLine);
        return;
    }
    fieldIndex = std::clamp(fieldIndex, 0, std::max(grid->fieldCount - 1, 0));
    cursorLine = std::clamp(cursorLine, 0, std::max(visibleLines - 1, 0));
    const int count = document->Used;
    while (topRecord + cursorLine > count)
        --topRecord;
    if (topRecord < 0) {
        cursorLine = std::max(topRecord + cursorLine, 0);
        topRecord = 0;
    }
    SetGridRecords();
    grid->DrawStatus();
    grid->SetPositionAndRedraw(topRecord, fieldIndex, cursorLine);
    RefreshTotals(false);
    grid->Refresh();
}

// Ignores which row and cell were edited. It marks the document changed, draws the modified mark
// and returns 1.
int KojiEstimClass::AfterEdit(int rowId, int cellIndex)
{
    (void)rowId, (void)cellIndex;
    document->changed = 1;
    state.modifiedMark = 1;
    level->DrawModifiedMark();
    return 1;
}

int KojiEstimClass::KeyLoop()
{
    grid->Refresh();
    for (;;) {
        if (state.leaveAll != 0)
            return -1;
        // While replaying no key is read: each turn acts as F1 and enters the next breakdown.
        int key = Key::F1;
        if (level->replaying == 0) {
            SyncCurrentRow();
            key = grid->StepWithSelection();
        }
        // This screen's place in kScreenOrder; Shift+Left and Shift+Right return its neighbours
        // and do nothing at either end.
        const int* const order = std::find(std::begin(kScreenOrder), std::end(kScreenOrder), screenId);
        switch (key) {
        case 0: break;
        case Key::F1:
        case Key::ShiftOffset + Key::Down:
            EnterBreakdown();
            // EnterBreakdown may leave the level on another screen; returning its id lets the
            // caller build that screen.
            if (level->screenId != screenId)
                return level->screenId;
            break;
        case Key::F1 + 1: // F2
        case Key::ShiftOffset + Key::Up:
            // At the top level F2 and Shift+Up are ignored, since there is no level above to
            // return to.
            if (depth != 0)
                return -1;
            break;
        case Key::ShiftF1 + 7: CalculateIntoCell(); break; // Shift+F8
        case Key::ShiftOffset + Key::Left:
            if (order != std::begin(kScreenOrder))
                return *(order - 1);
            break;
        case Key::ShiftOffset + Key::Right:
            if (order + 1 < std::end(kScreenOrder))
                return *(order + 1);
            break;
        default: HandleKey(key); break;
        }
        // RequestPriorityScreen only sets this flag, so the switch happens here after the key that
        // asked for it.
        if (state.switchRequested != 0) {
            state.switchRequested = 0;
            return state.requestedScreen;
        }
    }
}

// ---- Shared operations -------------------------------------------------------------------

void KojiEstimClass::SyncCurrentRow()
{
    int top = 0, field = 0, slot = 0;
    grid->GetPosition(top, field, slot);
    // The record index is the top record plus the window slot: top 10, slot 3 gives 13. The row is
    // copied as it stands before any edit.
    currentIndex = top + slot;
    document->currentRow = grid->RowIdAt(currentIndex);
    document->levelParent = parentRow;
    if (void* record = grid->GetRecord(currentIndex); record != nullptr)
        level->rowBeforeEdit = *static_cast<KojiEstim_Tag*>(record);
}

void KojiEstimClass::SetChildRowColours()
{
    Screen->SetColors(0, 7);
}

void KojiEstimClass::RequestPriorityScreen()
{
    // Priority mode 1 takes the execution budget screen (0), any other mode the standard screen
    // (2). When that screen is already shown it is only refreshed.
    const int wanted = document->header.priorityMode == 1 ? 0 : 2;
    if (level->screenId == wanted) {
        grid->Refresh();
        return;
    }
    state.requestedScreen = wanted;
    state.switchRequested = 1;
}

void KojiEstimClass::RefreshTotals(bool recompute)
{
    if (recompute)
        level->RecomputeLevelTotals();
    level->DrawTotals(totals.budget, totals.standard, totals.submitted);
    // Parent -1 is the top level, where any used row counts. The totals are drawn before they are
    // zeroed, so the zeroing shows from the total line on.
    const bool hasChildren = parentRow < 0 ? document->UsedRowCount() != 0 : document->Row(parentRow)->childCount != 0;
    if (!hasChildren)
        totals = LevelAmounts{};
    DrawTotalLine();
}

void KojiEstimClass::RepaintAll()
{
    // Deferred drawing gathers the redraw into RepaintRect, so only that area is copied to the
    // window, or the whole client area when nothing was gathered.
    Screen->Deferred = 1;
    int top = 0, field = 0, slot = 0;
    grid->GetPosition(top, field, slot);
    level->RedrawChain();
    grid->SetPosition(top, field, slot);
    Screen->Deferred = 0;
    if (Screen->RepaintPending != 0) {
        const sorvi::screen::PixelRect r = Screen->RepaintRect;
        Screen->RepaintPending = 0;
        Screen->CopyToWindow(r.left, r.top, r.right, r.bottom);
    } else {
        const sorvi::screen::PixelRect r = Screen->GetClientRect();
        Screen->CopyToWindow(r.left, r.top, r.right, r.bottom);
    }
}

void KojiEstimClass::RecalculateLevelRows()
{
    // The subtree is recalculated before the child order is rebuilt and renumbered, and the grid
    // counts and totals are taken only after that.
    document->RecalculateSubtree(parentRow, nullptr, nullptr, 1);
    document->BuildChildOrder(parentRow, 1);
    document->RenumberChildren(parentRow);
    SetGridRecords();
    grid->DrawStatus();
    RefreshTotals(true);
    grid->Refresh();
    document->changed = 1;
    state.modifiedMark = 1;
    level->DrawModifiedMark();
}

void KojiEstimClass::DrawLevelLines()
{
    level->DrawBreakdownLine();
    level->DrawVendorLine();
}

int KojiEstimClass::HandleKey(int key)
{
    switch (key) {
    case Key::F1 + 2: // F3
    // F3 and F4 step to the next and previous breakdown.
    case Key::ShiftOffset + Key::PageDown: level->ShowNextBreakdown(*this, +1); break;
    case Key::F1 + 3: // F4
    case Key::ShiftOffset + Key::PageUp: level->ShowNextBreakdown(*this, -1); break;
    case Key::F1 + 6: CutRow(); break;       // F7
    case Key::F1 + 7: SetRowKind(-1); break; // F8
    case Key::ShiftF1 + 2:                   // Shift+F3
    case Key::AltOffset + Key::Down: MoveRowDown(); break;
    case Key::ShiftF1 + 3: // Shift+F4
    case Key::AltOffset + Key::Up: MoveRowUp(); break;
    case Key::ShiftF1 + 4: // Shift+F5
    case Key::Insert: InsertBlankRow(); break;
    case Key::ShiftF1 + 7: { // Shift+F8
        double ignored = 0;
        Calculator(ignored, nullptr);
        break;
    }
    case Key::End:
        // Totals are recomputed only when the picker pasted rows; a repaint the picker left
        // pending is flushed either way.
        if (SelectFromItemMaster())
            RefreshTotals(true);
        if (Screen->RepaintPending != 0)
            RepaintAll();
        break;
    case Key::CtrlOffset + Key::Left:
    case Key::CtrlOffset + Key::Right:
    case Key::CtrlOffset + Key::Up:
    case Key::CtrlOffset + Key::Down: MoveInRow(key); break;
    case Key::Command: DoCommand(); break;
    default: break;
    }
    return 1;
}

void KojiEstimClass::MoveInRow(int key)
{
    int top = 0, field = 0, slot = 0;
    grid->GetPosition(top, field, slot);
    switch (key) {
    case Key::CtrlOffset + Key::Left: field = 0; break;
    case Key::CtrlOffset + Key::Right: field = std::max(grid->fieldCount - 1, 0); break;
    case Key::CtrlOffset + Key::Up: slot = 0; break;
    // Ctrl+Down goes to the last slot that holds a record, kept inside the window: 8 records with
    // top 5 give slot 2; 30 records with top 0 and 10 lines give slot 9.
    default: slot = std::clamp(grid->recordCount - 1 - top, 0, std::max(visibleLines - 1, 0)); break;
    }
    grid->SetPosition(top, field, slot);
}

void KojiEstimClass::CalculateIntoCell()
{
    int top = 0, field = 0, slot = 0;
    grid->GetPosition(top, field, slot);
    // Only a currency cell with a value in the current record takes the result; any other cell
    // opens the calculator on its own.
    auto* cell =
        field < grid->fieldCount ? dynamic_cast<InpStructCurrency*>(cells[static_cast<std::size_t>(field)]) : nullptr;
    sorvi::money::Amount* value = cell != nullptr ? cell->valueField.In(grid->currentRecord) : nullptr;
    if (value == nullptr) {
        double ignored = 0;
        Calculator(ignored, nullptr);
        return;
    }
    // The value as typed: the decimals it has, no trailing zeros.
    std::string initial = FormatFixed(*value, 0, 4);
    // A text such as 12.5000 becomes 12.5, and 3.0000 becomes 3.
    if (initial.find('.') != std::string::npos) {
        initial.erase(initial.find_last_not_of('0') + 1);
        if (initial.back() == '.')
            initial.pop_back();
    }
    double result = 0;
    if (!Calculator(result, initial.c_str()))
        return;
    *value = sorvi::money::Amount(std::llround(result * 10000.0));
    // A result typed on the blank row first makes it a record.
    if (grid->IsRecordUsed() == 0)
        grid->InsertRecord();
    grid->AfterEdit();
    grid->RedrawCurrentRow();
}

// ---- The plain screen ------------------------------------------------------------------------

namespace sorvi::editor {

PlainScreen::PlainScreen(WinManager& screen, KojiEstimControlWindow& level_, int screenId_)
    : KojiEstimClass(screen, level_, screenId_, 40)
{
    // A screen with no cells and a name width of 40; screens 1, 3 and 6 take the key lists with
    // Shift+F9.
    MakeGrid({}, 1, CellKeys(screenId == 1 || screenId == 3 || screenId == 6), nullptr, nullptr, nullptr, nullptr,
             nullptr);
}

void PlainScreen::DrawScreen()
{
    // Nothing is drawn while levels are being left or replayed.
    if (state.leaveAll != 0 || level->replaying != 0)
        return;
    DrawLevelLines();
    DrawTotalLine();
}

std::unique_ptr<KojiEstimClass> MakePlainScreen(WinManager& screen, KojiEstimControlWindow& level, int screenId)
{
    return std::make_unique<PlainScreen>(screen, level, screenId);
}

} // namespace sorvi::editor
