/*
 * Maps the grid's record positions onto the document's Items list: RowIdAt turns a position into a
 * row id and GetRecord into a row, so the live rows come first and the spare row at position Used
 * serves as an empty line. InsertRecord turns that empty line into a live row of the screen's
 * level, then resets the record counts and redraws the count and row. DrawRows paints each visible
 * slot in the range colour or its kind's colour. StepWithSelection stores the cursor row in the
 * document, reads a key and turns operator keys into key 146.
 */
#include "editor/KojiEstimISM.h"

#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "editor/KojiEstimClass.h"
#include "estimate/document/KojiEstim.h"

#include <algorithm>
#include <cstring>

// Subtotal and total rows share one colour, and any kind not listed here gets 0.
int RowKindColour(int kind)
{
    switch (kind) {
    case RowSubtotal:
    case RowTotal: return 1;
    case RowComment: return 12;
    case RowDiscount: return 2;
    default: return 0; // item, expense and tax rows
    }
}

KojiEstimISM::KojiEstimISM(WinManager& screen_, std::vector<std::unique_ptr<InpStruct>> cells, int firstLine,
                           int lastLine, int lines, const int* enterFirst, const char* const* labels,
                           const int* onEnter, const int* onUp, const int* onDown, const int* onLeft,
                           const int* onRight, KojiEstimClass& owner)
    : InpStructManager(screen_, std::move(cells), firstLine, lastLine, lines, enterFirst, labels, onEnter, onUp, onDown,
                       onLeft, onRight),
      INPESTIMBASE(owner.state), screen(&owner), document(owner.document)
{
}

int KojiEstimISM::RowIdAt(int index) const
{
    // Negative positions and positions at or past Assigned give -1, so GetRecord and AfterEdit
    // never index past the list.
    return index >= 0 && index < document->Assigned ? document->Items[index] : -1;
}

KojiEstim_Tag* KojiEstimISM::CurrentRow() const
{
    return static_cast<KojiEstim_Tag*>(currentRecord);
}

void* KojiEstimISM::GetRecord(int index)
{
    // Positions at or past availableRecords give no id, and an id outside the document's rows
    // gives null.
    const int id = index < availableRecords ? RowIdAt(index) : -1;
    if (id < 0 || id >= document->RowCount())
        return nullptr;
    KojiEstim_Tag* row = document->Row(id);
    // Behind the level's rows only a free row is an empty line: a filter
    // can leave live rows of other levels there.
    return index >= document->Used && row->inUse != 0 ? nullptr : row;
}

int KojiEstimISM::IsRecordUsed()
{
    return CurrentRow() != nullptr && CurrentRow()->inUse != 0 ? 1 : 0;
}

void KojiEstimISM::InitRecord()
{
    KojiEstim_Tag* row = CurrentRow();
    // Cleared first, then tied to the screen's depth and parent row, so the empty line belongs to
    // the level on show.
    row->Clear();
    row->level = screen->depth;
    row->parentId = screen->parentRow;
}

void KojiEstimISM::InsertRecord()
{
    // A live row is never inserted a second time.
    if (IsRecordUsed() != 0)
        return;
    KojiEstim_Tag* row = CurrentRow();
    const int index = currentIndex;
    // The empty line stands on the first spare id, which becomes live here.
    if (index != document->Used || document->NewRowId() != document->Items[index])
        return;
    // The new row's sequence follows the row above it: after sequence 4 it gets 5. At position 0
    // the row keeps its own sequence.
    const KojiEstim_Tag* before = index > 0 ? document->Row(document->Items[index - 1]) : nullptr;
    row->changed = 1;
    row->inUse = 1;
    row->level = screen->depth;
    row->parentId = screen->parentRow;
    if (before != nullptr)
        row->sequence = before->sequence + 1;
    // The header's cost and adjust rates are copied into the row when it is inserted.
    row->costRate = document->header.costRate;
    row->adjustRate = document->header.adjustRate;
    document->NoteRowEdit();
    // The next spare id, when the pool had one left, is the new empty line.
    SetRecordCount(document->Assigned, document->Used);
    // The count and the current line are redrawn here only while a spare id is left.
    if (document->Assigned > document->Used) {
        DrawStatus();
        RedrawCurrentRow();
    }
    if (row->kind == RowTax)
        document->header.SetHasTaxRow(1);
}

void KojiEstimISM::DrawStatus()
{
    // Nothing is drawn while every level is being left.
    if (state.leaveAll != 0)
        return;
    Screen->PushColors();
    Screen->SetColors(5, -1);
    Screen->PutText(75, 1, "件数:"_sj);
    // Right-aligned in six cells, so that even the largest count of rows
    // keeps a blank after the colon.
    Screen->SetColors(7, -1);
    Screen->PutNumber(80, 1, 6, document->UsedRowCount());
    Screen->PopColors();
    screen->level->UpdateParentRowCount(document->Used);
}

void KojiEstimISM::DrawRows(int first, int firstSlot, int count)
{
    if (screen->level->replaying != 0 || state.leaveAll != 0)
        return;
    // The rows' fields are drawn together when the last row is written.
    const WinManager::TextHold hold(*Screen);
    for (int slot = firstSlot; slot < firstSlot + count && slot < windowRecords; ++slot) {
        const int line = RowOfSlot(slot);
        const int index = first + slot;
        Screen->PushColors();
        // The range runs from anchor to end in either direction: with anchor 7 and end 3,
        // positions 3 to 7 are highlighted.
        const bool inRange = state.rangeActive != 0 && index >= std::min(rangeAnchor, rangeEnd) &&
                             index <= std::max(rangeAnchor, rangeEnd);
        if (inRange)
            Screen->SetColors(7, 0);
        auto* row = static_cast<KojiEstim_Tag*>(GetRecord(index));
        if (row != nullptr && row->inUse != 0) {
            // The kind colour is used only outside range mode and only while the foreground is
            // still 0.
            if (state.rangeActive == 0 && Screen->GetForeColor() == 0)
                Screen->SetColors(RowKindColour(row->kind), -1);
            // The name is cut to the screen's column for the display only.
            const auto name = row->name;
            char shown[decltype(row->name)::kLimit];
            std::memcpy(shown, name.c_str(), name.Length() + 1);
            CutSjis(shown, screen->nameWidth);
            row->name.SetCut(shown);
            DisplayRecordAt(row, line);
            screen->DrawRow(true, row, line, index);
            // The full name goes back into the row, so only the drawing sees the cut text.
            row->name = name;
        } else {
            ClearRow(line);
            screen->DrawRow(false, row, line, index);
        }
        Screen->PopColors();
    }
}

int KojiEstimISM::AfterEdit()
{
    if (Screen->RepaintPending != 0)
        screen->RepaintAll();
    // The screen receives the cursor row's id and the current field. The document is then marked
    // changed whatever the result.
    const int result = screen->AfterEdit(RowIdAt(currentIndex), currentField);
    document->changed = 1;
    state.modifiedMark = 1;
    screen->level->DrawModifiedMark();
    return result;
}

void KojiEstimISM::Refresh()
{
    // Invalidated before the base refresh, so every row is drawn again.
    Invalidate();
    InpStructManager::Refresh();
}

int KojiEstimISM::StepWithSelection()
{
    // Cleared on each step, so an operator from an earlier key is never carried over.
    pendingOperator = 0;
    if (state.rangeActive != 0)
        return RangeStep();
    // Stored before Step, so the key handlers see the row under the cursor.
    document->currentRow = RowIdAt(top + currentSlot);
    int key = Step();
    // Typing '*' returns 146, with '*' kept in pendingOperator.
    if (key == '+' || key == '-' || key == '*' || key == '%' || key == '/') {
        pendingOperator = key;
        key = 146;
    }
    if (Screen->RepaintPending != 0)
        screen->RepaintAll();
    return key;
}
