#include "common/text/NumberText.h"

#include "common/text/NumberParse.h"
#include "common/text/TempString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int kDefaultDecimals = 6; // what "%.*f" uses for a negative precision
constexpr int kMaxDecimals = 500;   // more could not be shown in a slot anyway

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// digits: the plain decimal text of a magnitude, "123", "12.345" or
// "0.0005". Returns it rounded to decimals places, halves away from zero,
// with exactly that many digits after the point (no point for 0 decimals).
std::string RoundMagnitude(std::string_view digits, int decimals)
{
    const std::size_t point = digits.find('.');
    std::string whole(digits.substr(0, point));
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
    if (whole.empty())
        whole = "0";
    const std::size_t keep = static_cast<std::size_t>(decimals);

    std::string kept = whole;
    kept.append(fraction.substr(0, keep));
    if (fraction.size() < keep)
        kept.append(keep - fraction.size(), '0');
    if (fraction.size() > keep && fraction[keep] >= '5') {
        // Carry one unit of the last kept place.
        std::size_t i = kept.size();
        while (i > 0) {
            --i;
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
            if (i == 0)
                kept.insert(kept.begin(), '1');
        }
    }
    if (keep > 0)
        kept.insert(kept.end() - static_cast<std::ptrdiff_t>(keep), '.');
    return kept;
}

bool AllZeroDigits(std::string_view text)
{
    for (char c : text)
        if (IsDigit(c) && c != '0')
            return false;
    return true;
}

// The sign in front of a rounded magnitude; none when it rounded to zero.
std::string Signed(bool negative, std::string magnitude)
{
    if (negative && !AllZeroDigits(magnitude))
        magnitude.insert(magnitude.begin(), '-');
    return magnitude;
}

// "12.00" -> "12"; "12.50" stays.
void DropZeroFraction(std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return;
    if (text.find_first_not_of('0', point + 1) == std::string::npos)
        text.erase(point);
}

// "%*s": right-aligned in width, left-aligned in -width.
void Align(std::string& text, int width)
{
    const long long w = width;
    const std::size_t magnitude =
        static_cast<std::size_t>(std::min<long long>(w < 0 ? -w : w, sorvi::text::kTempSlotTextMax));
    if (text.size() >= magnitude)
        return;
    if (width < 0)
        text.append(magnitude - text.size(), ' ');
    else
        text.insert(0, magnitude - text.size(), ' ');
}

// A copy of text in the next slot of the scratch ring, cut to what a slot
// holds (the texts here are ASCII).
char* ToScratch(const std::string& text)
{
    char* slot = TempBuf();
    const std::size_t n = std::min(text.size(), sorvi::text::kTempSlotTextMax);
    std::memcpy(slot, text.data(), n);
    return slot;
}

int EffectiveDecimals(int decimals)
{
    if (decimals < 0)
        return kDefaultDecimals;
    return std::min(decimals, kMaxDecimals);
}

// x with decimals places, halves away from zero, from the shortest decimal
// text that reads back as x; the special values as printf names them.
std::string DoubleText(double x, int decimals)
{
    if (std::isnan(x))
        return "nan";
    if (std::isinf(x))
        return x < 0 ? "-inf" : "inf";
    char digits[400]; // the longest shortest fixed text of a double is 326 bytes
    const auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(x), std::chars_format::fixed);
    if (result.ec != std::errc())
        return "nan";
    return Signed(std::signbit(x),
                  RoundMagnitude(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)), decimals));
}

// The fixed-point amount value / 10000 with decimals places, halves away from
// zero, from the integer itself.
std::string FixedText(sorvi::money::Amount amount, int decimals)
{
    const std::int64_t value = amount.Raw();
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (decimals <= 4) {
        // At most the four places the amount holds: rounded in integers
        // (the largest magnitude plus half a unit still fits).
        constexpr std::uint64_t tens[5] = {1, 10, 100, 1000, 10000};
        const std::uint64_t drop = tens[4 - decimals];
        const std::uint64_t rounded = (magnitude + drop / 2) / drop;
        const std::uint64_t unit = tens[decimals];
        char text[32];
        char* end = text;
        if (negative && rounded != 0)
            *end++ = '-';
        end = std::to_chars(end, text + sizeof text, rounded / unit).ptr;
        if (decimals > 0) {
            *end++ = '.';
            std::uint64_t fraction = rounded % unit;
            for (int i = decimals - 1; i >= 0; --i) {
                end[i] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            end += decimals;
        }
        return std::string(text, end);
    }
    std::string digits = std::to_string(magnitude / 10000);
    const std::string fraction = std::to_string(magnitude % 10000);
    digits += '.';
    digits.append(4 - fraction.size(), '0');
    digits += fraction;
    return Signed(negative, RoundMagnitude(digits, decimals));
}

} // namespace

char* FormatInt(int value, int width)
{
    std::string text = std::to_string(value);
    Align(text, width);
    return ToScratch(text);
}

char* FormatDouble(double x, int width, int decimals)
{
    std::string text = DoubleText(x, EffectiveDecimals(decimals));
    DropZeroFraction(text);
    Align(text, width);
    return ToScratch(text);
}

char* FormatFixed(sorvi::money::Amount value, int width, int decimals)
{
    std::string text = FixedText(value, EffectiveDecimals(decimals));
    DropZeroFraction(text);
    Align(text, width);
    return ToScratch(text);
}

char* FormatDecimal(std::string_view text, int width, int decimals)
{
    sorvi::text::DecimalDigits number;
    std::string magnitude = "0";
    if (sorvi::text::ScanLeadingDecimal(text, sorvi::text::Exponent::No, number)) {
        const std::size_t first = number.whole.find_first_not_of('0');
        magnitude = first == std::string_view::npos ? std::string() : std::string(number.whole.substr(first));
        magnitude += '.';
        magnitude += number.fraction;
    }
    std::string result = Signed(number.negative, RoundMagnitude(magnitude, EffectiveDecimals(decimals)));
    DropZeroFraction(result);
    Align(result, width);
    return ToScratch(result);
}

const char* InsertThousands(const char* text)
{
    thread_local std::string result;
    result = "0";
    if (!text)
        return result.c_str();
    const char* p = text;
    while (*p && !IsDigit(*p) && *p != '-')
        ++p;
    bool negative = false;
    if (*p == '-' && p[1] != '0') {
        negative = true; // "-0" gives no sign
        ++p;
    }
    while (*p && !IsDigit(*p))
        ++p;
    const std::string_view rest(p);
    if (rest.empty() || rest == "0")
        return result.c_str();

    result.clear();
    result.reserve(rest.size() + rest.size() / 3 + 2);
    std::size_t copied = 0;
    for (std::size_t i = rest.size(); i > 0; --i) {
        if (copied > 0 && copied % 3 == 0)
            result += ',';
        result += rest[i - 1];
        ++copied;
    }
    if (negative)
        result += '-';
    std::reverse(result.begin(), result.end());
    return result.c_str();
}

const char* FormatPercent(double a, double b)
{
    thread_local std::string result;
    result = b == 0 ? std::string("0.0") : DoubleText(a / b * 100, 1);
    return result.c_str();
}
