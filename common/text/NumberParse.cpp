#include "common/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace sorvi::text {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// Nearest integer with halves to even, independent of the floating-point
// rounding mode.
double RoundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double fraction = x - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

int ParseLeadingInt(std::string_view text)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Digits only: a second sign after the first is not a number.
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return 0;
    long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), magnitude);
    (void)end;
    if (ec != std::errc())
        return 0;
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<int>(value);
}

double ParseLeadingNumber(std::string_view text)
{
    std::size_t i = SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own here, and no second sign.
    if (i >= text.size() || text[i] == '+' || text[i] == '-')
        return 0.0;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

sorvi::money::Amount ParseLeadingFixed(std::string_view text)
{
    const double scaled = RoundHalfEven(ParseLeadingNumber(text) * 10000.0);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(scaled < kLimit && scaled >= -kLimit))
        return {};
    return sorvi::money::Amount(static_cast<std::int64_t>(scaled));
}

} // namespace sorvi::text

int StrToIntDefault(std::string_view text, int defaultValue)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return defaultValue;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return defaultValue;
    return value;
}
