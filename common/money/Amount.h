#pragma once
// A fixed-point amount: a quantity, unit price, rate or money amount held as
// a signed 64-bit integer of the value times 10000 (four decimals: 1.0 is
// 10000, 0.01 is 100; a rate of 80 % is 800000). No other scale is used.
//
// The type keeps amounts apart from counts, ids and plain integers: it is
// made from a raw integer only explicitly (Amount(12345) is 1.2345), from a
// whole number by FromUnits, and gives its integer back by Raw(). Sums,
// differences and products with a count are held at the ends of the 64-bit
// range instead of wrapping, so a hostile file cannot make a total turn
// over. A quotient by a count is cut toward zero, as the integer division it
// replaces.
//
// Rows that hold amounts are copied bytewise and kept in pools: the type is
// trivially copyable and has exactly the size and layout of its integer.
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>

namespace sorvi::money {

// A 128-bit integer for products and sums that can leave 64 bits.
__extension__ typedef __int128 Wide;

class Amount {
public:
    // The raw integer of 1.0.
    static constexpr std::int64_t kScale = 10000;

    // Zero.
    constexpr Amount() = default;
    // The amount whose raw integer (value x 10000) is raw.
    constexpr explicit Amount(std::int64_t raw) : raw_(raw) {}

    // A whole number of units: FromUnits(3) is 3.0 (raw 30000).
    static constexpr Amount FromUnits(std::int64_t units) { return Saturated(static_cast<Wide>(units) * kScale); }
    // The raw integer of a wider intermediate, held at the ends of the
    // 64-bit range.
    static constexpr Amount Saturated(Wide raw)
    {
        if (raw > std::numeric_limits<std::int64_t>::max())
            return Amount(std::numeric_limits<std::int64_t>::max());
        if (raw < std::numeric_limits<std::int64_t>::min())
            return Amount(std::numeric_limits<std::int64_t>::min());
        return Amount(static_cast<std::int64_t>(raw));
    }

    // The value x 10000.
    constexpr std::int64_t Raw() const { return raw_; }
    constexpr bool IsZero() const { return raw_ == 0; }

    friend constexpr bool operator==(const Amount&, const Amount&) = default;
    friend constexpr std::strong_ordering operator<=>(const Amount&, const Amount&) = default;

    friend constexpr Amount operator+(Amount a, Amount b) { return Saturated(static_cast<Wide>(a.raw_) + b.raw_); }
    friend constexpr Amount operator-(Amount a, Amount b) { return Saturated(static_cast<Wide>(a.raw_) - b.raw_); }
    constexpr Amount operator-() const { return Saturated(-static_cast<Wide>(raw_)); }
    constexpr Amount& operator+=(Amount other) { return *this = *this + other; }
    constexpr Amount& operator-=(Amount other) { return *this = *this - other; }

    // The amount n times.
    friend constexpr Amount operator*(Amount a, std::int64_t n) { return Saturated(static_cast<Wide>(a.raw_) * n); }
    friend constexpr Amount operator*(std::int64_t n, Amount a) { return a * n; }
    // The amount divided by a non-zero count, cut toward zero.
    friend constexpr Amount operator/(Amount a, std::int64_t n) { return Saturated(static_cast<Wide>(a.raw_) / n); }

private:
    std::int64_t raw_ = 0;
};

// Writes the raw integer, as the amount is spelt in code and tests.
std::ostream& operator<<(std::ostream& out, Amount value);

static_assert(std::is_trivially_copyable_v<Amount>);
static_assert(sizeof(Amount) == sizeof(std::int64_t) && alignof(Amount) == alignof(std::int64_t));
static_assert(std::is_standard_layout_v<Amount>);

// a x b of two fixed-point values, cut toward zero to four decimals and
// held in range (raw a x raw b / 10000, with a 128-bit product).
constexpr Amount MultiplyTruncated(Amount a, Amount b)
{
    return Amount::Saturated(static_cast<Wide>(a.Raw()) * b.Raw() / Amount::kScale);
}

// a / b of two fixed-point values, cut toward zero to four decimals and held
// in range (raw a x 10000 / raw b); b is not zero.
constexpr Amount DivideTruncated(Amount a, Amount b)
{
    return Amount::Saturated(static_cast<Wide>(a.Raw()) * Amount::kScale / b.Raw());
}

} // namespace sorvi::money
