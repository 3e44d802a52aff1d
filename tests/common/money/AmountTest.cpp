/*
 * Tests Amount, a 64-bit fixed-point money value stored as the value times 10000. It covers
 * construction from a raw count and from whole units, and comparison by raw value. Arithmetic is
 * exact within range and saturates at the int64 ends instead of wrapping. Products and quotients
 * of two amounts rescale by 10000 and cut toward zero.
 */
#include "common/money/Amount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using sorvi::money::Amount;
using sorvi::money::DivideTruncated;
using sorvi::money::MultiplyTruncated;

// The int64 ends, where every operation here is expected to stop rather than wrap.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(AmountTest, HoldsTheValueTimesTenThousand)
{
    EXPECT_EQ(Amount().Raw(), 0);
    EXPECT_TRUE(Amount().IsZero());
    EXPECT_EQ(Amount(12345).Raw(), 12345);
    EXPECT_FALSE(Amount(1).IsZero());
    EXPECT_EQ(Amount::FromUnits(3).Raw(), 30000);
    EXPECT_EQ(Amount::FromUnits(-80).Raw(), -800000);
    // kMax / 1000 is about 9.2e15, and times 10000 it is about 9.2e19, past kMax, so FromUnits
    // saturates to kMax and likewise to kMin.
    EXPECT_EQ(Amount::FromUnits(kMax / 1000).Raw(), kMax);
    EXPECT_EQ(Amount::FromUnits(kMin / 1000).Raw(), kMin);
}

TEST(AmountTest, ComparesByValue)
{
    EXPECT_EQ(Amount(10000), Amount::FromUnits(1));
    EXPECT_NE(Amount(10000), Amount(10001));
    EXPECT_LT(Amount(-1), Amount());
    EXPECT_GT(Amount(kMax), Amount(kMax - 1));
    EXPECT_LE(Amount(kMin), Amount(kMin));
}

// 2^53 + 1 cannot be held exactly in a double, so an exact sum shows integer arithmetic. The
// positive of kMin is not representable, so both negating kMin and dividing it by -1 saturate to
// kMax.
TEST(AmountTest, ArithmeticIsExactInRangeAndHeldAtTheEnds)
{
    struct Case {
        const char* what;
        Amount result;
        std::int64_t expected;
    };
    // 0.1 + 0.2 - 0.3 is exactly 0 in fixed point, unlike in binary floating point.
    const Case cases[] = {
        {"0.1 + 0.2 - 0.3", Amount(1000) + Amount(2000) - Amount(3000), 0},
        {"2^53 + 1 + 1", Amount(9007199254740993) + Amount(1), 9007199254740994},
        {"sum past the top", Amount(kMax) + Amount(1), kMax},
        {"sum past the bottom", Amount(kMin) + Amount(-1), kMin},
        {"difference past the top", Amount(kMax) - Amount(-5), kMax},
        {"difference past the bottom", Amount(kMin + 3) - Amount(4), kMin},
        {"negated", -Amount(12345), -12345},
        {"negated bottom", -Amount(kMin), kMax},
        {"times a count", Amount(12345) * 3, 37035},
        {"count times", -2 * Amount(12345), -24690},
        {"times past the top", Amount(kMax / 2 + 1) * 2, kMax},
        {"times past the bottom", Amount(kMax) * -2, kMin},
        {"by a count, cut toward zero", Amount(10001) / 2, 5000},
        {"negative by a count, cut toward zero", Amount(-10001) / 2, -5000},
        {"bottom by minus one", Amount(kMin) / -1, kMax},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result.Raw(), c.expected) << c.what;

    // Compound assignment saturates as well. kMax - 10 + 5 + 100 stops at kMax. Subtracting kMax
    // from 0 gives kMin + 1, and subtracting kMax again goes far below kMin and is held there.
    Amount total(kMax - 10);
    total += Amount(5);
    EXPECT_EQ(total.Raw(), kMax - 5);
    total += Amount(100);
    EXPECT_EQ(total.Raw(), kMax);
    total -= Amount(kMax);
    EXPECT_EQ(total.Raw(), 0);
    total -= Amount(kMax);
    total -= Amount(kMax);
    EXPECT_EQ(total.Raw(), kMin);
}

TEST(AmountTest, ProductsAndQuotientsOfTwoAmountsAreCutTowardZero)
{
    struct Case {
        std::int64_t a;
        std::int64_t b;
        std::int64_t product;  // a x b / 10000
        std::int64_t quotient; // a x 10000 / b
    };
    // For kMax and -5000 (that is, -0.5), the product kMax x -5000 / 10000 cuts to -(kMax / 2).
    // The quotient kMax x 10000 / -5000 is -2 x kMax, past the range, so it saturates at kMin.
    const Case cases[] = {
        {25000, 12345, 30862, 20251},                             // 2.5 x 1.2345 = 3.08625; 2.5 / 1.2345 = 2.02511...
        {-25000, 12345, -30862, -20251}, {10000, 3, 3, 33333333}, // 1 x 0.0003; 1 / 0.0003
        {10000, 30000, 30000, 3333},                              // 1 / 3 = 0.3333
        {kMax, 20000, kMax, kMax / 2},                            // the product is held at the top
        {kMax, 10000, kMax, kMax},                                // a 128-bit intermediate: no wrap
        {kMin, 10000, kMin, kMin},       {kMax, -5000, -(kMax / 2), kMin},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultiplyTruncated(Amount(c.a), Amount(c.b)).Raw(), c.product) << c.a << " x " << c.b;
        EXPECT_EQ(DivideTruncated(Amount(c.a), Amount(c.b)).Raw(), c.quotient) << c.a << " / " << c.b;
    }
}

} // namespace
