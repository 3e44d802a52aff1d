#pragma once
// The execution budget screen (screen 0) and its mirror, the standard
// estimate screen (screen 2): one row per line with its names, quantity,
// unit, unit price, the amount of a discount row and the cost rate of one
// amount set, and a column of the other set beside them. Both draw their
// column titles, rules and totals the same way from a layout of their own;
// their after-edit steps derive the other values of the row and of the
// estimate from what was typed.
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/screens/ScreenSteps.h"
#include "estimate/document/KojiEstimTag.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace sorvi::editor::screens {

// A text at a column.
struct Caption {
    const char* text = nullptr;
    int column = 0;
};

// What a screen's cell is. Amount: the amount of a discount row; Rate: the
// cost rate; AdjustRate and SubmittedAmount: the submitted estimate's adjust
// rate and amount; Vendor and WorkType: the vendor and Dorna work-type codes.
enum class CellKind {
    Name,
    SecondName,
    Quantity,
    Unit,
    UnitPrice,
    Amount,
    Rate,
    AdjustRate,
    SubmittedAmount,
    Vendor,
    WorkType,
    Remark,
    ItemCode,
};

struct CellSpec {
    CellKind kind;
    int column;
    bool shifted; // moved left by the unit-price shift
    fixed KojiEstimRowFields::*value;
    fixed KojiEstimRowFields::*paired; // the other factor of a quantity or unit price
    CalculatorText calculator;
};

// What the cells of a screen have in common.
struct CellContext {
    int shift;       // the unit-price shift
    const int* keys; // the exit keys
    bool top;        // at the top level
    int quantityDecimals;
    int unitPriceDecimals;
    int nameWidth; // the columns the name is drawn in; the second name 20 fewer
    const char* amountPrompt;
};

// The cells the cell descriptions ask for, in their order. The names edit 60 bytes;
// the cost and adjust rates are taken on item and total rows at the top
// level and on item rows below it, the submitted amount on item and discount
// rows and at the top level also on total rows; quantities, units, unit
// prices, vendors and work types on item and expense rows; a remark (30
// bytes) and an item code (7) on every row.
std::vector<std::unique_ptr<InpStruct>> MakeCells(std::span<const CellSpec> specs, const CellContext& context);
// The context of a screen's cells: its unit-price shift and level, the
// editing state's decimals, the keys, name width and amount prompt given.
CellContext ScreenCellContext(const KojiEstimClass& screen, const int* keys, int nameWidth, const char* amountPrompt);

// The frame of a screen of one line per record: the level's title colour
// while it is shown, the titles on the title line (those whose column lies
// from shiftFirst to shiftLast move left with the unit-price shift) and the
// captions on the totals line.
struct ScreenFrame {
    int colour;
    std::span<const Caption> titles;
    int shiftFirst;
    int shiftLast;
    std::span<const Caption> totalsCaptions;
};

// Draws the frame of a screen of one line per record (nothing while the
// level is replaying or being left): the grid's lines cleared, the edge
// bars, the boxes (drawBoxes), the outer frame, the rules between the
// columns (drawRules), a rule under every line from the title line to the
// last data line, the titles and captions in colour 5, then the level's
// lines and the totals (FinishDrawing).
void DrawScreenFrame(KojiEstimClass& screen, const ScreenFrame& frame, const std::function<void()>& drawBoxes,
                     const std::function<void()>& drawRules);

// Everything in which the price screens (0, 2 and 3) differ but their
// drawing.
struct PriceScreenLayout {
    int screenId;
    int amountKind;
    int colour;          // the level's title colour
    int numberColumn;    // the row number, 3 cells
    int unitColumn;      // blanked on an empty line, 4 cells
    int unitPriceColumn; // the unit price of a cost-breakdown sheet, before the shift
    int amountColumn;    // the amount of the set, 10 cells
    fixed KojiEstimRowFields::*unitPrice;
    fixed KojiEstimRowFields::*amount;
    const char* amountPrompt;
    std::array<CellSpec, 8> cells;
    std::array<Caption, 8> titles;
    int shiftFirst; // titles whose column lies from here ...
    int shiftLast;  // ... to here move left with the unit-price shift
    std::array<Caption, 3> totalsCaptions;
    std::array<int, 8> nextOnEnter;
    std::array<int, 8> nextOnLeft;
    std::array<int, 8> nextOnRight;
    int cellCount = 8;       // the first cells of the list that the screen has
    int nameWidth = 40;      // the name's display width before the shift
    bool shiftF9Key = false; // the cells end on Shift+F9 too
};

const PriceScreenLayout& BudgetLayout();
const PriceScreenLayout& StandardLayout();

// Whole yen right-aligned in 10 cells.
void PutYen(WinManager& screen, int column, int line, fixed value);

// The next-cell table of Up and Down: the cell stays.
inline constexpr std::array<int, 8> kSameCell = {0, 1, 2, 3, 4, 5, 6, 7};

class PriceScreen : public KojiEstimClass {
public:
    void DrawScreen() override;
    void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index) override;
    int AmountKind() override { return layout_.amountKind; }

    const PriceScreenLayout& Layout() const { return layout_; }

protected:
    PriceScreen(WinManager& screen, KojiEstimControlWindow& level, const PriceScreenLayout& layout);

    // The boxes and the rules between the columns.
    virtual void DrawBoxes() = 0;
    virtual void DrawRules() = 0;
    // Rules at the columns from firstLine to lastLine: solid (pattern 0) in
    // the rules' colour, or dotted by the pattern.
    void RuleColumns(std::initializer_list<int> columns, int firstLine, int lastLine, int pattern = 0);
    // The calculator on the current cell starts with its value and stores
    // the result when the cell takes a value on the row.
    void CalculateIntoCell() override;

    // The cost rate typed on a row with children or a total row goes to the
    // rows below when the user agrees, else the row is as before the edit;
    // on any other row it prices the row by the priority. True when it was
    // passed down.
    bool EditCostRate(int rowId, KojiEstim_Tag& row);
    // The end of every edit (FinishEdit): the level's rows are recalculated
    // first when the row has labour-rate amounts, and the whole estimate
    // after same items took the level unless a name or the unit was edited.
    void FinishEdit(const KojiEstim_Tag& row, int cell, bool levelChanged);
    int PriorityMode() const;

private:
    const PriceScreenLayout& layout_;
};

} // namespace sorvi::editor::screens

// Screen 0: the execution budget.
class inputMode0 final : public sorvi::editor::screens::PriceScreen {
public:
    inputMode0(WinManager& screen, KojiEstimControlWindow& level);

    void DrawTotalLine() override;
    int AfterEdit(int rowId, int cellIndex) override;

private:
    void DrawBoxes() override;
    void DrawRules() override;
};

// Screen 2: the standard estimate.
class inputMode2 final : public sorvi::editor::screens::PriceScreen {
public:
    inputMode2(WinManager& screen, KojiEstimControlWindow& level);

    void DrawTotalLine() override;
    int AfterEdit(int rowId, int cellIndex) override;

private:
    void DrawBoxes() override;
    void DrawRules() override;
};

namespace sorvi::editor {

// The input screen of a screen id: each screen made so far, else the plain
// screen.
std::unique_ptr<KojiEstimClass> MakeInputScreen(WinManager& screen, KojiEstimControlWindow& level, int screenId);

} // namespace sorvi::editor
