/*
 * Prints a column's text from a string the report rewrites before each row, right-aligned when the
 * constructor got a negative width.
 */
#include "printing/reports/StringColum.h"

#include "printing/engine/PrinterManager.h"

#include <cstdlib>

StringColum::StringColum(int at, int columnWidth, int group, std::string_view titleText, const std::string* value)
    : ColLayout(at, std::abs(columnWidth), group, titleText), value_(value), rightAligned_(columnWidth < 0)
{
}

void StringColum::Print(int)
{
    const std::string& value = *value_;
    if (rightAligned_) {
        // Ends at the right edge of the column's last cell.
        const int blank = engine->TextWidth(" ");
        // Cells are blank-width, so with x 10 and width 5 the text ends at 14 blanks' width.
        engine->SetX(blank * (x + width - 1) - engine->TextWidth(value));
        engine->PrintText(0, 0, value);
    } else {
        engine->PrintText(x, 0, value);
    }
    if (!value.empty())
        SetText(value);
}
