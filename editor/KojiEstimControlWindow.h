#pragma once
// One open level of the row tree: the children of one parent row (the
// level-0 rows at the top) on the character-cell screen. Entering the
// breakdown of a row runs a child level inside the parent's key handling,
// so the open levels form a chain from the top down to the one being
// edited. A level keeps its parent row, its cursor memory, its three level
// totals and the input screens it has shown, and draws the frame around the
// grid: title line, breadcrumb, totals, priority caption, vendor line and,
// on a cost-breakdown level, the breakdown quantity.
#include "editor/EditingState.h"
#include "estimate/document/KojiEstimTag.h"
#include "screen/WinManager.h"

#include <array>
#include <memory>

class KojiEstim;
class KojiEstimClass;

// The execution budget, standard estimate and submitted estimate amounts of
// one kind.
struct LevelAmounts {
    fixed budget{};
    fixed standard{};
    fixed submitted{};

    friend bool operator==(const LevelAmounts&, const LevelAmounts&) = default;
};

class KojiEstimControlWindow : public wmWrap, public INPESTIMBASE {
public:
    static constexpr int kScreenCount = 8;

    // A level over the children of parentRow (-1: the top level) under
    // parentLevel (null at the top), showing the screen screenId.
    KojiEstimControlWindow(WinManager& screen, INPESTIM_STATICOFINSTANSE& state, int parentRow,
                           KojiEstimControlWindow* parentLevel, int screenId);
    // Writes the totals back into the parent row when the document changed;
    // at the top also lifts a vendor filter's hiding and repairs the links.
    virtual ~KojiEstimControlWindow();

    // Runs the level until its key loop leaves it.
    void Run();
    // Switches the screen of this level and of every outer level; screen 7
    // only while the Dorna link is on.
    void SetInputMode(int screenId);

    // ---- Totals -----------------------------------------------------------
    // Draws the totals of this level from those of the level below (or its
    // own) and passes them outwards.
    void DrawTotals(fixed budget, fixed standard, fixed submitted);
    // Recalculates the parent row's ancestors and reads the level totals.
    void RecomputeLevelTotals();
    // Writes the level totals into the parent row (the header totals at the
    // top).
    void WriteBackTotals();
    // Keeps the parent row's child count and cost-breakdown flag in step with
    // count rows of this level.
    void UpdateParentRowCount(int count);

    // ---- Moves along the tree ----------------------------------------------
    // The next (+1) or previous (-1) item row of the parent level becomes
    // this level's parent row; a beep when there is none.
    void ShowNextBreakdown(KojiEstimClass& screen, int direction);
    // Writes the per-depth memories that lead a restart down to row.
    void MarkJumpTarget(int row);
    // Stores the element-line choice for this level and every outer one.
    void PropagateElementLine(int value);

    // ---- Drawing ----------------------------------------------------------------
    void DrawFrame();
    // The frames from the top down to this level, then this level's screen.
    void RedrawChain();
    void DrawTitleLine();
    void DrawProjectName();
    void DrawPriorityCaption();
    void DrawBreakdownLine();
    void DrawVendorLine();
    void DrawScreenTitle();
    void DrawModifiedMark();

    // The screen of screenId; null before it was first shown.
    KojiEstimClass* CurrentScreen() const { return screens[static_cast<std::size_t>(screenId)].get(); }
    // The screen of the id, made when it does not exist yet.
    KojiEstimClass& ScreenOf(int id);
    // Stores the grid position of the current screen in the cursor memory.
    void StoreCursor();
    // Checks, when this level is a cost-breakdown level, its parent row on
    // the way out: child count, breakdown flag and the breakdown quantity
    // that must not be 0.
    void CheckBreakdownParent();
    // The text of a vendor code that names no vendor.
    static constexpr const char* kNoVendor = "-1";
    bool VendorKnown() const;

    int screenId;
    int lastX = 0; // where the frame outline was drawn last
    int lastY = 0;
    int lastColour = 0;
    char vendorCode[7] = {};
    int isBreakdownLevel = 0;
    int replaying = 0;
    int levelActive = 1; // 0 while a child level runs
    int depth = 0;
    KojiEstimControlWindow* parentLevel;
    KojiEstimControlWindow* childLevel = nullptr;
    std::array<std::unique_ptr<KojiEstimClass>, kScreenCount> screens;
    KojiEstimClass* labourScreen = nullptr;
    int parentRow;
    int enteredRow = -1;
    int headerLine = 0; // the grid's column-title line
    int totalLine = 0;
    int tabColumn = 0;
    int topRecord = 0;
    int fieldIndex = 0;
    int cursorLine = 0;
    int titleStyle = -1; // -1 none, 0 normal totals bar, 1 breakdown bar
    LevelAmounts others; // the level total less the entered row's amounts
    LevelAmounts totals;
    KojiEstim_Tag rowBeforeEdit;
    int totalsOutOfDate = 0;
    KojiEstim* document;

private:
    // The level totals as a new level takes them.
    void InitLevelTotals();
    void DrawFrameLines();
    // The frames from the top down to this level.
    void RedrawChainFrames();
};

// The amounts of a row.
LevelAmounts AmountsOf(const KojiEstim_Tag& row);
