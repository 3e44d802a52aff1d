/*
 * Converts between lengths in tenths of a millimetre and their millimetre text: writing uses
 * integer division and remainder, and reading parses the leading number and nudges it away from
 * zero before scaling.
 */
#include "layout/designer-core/MmText.h"

#include "common/text/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::string TenthsToMmText(std::int32_t tenths)
{
    const bool negative = tenths < 0;
    // The value is widened to 64 bits before negating, because negating INT32_MIN in 32 bits would
    // overflow.
    const std::int64_t magnitude = negative ? -std::int64_t{tenths} : std::int64_t{tenths};
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + magnitude % 10);
    }
    return text;
}

double MmTextToTenthsReal(std::string_view text)
{
    const double mm = sorvi::text::ParseLeadingNumber(text);
    return (mm < 0 ? mm - 0.0001 : mm + 0.0001) * 10;
}

std::int32_t MmTextToTenths(std::string_view text)
{
    const double mm = sorvi::text::ParseLeadingNumber(text);
    // The nudge stops a parsed value just below the written one from truncating a tenth short;
    // "12.34" gives 12.341 × 10 = 123.41, truncated to 123.
    const double tenths = (mm < 0 ? mm - 0.001 : mm + 0.001) * 10;
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // The clamp comes before the cast because converting an out-of-range double to int32 is
    // undefined.
    return static_cast<std::int32_t>(std::trunc(std::clamp(tenths, kMin, kMax)));
}
