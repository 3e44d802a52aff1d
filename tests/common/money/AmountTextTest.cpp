#include "money/AmountText.h"
#include "money/FixedText.h"
#include "settings/GlobalInform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using sorvi::money::FixedToText;
using sorvi::settings::SetInform;

TEST(FixedTextTest, RoundsHalvesAwayFromZeroAndDropsAZeroFraction)
{
    struct Case {
        std::int64_t value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {125000, 2, "12.50"},
        {120000, 2, "12"},
        {120049, 2, "12"},     // rounds to 12.00, whose fraction is dropped
        {120050, 2, "12.01"},  // half away from zero
        {125, 2, "0.01"},      // 0.0125 -> 0.01
        {150, 2, "0.02"},      // 0.015: printf of the double would give 0.01
        {-150, 2, "-0.02"},
        {5000, 0, "1"},        // 0.5
        {25000, 0, "3"},       // 2.5: halves do not go to even
        {-25000, 0, "-3"},
        {-4000, 0, "0"},       // a value that rounds to zero has no sign
        {-49, 2, "0"},
        {0, 3, "0"},
        {12345, 4, "1.2345"},
        {12345, 6, "1.234500"},
        {12345, -1, "1"},
        {-30000, 1, "-3"},
        {std::numeric_limits<std::int64_t>::max(), 4, "922337203685477.5807"},
        {std::numeric_limits<std::int64_t>::min(), 4, "-922337203685477.5808"},
        {std::numeric_limits<std::int64_t>::min(), 0, "-922337203685478"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedToText(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
}

class AmountTextTest : public testing::Test {
protected:
    void TearDown() override { SetInform(INFORM::Fresh()); }
    static void UseDecimals(int quantity, int unitPrice)
    {
        INFORM r = INFORM::Fresh();
        r.quantityDecimals = quantity;
        r.unitPriceDecimals = unitPrice;
        SetInform(r);
    }
};

TEST_F(AmountTextTest, QuantityAndUnitPriceFollowTheirDecimals)
{
    UseDecimals(2, 1);
    EXPECT_STREQ(FormatQuantity(125000), "12.50");
    EXPECT_STREQ(FormatQuantity(120000), "12");
    EXPECT_STREQ(FormatQuantityPadded(120000), "12   ");
    EXPECT_STREQ(FormatQuantityPadded(125000), "12.50");
    EXPECT_STREQ(FormatUnitPrice(125000), "12.5");
    EXPECT_STREQ(FormatUnitPricePadded(120000), "12  ");
    EXPECT_STREQ(FormatFixed2(-1234567), "-123.46");

    UseDecimals(0, 0);
    EXPECT_STREQ(FormatQuantity(125000), "13");
    EXPECT_STREQ(FormatQuantityPadded(120000), "12");
    EXPECT_STREQ(FormatUnitPricePadded(-125000), "-13");
}

TEST_F(AmountTextTest, ResultsStayValidForSixteenCallsOnTheSameThread)
{
    UseDecimals(0, 0);
    const char* first = FormatQuantity(10000);
    for (int i = 2; i <= 16; ++i)
        (void)FormatQuantity(i * 10000);
    EXPECT_STREQ(first, "1");
    const char* seventeenth = FormatQuantity(170000);
    EXPECT_EQ(seventeenth, first);
    EXPECT_STREQ(first, "17");
}

} // namespace
