#pragma once
// Number texts of PDF object bodies and content streams. Everything is
// formatted from integers, so the output never depends on the locale.
#include <cstdint>
#include <string>

namespace sorvi::pdf {

// Points per millimetre as the files have always used it. The length in
// points is the exact product of the millimetres and this double value
// (which lies just below 2.835), rounded to hundredths: 297 mm gives 841.99,
// 257 mm 728.59, 1 mm 2.83.
inline constexpr double kPointsPerMillimetre = 2.835;

// The length in hundredths of a point, rounded to the nearest (exact halves
// away from zero). Values that are not finite count as 0; magnitudes are
// capped at one billion millimetres.
std::int64_t PointsHundredths(double millimetres);

// A value in hundredths as "-?d.dd" ("0.00" for zero, never "-0.00").
void AppendHundredths(std::string& out, std::int64_t hundredths);

// millimetres x 2.835 with two decimals.
void AppendPoints(std::string& out, double millimetres);
std::string Points(double millimetres);

// A colour component 0..255 as a fraction of 255 with two decimals.
void AppendColourFraction(std::string& out, unsigned component);

// A decimal integer without leading zeros or blanks.
void AppendInt(std::string& out, std::int64_t value);

// "N 0 R " (the reference form of object bodies, with its trailing blank).
void AppendReference(std::string& out, int objectNumber);

} // namespace sorvi::pdf
