#pragma once
// The ratio columns, printed as a percentage with one decimal.
#include "printing/reports/ColLayout.h"

// The value of one column over the value of another on the same line (both
// listed before this one), or over their running sums on a subtotal row;
// "0.0" over zero.
class PerColum final : public ColLayout {
public:
    // numerator, denominator: positions in the manager's column list.
    PerColum(int at, int columnWidth, int group, std::string_view titleText, int numerator, int denominator);

    char Kind() const override { return 'P'; }
    void Print(int level) override;
    void PrintSubtotal(int level, int slot, bool reset) override;

private:
    void PrintRatio(double a, double b);

    int numerator_;
    int denominator_;
};

// A ratio the report hands over (0.95 for 95 %), printed x 100; nothing on
// subtotal rows.
class PerColum2 final : public ColLayout {
public:
    PerColum2(int at, int columnWidth, int group, std::string_view titleText, const double* value);

    char Kind() const override { return 'P'; }
    void Print(int level) override;

private:
    const double* value_;
};
