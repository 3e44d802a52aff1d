/*
 * Builds, at construction, a one-record grid whose two cells write straight into a row's fields
 * through the record accessors. Five fixed tables decide which cell each cursor key leads to. The
 * quantity cell's decimals come from the shared state as it is when the screen is made. DrawScreen
 * adds only the level's lines, and only while neither leaveAll nor the level's replaying flag is
 * set.
 */
#pragma once
// A test input screen of two cells, the row's name (40 bytes, shown cut to
// 10) and its execution-budget quantity, for every screen id.
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "estimate/document/KojiEstimTag.h"
#include "screen/forms/InpStructCurrency.h"
#include "screen/forms/InpStructString.h"
#include "common/text/SjisLiteral.h"

#include <memory>
#include <vector>

namespace sorvi::editor::test {

// Start columns of the two cells, passed as the first argument when each cell is made.
inline constexpr int kNameColumn = 6;
inline constexpr int kQuantityColumn = 50;

class TwoCellScreen : public KojiEstimClass {
public:
    TwoCellScreen(WinManager& screen, KojiEstimControlWindow& owner, int id) : KojiEstimClass(screen, owner, id, 10)
    {
        const int* keys = CellKeys(false);
        std::vector<std::unique_ptr<InpStruct>> cellList;
        cellList.push_back(std::make_unique<InpStructString>(kNameColumn, 0, 40, keys,
                                                             RecordText(&KojiEstimRowFields::name), "名称を入力"_sj));
        // The decimals are read once here, so a later change to state.quantityDecimals does not
        // reach this cell.
        cellList.push_back(std::make_unique<InpStructCurrency>(kQuantityColumn, 0, 10, state.quantityDecimals, keys,
                                                               RecordAmount(&KojiEstimRowFields::budgetQuantity),
                                                               "数量を入力"_sj, 0));
        // The grid takes ownership of the cells. The same key table goes to both cells and to the
        // grid.
        MakeGrid(std::move(cellList), 1, keys, kNextOnEnter, kNextOnUp, kNextOnDown, kNextOnLeft, kNextOnRight);
    }
    void DrawScreen() override
    {
        if (state.leaveAll == 0 && level->replaying == 0)
            DrawLevelLines();
    }

private:
    // Entry i is read for cell i (0 name, 1 quantity). Enter goes from the name to the quantity
    // and back.
    static constexpr int kNextOnEnter[] = {1, 0};
    // Up and Down keep the cursor in its own cell.
    static constexpr int kNextOnUp[] = {0, 1};
    static constexpr int kNextOnDown[] = {0, 1};
    // Left always leads to the name cell and Right always to the quantity cell.
    static constexpr int kNextOnLeft[] = {0, 0};
    static constexpr int kNextOnRight[] = {1, 1};
};

} // namespace sorvi::editor::test
