#pragma once
// The input form of a character-cell screen: a table of input fields laid
// over a scrolling window of records (one record per group of screen rows)
// with a cursor of top record, current slot and current field. Each Step
// fetches and binds the current record, lets the current field edit its
// value, tells the derived form about edits and moves the cursor by the key
// that ended the edit, following five next-field tables (Enter, Up, Down,
// Left, Right). Before anything else it asks for the pending standalone
// fields, one per step.
//
// A derived form supplies the record list: how records are fetched,
// prepared, inserted and drawn. The record after the last one, the append
// row, has index recordCount; the cursor may stand on it. Everything runs on
// the document thread that owns the screen.
#include "screen/forms/InpStruct.h"
#include "screen/WinManager.h"

#include <array>
#include <memory>
#include <vector>

class InpStructManager : public wmWrap {
public:
    static constexpr int MaxPending = 21;
    // A step that forces a way out of a field refusing input for this many
    // rounds gives up: it shows "無限ループ istrctmg2" and hands the caller
    // a close request, which ends this document's routine.
    static constexpr int StuckLimit = 50;
    // Every this many rounds of the pending phase one pending id is dropped.
    static constexpr int PendingRoundLimit = 100;

    // fields: the form's fields (none null), per-record fields (id 0)
    // first. pendingIds: ids of standalone fields to ask for first, ending
    // with -1 (null: none), copied (at most 21). labels: ten function-key
    // labels. The five tables give, for each field, the field to go to;
    // they and the labels must outlive the form. Pushes a function-key set
    // of the first field's exit keys.
    InpStructManager(WinManager& screen, std::vector<std::unique_ptr<InpStruct>> fields, int firstRow, int lastRow,
                     int linesPerRecord, const int* pendingIds, const char* const* labels, const int* nextOnEnter,
                     const int* nextOnUp, const int* nextOnDown, const int* nextOnLeft, const int* nextOnRight);
    // Deletes the fields, then pops the function-key set.
    virtual ~InpStructManager();
    InpStructManager(const InpStructManager&) = delete;
    InpStructManager& operator=(const InpStructManager&) = delete;

    // ---- What the derived form supplies -------------------------------------
    // After an edit changed a value; 0 makes the step return key 0.
    virtual int AfterEdit() { return 1; }
    // The record shown at index; null when there is none.
    virtual void* GetRecord(int index) = 0;
    // Whether currentRecord already belongs to the list (false for a fresh
    // record on the append row).
    virtual int IsRecordUsed() = 0;
    // Prepares a fresh currentRecord for input when it is fetched.
    virtual void InitRecord() = 0;
    // Takes the fresh currentRecord into the list after its first edit that
    // changed a value.
    virtual void InsertRecord() = 0;
    virtual void DrawStatus() = 0;
    // Draws count record rows from slot firstSlot; slot s shows index top + s.
    virtual void DrawRows(int top, int firstSlot, int count) = 0;

    // ---- Steps ------------------------------------------------------------------
    // One input step; returns the key that ended it: the exit key of the edit
    // (also after a movement), 0 after a swallowed edit or a click on a
    // per-record field, a standalone field's id when it was clicked,
    // 0xFFFFFF for a command the caller handles (with the screen's Command).
    int Step();
    // The first part of a step: checks the position and, when asked to,
    // redraws and fetches the current record.
    void PrepareStep();

    // ---- Position -----------------------------------------------------------------
    void GetPosition(int& top, int& field, int& slot) const;
    void SetPosition(int top, int field, int slot);
    void SetPositionAndRedraw(int top, int field, int slot);
    // The next step redraws every row.
    void Invalidate();
    void RedrawCurrentRow();
    void StepBack();
    void ScrollUp(int n);
    void ScrollDown(int n);
    int CurrentIndex() const { return currentIndex; }
    // Must follow every change of the record list.
    void SetRecordCount(int available, int count);
    void ScrollThumb();

    // ---- Rows -----------------------------------------------------------------------
    // Shows record on screen row row with every per-record field.
    void DisplayRecordAt(void* record, int row);
    void ClearRow(int row);
    int RowOfSlot(int slot) const { return slot * linesPerRecord + firstRow; }
    // -1 for a row outside the record area.
    int SlotOfRow(int row) const;

    // ---- Function keys and pending fields ---------------------------------------
    void FreezeFuncKeys();
    // n 1-10: normal label n; 11-20: shifted label n - 10.
    void SetFuncLabel(int n, const char* text);
    void Refresh();
    // A push beyond 21 pending ids is ignored.
    void PushPendingField(int id);

    // ---- State ------------------------------------------------------------------------
    std::vector<std::unique_ptr<InpStruct>> fields;
    int fieldCount = 0; // fields.size()
    int funcKeysFrozen = 0;
    std::array<int, MaxPending> pendingIds{};
    int pendingCount = 0;
    int windowRecords;
    int firstRow;
    int lastRow;
    int linesPerRecord;
    int top = 0;
    int drawnTop = 0;
    int currentField = 0;
    int currentSlot = 0;
    int stuckRounds = 0;   // consecutive steps on a field that refuses input
    int pendingRounds = 0; // steps of the pending phase
    const int* nextOnEnter;
    const int* nextOnUp;
    const int* nextOnDown;
    const int* nextOnLeft;
    const int* nextOnRight;
    int lastKey = 0;
    int redraw = 1;
    int pendingEntered = 0;
    int atEdge = 0;
    int keepPosition = 1;
    int recordCount = 0;
    int availableRecords = 0;
    void* currentRecord = nullptr;
    int currentIndex = 0;

private:
    static constexpr int ForceRedraw = 9999;

    int StepPendingFields();
    int CheckStuck();
    int ClickField();
    void Move(int key);
    void NextRecord();
    void PreviousRecord();
    InpStruct* Field(int i) const { return fields[static_cast<std::size_t>(i)].get(); }
    // Per-record fields stand before the first standalone field.
    bool IsPerRecord(int i) const { return Field(i)->id == 0; }
};
