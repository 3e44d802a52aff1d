#include "printing/pdf/PdfNumbers.h"

#include <charconv>
#include <cmath>

namespace sorvi::pdf {

namespace {

__extension__ using UInt128 = unsigned __int128;

// The double nearest to 2.835 is kScaleMantissa x 2^-51 (it lies in [2, 4)).
constexpr std::uint64_t ScaleMantissa()
{
    return static_cast<std::uint64_t>(kPointsPerMillimetre * 2251799813685248.0); // 2^51, exact
}

} // namespace

std::int64_t PointsHundredthsExact(double millimetres)
{
    if (!std::isfinite(millimetres) || millimetres == 0.0)
        return 0;
    const bool negative = millimetres < 0;
    double magnitude = std::fabs(millimetres);
    if (magnitude > kLargestMillimetres)
        magnitude = kLargestMillimetres;
    // magnitude = fraction x 2^exponent with fraction in [0.5, 1): an exact
    // 53-bit integer mantissa times 2^(exponent - 53).
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    // hundredths = mantissa x scale x 100 x 2^(exponent - 53 - 51), exactly.
    const UInt128 product = static_cast<UInt128>(mantissa) * ScaleMantissa() * 100u;
    const int shift = 104 - exponent; // at least 104 - 30 since magnitude <= 1e9
    std::uint64_t result = 0;
    if (shift < 128) {
        const UInt128 whole = product >> shift;
        const UInt128 rest = product - (whole << shift);
        const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
        result = static_cast<std::uint64_t>(whole) + (rest >= half ? 1 : 0);
    }
    return negative ? -static_cast<std::int64_t>(result) : static_cast<std::int64_t>(result);
}

void AppendInt(std::string& out, std::int64_t value)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void AppendHundredths(std::string& out, std::int64_t hundredths)
{
    char buf[kHundredthsChars];
    char* end = buf + sizeof buf;
    out.append(FormatHundredths(end, hundredths), end);
}

void AppendPoints(std::string& out, double millimetres)
{
    AppendHundredths(out, PointsHundredths(millimetres));
}

std::string Points(double millimetres)
{
    std::string s;
    AppendPoints(s, millimetres);
    return s;
}

void AppendColourFraction(std::string& out, unsigned component)
{
    if (component > 255)
        component = 255;
    // component / 255 never falls on an exact half of a hundredth.
    AppendHundredths(out, static_cast<std::int64_t>((component * 200u + 255u) / 510u));
}

void AppendReference(std::string& out, int objectNumber)
{
    AppendInt(out, objectNumber);
    out += " 0 R ";
}

} // namespace sorvi::pdf
