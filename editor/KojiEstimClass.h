#pragma once
// The base of the editor's input screens: the link to the level and the
// editing state, the cells and the grid that lays them over the rows, the
// cursor placement, the totals refresh, the shared keys, the calculator,
// the command dispatcher and the clicks on the frame's captions. A screen
// supplies its columns, drawing, after-edit reactions and key loop through
// the ten virtual operations, which the level calls in a fixed pattern:
// DrawScreen (unless replaying), PlaceCursor, KeyLoop.
#include "editor/EditingState.h"
#include "editor/KojiEstimControlWindow.h"
#include "screen/program/CommandIds.h"
#include "screen/forms/InpStruct.h"
#include "screen/WinManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KojiEstim;
class KojiEstimISM;

namespace sorvi::editor {
enum class CommandBody : std::uint8_t; // editor/EditorCommandTable.h
} // namespace sorvi::editor

class KojiEstimClass : public wmWrap, public INPESTIMBASE {
public:
    // The order in which Shift+Left and Shift+Right walk the screens.
    static constexpr int kScreenOrder[8] = {0, 2, 3, 5, 1, 4, 6, 7};

    KojiEstimClass(WinManager& screen, KojiEstimControlWindow& level, int screenId, int nameWidth);

    // ---- The ten virtual operations, in this order -------------------------------
    // Deletes the grid, which deletes the cells.
    virtual ~KojiEstimClass();
    // Puts the level's cursor memory into the grid and draws the rows.
    virtual void PlaceCursor();
    // Column titles, rules and the screen's line of the frame; ends with
    // DrawTotalLine.
    virtual void DrawScreen() {}
    virtual void DrawTotalLine() {}
    virtual void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index)
    {
        (void)inUse, (void)row, (void)line, (void)index;
    }
    // After the cell of index cellIndex in the cell list changed the row:
    // marks the document modified; 1.
    virtual int AfterEdit(int rowId, int cellIndex);
    virtual int GetElementLine() { return 0; }
    // 0 execution budget, 1 standard estimate, 2 submitted estimate.
    virtual int AmountKind() { return 0; }
    virtual void SetElementLine(int value) { (void)value; }
    // Reads and handles keys until the level is left (-1) or another screen
    // is asked for (its id).
    virtual int KeyLoop();

    // ---- Shared operations ----------------------------------------------------------
    // At the start of every pass of the key loop: the cursor row becomes the
    // document's current row and is copied for the after-edit comparisons.
    void SyncCurrentRow();
    // Text colours for the number of a row that has children.
    void SetChildRowColours();
    // Asks for the screen of the header's priority mode.
    void RequestPriorityScreen();
    // The shared key handler; 1. A screen with keys of its own handles
    // them first and hands the others on.
    virtual int HandleKey(int key);
    // Carries out the command of the screen's current command record; 1.
    int DoCommand();
    // Carries out the dispatcher's entry for the command id.
    void RunCommandBody(sorvi::editor::CommandBody body, int id);
    // The calculator pop-up: true with the result (rounded to 2 decimals)
    // when the user set it, false after Esc or a close request.
    bool Calculator(double& result, const char* initialText);
    // Redraws the totals up the chain, recomputing the level totals first
    // when recompute is set.
    void RefreshTotals(bool recompute);
    // Redraws the whole level chain and copies the screen to the window.
    void RepaintAll();
    // After an edit of a row: recalculates the level's subtree, renumbers
    // the rows and redraws the totals and the grid.
    void RecalculateLevelRows();
    // The level's lines that every screen's DrawScreen draws: the
    // breakdown line (on a cost-breakdown level) and the vendor line.
    void DrawLevelLines();
    // Enters the breakdown of the cursor row (or, while replaying, of the
    // remembered row) in a child level.
    int EnterBreakdown();
    // Recalculates the whole estimate; unless forced, a level below the top
    // that holds no item row is left alone.
    void Recalculate(bool force);
    // Edits the breakdown quantity of a cost-breakdown level's parent row.
    int EditBreakdownQuantity();

    // ---- Row editing (RowEditing.cpp, ZeroClear.cpp) ------------------------------------
    // Cuts the cursor row with its subtree to the clipboard after asking;
    // true when it was cut.
    bool CutRow();
    // The selection (the range, else the cursor row) with its subtrees to the
    // clipboard.
    void CopyRows();
    // The clipboard's rows into the level before the cursor row (after the
    // last row on the empty line); kPasteClearingQuantities clears their
    // quantities and amounts, kPasteAsIs keeps them. 1.
    static constexpr int kPasteClearingQuantities = sorvi::commands::cmd::EditPasteNumZero;
    static constexpr int kPasteAsIs = sorvi::commands::cmd::EditPasteWithNum;
    int PasteRows(int commandId);
    // The selection as simple text on the clipboard, and back as rows.
    void CopySimpleText();
    int PasteSimpleTextRows();
    // A blank row on the cursor's line; its id, or -1.
    int InsertBlankRow();
    // Swaps the cursor row with the next (previous) row; true when moved.
    bool MoveRowDown();
    bool MoveRowUp();
    // Gives the cursor row the kind 0 to 6; any other kind asks the main
    // window for its row-kind menu. True when the kind was set.
    bool SetRowKind(int kind);
    // Clears the quantities (unit prices) of the level's subtree, or of the
    // selection, after asking; true when cleared.
    bool ZeroQuantities(bool selectionOnly);
    bool ZeroUnitPrices(bool selectionOnly);
    // After rows were added to the level: links repaired, the level's view,
    // the parent row's child count, the subtree recalculated and renumbered,
    // the grid, the modified mark and the totals brought into step.
    void RefreshAfterStructuralChange();
    // Carries out a row-editing command of the dispatcher: cut, copy, the
    // pastes, simple text, blank row, zero clearing (recalculating only
    // after a clearing), the row kinds and the mouse drag.
    void RunRowCommand(int id);
    // The document is modified: the flag and the mark 「更新」.
    void MarkModified();
    // The live row of the level under the cursor; -1 on the empty line.
    int CursorRowId() const;

    // ---- Command bodies (PrintCommands.cpp, OutlineCommands.cpp,
    // ItemPickerCommands.cpp, VendorAggregation.cpp, BreakdownSheet.cpp,
    // BcsCommands.cpp) ------------------------------------------------------------
    // Prints the estimate through the installed print entry after a
    // recalculation; pdf: to a PDF file.
    void OutputEstimate(bool pdf);
    // Prints the list report of the command id (the data prints and the
    // budget report, editor::Report) after a
    // recalculation.
    void PrintReport(int id);
    // The outline from the cursor row, or with search the search text first
    // and the outline from its first hit; jumps to the row chosen there.
    void ShowOutline(bool search);
    // Runs the outline over this level: the row to jump to, or -1 (the level
    // is then drawn again as it was, unless a close request came).
    int RunOutline(int amountKind, int row);
    // Asks for the vendor whose rows the estimate is restricted to; true
    // when the code names a vendor.
    bool SetVendorAggregation();
    // Restricts the estimate to the level's vendor code, or shows every row
    // again, after the code changed from previousCode; true when the code
    // names a vendor.
    bool ApplyVendorAggregation(const char* previousCode);
    // Turns the level's parent row into a cost-breakdown sheet or back.
    void ToggleBreakdownSheet();
    // The BCS.CSV save and load of the request queued with the command.
    void SaveBcsFile();
    void LoadBcsFile();
    // Reads a price-survey body's floppy data (0 経済調査会, 1 建設物価調査会).
    void ImportPriceData(int publisher);
    // The document's view becomes the level's rows again.
    void RebuildLevelView();

    // The item-master picker; true when rows were pasted from it.
    bool SelectFromItemMaster();

    KojiEstimControlWindow* level;
    int screenId;
    std::vector<InpStruct*> cells; // owned by the grid
    int visibleLines = 0;
    std::unique_ptr<KojiEstimISM> grid;
    int nameWidth;
    KojiEstimControlWindow*& parentLevel;
    int& parentRow;
    int& depth;
    int& levelActive;
    int& headerLine;
    int& totalLine;
    int& tabColumn;
    int& topRecord;
    int& fieldIndex;
    int& cursorLine;
    LevelAmounts& others;
    LevelAmounts& totals;
    int currentIndex = -1;
    int priceShift = 0;
    KojiEstim* document;
    // The leave step of a screen that must finish something when the level
    // switches away from it; empty for most screens.
    std::function<void()> onLeave;

protected:
    // What every screen's constructor ends with: the grid over the cells
    // (records of linesPerRecord lines between the column titles and the
    // totals line), the editing state's keys and labels on the bar, the
    // view's rows as records.
    void MakeGrid(std::vector<std::unique_ptr<InpStruct>> cellList, int linesPerRecord, const int* keyList,
                  const int* nextOnEnter, const int* nextOnUp, const int* nextOnDown, const int* nextOnLeft,
                  const int* nextOnRight);
    // The key list of this screen's cells: the editing state's list, less
    // F2 to F4 at the top level.
    const int* CellKeys(bool withShiftF9) const;
    // Gives the grid the view's counts.
    void SetGridRecords();
    // The calculator on the current cell: a numeric cell offers its value
    // and takes the result.
    virtual void CalculateIntoCell();

private:
    bool ZeroClear(bool selectionOnly, bool unitPrices);
    void ClickCaptions();
    int CalculatorLoop(const sorvi::screen::PopupRect& r, double& result, const char* initialText);
    // Cursor moves of Ctrl+arrows.
    void MoveInRow(int key);
};

namespace sorvi::editor {

// The screen every screen id shows until its own screen exists: the frame
// and titles of the level and no cells; the key loop still reads keys and
// commands.
class PlainScreen : public KojiEstimClass {
public:
    PlainScreen(WinManager& screen, KojiEstimControlWindow& level, int screenId);

    // The level's breakdown and vendor lines; there are no columns.
    void DrawScreen() override;
};

// The screen the editing state makes by default.
std::unique_ptr<KojiEstimClass> MakePlainScreen(WinManager& screen, KojiEstimControlWindow& level, int screenId);

} // namespace sorvi::editor
