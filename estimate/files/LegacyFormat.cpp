#include "estimate/files/LegacyFormat.h"

#include "common/io/LittleEndian.h"
#include "common/money/FixedPoint.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace sorvi::estimate::legacy {

namespace {

// A real value as a fixed-point value; 0 when it is no number or lies beyond
// what a fixed-point value holds.
sorvi::money::Amount RealToFixed(double value)
{
    // 2^63 / 10000: the largest magnitude whose fixed-point form fits.
    constexpr double kLimit = 9223372036854775808.0 / 10000.0;
    if (!std::isfinite(value) || !(std::fabs(value) < kLimit))
        return {};
    return sorvi::money::ScaleToFixed(value);
}

} // namespace

std::int32_t Int32At(const std::uint8_t* block, std::size_t offset)
{
    return sorvi::io::LoadI32LE(block + offset);
}

std::string_view TextAt(const std::uint8_t* block, std::size_t offset, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(block + offset);
    return std::string_view(text, strnlen(text, size));
}

sorvi::money::Amount NumberAt(const std::uint8_t* block, std::size_t offset)
{
    const std::int64_t whole = sorvi::io::LoadI32LE(block + offset);
    const std::int64_t tenThousandths = sorvi::io::LoadI16LE(block + offset + 4);
    // Exact: the same value as (whole + tenThousandths x 0.0001) x 10000
    // rounded, for every pair the field can hold.
    return sorvi::money::Amount(whole * 10000 + tenThousandths);
}

sorvi::money::Amount DoubleAt(const std::uint8_t* block, std::size_t offset)
{
    return RealToFixed(std::bit_cast<double>(sorvi::io::LoadU64LE(block + offset)));
}

sorvi::money::Amount FloatAt(const std::uint8_t* block, std::size_t offset)
{
    return RealToFixed(static_cast<double>(std::bit_cast<float>(sorvi::io::LoadU32LE(block + offset))));
}

sorvi::money::Amount RateAt(const std::uint8_t* block, std::size_t offset)
{
    // hundredths of a percent x 0.01 x 10000
    return sorvi::money::Amount(static_cast<std::int64_t>(Int32At(block, offset)) * 100);
}

bool IsLegacyHeader(const LegacyHeader& header)
{
    return TextAt(header.bytes, header::kMarkText, header::kMarkSize) == kMark &&
           Int32At(header.bytes, header::kVersion) <= kNewestVersion;
}

std::int32_t KindOfIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kKindOfIndex)))
        return 4; // a comment row: shows the name and takes part in no total
    return kKindOfIndex[index];
}

} // namespace sorvi::estimate::legacy
