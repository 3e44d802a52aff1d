#include "common/money/FixedPoint.h"
#include "common/settings/GlobalInform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using sorvi::money::Amount;
using sorvi::money::kRoundCut;
using sorvi::money::kRoundHalfUp;
using sorvi::money::kRoundUp;
using sorvi::settings::SetInform;

// Installs a record with the given rounding for one test and restores the
// fresh one afterwards.
class FixedPointTest : public testing::Test {
protected:
    void TearDown() override { SetInform(INFORM::Fresh()); }
    static void UseRounding(int kind, int amountUnit)
    {
        INFORM r = INFORM::Fresh();
        r.roundingKind = kind;
        r.amountUnit = amountUnit;
        SetInform(r);
    }
};

struct RoundCase {
    std::int64_t value;
    int kind;
    int n;
    std::int64_t expected;
};

TEST_F(FixedPointTest, RoundFixedModeTable)
{
    const RoundCase cases[] = {
        // half up at whole units
        {15000, 0, 3, 20000},
        {14000, 0, 3, 10000},
        {14999, 0, 3, 10000}, // only the digit below the step counts
        {-16000, 0, 3, -20000},
        {-15000, 0, 3, -20000},
        {-14000, 0, 3, -10000},
        {25000, 0, 3, 30000}, // halves go away from zero, not to even
        // up
        {12000, 2, 3, 20000},
        {-12000, 2, 3, -20000},
        {30000, 2, 3, 30000},
        {10001, 2, 3, 20000},
        // cut
        {-16000, 1, 3, -10000},
        {19999, 1, 3, 10000},
        // any other kind rounds half up
        {15000, 3, 3, 20000},
        {14000, 3, 3, 10000},
        {15000, -1, 3, 20000},
        {12000, 99, 3, 10000},
        // a value below one step is not rounded at all
        {6000, 0, 3, 6000},
        {6000, 2, 3, 6000},
        {-9999, 1, 3, -9999},
        {8000000, 0, 6, 8000000}, // 800 yen at the 1000-yen unit
        {8000000, 2, 6, 8000000},
        // n = 0 means no rounding
        {12345, 0, 0, 12345},
        {12345, 2, 0, 12345},
        // two decimals
        {12345, 0, 1, 12300},
        {12355, 0, 1, 12400},
        {-12355, 0, 1, -12400},
        {12301, 2, 1, 12400},
        // one decimal
        {12345, 0, 2, 12000},
        {12500, 0, 2, 13000},
        // 10, 100 and 1000 yen
        {1250000, 0, 4, 1300000},
        {1249999, 0, 4, 1200000},
        {1250000, 0, 5, 1000000}, // 125 yen at 100 yen
        {1500000, 0, 5, 2000000},
        {1250000, 1, 5, 1000000},
        {1250000, 2, 5, 2000000},
        {12340000, 0, 6, 10000000}, // 1234 yen at 1000 yen
        {15000000, 0, 6, 20000000},
        {-12500000, 2, 6, -20000000},
        {-10000000, 2, 6, -10000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundFixedMode(Amount(c.value), c.kind, c.n).Raw(), c.expected)
            << "value " << c.value << " kind " << c.kind << " n " << c.n;
}

TEST_F(FixedPointTest, RoundFixedModeStaysInRangeAtTheEnds)
{
    const auto max = std::numeric_limits<std::int64_t>::max();
    const auto min = std::numeric_limits<std::int64_t>::min();
    // A step beyond the range is not taken; the value is cut instead.
    EXPECT_EQ(RoundFixedMode(Amount(max), 2, 3).Raw(), max - max % 10000);
    EXPECT_EQ(RoundFixedMode(Amount(min), 2, 3).Raw(), min - min % 10000);
    EXPECT_EQ(RoundFixedMode(Amount(min), 0, 3).Raw(), min - min % 10000);
    // Positions whose step does not fit leave the value as it is.
    EXPECT_EQ(RoundFixedMode(Amount(max), 0, 18).Raw(), max);
    EXPECT_EQ(RoundFixedMode(Amount(12345), 0, -1).Raw(), 12345);
}

TEST_F(FixedPointTest, RoundFixedUsesTheKindOfTheSettings)
{
    UseRounding(kRoundUp, 0);
    EXPECT_EQ(RoundFixed(Amount(12000), 3).Raw(), 20000);
    UseRounding(kRoundCut, 0);
    EXPECT_EQ(RoundFixed(Amount(19000), 3).Raw(), 10000);
    UseRounding(kRoundHalfUp, 0);
    EXPECT_EQ(RoundFixed(Amount(15000), 3).Raw(), 20000);
}

TEST_F(FixedPointTest, MultiplyFixedRoundsToTheAmountUnit)
{
    struct Case {
        int kind;
        int unit;
        std::int64_t quantity;
        std::int64_t price;
        std::int64_t expected;
    };
    const Case cases[] = {
        {0, 0, 25000, 1234500, 3090000},   // 2.5 x 123.45 = 308.625 -> 309
        {1, 0, 25000, 1234500, 3080000},   // cut -> 308
        {2, 0, 25000, 1234500, 3090000},   // up -> 309
        {0, 1, 25000, 1234500, 3100000},   // 10 yen -> 310
        {1, 1, 25000, 1234500, 3000000},   // 300
        {0, 2, 123000, 1000000, 12000000}, // 12.3 x 100 = 1230 -> 1200 at 100 yen
        {0, 3, 15000, 10000000, 20000000}, // 1.5 x 1000 = 1500 -> 2000 at 1000 yen
        {0, 3, 8000, 10000000, 8000000},   // 800 yen stays below one 1000-yen step
        {0, 0, -25000, 1234500, -3090000}, // negative: half up goes away from zero
        {2, 0, 25000, -1234500, -3090000}, {0, 0, 0, 1234500, 0},
    };
    for (const auto& c : cases) {
        UseRounding(c.kind, c.unit);
        EXPECT_EQ(MultiplyFixed(Amount(c.quantity), Amount(c.price)).Raw(), c.expected)
            << "kind " << c.kind << " unit " << c.unit << " " << c.quantity << " x " << c.price;
    }
}

TEST_F(FixedPointTest, MultiplyFixedMovesProductsOffTheHalfBeforeScaling)
{
    // Products below one yen are not rounded, so the scaled product shows.
    UseRounding(kRoundHalfUp, 0);
    // 2.5 x 0.0001 = 0.00025: scaled 2.5 would go to even (2); the epsilon
    // makes it 2.51 -> 3, and -3 for a negative quantity.
    EXPECT_EQ(MultiplyFixed(Amount(25000), Amount(1)).Raw(), 3);
    EXPECT_EQ(MultiplyFixed(Amount(-25000), Amount(1)).Raw(), -3);
    EXPECT_EQ(MultiplyFixed(Amount(5000), Amount(1)).Raw(), 1);
    // 1.15 x 0.5 is 0.57499999... in binary; it must come out as 0.575.
    EXPECT_EQ(MultiplyFixed(Amount(11500), Amount(5000)).Raw(), 5750);
    // 3 x 0.3333 = 0.9999 stays below one yen and is kept as it is.
    EXPECT_EQ(MultiplyFixed(Amount(30000), Amount(3333)).Raw(), 9999);
}

TEST_F(FixedPointTest, MultiplyFixedTakesTheUnitPriceForAQuantityOfOne)
{
    for (int kind : {0, 1, 2}) {
        for (int unit : {0, 1, 2, 3}) {
            UseRounding(kind, unit);
            for (std::int64_t price : {std::int64_t{1234567}, std::int64_t{-987654321}, std::int64_t{5000}}) {
                EXPECT_EQ(MultiplyFixed(Amount(10000), Amount(price)).Raw(), RoundFixed(Amount(price), unit + 3).Raw())
                    << "kind " << kind << " unit " << unit << " price " << price;
            }
        }
    }
    // Exact even where a double could not hold the price (2^53 + 1).
    UseRounding(kRoundCut, 0);
    EXPECT_EQ(MultiplyFixed(Amount(10000), Amount(9007199254740993LL)).Raw(), 9007199254740000LL);
}

TEST_F(FixedPointTest, MultiplyFixedSaturatesHugeProducts)
{
    UseRounding(kRoundCut, 0);
    const auto max = std::numeric_limits<std::int64_t>::max();
    const auto min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(MultiplyFixed(Amount(max), Amount(max)).Raw(), max - max % 10000);
    EXPECT_EQ(MultiplyFixed(Amount(-max), Amount(max)).Raw(), min - min % 10000);
}

TEST_F(FixedPointTest, AddRoundingEpsilonMovesAwayFromZero)
{
    EXPECT_DOUBLE_EQ(AddRoundingEpsilon(1.0), 1.000001);
    EXPECT_DOUBLE_EQ(AddRoundingEpsilon(-1.0), -1.000001);
    EXPECT_EQ(AddRoundingEpsilon(0.0), 0.0);
}

TEST_F(FixedPointTest, DigitsAndTrailingZeros)
{
    EXPECT_EQ(DigitAt(Amount(12345), 0), 5);
    EXPECT_EQ(DigitAt(Amount(12345), 3), 2);
    EXPECT_EQ(DigitAt(Amount(-12345), 3), 2);
    EXPECT_EQ(DigitAt(Amount(12345), 5), 0);
    EXPECT_EQ(DigitAt(Amount(std::numeric_limits<std::int64_t>::min()), 18), 9);

    EXPECT_EQ(CountTrailingZeros(Amount(0)), 0);
    EXPECT_EQ(CountTrailingZeros(Amount(15000)), 3);
    EXPECT_EQ(CountTrailingZeros(Amount(-15000)), 3);
    EXPECT_EQ(CountTrailingZeros(Amount(7)), 0);
    EXPECT_EQ(CountTrailingZeros(Amount(1000000000000000000LL)), 18);
}

} // namespace
