#pragma once
// Number texts for screen cells, messages and printed columns.
//
// The texts are formed from decimal digits with explicit rounding, halves
// away from zero (12.345 to two decimals is 12.35, -0.5 to none is -1), and
// never depend on the locale: a point is the decimal separator and ',' the
// thousands separator. A value that rounds to zero carries no sign.
//
// A width right-aligns the text with spaces to at least that many bytes, as
// "%*s" does; a negative width left-aligns it to the width's magnitude.
#include "common/money/Amount.h"

#include <string_view>

// value right-aligned in width, in a slot of the scratch ring.
char* FormatInt(int value, int width);

// x with the given decimals (a negative count means 6), rounded half away
// from zero from the shortest decimal text that reads back as x (so 1.005
// is 1.01 and 2.5 to no decimals is 3); a fraction made only of zeros is
// dropped together with its point (12.00 -> "12", 12.50 stays); then aligned
// in width. Not-a-number gives "nan", infinities "inf" and "-inf". In a slot
// of the scratch ring; a text that would be longer than a slot holds is cut.
char* FormatDouble(double x, int width, int decimals);

// The fixed-point amount value (value / 10000) as FormatDouble gives it,
// formed from the integer itself: up to 4 decimals round, more are zeros.
char* FormatFixed(sorvi::money::Amount value, int width, int decimals);

// The plain decimal number at the start of text (blanks skipped, an optional
// sign, digits with an optional point and fraction; no exponent; no number
// reads as 0) as FormatDouble gives the double it reads as, but formed from
// its digits, so that no digit is lost: rounded to the decimals with halves
// away from zero, an all-zero fraction dropped, aligned in width.
char* FormatDecimal(std::string_view text, int width, int decimals);

// The integer text of a whole number with ',' every three digits: leading
// characters up to the first digit or '-' are skipped; a '-' followed by
// anything but '0' makes the result negative; the characters after the
// first digit are kept. "0" when nothing is left or the rest is "0"; a null
// text gives "0". In a buffer of the calling thread, overwritten by its next
// call.
const char* InsertThousands(const char* text);

// a / b x 100 with one decimal ("33.3", "100.0"), "0.0" when b is 0; in a
// buffer of the calling thread, overwritten by its next call.
const char* FormatPercent(double a, double b);
