#pragma once
// The cost-element screen (screen 1): the execution budget of each row
// split into material, labour, subcontract and expenses. A row takes two
// lines: its names on the first, its budget quantity and unit price on the
// second, and the four elements, typed as a unit price or as
// quantity*unit price, on the second line or, after Shift+F9, on the first
// with their amounts below. Drawing the totals line rolls the element
// amounts up into the level's subtotal and total rows and into the parent
// row, without marking them changed: those rows hold current elements only
// after this screen has been drawn.
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"

#include <array>

class inputMode1 final : public KojiEstimClass {
public:
    // elementLine: 0 the element cells on a row's second line, 1 on its first.
    inputMode1(WinManager& screen, KojiEstimControlWindow& level, int elementLine);

    void DrawScreen() override;
    void DrawTotalLine() override;
    void DrawRow(bool inUse, KojiEstim_Tag* row, int line, int index) override;
    int AfterEdit(int rowId, int cellIndex) override;
    int GetElementLine() override { return elementLine_; }
    int AmountKind() override { return 0; }
    // Puts the element cells on the line of the value; on the level being
    // edited a new choice is also kept for the outer levels and for levels
    // made later, and the screen is drawn again.
    void SetElementLine(int value) override;
    int KeyLoop() override;
    int HandleKey(int key) override;

    // The line of the totals: one line up when the title line is odd, so
    // that the two lines of every record pair up.
    int TotalsLine() const { return headerLine % 2 != 0 ? totalLine - 1 : totalLine; }

private:
    void CalculateIntoCell() override;
    void DrawRules();
    // Shift+F9's label for the element line.
    void LabelShiftF9();

    int elementLine_ = 0;
};
