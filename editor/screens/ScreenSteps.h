#pragma once
// Steps that every input screen's after-edit and calculator use alike, over
// the screen's level and grid: the row priced from its breakdown, the end of
// an edit (the level recalculated and redrawn, or only the row redrawn,
// then the rows with the same item code as a cost-breakdown sheet's), and
// the calculator that starts with a cell's value and stores its result.
#include "editor/KojiEstimClass.h"
#include "estimate/document/KojiEstimTag.h"

#include <functional>
#include <string>

namespace sorvi::editor::screens {

// The bytes a name cell edits, and the rules between the columns: their
// colour and the patterns of a dotted rule and of a thousands rule.
inline constexpr int kNameEditWidth = 60;
inline constexpr int kRuleColour = 5;
inline constexpr int kDotted = 0x5555;
inline constexpr int kThousands = 0x1111;

// The text the calculator starts with on a cell (None: empty, and its result
// is not stored).
enum class CalculatorText { None, Quantity, UnitPrice, Rate, WholeYen };

// The calculator's text for a value.
std::string CalculatorInitialText(CalculatorText kind, fixed value);

// What the calculator offers on a cell and where its result goes.
struct CalculatorCell {
    CalculatorText text = CalculatorText::None;
    fixed KojiEstimRowFields::*value = nullptr;
};

// The calculator on the screen's current cell (described by cellOf for the
// cell index): it starts with the value and stores the result when the cell
// takes a value on the row, which then goes through the grid's after-edit
// step; on any other cell it starts empty and stores nothing.
void CalculateIntoCell(KojiEstimClass& screen, const std::function<CalculatorCell(int cell)>& cellOf);

// The thin bars at the grid's left and right pixel edges, from the top of
// the title line to the bottom of the totals line.
void DrawEdgeBars(KojiEstimClass& screen, int totalsLine);

// The boxes of the grid in the screen's colour: the title lines (from the
// level's title line to lastTitleLine), the number column (1 to 5) from
// there to the totals line and the totals line; the data lines between
// them from column 5 on in palette 7.
void DrawGridBoxes(KojiEstimClass& screen, int lastTitleLine, int totalsLine, int colour);

// The grey outer frame of the screen.
void DrawOuterFrame(KojiEstimClass& screen);

// The end of every screen's drawing: the level's lines, the totals line,
// and the grid made ready again when the window closes meanwhile.
void FinishDrawing(KojiEstimClass& screen);

// The row number (view index + 1) in 3 cells, in palette 7, or in the
// colours of a row with children.
void DrawRowNumber(KojiEstimClass& screen, const KojiEstim_Tag& row, int column, int line, int index);

// The row takes the totals of its breakdown (into the level's totals); the
// level's view is built again.
void RefreshGroup(KojiEstimClass& screen, int rowId, KojiEstim_Tag& row);

// Every other live row with the row's item code and item path code takes
// its budget unit price (only the unit price: their amounts follow at their
// next calculation); nothing for a row without an item code.
void PassBudgetUnitPriceToSameItems(KojiEstim& document, int rowId);

// How an edit ends.
struct EditEnd {
    bool levelChanged = false;         // more than the row changed
    bool recalculateRows = false;      // the level's rows with their labour-rate rows first
    bool recalculateAfterCopy = false; // the edited cell asks for a recalculation when same items took the level
    bool copyToSameItems = true;       // below a cost-breakdown sheet the same items take the level's rows
};

// The end of every edit: the level recalculated and redrawn when more than
// the row changed, else the row redrawn; then, below a cost-breakdown sheet
// and unless the screen leaves them, the rows with the same item code take
// this level's rows, and the whole estimate is recalculated when some did
// and the cell asks for it.
void FinishEdit(KojiEstimClass& screen, const EditEnd& end);

} // namespace sorvi::editor::screens
