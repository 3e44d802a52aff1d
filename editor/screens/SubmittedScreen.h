#pragma once
// The submitted estimate screen (screen 3): the prices the customer sees,
// adjusted against the standard estimate. A row's submitted unit price is
// its standard unit price times its adjust rate; on a row with a breakdown
// or a total row the screen passes a typed rate down to the rows below, or
// searches the whole-percent rate that meets a typed amount, after showing
// the result and asking. The execution-budget and standard amounts stand
// beside the names, and the totals line shows the profit and the
// adjustment.
#include "editor/screens/PriceScreens.h"

#include <string>

namespace sorvi::editor::screens {

const PriceScreenLayout& SubmittedLayout();

} // namespace sorvi::editor::screens

class inputMode3 final : public sorvi::editor::screens::PriceScreen {
public:
    inputMode3(WinManager& screen, KojiEstimControlWindow& level);

    void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index) override;
    void DrawTotalLine() override;
    int AfterEdit(int rowId, int cellIndex) override;

private:
    void DrawBoxes() override;
    void DrawRules() override;

    // A new adjust rate on a row without children: the submitted unit price
    // follows it, with a warning when it stays as it was.
    void AdjustOwnPrice(KojiEstim_Tag& row);
    // The rate now in a row with children or a total row (its amount
    // computed from it) is shown, then asked for; Yes passes it to the item
    // rows below, No restores the row. True when it was passed down.
    bool OfferRate(int rowId, KojiEstim_Tag& row, const std::string& question, const char* caption);
};
