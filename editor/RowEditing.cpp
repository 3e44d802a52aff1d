// The row edits of the input screens: cutting, copying and pasting rows
// through the clipboard, the simple text, blank rows, moving rows among
// their siblings and the row kind. Each ends with the document, the level
// totals and the grid in step again.
#include "common/money/FixedPoint.h"
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "editor/RowEditing.h"
#include "estimate/document/KojiEstim.h"
#include "screen/program/MenuBars.h"
#include "screen/WindowMessages.h"

#include <cstring>
#include <vector>

namespace sorvi::editor {

// Each selected row is cleared, marked unchanged and freed (inUse 0), and the document is told of
// the edit once at the end. The order of the selection does not matter, and callers rebuild the
// view afterwards.
void ClearSelectedRows(KojiEstim& document, const TIndexIterator& selection)
{
    for (int pos = 0; pos < selection.Used; ++pos) {
        KojiEstim_Tag* row = document.Row(selection.Items[pos]);
        row->Clear();
        row->changed = 0;
        row->inUse = 0;
    }
    document.NoteRowEdit();
}

// A zero result from CopyRowsToClipboard counts as a refusal. Callers free the rows only after
// true, so a failed cut loses nothing.
bool CutSelectionToClipboard(WinManager& screen, KojiEstim& document, const TIndexIterator& selection)
{
    if (document.CopyRowsToClipboard(selection) != 0)
        return true;
    screen.Warn("クリップボードに書き込めませんでした.\nデータは削除されていません."_sj, "データの切り取り"_sj);
    return false;
}

// SetRowKind fills the result into a row's name only when that name is empty.
const char* DefaultRowName(int kind)
{
    switch (kind) {
    case RowSubtotal: return "  ＊ 小 計 ＊"_sj;
    case RowTotal: return "  合      計"_sj;
    case RowExpense: return "  経     費"_sj;
    case RowDiscount: return "  値 引 き"_sj;
    case RowTax: return "  消 費 税"_sj;
    default: return nullptr; // items and comments keep an empty name
    }
}

} // namespace sorvi::editor

namespace {

// The insert sequence that PasteRows and PasteSimpleTextRows use when the cursor is on no live
// row, as on an empty level.
constexpr int kAppendSequence = 100000; // after the last row of the level

} // namespace

// Raises both the document's and the editor's modified flags and redraws the mark on the level
// screen.
void KojiEstimClass::MarkModified()
{
    document->changed = 1;
    state.modifiedMark = 1;
    level->DrawModifiedMark();
}

// Gives the id of the live row under the cursor. It gives -1 when the cursor is past the view, the
// view entry is outside the pool or the row is free. Every row edit here checks it before acting.
int KojiEstimClass::CursorRowId() const
{
    const int index = grid->top + grid->currentSlot;
    if (index < 0 || index >= document->Used)
        return -1;
    const int id = document->Items[index];
    return id >= 0 && id < document->RowCount() && document->Row(id)->inUse != 0 ? id : -1;
}

// Used after the pastes. The view changes twice: the row count for the level is taken from its
// child view, then the subtree view is built for the recalculation. The child view must therefore
// be built once more before renumbering. The grid, status, modified mark and totals follow.
void KojiEstimClass::RefreshAfterStructuralChange()
{
    document->RepairLinks();
    document->BuildChildOrder(parentRow, 1);
    level->UpdateParentRowCount(document->Used);
    document->BuildSubtreeOrder(parentRow, 1);
    document->RecalculateSubtree(parentRow, nullptr, nullptr, 1);
    // The renumbering follows the order of the level's view.
    document->BuildChildOrder(parentRow, 1);
    document->RenumberChildren(parentRow);
    SetGridRecords();
    grid->DrawStatus();
    MarkModified();
    RefreshTotals(true);
    grid->Refresh();
}

// ---- Clipboard ------------------------------------------------------------------------------

bool KojiEstimClass::CutRow()
{
    const int id = CursorRowId();
    if (id < 0)
        return false;
    KojiEstim_Tag* row = document->Row(id);
    // The row to be cut is redrawn in other colours while the question is shown, and redrawn
    // normally if the answer is no.
    Screen->PushColors();
    Screen->SetColors(2, -1);
    grid->RedrawCurrentRow();
    Screen->PopColors();
    // The question mentions the rows below when the row's childCount is non-zero.
    const char* question = row->childCount != 0 ? "下位にデータがありますが削除しますか？"_sj : "削除しますか？"_sj;
    if (!Screen->AskYesNo(question, "データの切り取り"_sj)) {
        grid->RedrawCurrentRow();
        return false;
    }
    // With no range in force, CollectSelection collects only the cursor row.
    grid->CollectSelection();
    // If the clipboard refuses the rows, nothing is freed and the level is rebuilt and redrawn as
    // it was.
    if (!sorvi::editor::CutSelectionToClipboard(*Screen, *document, state.selection)) {
        document->BuildChildOrder(parentRow, 1);
        grid->Refresh();
        return false;
    }
    MarkModified();
    sorvi::editor::ClearSelectedRows(*document, state.selection);
    document->BuildChildOrder(parentRow, 1);
    document->RenumberChildren(parentRow);
    SetGridRecords();
    grid->DrawStatus();
    RefreshTotals(true);
    grid->StepBack();
    // A cut can remove a tax row, so the header flag is taken again from what the document now
    // holds.
    document->header.SetHasTaxRow(document->HasTaxRow());
    return true;
}

// Nothing happens when no row is collected; a refused clipboard write is ignored.
void KojiEstimClass::CopyRows()
{
    if (grid->CollectSelection() == 0)
        return;
    (void)document->CopyRowsToClipboard(state.selection);
    document->BuildChildOrder(parentRow, 1);
}

// Reads the clipboard rows into this level before the cursor row's sequence, or at the end, and
// collects the new ids in added. The full flag tells that the pool ran out part way, and the
// warning comes after the refresh. With kPasteClearingQuantities the new rows lose their
// quantities. Always returns 1.
int KojiEstimClass::PasteRows(int commandId)
{
    const int cursorRow = CursorRowId();
    const int insertAt = cursorRow >= 0 ? document->Row(cursorRow)->sequence : kAppendSequence;
    Screen->ShowBusyMessage("ただいまコピー中..."_sj);
    std::vector<int> added;
    added.reserve(KojiEstim::kMaxRows);
    bool full = false;
    (void)document->ReadRows(nullptr, depth, parentRow, insertAt, 1, &added, &full);
    if (commandId == kPasteClearingQuantities)
        for (const int id : added)
            document->Row(id)->ClearQuantities();
    RefreshAfterStructuralChange();
    if (full)
        Screen->Warn("データが一杯です."_sj, "Sorvi見積書の編集"_sj);
    Screen->ClearMessage();
    return 1;
}

// Only the selected rows are put in the view and copied as simple text. Every row is then unhidden
// and the level's view and grid are rebuilt; without SetHiddenAll(0) the other rows would stay
// hidden.
void KojiEstimClass::CopySimpleText()
{
    grid->HideUnselected();
    document->CopyViewAsSimpleText();
    document->SetHiddenAll(0);
    document->BuildChildOrder(parentRow, 1);
    SetGridRecords();
    grid->DrawStatus();
    grid->Refresh();
}

// Inserts at the same place PasteRows does. No full warning is given here, and the result is
// always 1.
int KojiEstimClass::PasteSimpleTextRows()
{
    const int cursorRow = CursorRowId();
    const int insertAt = cursorRow >= 0 ? document->Row(cursorRow)->sequence : kAppendSequence;
    Screen->ShowBusyMessage("ﾃｷｽﾄﾃﾞｰﾀ読み込み中..."_sj);
    document->PasteSimpleText(depth, parentRow, insertAt);
    RefreshAfterStructuralChange();
    Screen->ClearMessage();
    return 1;
}

// ---- Rows of the level ----------------------------------------------------------------------

int KojiEstimClass::InsertBlankRow()
{
    // With no free pool row (Assigned not above Used) it warns and gives -1. A cursor on no live
    // row also gives -1, without a warning.
    if (document->Assigned <= document->Used) {
        Screen->Warn("データが一杯です."_sj, "空白行の挿入"_sj);
        return -1;
    }
    if (CursorRowId() < 0)
        return -1;
    // The blank row goes at the cursor's view index in this level. Renumbering then gives the
    // level's rows their new sequence.
    const int id = document->InsertRow(grid->top + grid->currentSlot, depth, parentRow);
    if (id < 0)
        return -1;
    MarkModified();
    document->RenumberChildren(parentRow);
    SetGridRecords();
    grid->DrawStatus();
    grid->Refresh();
    return id;
}

// Moves the cursor row one place down in the view and moves the cursor with it. The result is
// false when the cursor is on no live row or on the last row.
bool KojiEstimClass::MoveRowDown()
{
    const int index = grid->top + grid->currentSlot;
    if (CursorRowId() < 0 || index + 1 >= document->Used)
        return false;
    document->MoveViewRowDown(index);
    grid->ScrollDown(1);
    RefreshTotals(true);
    MarkModified();
    grid->Refresh();
    return true;
}

// The mirror of MoveRowDown: the result is false on the first row.
bool KojiEstimClass::MoveRowUp()
{
    const int index = grid->top + grid->currentSlot;
    if (CursorRowId() < 0 || index == 0)
        return false;
    document->MoveViewRowUp(index);
    grid->ScrollUp(1);
    RefreshTotals(true);
    MarkModified();
    grid->Refresh();
    return true;
}

// Sets the kind of the cursor row, which may still be a free row. A row with children keeps its
// kind, and a kind outside RowItem to RowTax asks the main window for the line-type pop-up
// instead. A free row is taken into the level through InsertRecord after the kind and name are
// set; if it is still free afterwards, the result is false.
bool KojiEstimClass::SetRowKind(int kind)
{
    auto* row = static_cast<KojiEstim_Tag*>(grid->GetRecord(grid->top + grid->currentSlot));
    if (row == nullptr)
        return false;
    if (row->inUse != 0 && row->childCount != 0) {
        Screen->Warn("下位データを持っている行の属性変更はできません."_sj, "行属性の変更"_sj);
        return false;
    }
    if (kind < RowItem || kind > RowTax) {
        Screen->Host->PostToMainWindow(UM_POPUP_MENU, 0,
                                       static_cast<std::intptr_t>(sorvi::commands::Bar::LineTypePopupMenu));
        return false;
    }
    row->kind = kind;
    // Only an empty name is replaced, so a name already typed stays.
    if (const char* name = sorvi::editor::DefaultRowName(kind); name != nullptr && row->name[0] == '\0')
        row->name.SetCut(name);
    if (row->inUse == 0) {
        grid->InsertRecord();
        if (row->inUse == 0)
            return false; // the pool had no row left
    }
    // Example: an item row with quantity 3 and unit price 200 gets amount 600 in each column. An
    // expense or discount row with amount 500 gets quantity 1 and unit price 500.
    switch (kind) {
    case RowExpense:
    case RowDiscount:
        row->submittedQuantity = fixed::FromUnits(1);
        row->submittedUnitPrice = row->submittedAmount;
        break;
    case RowItem:
        row->budgetAmount = MultiplyFixed(row->budgetQuantity, row->budgetUnitPrice);
        row->standardAmount = MultiplyFixed(row->standardQuantity, row->standardUnitPrice);
        row->submittedAmount = MultiplyFixed(row->submittedQuantity, row->submittedUnitPrice);
        break;
    case RowTax:
        document->header.SetHasTaxRow(1);
        level->RecomputeLevelTotals();
        break;
    case RowComment:
        row->ClearQuantities();
        row->ClearUnitPrices();
        break;
    default: break;
    }
    row->changed = 1;
    row->inUse = 1;
    RefreshTotals(true);
    grid->Refresh();
    MarkModified();
    if (kind == RowItem || kind == RowTotal) {
        // The rates follow the unit prices; a total row has none of its own,
        // so its amounts stand in for them while the rates are derived.
        if (kind == RowTotal) {
            row->budgetUnitPrice = row->budgetAmount;
            row->standardUnitPrice = row->standardAmount;
            row->submittedUnitPrice = row->submittedAmount;
        }
        row->UpdateCostRate();
        row->UpdateAdjustRate();
        if (kind == RowTotal)
            row->budgetUnitPrice = row->standardUnitPrice = row->submittedUnitPrice = fixed();
    }
    return true;
}
