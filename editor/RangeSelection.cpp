// The range selection of the row grid: a block of rows of the level chosen
// by dragging the mouse, then copied, cut, copied as simple text or
// zero-cleared. While a range is in force the key loop's reader runs the
// range mode here instead of the cells.
#include "common/text/SjisLiteral.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimISM.h"
#include "editor/RowEditing.h"
#include "estimate/document/KojiEstim.h"
#include "screen/program/CommandIds.h"
#include "screen/KeyCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cmd = sorvi::commands::cmd;

namespace Key = ScreenKeyCode;

namespace {

// The keys range mode waits for: Enter, Esc, F6 to F9, Down, Shift+Down, Up,
// Shift+Up and commands.
constexpr int kRangeKeys[] = {Key::Enter, Key::Esc, Key::F1 + 5, Key::F1 + 6, Key::F1 + 7,  Key::F1 + 8,
                              Key::Down,  280,      Key::Up,     261,         Key::Command, -1};

// Shown on the message line while range mode waits for a key; RangeStep sizes the wait field from
// its byte length plus two.
const char* const kRangeMessage = "範囲指定中"_sj;

} // namespace

// Starts or extends the range from a mouse row. SlotOfRow turns the line into a window slot, and
// the result is false when the document has no rows or the line lies outside the slots. The first
// jump sets both anchor and end to the row; later jumps move only the end, and a jump onto the
// current end returns true without redrawing. Example: top 10, Used 12, slot 5 gives 15, past the
// last row, so slot becomes max(12-1-10, 0) = 1 and the end is row 11.
bool KojiEstimISM::MouseRowJump(int line)
{
    int slot = SlotOfRow(line);
    if (document->Used == 0 || slot < 0 || slot >= windowRecords)
        return false;
    document->rangeSelected = 1;
    // Below the last row the range reaches the last row.
    if (top + slot > document->Used - 1)
        slot = std::max(document->Used - 1 - top, 0);
    const int index = top + slot;
    if (state.rangeActive == 0) {
        rangeAnchor = rangeEnd = index;
    } else if (index == rangeEnd) {
        return true;
    } else {
        rangeEnd = index;
    }
    // The cursor moves to the new end, so the arrow keys in RangeStep go on from it through
    // MoveRangeEnd.
    SetPosition(top, currentField, slot);
    // The range is in force before the rows are drawn, so that they show it.
    state.rangeActive = 1;
    Invalidate();
    PrepareStep();
    return true;
}

// Fills state.selection with the ids of the live rows between anchor and end, taken in either
// order, and returns what SortByLevel gives for them; callers take zero as nothing collected. With
// no range in force the anchor follows the cursor, so only the cursor row is collected. The upper
// index is clipped to Used-1, and view entries whose id lies outside the pool or whose row is free
// are skipped. Example: anchor 7, end 3 walks view indexes 3 to 7.
int KojiEstimISM::CollectSelection()
{
    const int cursor = top + currentSlot;
    if (state.rangeActive == 0)
        rangeAnchor = cursor;
    rangeEnd = cursor;
    TIndexIterator& selection = state.selection;
    selection.Clear();
    const int last = std::min(std::max(rangeAnchor, rangeEnd), document->Used - 1);
    for (int index = std::min(rangeAnchor, rangeEnd); index <= last; ++index) {
        const int id = document->Items[index];
        if (id >= 0 && id < document->RowCount() && document->Row(id)->inUse != 0)
            selection.Append(id);
    }
    return document->SortByLevel(selection);
}

// Hides every live row outside the selection and, when the view is not empty, rebuilds it in tree
// order, so the view holds only the selected rows; returns the rows now in it. The hidden flags
// stay set until the caller clears them, as CopySimpleText does with SetHiddenAll(0).
int KojiEstimISM::HideUnselected()
{
    CollectSelection();
    const TIndexIterator& selection = state.selection;
    // One flag per pool row, indexed by id, so the hiding pass needs one lookup per row.
    std::vector<char> selected(static_cast<std::size_t>(document->RowCount()), 0);
    for (int pos = 0; pos < selection.Used; ++pos)
        selected[static_cast<std::size_t>(selection.Items[pos])] = 1;
    for (int id = 0; id < document->RowCount(); ++id) {
        KojiEstim_Tag* row = document->Row(id);
        if (row->inUse != 0 && selected[static_cast<std::size_t>(id)] == 0)
            row->hidden = 1;
    }
    document->NoteRowEdit();
    if (document->Used != 0)
        document->BuildTreeOrder(1, 0);
    return document->Used;
}

// Zeroes the level's totals. On a nested level (depth not zero) it also zeroes the parent row's
// three unit prices, three amounts and child count, which CutRange does when a cut has emptied the
// level.
void KojiEstimISM::ClearLevelTotals()
{
    screen->totals = LevelAmounts{};
    if (screen->depth == 0)
        return;
    KojiEstim_Tag* parent = document->Row(screen->parentRow);
    parent->budgetUnitPrice = parent->standardUnitPrice = parent->submittedUnitPrice = fixed();
    parent->budgetAmount = parent->standardAmount = parent->submittedAmount = fixed();
    parent->childCount = 0;
}

// Leaves range mode: both range flags down, anchor and end back to 0 and the selection emptied.
// The message line is then cleared and the grid refreshed, so no row keeps the range colours.
void KojiEstimISM::EndRange()
{
    document->rangeSelected = 0;
    state.rangeActive = 0;
    rangeAnchor = rangeEnd = 0;
    state.selection.Clear();
    Screen->ClearMessage();
    Refresh();
}

// Reached by F6 or the copy command. A refused clipboard write is ignored and the range still
// ends. The level's child view is rebuilt after the copy, as after every clipboard copy in these
// files.
void KojiEstimISM::CopyRange()
{
    Screen->ShowBusyMessage("データ記憶中..."_sj);
    CollectSelection();
    (void)document->CopyRowsToClipboard(state.selection);
    document->BuildChildOrder(screen->parentRow, 1);
    EndRange();
}

// Moves the cursor one row up (direction below zero) or down and makes that row the range end.
// Nothing happens at the first row going up or at the last row going down. Example: Used 5, cursor
// index 4, down: 4+1 >= 5, so it returns.
void KojiEstimISM::MoveRangeEnd(int direction)
{
    const int index = top + currentSlot;
    if (direction < 0 ? index == 0 : index + 1 >= document->Used)
        return;
    if (direction < 0)
        ScrollUp(1);
    else
        ScrollDown(1);
    rangeEnd = top + currentSlot;
    // Every row between anchor and end may change its colours.
    Invalidate();
    PrepareStep();
}

// Asks first, then cuts the range. The result is false when nothing was collected, when the answer
// is no, or when the clipboard refuses the rows; in that last case the rows stay and the view is
// rebuilt. On success the rows are freed, the level is renumbered and its totals are cleared if it
// became empty. The caller ends the range only on true.
bool KojiEstimISM::CutRange()
{
    if (CollectSelection() == 0 ||
        !Screen->AskYesNo("指定範囲のデータを全て削除してもよろしいですか？"_sj, "データの削除"_sj))
        return false;
    const int parentRow = screen->parentRow;
    if (!sorvi::editor::CutSelectionToClipboard(*Screen, *document, state.selection)) {
        document->BuildChildOrder(parentRow, 1);
        Invalidate();
        return false;
    }
    sorvi::editor::ClearSelectedRows(*document, state.selection);
    document->BuildChildOrder(parentRow, 1);
    document->RenumberChildren(parentRow);
    if (document->Used == 0)
        ClearLevelTotals();
    SetRecordCount(document->Assigned, document->Used);
    DrawStatus();
    StepBack();
    screen->RefreshTotals(true);
    // The cut shrinks the view, so the cursor steps up until its index is below Used or at 0.
    // Example: Used now 3, cursor index 6: four steps bring it to 2.
    while (top + currentSlot > 0 && top + currentSlot >= document->Used)
        ScrollUp(1);
    screen->MarkModified();
    return true;
}

// Handles one key of range mode, taken from kRangeKeys on the message line. The result is 0 for
// every key handled here. For the two zero-clear commands it is Key::Command, so the caller acts
// on them. F6 is treated as the copy command; a command key is dispatched on Screen->Command.
int KojiEstimISM::RangeStep()
{
    PrepareStep();
    const int key = Screen->WaitKey(static_cast<int>(std::strlen(kRangeMessage)) + 2, Screen->MessageLine, kRangeKeys,
                                    kRangeMessage);
    switch (key) {
    case Key::Up: MoveRangeEnd(-1); return 0;
    case Key::Down: MoveRangeEnd(+1); return 0;
    case Key::Esc: EndRange(); return 0;
    case Key::F1 + 5: break; // F6: copy
    case Key::F1 + 6:        // F7: cut
        if (CutRange())
            EndRange();
        return 0;
    case Key::Command: break;
    default: return 0; // ignored: the range stays
    }
    const int command = key == Key::Command ? Screen->Command : cmd::EditCopy;
    switch (command) {
    case cmd::EditCopy: CopyRange(); return 0;
    case cmd::EditCt:
        if (CutRange())
            EndRange();
        return 0;
    case cmd::EditCalcTextCopy:
        screen->CopySimpleText();
        EndRange();
        return 0;
    case cmd::MouseDrag: {
        const int line = Screen->CommandY / std::max(Screen->LineHeight, 1) + 1;
        const int slot = SlotOfRow(line);
        // Inside the window the end steps one row at a time to the pointed slot, so each step
        // redraws. Above or below the window it moves a single row per drag event, which scrolls
        // the list while the pointer stays outside.
        if (slot >= 0 && slot < windowRecords) {
            while (currentSlot < slot && top + currentSlot + 1 < document->Used)
                MoveRangeEnd(+1);
            while (currentSlot > slot)
                MoveRangeEnd(-1);
        } else if (line > lastRow) {
            MoveRangeEnd(+1);
        } else if (line < firstRow) {
            MoveRangeEnd(-1);
        }
        return 0;
    }
    case cmd::MouseDragEnd:
    case cmd::CloseRequest: EndRange(); return 0;
    case cmd::EditSelectedNumZero:
    // The zero-clears work on the range, so the command key goes back to the caller and the range
    // stays in force.
    case cmd::EditSelectedTankaZero: return Key::Command;
    default: return 0;
    }
}
