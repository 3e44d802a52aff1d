/*
 * Prints ratio columns through the engine's percent printing and keeps the same percent text as
 * the column's text for the line.
 */
#include "printing/reports/PerColum.h"

#include "common/text/NumberText.h"
#include "printing/engine/PrinterManager.h"

#include <string>

PerColum::PerColum(int at, int columnWidth, int group, std::string_view titleText, int numerator, int denominator)
    : ColLayout(at, columnWidth, group, titleText), numerator_(numerator), denominator_(denominator)
{
}

void PerColum::PrintRatio(double a, double b)
{
    engine->PrintPercent(x, width, a, b);
    SetText(FormatPercent(a, b));
}

void PerColum::Print(int)
{
    // Looks up the numerator and denominator columns by their positions in the manager's column
    // list and takes their current values.
    PrintRatio((*columns)[numerator_]->currentValue, (*columns)[denominator_]->currentValue);
}

void PerColum::PrintSubtotal(int level, int slot, bool reset)
{
    // On a subtotal row the ratio uses the two columns' running sums at this level and slot; reset
    // then marks this slot.
    PrintRatio((*columns)[numerator_]->sums[level][slot], (*columns)[denominator_]->sums[level][slot]);
    if (reset)
        MarkReset(level, slot);
}

PerColum2::PerColum2(int at, int columnWidth, int group, std::string_view titleText, const double* value)
    : ColLayout(at, columnWidth, group, titleText), value_(value)
{
}

void PerColum2::Print(int)
{
    // The value is read through the pointer at print time, so the report can change it between
    // rows.
    const double v = *value_;
    engine->PrintPercent(x, width, v, 1.0);
    SetText(FormatPercent(v, 1.0));
}
