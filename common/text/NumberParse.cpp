#include "common/text/NumberParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An exponent beyond this puts any number out of range or below the last
// decimal; larger ones are held here so that their digits cannot overflow.
constexpr long long kExponentCap = 1000000;
// The most digits of a 64-bit magnitude (2^63 has 19).
constexpr long long kMagnitudeDigits = 19;

// The digits as an unsigned number; they are at most 19.
std::uint64_t DigitValue(std::string_view digits)
{
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

} // namespace

bool ScanLeadingDecimal(std::string_view text, Exponent readExponent, DecimalDigits& out)
{
    DecimalDigits number;
    std::size_t i = SkipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    const std::size_t wholeStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    number.whole = text.substr(wholeStart, i - wholeStart);
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        number.fraction = text.substr(fractionStart, i - fractionStart);
    }
    if (number.whole.empty() && number.fraction.empty())
        return false;
    if (readExponent == Exponent::Read && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negative = text[j] == '-';
            ++j;
        }
        // An 'e' without digits after it is no exponent: the number ends before it.
        long long exponent = 0;
        for (; j < text.size() && IsDigit(text[j]); ++j)
            exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentCap);
        number.exponent = negative ? -exponent : exponent;
    }
    out = number;
    return true;
}

sorvi::money::Amount ParseLeadingAmount(std::string_view text, int shift, Halves halves, Exponent exponent, bool* fits)
{
    using sorvi::money::Amount;
    if (fits != nullptr)
        *fits = true;
    DecimalDigits number;
    if (!ScanLeadingDecimal(text, exponent, number))
        return Amount();
    std::string digits(number.whole);
    digits.append(number.fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return Amount();
    const std::string_view significant = std::string_view(digits).substr(first);
    const auto length = static_cast<long long>(significant.size());
    // The value x 10000 x 10^shift is significant x 10^power.
    const long long power =
        number.exponent - static_cast<long long>(number.fraction.size()) + 4 + static_cast<long long>(shift);

    // kept: the digits of the whole ten-thousandths; the rest is rounded.
    const long long kept = length + power;
    bool tooLarge = kept > kMagnitudeDigits;
    std::uint64_t magnitude = 0;
    if (!tooLarge && power >= 0) {
        magnitude = DigitValue(significant);
        for (long long k = 0; k < power; ++k)
            magnitude *= 10;
    } else if (!tooLarge) {
        const std::size_t keep = kept > 0 ? static_cast<std::size_t>(kept) : 0;
        magnitude = DigitValue(significant.substr(0, keep));
        // The first digit dropped is a zero in front of the digits when
        // they all lie below the half of the last place.
        const char dropped = kept < 0 ? '0' : significant[keep];
        const bool beyondHalf = kept >= 0 && significant.find_first_not_of('0', keep + 1) != std::string_view::npos;
        const bool up =
            dropped > '5' || (dropped == '5' && (beyondHalf || halves == Halves::AwayFromZero || magnitude % 2 == 1));
        if (up)
            ++magnitude;
    }
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (number.negative ? 1 : 0);
    if (tooLarge || magnitude > limit) {
        if (fits != nullptr)
            *fits = false;
        return Amount(number.negative ? std::numeric_limits<std::int64_t>::min()
                                      : std::numeric_limits<std::int64_t>::max());
    }
    return Amount(number.negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
}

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
    bool fits = true;
    const sorvi::money::Amount value = ParseLeadingAmount(text, 0, Halves::ToEven, Exponent::Read, &fits);
    return fits ? value : sorvi::money::Amount();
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
