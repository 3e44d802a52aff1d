#pragma once
// Lengths in 0.1 mm as the designer's edits show and read them in
// millimetres. Reading never depends on the locale: a program that has set
// the user's locale still reads "12.5" as twelve and a half.
#include <cstdint>
#include <string>
#include <string_view>

// The millimetres of a length in 0.1 mm: the whole millimetres, then a point
// and the tenth when there is one; a negative value keeps its minus sign
// also below one millimetre (125 "12.5", 120 "12", -5 "-0.5").
std::string TenthsToMmText(std::int32_t tenths);

// The leading decimal number of a text, moved 0.001 away from zero, times
// 10, truncated ("12.5" 125, "-3.25" -32, "12.34mm" 123); 0 without a
// number. Values beyond the 32-bit range stop at its ends.
std::int32_t MmTextToTenths(std::string_view text);

// The leading decimal number moved 0.0001 away from zero, times 10, not
// truncated.
double MmTextToTenthsReal(std::string_view text);
