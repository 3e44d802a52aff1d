#pragma once
// The labour-productivity screen (screen 4): one amount per labour-rate
// column (歩掛) of each row, five columns at a time beside the budget and
// standard unit prices, with the row's kind (or, on a labour-rate row, its
// column) in the column 「行属性」. With more than five labour-rate columns
// the document window shows a horizontal scroll bar over the totals line
// while this screen is current; its position is the first column shown,
// kept in the editing state for every level.
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"

class inputMode4 final : public KojiEstimClass {
public:
    static constexpr int kShownColumns = 5;

    inputMode4(WinManager& screen, KojiEstimControlWindow& level);

    void DrawScreen() override;
    void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index) override;
    int AfterEdit(int rowId, int cellIndex) override;
    int AmountKind() override { return 0; }
    // A horizontal scroll of the window shows the labour-rate columns from
    // its position on; every command then goes to the shared handler.
    int HandleKey(int key) override;

private:
    void CalculateIntoCell() override;
    void DrawBoxesAndRules();
    // The short names of the labour-rate columns shown, over their cells.
    void DrawLabourTitles();
    // Asks the window for the horizontal scroll bar when there are more
    // labour-rate columns than the screen shows.
    void ShowScrollBar();
    // Asks the window to hide it (the leave step).
    void HideScrollBar();
};
