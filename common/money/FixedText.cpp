/*
 * Turns a fixed-point integer into decimal text by integer rounding and digit assembly.
 */
#include "money/FixedText.h"

#include <algorithm>
#include <charconv>

namespace sorvi::money {

std::string FixedToText(std::int64_t value, int decimals)
{
    constexpr int kScaleDigits = 4;
    const int kept = std::clamp(decimals, 0, kScaleDigits);
    std::uint64_t divisor = 1;
    for (int i = kept; i < kScaleDigits; ++i)
        divisor *= 10;

    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Halves away from zero on the magnitude; cannot overflow since
    // |INT64_MIN| + 5000 < 2^64.
    std::uint64_t rounded = (magnitude + divisor / 2) / divisor; // in units of 10^-kept

    std::uint64_t unitScale = 1;
    for (int i = 0; i < kept; ++i)
        unitScale *= 10;
    // Example: 125050 (12.505) at two decimals rounds to (125050 + 50) / 100 = 1251, giving whole
    // 12 and fraction 51, so "12.51".
    const std::uint64_t whole = rounded / unitScale;
    std::uint64_t fraction = rounded % unitScale;

    std::string text;
    // A value that rounds to zero, such as -40 at two decimals, gets no minus sign.
    if (negative && rounded != 0)
        text.push_back('-');
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    text.append(digits, end);
    if (fraction != 0) {
        text.push_back('.');
        std::string frac(static_cast<std::size_t>(kept), '0');
        // Filled from the right so leading zeros stay: fraction 5 at two decimals is "05".
        for (int i = kept - 1; i >= 0; --i) {
            frac[static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        text += frac;
        // Decimals beyond four add zeros only after a non-zero fraction.
        if (decimals > kScaleDigits)
            text.append(static_cast<std::size_t>(decimals - kScaleDigits), '0');
    }
    return text;
}

} // namespace sorvi::money
