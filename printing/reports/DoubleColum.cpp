/*
 * Prints a number column: it adds the value to the row level's running sums, prints it or a sum
 * right-aligned after dividing by divisor, and keeps an unformatted copy for the clipboard.
 */
#include "printing/reports/DoubleColum.h"

#include "common/text/NumberText.h"
#include "printing/engine/PrinterManager.h"

#include <string>

DoubleColum::DoubleColum(int at, int columnWidth, int group, std::string_view titleText, const double* value,
                         int decimals, bool pad)
    : ColLayout(at, columnWidth, group, titleText), value_(value), decimals_(decimals), pad_(pad)
{
}

void DoubleColum::PrintValue(double v)
{
    // A divisor other than 1 scales both the printed value and currentValue, while the sums keep
    // the undivided values.
    if (divisor != 1)
        v /= divisor;
    if (decimals_ > 0) {
        std::string shown = FormatDouble(v, 0, decimals_);
        // With 2 decimals and pad set, a whole value printed as "5" gets three blanks, so its
        // digits line up with "5.25".
        if (pad_ && shown.find('.') == std::string::npos)
            shown.append(static_cast<std::size_t>(decimals_ + 1), ' ');
        engine->PrintRight(x, width, shown);
    } else {
        engine->PrintNumber(x, width, v);
    }
    currentValue = v;
    // The clipboard's field: no separators and no padding.
    SetText(FormatDouble(v, 0, decimals_));
}

void DoubleColum::Print(int level)
{
    const double v = *value_;
    // Each of the level's three slots gets the value, so each slot can be printed and reset
    // independently.
    for (double& sum : sums[level])
        sum += v;
    PrintValue(v);
}

void DoubleColum::PrintSubtotal(int level, int slot, bool reset)
{
    PrintValue(sums[level][slot]);
    // The reset is only marked here; the sum is cleared at EndLine, after the whole line has
    // printed.
    if (reset)
        MarkReset(level, slot);
}
