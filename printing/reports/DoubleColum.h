#pragma once
// A number column: prints the number it points to right-aligned, adds it to
// the running sums of the row's level, and prints those sums on subtotal
// rows. With no decimals the number carries thousands separators.
#include "printing/reports/ColLayout.h"

class DoubleColum final : public ColLayout {
public:
    // value: the report's number, rewritten before each row. pad: a whole
    // number with decimals > 0 gets decimals + 1 blanks after it, so that it
    // lines up with numbers that have a fraction.
    DoubleColum(int at, int columnWidth, int group, std::string_view titleText, const double* value, int decimals,
                bool pad);

    char Kind() const override { return 'D'; }
    void Print(int level) override;
    void PrintSubtotal(int level, int slot, bool reset) override;

private:
    void PrintValue(double v);

    const double* value_;
    int decimals_;
    bool pad_;
};
