#pragma once
// Numbers read from text fields, independent of the locale.
#include "common/money/Amount.h"

#include <string_view>

namespace sorvi::text {

// The value of a hexadecimal digit (either case), -1 for any other byte.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The leading decimal integer of text, as the C library's atoi reads it:
// leading blanks skipped, an optional sign, the digits up to the first
// non-digit. 0 when there is no number, and when the number does not fit
// an int.
int ParseLeadingInt(std::string_view text);

// The leading decimal number of text as strtod reads it in the "C" locale
// (blanks skipped, optional sign, decimals and exponent). 0 when there is no
// number, and for infinities and NaN.
double ParseLeadingNumber(std::string_view text);

// How digits below a ten-thousandth are rounded to the nearest: a half goes
// to the even neighbour, or away from zero.
enum class Halves { ToEven, AwayFromZero };

// Which numbers are read: plain decimals ("-12.5"), or also with an
// exponent ("1.25e3") as strtod reads them.
enum class Exponent { No, Read };

// A decimal number as written: its sign, its integer and fraction digits (as
// they stand, leading and trailing zeros kept) and the power of ten of its
// exponent (0 without one). The views point into the text scanned.
struct DecimalDigits {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    long long exponent = 0;
};

// The decimal number at the start of text: leading blanks skipped, an
// optional sign, digits with an optional point and fraction ("5.", ".5"),
// and an exponent when asked for (an exponent beyond a million is held
// there). False, and out untouched, when text holds no number there.
bool ScanLeadingDecimal(std::string_view text, Exponent exponent, DecimalDigits& out);

// The leading decimal number of text times 10^shift as a fixed-point amount,
// formed from its decimal digits, never through floating point: leading
// blanks skipped, an optional sign, digits with an optional point and
// fraction ("5.", ".5"), and an exponent when asked for. Digits below a
// ten-thousandth are rounded to the nearest, halves as given. 0 when there is
// no number (also for "inf" and "nan"). A value beyond the 64-bit amount is
// held at the end of the range on its side, and *fits (when given) is set to
// false; otherwise to true.
sorvi::money::Amount ParseLeadingAmount(std::string_view text, int shift, Halves halves, Exponent exponent,
                                        bool* fits = nullptr);

// The leading decimal number of text (blanks skipped, optional sign,
// decimals and exponent as strtod reads them in the "C" locale) times 10000,
// rounded to the nearest integer with halves to even: a fixed-point amount,
// taken exactly from the digits (ParseLeadingAmount). 0 when there is no
// number, and for infinities, NaN and values that do not fit the 64-bit
// amount.
sorvi::money::Amount ParseLeadingFixed(std::string_view text);

} // namespace sorvi::text

// The integer of text when text is not empty, begins with a decimal digit and
// is a decimal integer as a whole that fits an int; defaultValue otherwise
// (a sign or a blank in front gives defaultValue).
int StrToIntDefault(std::string_view text, int defaultValue);
