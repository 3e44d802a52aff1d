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

// Magnitudes of millimetres beyond this are capped.
inline constexpr double kLargestMillimetres = 1e9;

// PointsHundredths through exact integer arithmetic: the slower path it
// takes near a half and outside the range.
std::int64_t PointsHundredthsExact(double millimetres);

// The length in hundredths of a point, rounded to the nearest (exact halves
// away from zero). Values that are not finite count as 0; magnitudes are
// capped at one billion millimetres.
inline std::int64_t PointsHundredths(double millimetres)
{
    // Two roundings (the product and the scaling by 100) put y within
    // 2.3e-16 x |y| of the exact hundredths. Unless the exact value could lie
    // on the other side of a half than y, rounding y gives the same result
    // as the exact path; near a half (1 mm gives 283.4999...) and outside
    // the range, the exact path decides.
    const double y = millimetres * kPointsPerMillimetre * 100.0;
    const double magnitude = y < 0 ? -y : y;
    if (magnitude <= kLargestMillimetres * 283.0) {                     // false for NaN
        const auto whole = static_cast<std::int64_t>(magnitude);        // the floor: magnitude >= 0
        const double fraction = magnitude - static_cast<double>(whole); // exact
        const double fromHalf = fraction - 0.5;
        if ((fromHalf < 0 ? -fromHalf : fromHalf) > magnitude * 1e-15) {
            const std::int64_t rounded = whole + (fromHalf > 0 ? 1 : 0);
            return y < 0 ? -rounded : rounded;
        }
    }
    return PointsHundredthsExact(millimetres);
}

// A value in hundredths as "-?d.dd" ("0.00" for zero, never "-0.00").
void AppendHundredths(std::string& out, std::int64_t hundredths);
// The same written backwards so that it ends just before end, which needs
// room for kHundredthsChars; returns where it starts.
inline constexpr int kHundredthsChars = 24;
inline char* FormatHundredths(char* end, std::int64_t hundredths)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    const bool negative = hundredths < 0;
    std::uint64_t value =
        negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    char* p = end - 2;
    const auto cents = static_cast<unsigned>(value % 100);
    value /= 100;
    p[0] = kPairs[2 * cents];
    p[1] = kPairs[2 * cents + 1];
    *--p = '.';
    while (value >= 100) {
        const auto pair = static_cast<unsigned>(value % 100);
        value /= 100;
        p -= 2;
        p[0] = kPairs[2 * pair];
        p[1] = kPairs[2 * pair + 1];
    }
    if (value >= 10) {
        p -= 2;
        p[0] = kPairs[2 * value];
        p[1] = kPairs[2 * value + 1];
    } else {
        *--p = static_cast<char>('0' + value);
    }
    if (negative)
        *--p = '-';
    return p;
}

// The same written forwards at out, which has room for kHundredthsChars;
// returns the end of what was written.
inline char* WriteHundredths(char* out, std::int64_t hundredths)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    if (hundredths < 0) {
        *out++ = '-';
        hundredths = -hundredths;
    }
    if (hundredths >= 1000000) { // 10000.00 and more: the general way
        int digits = 1;
        for (auto whole = static_cast<std::uint64_t>(hundredths) / 100; whole >= 10; whole /= 10)
            ++digits;
        char* const end = out + digits + 3;
        FormatHundredths(end, hundredths);
        return end;
    }
    // Lengths on a page: at most four digits before the point.
    const auto value = static_cast<std::uint32_t>(hundredths);
    const std::uint32_t whole = value / 100;
    const std::uint32_t cents = value - whole * 100;
    if (whole >= 100) {
        const std::uint32_t high = whole / 100;
        const std::uint32_t low = whole - high * 100;
        if (high >= 10) {
            *out++ = kPairs[2 * high];
            *out++ = kPairs[2 * high + 1];
        } else {
            *out++ = static_cast<char>('0' + high);
        }
        *out++ = kPairs[2 * low];
        *out++ = kPairs[2 * low + 1];
    } else if (whole >= 10) {
        *out++ = kPairs[2 * whole];
        *out++ = kPairs[2 * whole + 1];
    } else {
        *out++ = static_cast<char>('0' + whole);
    }
    *out++ = '.';
    *out++ = kPairs[2 * cents];
    *out++ = kPairs[2 * cents + 1];
    return out;
}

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
