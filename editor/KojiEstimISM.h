#pragma once
// The grid of an input screen: the input form over the rows of a level. Its
// records are positions in the document's view list: the level's live rows,
// then the first spare row as an empty line for appending. It prepares and
// inserts records, draws rows in the colours of their kinds, shows the row
// count and reads the keys of the screens' key loops.
#include "editor/EditingState.h"
#include "screen/forms/InpStructManager.h"

#include <memory>
#include <vector>

class KojiEstim;
class KojiEstimClass;
struct KojiEstim_Tag;

class KojiEstimISM : public InpStructManager, public INPESTIMBASE {
public:
    KojiEstimISM(WinManager& screen, std::vector<std::unique_ptr<InpStruct>> cells, int firstLine, int lastLine,
                 int linesPerRecord, const int* enterFirst, const char* const* labels, const int* nextOnEnter,
                 const int* nextOnUp, const int* nextOnDown, const int* nextOnLeft, const int* nextOnRight,
                 KojiEstimClass& owner);

    // After a cell changed its row: the screen's AfterEdit with the row and
    // the cell's index, then the modified mark; the screen's result.
    int AfterEdit() override;
    // The row at the view position while it lies within the live and spare
    // ids, else null.
    void* GetRecord(int index) override;
    int IsRecordUsed() override;
    // Empties the current record for this level.
    void InitRecord() override;
    // Makes the current record (the empty line) a live row of the level.
    void InsertRecord() override;
    // 「件数:」 and the document's row count on line 1; keeps the parent row's
    // child count in step.
    void DrawStatus() override;
    void DrawRows(int top, int firstSlot, int count) override;

    // Forces a full redraw of the rows at the next step.
    void Refresh();
    // Reads the next key for a key loop: an operator typed in a cell comes
    // back as the calculator key with the operator in pendingOperator.
    int StepWithSelection();

    // The row of the view at index; -1 beyond the live and spare ids.
    int RowIdAt(int index) const;
    KojiEstim_Tag* CurrentRow() const;

    // ---- Range selection (RangeSelection.cpp) --------------------------------------
    // A mouse drag over the screen line outside range mode: the range starts
    // (or its end moves) at the row of that line, or the last row below
    // them; false when the level has no row or the line shows no record.
    bool MouseRowJump(int line);
    // The editing state's selection becomes the rows from the anchor to the
    // end (without a range, the cursor row) with all their descendants, level
    // by level; their number.
    int CollectSelection();
    // Hides every live row outside the selection and puts the rest of the
    // view in tree order; the view count.
    int HideUnselected();
    // The level's totals, and below the top its parent row's unit prices,
    // amounts and child count, become 0 (its last row was removed).
    void ClearLevelTotals();
    // Ends range mode: no range, an empty selection, the rows redrawn.
    void EndRange();
    // The range's rows with their descendants to the clipboard (F6); the
    // range ends.
    void CopyRange();

private:
    // One pass of the key loop in range mode: reads and handles a key; the
    // zero-clear commands of the selection come back as 0xFFFFFF for the
    // dispatcher, everything else as 0.
    int RangeStep();
    // Moves the range's end, and the cursor with it, one row up (-1) or down.
    void MoveRangeEnd(int direction);
    // Cuts the selection after asking; true when the range is done.
    bool CutRange();

public:
    int rangeAnchor = 0;
    int rangeEnd = 0;
    KojiEstimClass* screen;
    int pendingOperator = 0;
    KojiEstim* document;
};

// The foreground colour of a row kind in the grid.
int RowKindColour(int kind);
