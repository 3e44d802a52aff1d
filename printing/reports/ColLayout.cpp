/*
 * Holds the base column's shared work: cutting the kept text to the limit on a character boundary,
 * and clearing the per-line state and the marked sums after each line.
 */
#include "printing/reports/ColLayout.h"

#include "common/text/Sjis.h"

ColLayout::ColLayout(int x_, int width_, int groupFlag_, std::string_view title_)
    : x(x_), width(width_), groupFlag(groupFlag_), title(title_)
{
}

void ColLayout::PrintSubtotal(int, int, bool)
{
}

void ColLayout::SetText(std::string_view value)
{
    if (value.size() > kTextLimit) {
        // The last whole character that ends within the limit.
        std::size_t keep = 0;
        // With the limit at 100, a two-byte character starting at byte 99 would end at 101, so
        // keep stays at 99 and that character is dropped whole.
        for (std::size_t i = 0; i < value.size();) {
            const std::size_t len = sorvi::sjis::CharLength(value, i);
            if (i + len > kTextLimit)
                break;
            i += len;
            keep = i;
        }
        value = value.substr(0, keep);
    }
    text.assign(value);
}

void ColLayout::EndLine()
{
    // The flag spares the scan over all levels and slots on lines where no sum was marked.
    if (resetPending_) {
        for (int level = 0; level < kLevels; ++level)
            for (int slot = 0; slot < kSlots; ++slot)
                if (resetMarks[level][slot]) {
                    sums[level][slot] = 0;
                    resetMarks[level][slot] = false;
                }
        resetPending_ = false;
    }
    currentValue = 0;
    printedOnLine = false;
    text.clear();
}
