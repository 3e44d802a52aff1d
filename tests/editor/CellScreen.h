#pragma once
// A test input screen made of the typed cells a test gives, for every screen
// id: Enter and Right go to the next cell (Enter from the last one to the
// first cell of the next row), Left to the one before, Up and Down keep the
// cell. The standard set lays one cell of each kind over a 100-column line.
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/cells/EstimateCells.h"
#include "common/text/SjisLiteral.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace sorvi::editor::test {

// The cells of a test screen, made with their exit keys and the editing
// state.
using CellMaker =
    std::function<std::vector<std::unique_ptr<InpStruct>>(const int* keys, const INPESTIM_STATICOFINSTANSE& state)>;

class CellScreen : public KojiEstimClass {
public:
    static constexpr int kMaxCells = 16;

    CellScreen(WinManager& screen, KojiEstimControlWindow& owner, int id, const CellMaker& make)
        : KojiEstimClass(screen, owner, id, 14)
    {
        const int* keys = CellKeys(false);
        std::vector<std::unique_ptr<InpStruct>> cellList = make(keys, state);
        const int count = static_cast<int>(cellList.size());
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            enter_[at] = i + 1 < count ? i + 1 : 0;
            left_[at] = i > 0 ? i - 1 : 0;
            right_[at] = i + 1 < count ? i + 1 : i;
            stay_[at] = i;
        }
        MakeGrid(std::move(cellList), 1, keys, enter_.data(), stay_.data(), stay_.data(), left_.data(), right_.data());
    }
    void DrawScreen() override
    {
        if (state.leaveAll == 0 && level->replaying == 0)
            DrawLevelLines();
    }

private:
    std::array<int, kMaxCells> enter_{};
    std::array<int, kMaxCells> left_{};
    std::array<int, kMaxCells> right_{};
    std::array<int, kMaxCells> stay_{};
};

// The screens of a level test: a CellScreen of the cells make gives.
inline ScreenMaker CellScreens(CellMaker make)
{
    return [make = std::move(make)](WinManager& w, KojiEstimControlWindow& level, int id) {
        return std::unique_ptr<KojiEstimClass>(std::make_unique<CellScreen>(w, level, id, make));
    };
}

// The standard set: its cells in order, with their columns.
enum StandardCell {
    kName,      // name, 60 bytes shown in 14 columns from 6
    kName2,     // name2, 60 bytes shown in 6 columns from 20
    kCode,      // itemCode at 26
    kQuantity,  // budgetQuantity with budgetUnitPrice, 11 columns at 33
    kUnit,      // unit at 45
    kUnitPrice, // budgetUnitPrice with budgetQuantity, 9 columns at 50
    kAmount,    // budgetAmount of discount rows, 10 columns at 60
    kRate,      // costRate of item and total rows at 71
    kElement,   // material element, 9 columns at 79
    kLabour,    // labour-rate column 1 plus the scroll position, 6 columns at 89
    kStandardCells
};
inline constexpr int kColumns[kStandardCells] = {6, 20, 26, 33, 45, 50, 60, 71, 79, 89};

inline std::vector<std::unique_ptr<InpStruct>> StandardCells(const int* keys, const INPESTIM_STATICOFINSTANSE& state)
{
    using R = KojiEstimRowFields;
    std::vector<std::unique_ptr<InpStruct>> cells;
    cells.push_back(
        std::make_unique<InpStructItemString>(kColumns[kName], 0, 60, keys, RecordText(&R::name), 14, false));
    cells.push_back(
        std::make_unique<InpStructItemString>(kColumns[kName2], 0, 60, keys, RecordText(&R::name2), 6, true));
    cells.push_back(std::make_unique<InpStructItemCode>(kColumns[kCode], 0, 7, keys, RecordText(&R::itemCode)));
    cells.push_back(std::make_unique<InpStructNum>(kColumns[kQuantity], 0, 11, state.quantityDecimals, keys,
                                                   RecordAmount(&R::budgetQuantity), kItemAndExpenseRows,
                                                   RecordAmount(&R::budgetUnitPrice)));
    cells.push_back(
        std::make_unique<InpStructTanni2>(kColumns[kUnit], 0, keys, RecordText(&R::unit), kItemAndExpenseRows));
    cells.push_back(std::make_unique<InpStructTanka>(kColumns[kUnitPrice], 0, 9, state.unitPriceDecimals, keys,
                                                     RecordAmount(&R::budgetUnitPrice), kItemAndExpenseRows,
                                                     RecordAmount(&R::budgetQuantity)));
    cells.push_back(std::make_unique<InpStructDKingaku>(kColumns[kAmount], 0, 10, keys, RecordAmount(&R::budgetAmount),
                                                        kDiscountRows, "実行予算金額を入力"_sj, 0));
    cells.push_back(std::make_unique<InpStructRitu>(kColumns[kRate], 0, keys, RecordAmount(&R::costRate), &kTopRateRows,
                                                    "予算掛率を入力"_sj, 0));
    cells.push_back(std::make_unique<InpStructNumTanka>(kColumns[kElement], 0, 9, keys, 0, kItemAndExpenseRows,
                                                        "材料単価を入力"_sj, 0));
    cells.push_back(std::make_unique<InpStructBugakari>(kColumns[kLabour], 0, 6, 3, keys, 1, kItemAndExpenseRows,
                                                        state.labourColumnOffset));
    return cells;
}

} // namespace sorvi::editor::test
