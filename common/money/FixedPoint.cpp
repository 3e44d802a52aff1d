#include "common/money/FixedPoint.h"

#include "common/settings/GlobalInform.h"

#include <array>
#include <cmath>
#include <limits>

using sorvi::money::Amount;

namespace {

constexpr int kMaxPosition = 17; // 10^18 is the largest power of ten in int64

// 10^0 .. 10^19 (10^19 only fits unsigned).
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

std::int64_t PowerOfTen(int e)
{
    return static_cast<std::int64_t>(kPowersOfTen[static_cast<std::size_t>(e)]);
}

std::uint64_t Magnitude(std::int64_t value)
{
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// value / 10^e, cut toward zero; the steps the amounts are rounded to most
// (1 to 1,000 yen, 0.1 to 0.001) divide by a constant, which needs no
// division instruction.
std::int64_t QuotientByPowerOfTen(std::int64_t value, int e)
{
    switch (e) {
    case 1: return value / 10;
    case 2: return value / 100;
    case 3: return value / 1000;
    case 4: return value / 10000;
    case 5: return value / 100000;
    case 6: return value / 1000000;
    case 7: return value / 10000000;
    default: return value / PowerOfTen(e);
    }
}

} // namespace

Amount RoundFixedMode(Amount amount, int kind, int n)
{
    if (n < 1 || n > kMaxPosition)
        return amount;
    const std::int64_t value = amount.Raw();
    const std::int64_t step = PowerOfTen(n + 1);
    const std::int64_t quotient = QuotientByPowerOfTen(value, n + 1);
    if (quotient == 0)
        return amount;
    const std::int64_t base = quotient * step;
    const std::int64_t remainder = value - base;

    bool awayFromZero = false;
    if (kind == sorvi::money::kRoundCut)
        awayFromZero = false;
    else if (kind == sorvi::money::kRoundUp)
        awayFromZero = remainder != 0;
    else // the digit at n (the first one the rounding drops) is 5 or more
        awayFromZero = Magnitude(remainder) >= 5 * kPowersOfTen[static_cast<std::size_t>(n)];
    if (!awayFromZero)
        return Amount(base);

    std::int64_t result = 0;
    const bool overflow =
        value > 0 ? __builtin_add_overflow(base, step, &result) : __builtin_sub_overflow(base, step, &result);
    return Amount(overflow ? base : result); // no step beyond the 64-bit range
}

Amount RoundFixed(Amount value, int n)
{
    return RoundFixedMode(value, sorvi::settings::CurrentInform().roundingKind, n);
}

Amount MultiplyFixed(Amount quantity, Amount unitPrice)
{
    const INFORM settings = sorvi::settings::CurrentInform();
    Amount product = unitPrice;
    if (quantity != Amount::FromUnits(1)) {
        const double real =
            (static_cast<double>(quantity.Raw()) * 0.0001) * (static_cast<double>(unitPrice.Raw()) * 0.0001);
        product = sorvi::money::ScaleToFixed(AddRoundingEpsilon(real));
    }
    // An unvalidated unit acts as 1 yen, as validation would make it.
    const int unit = settings.amountUnit >= 0 && settings.amountUnit <= 3 ? settings.amountUnit : 0;
    return RoundFixedMode(product, settings.roundingKind, unit + 3);
}

double AddRoundingEpsilon(double x)
{
    if (x < 0)
        return x - 0.000001;
    if (x > 0)
        return x + 0.000001;
    return x;
}

int DigitAt(Amount value, int n)
{
    if (n < 0 || n > 19)
        return 0;
    return static_cast<int>(Magnitude(value.Raw()) / kPowersOfTen[static_cast<std::size_t>(n)] % 10);
}

int CountTrailingZeros(Amount amount)
{
    std::int64_t value = amount.Raw();
    if (value == 0)
        return 0;
    int k = 0;
    while (value % 10 == 0) {
        value /= 10;
        ++k;
    }
    return k;
}

namespace sorvi::money {

Amount ScaleToFixed(double real)
{
    const double scaled = std::nearbyint(real * 10000.0);
    if (std::isnan(scaled))
        return Amount();
    // 2^63 is exactly representable; anything at or beyond it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (scaled >= kLimit)
        return Amount(std::numeric_limits<std::int64_t>::max());
    if (scaled < -kLimit)
        return Amount(std::numeric_limits<std::int64_t>::min());
    return Amount(static_cast<std::int64_t>(scaled));
}

} // namespace sorvi::money
