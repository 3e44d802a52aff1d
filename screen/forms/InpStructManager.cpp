/*
 * Runs an input form: a window of record rows, each drawn with the per-record fields, plus
 * standalone fields with non-zero ids that are asked for through a stack of pending ids. The
 * caller calls Step again and again. Each step normalises the position and redraws when redraw is
 * set, edits either a pending field or the current field of the current record, then moves the
 * cursor by the key that ended the edit. The position is top plus currentSlot, and index
 * recordCount is the empty append row. The next* tables give each field's neighbour for a key; an
 * entry equal to its own field means that key leaves the record or does nothing.
 */
#include "screen/forms/InpStructManager.h"

#include "screen/DispFuncKeyManager.h"
#include "screen/KeyCodes.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>

namespace Key = ScreenKeyCode;

// linesPerRecord is raised to at least 1 so the division below cannot be by zero.
InpStructManager::InpStructManager(WinManager& screen, std::vector<std::unique_ptr<InpStruct>> fields_, int firstRow_,
                                   int lastRow_, int linesPerRecord_, const int* pendingIds_, const char* const* labels,
                                   const int* nextOnEnter_, const int* nextOnUp_, const int* nextOnDown_,
                                   const int* nextOnLeft_, const int* nextOnRight_)
    : wmWrap(screen), fields(std::move(fields_)), fieldCount(static_cast<int>(fields.size())), windowRecords(0),
      firstRow(firstRow_), lastRow(lastRow_), linesPerRecord(std::max(linesPerRecord_, 1)), nextOnEnter(nextOnEnter_),
      nextOnUp(nextOnUp_), nextOnDown(nextOnDown_), nextOnLeft(nextOnLeft_), nextOnRight(nextOnRight_)
{
    // e.g. rows 3 to 22 with 2 lines per record give 10 records.
    windowRecords = (lastRow - firstRow + 1) / linesPerRecord;
    // The first field's exit keys and the labels stay pushed for the form's whole life; the
    // destructor pops them.
    Screen->PushFuncKeys(fieldCount > 0 ? Field(0)->exitKeys : nullptr, labels, nullptr);
    for (const std::unique_ptr<InpStruct>& field : fields)
        field->screen = Screen;
    // The id list ends with -1 and is pushed as a stack, so the last id listed is asked for first.
    if (pendingIds_ != nullptr) {
        for (const int* id = pendingIds_; *id != -1; ++id)
            PushPendingField(*id);
    }
    SetRecordCount(0, 0);
}

// The fields are destroyed before the function keys they used are popped.
InpStructManager::~InpStructManager()
{
    fields.clear();
    fieldCount = 0;
    Screen->PopFuncKeys();
}

// ---- Steps ---------------------------------------------------------------------

void InpStructManager::PrepareStep()
{
    // An out-of-range field or position resets to the start; top + currentSlot may equal
    // recordCount (the append row) but not exceed it.
    if (currentField < 0 || currentField >= fieldCount)
        currentField = 0;
    if (top + currentSlot > recordCount || top < 0 || currentSlot < 0) {
        top = 0;
        currentSlot = 0;
    }
    if (redraw == 0)
        return;
    // Rows are redrawn only when top differs from the last drawn top; Invalidate forces this
    // through ForceRedraw.
    if (top != drawnTop) {
        DrawRows(top, 0, windowRecords);
        Screen->SetScrollPos(top);
        drawnTop = top;
    }
    redraw = 0;
    currentIndex = top + currentSlot;
    // currentIndex may be the append row; a null record makes Step only wait for an exit key.
    currentRecord = GetRecord(currentIndex);
    // Only the current field is bound here; DisplayRecordAt binds the others just while drawing.
    if (fieldCount > 0)
        Field(currentField)->record = currentRecord;
    // An unused record is prepared as soon as it becomes current.
    if (currentRecord != nullptr && IsRecordUsed() == 0)
        InitRecord();
}

int InpStructManager::Step()
{
    PrepareStep();
    lastKey = 0;
    // With no fields, EditLine on an empty buffer serves only to read a key.
    if (fieldCount == 0) {
        // Nothing to edit: the step only reads a key for the caller.
        char none[1] = {0};
        lastKey = Screen->EditLine(0, 0, 0, sorvi::screen::EditMode::Text, none, nullptr);
        return lastKey;
    }
    // A pending field, when there is one, takes the whole step.
    if (StepPendingFields() == 0) {
        TextChanged = 0;
        InpStruct* field = Field(currentField);
        const int row = RowOfSlot(currentSlot);
        if (currentRecord == nullptr) {
            lastKey = field->WaitKey(row);
            stuckRounds = 0;
        } else if (field->CanInput() == 0) {
            lastKey = CheckStuck();
        } else {
            lastKey = field->Input(row);
            stuckRounds = 0;
            // A changed value first turns an unused record into a stored one; AfterEdit returning
            // 0 cancels the key so the cursor stays.
            if (FieldChanged != 0) {
                FieldChanged = 0;
                if (IsRecordUsed() == 0)
                    InsertRecord();
                if (AfterEdit() == 0)
                    lastKey = 0;
            } else if (IsRecordUsed() == 0 || WideDrawn != 0) {
                // A fresh record shows what it was prepared with; a wide
                // field drew its whole text over its neighbours.
                DrawRows(top, currentSlot, 1);
            }
        }
    }
    // atEdge is cleared so that only this step's Move can set it; CheckStuck reads it on the next
    // step.
    atEdge = 0;
    Move(lastKey);
    return lastKey;
}

// From the bottom slot the window scrolls by one record instead of moving the slot.
void InpStructManager::NextRecord()
{
    if (currentSlot < windowRecords - 1)
        ++currentSlot;
    else
        ++top;
}

void InpStructManager::PreviousRecord()
{
    if (currentSlot > 0)
        --currentSlot;
    else if (top > 0)
        --top;
}

// Each branch that moves the cursor sets redraw, so the next PrepareStep rebinds the current
// record.
void InpStructManager::Move(int key)
{
    const int index = top + currentSlot;
    const int cf = currentField;
    InpStruct* field = Field(cf);
    switch (key) {
    case Key::Enter:
        if (currentRecord == nullptr)
            return;
        // Enter goes to the next record only when the record is in use and the next field is field
        // 0; an unused record keeps the cursor.
        if (IsRecordUsed() != 0 && nextOnEnter[cf] == 0)
            NextRecord();
        currentField = nextOnEnter[cf];
        redraw = 1;
        return;
    case Key::Up:
        // Up from the first line of the first record only sets atEdge.
        if (index == 0 && field->GetRowOffset() == 0) {
            atEdge = 1;
            return;
        }
        if (field->GetRowOffset() == 0 || nextOnUp[cf] == cf)
            PreviousRecord();
        currentField = nextOnUp[cf];
        redraw = 1;
        return;
    case Key::Down: {
        // Down leaves the record from its last line, or when the field names itself as its
        // neighbour below.
        const bool leavesRecord = field->GetRowOffset() == linesPerRecord - 1 || nextOnDown[cf] == cf;
        // Past the append row there is nothing below, so only atEdge is set.
        if (index >= recordCount && leavesRecord) {
            atEdge = 1;
            return;
        }
        if (leavesRecord) {
            if (currentRecord == nullptr)
                return;
            NextRecord();
        }
        currentField = nextOnDown[cf];
        redraw = 1;
        return;
    }
    case Key::Left:
        if (nextOnLeft[cf] != cf) {
            currentField = nextOnLeft[cf];
            redraw = 1;
        }
        return;
    case Key::Right:
        if (nextOnRight[cf] != cf) {
            currentField = nextOnRight[cf];
            redraw = 1;
        }
        return;
    case Key::PageUp:
        top = std::max(top - windowRecords, 0);
        redraw = 1;
        return;
    case Key::PageDown:
        // e.g. windowRecords 10, recordCount 25 and top 15 give 25 == count, so top becomes 16 and
        // the append row shows in slot 9.
        if (top + windowRecords < recordCount)
            top += windowRecords;
        else if (top + windowRecords == recordCount)
            ++top; // the append row comes into view
        // The slot is pulled back so the cursor never passes the append row.
        if (top + currentSlot > recordCount)
            currentSlot = recordCount - top;
        redraw = 1;
        return;
    case Key::WheelUp:
        // The wheel moves at most three records and stops at top 0.
        if (recordCount >= 1) {
            bool moved = false;
            for (int i = 0; i < 3 && top > 0; ++i) {
                --top;
                moved = true;
            }
            if (moved)
                redraw = 1;
        }
        return;
    case Key::WheelDown:
        if (recordCount >= windowRecords) {
            bool moved = false;
            // top may reach recordCount - windowRecords + 1, so the append row stays the last
            // visible one; e.g. 25 records in 10 rows allow top 16.
            for (int i = 0; i < 3 && top + 1 <= recordCount - windowRecords + 1; ++i) {
                ++top;
                if (top + currentSlot > recordCount)
                    --currentSlot;
                moved = true;
            }
            if (moved)
                redraw = 1;
        }
        return;
    case Key::Home:
        // Home goes to the append row; e.g. 25 records in 10 rows give top 16 and slot 9, and 4
        // records give top 0 and slot 4.
        top = recordCount < windowRecords ? 0 : recordCount - (windowRecords - 1);
        currentSlot = recordCount - top;
        currentField = 0;
        redraw = 1;
        return;
    case Key::Command:
        // A click may replace lastKey with 0 or a standalone field's id (see ClickField).
        if (Screen->Command == CMD_MOUSE_CLICK) {
            lastKey = ClickField();
        } else if (Screen->Command == CMD_VSCROLL) {
            // For a vertical scroll CommandY holds the new top, with a negative value raised to 0.
            top = std::max(Screen->CommandY.load(), 0);
            redraw = 1;
        }
        return;
    default: return; // function keys and the rest go back to the caller
    }
}

int InpStructManager::StepPendingFields()
{
    if (pendingCount == 0)
        return 0;
    // The id pushed last is asked for first.
    const int id = pendingIds[static_cast<std::size_t>(--pendingCount)];
    for (int i = 0; i < fieldCount; ++i) {
        InpStruct* field = Field(i);
        if (field->id != id)
            continue;
        Screen->SetFuncKeyList(field->exitKeys);
        // A standalone field stands on the screen row of its rowOffset.
        int key = field->Input(0);
        // A field required on entry is asked again for as long as Enter comes while it is empty.
        while (field->requiredOnEntry != 0 && field->HasValue() == 0 && key == Key::Enter) {
            Screen->Warn("省略できません."_sj, nullptr);
            key = field->Input(0);
        }
        lastKey = key;
        // Enter is consumed so that Move does nothing; any other non-zero key puts the id back and
        // goes on through Move to the caller.
        if (key == Key::Enter)
            lastKey = 0;
        else if (key != 0)
            PushPendingField(id); // asked again at the next step
        pendingEntered = 1;
        break;
    }
    // Every PendingRoundLimit rounds one pending id is dropped, so an id that keeps being pushed
    // back cannot hold the form without end.
    if (++pendingRounds >= PendingRoundLimit) {
        pendingRounds = 0;
        if (pendingCount > 0)
            --pendingCount;
    }
    // Once the stack is empty, the form's own keys come back and the rows are redrawn.
    if (pendingCount == 0) {
        Screen->SetFuncKeyList(Field(0)->exitKeys);
        redraw = 1;
    }
    // An id that matches no field is still popped, and the step counts as used.
    return 1;
}

int InpStructManager::CheckStuck()
{
    // n counts consecutive refused steps; each step that gets a key from a field resets it.
    const int n = stuckRounds++;
    if (n >= StuckLimit) {
        // The error is shown once, at n == StuckLimit; every later round requests the close again.
        if (n == StuckLimit)
            Screen->ShowError("無限ループ istrctmg2"_sj, nullptr);
        // Ends this document's routine the way the window's close request
        // does; every other window and the program go on.
        Screen->Command = CMD_CLOSE_REQUEST;
        return Key::Command;
    }
    const int cf = currentField;
    // At rounds 10, 20, 30 and 40 a move away is tried, turned the other way when the table has no
    // field in that direction or the cursor is at an edge.
    switch (n) {
    case 10: return nextOnUp[cf] == cf || atEdge != 0 ? Key::Down : Key::Up;
    case 20: return nextOnDown[cf] == cf || atEdge != 0 ? Key::Up : Key::Down;
    case 30: return nextOnLeft[cf] == cf ? Key::Right : Key::Left;
    case 40: return nextOnRight[cf] == cf ? Key::Left : Key::Right;
    default: return 0; // the caller simply steps again
    }
}

int InpStructManager::ClickField()
{
    // Clicks are ignored while a pending field is being asked for.
    if (pendingCount > 0)
        return 0;
    // Pixels become 1-based cells; e.g. CharWidth 8 and x 35 give column 5.
    const int column = Screen->CommandX.load() / CharWidth + 1;
    const int row = Screen->CommandY.load() / LineHeight + 1;
    for (int i = 0; i < fieldCount; ++i) {
        InpStruct* field = Field(i);
        const int first = field->GetColumn();
        if (column < first || column > first + field->GetWidth() - 1)
            continue;
        if (IsPerRecord(i)) {
            // Slots up to and including the append row can be clicked.
            for (int k = 0; k < windowRecords && top + k <= recordCount; ++k) {
                if (RowOfSlot(k) + field->GetRowOffset() == row) {
                    currentField = i;
                    currentSlot = k;
                    redraw = 1;
                    return 0;
                }
            }
        } else if (field->GetRowOffset() == row) {
            currentSlot = 0;
            return field->id;
        }
    }
    // A click that hits no field leaves Command as the key.
    return Key::Command;
}

// ---- Position -----------------------------------------------------------------------

void InpStructManager::GetPosition(int& top_, int& field, int& slot) const
{
    top_ = top;
    field = currentField;
    slot = currentSlot;
}

void InpStructManager::SetPosition(int top_, int field, int slot)
{
    top = top_;
    // An out-of-range field falls back to field 0, and a position past the append row falls back
    // to the start.
    currentField = field < fieldCount ? field : 0;
    currentSlot = slot;
    if (top + currentSlot > recordCount) {
        top = 0;
        currentSlot = 0;
    }
    redraw = 1;
}

void InpStructManager::SetPositionAndRedraw(int top_, int field, int slot)
{
    SetPosition(top_, field, slot);
    Invalidate();
}

void InpStructManager::Invalidate()
{
    redraw = 1;
    // ForceRedraw makes drawnTop differ from top, so PrepareStep redraws every row.
    drawnTop = ForceRedraw;
}

void InpStructManager::RedrawCurrentRow()
{
    DrawRows(top, currentSlot, 1);
}

void InpStructManager::StepBack()
{
    // Scrolling the window is tried before moving the slot.
    if (top > 0)
        --top;
    else if (currentSlot > 0)
        --currentSlot;
    Invalidate();
    DrawStatus();
}

void InpStructManager::ScrollUp(int n)
{
    for (int i = 0; i < n; ++i) {
        if (currentSlot > 0)
            --currentSlot;
        else if (top > 0)
            --top;
    }
    redraw = 1;
}

void InpStructManager::ScrollDown(int n)
{
    // Scrolling stops at the append row.
    for (int i = 0; i < n && top + currentSlot < recordCount; ++i) {
        if (currentSlot < windowRecords - 1)
            ++currentSlot;
        else
            ++top;
    }
    redraw = 1;
}

void InpStructManager::SetRecordCount(int available, int count)
{
    availableRecords = available;
    recordCount = count;
    redraw = 1;
    // The range is count - windowRecords; e.g. 25 records in 10 rows give 15.
    Screen->SetScrollBar(0, 0, count - windowRecords, windowRecords - 1);
}

void InpStructManager::ScrollThumb()
{
    Screen->SetScrollRange(recordCount - windowRecords, top);
}

// ---- Rows -----------------------------------------------------------------------------

void InpStructManager::DisplayRecordAt(void* record, int row)
{
    // The loop stops at the first standalone field, so per-record fields must come first.
    for (int i = 0; i < fieldCount && IsPerRecord(i); ++i) {
        InpStruct* field = Field(i);
        void* const bound = field->record;
        // The binding is swapped only for drawing and then restored, so the current field stays
        // bound to the current record.
        field->record = record;
        field->Display(row);
        field->record = bound;
    }
}

void InpStructManager::ClearRow(int row)
{
    for (int i = 0; i < fieldCount && IsPerRecord(i); ++i)
        Field(i)->Clear(row);
}

int InpStructManager::SlotOfRow(int row) const
{
    // Rows of a record cut off at the bottom give -1; e.g. rows 3 to 22 with 2 lines per record
    // accept rows 3 to 21, and row 21 is slot 9.
    if (row < firstRow || row > lastRow - linesPerRecord + 1)
        return -1;
    return (row - firstRow) / linesPerRecord;
}

// ---- Function keys and pending fields ---------------------------------------------

void InpStructManager::FreezeFuncKeys()
{
    if (FuncKeys != nullptr)
        FuncKeys->Freeze();
    // The flag is set even when there are no function keys.
    funcKeysFrozen = 1;
}

void InpStructManager::SetFuncLabel(int n, const char* text)
{
    if (FuncKeys != nullptr)
        FuncKeys->SetLabel(n, text);
}

void InpStructManager::Refresh()
{
    // While a pending field holds its own key list, the function keys are left alone.
    if (pendingCount == 0) {
        if (FuncKeys != nullptr)
            FuncKeys->Refresh();
        FuncKeyShift = -1;
    }
    DrawStatus();
}

void InpStructManager::PushPendingField(int id)
{
    // Ids beyond MaxPending are dropped without notice.
    if (pendingCount < MaxPending)
        pendingIds[static_cast<std::size_t>(pendingCount++)] = id;
}
