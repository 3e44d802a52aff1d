#pragma once
// An amount field: a fixed-point amount (value x 10000) inside the record,
// edited as a number with its decimals and shown right-aligned in width
// columns.
#include "screen/forms/InpStruct.h"
#include "screen/forms/RecordBinding.h"
#include "common/money/Amount.h"

class InpStructCurrency : public InpStruct {
public:
    InpStructCurrency(int column, int rowOffset, int width, int decimals, const int* exitKeys, RecordAmount valueField,
                      const char* prompt, int required);

    // Points value at the bound record's amount (a per-record field only).
    void Bind() override;
    void DrawFrame() override;
    void Clear(int row) override;
    int GetWidth() override { return width; }
    // Edits the amount where its digits stand and shows it again.
    int Input(int row) override;
    // The amount with its decimals (an all-zero fraction dropped); a wider
    // text starts left of the field's column.
    void Display(int row) override;
    int HasValue() override;

    sorvi::money::Amount* value = nullptr; // the bound amount
    RecordAmount valueField;
    int width;
    int decimals;
    const char* prompt;
    int blankWhenZero = 0; // 0 shows as blank cells
    int padZeros = 0;      // a whole amount is followed by a blank and decimals zeros
    int padBlanks = 0;     // a whole amount is followed by a blank and decimals blanks
};
