/*
 * Tests the text formatting of quantities and unit prices, whose decimal counts come from the
 * global INFORM settings record. The fixture installs a record with the chosen decimals and
 * restores a fresh one in TearDown, because every formatter reads the shared record. Rounding goes
 * half away from zero. A fraction of all zeros is dropped, and the padded forms replace it with
 * spaces. Results come from a ring of sixteen buffers, so the seventeenth call overwrites the
 * first result.
 */
#include "common/money/AmountText.h"
#include "common/settings/GlobalInform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using sorvi::money::Amount;
using sorvi::settings::SetInform;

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
    EXPECT_STREQ(FormatQuantity(Amount(125000)), "12.50");
    EXPECT_STREQ(FormatQuantity(Amount(120000)), "12");
    // The dropped .00 becomes three spaces, so the text keeps the width of 12.50.
    EXPECT_STREQ(FormatQuantityPadded(Amount(120000)), "12   ");
    EXPECT_STREQ(FormatQuantityPadded(Amount(125000)), "12.50");
    EXPECT_STREQ(FormatUnitPrice(Amount(125000)), "12.5");
    EXPECT_STREQ(FormatUnitPricePadded(Amount(120000)), "12  ");
    EXPECT_STREQ(FormatFixed2(Amount(-1234567)), "-123.46");

    // Halves go away from zero, also for negative values.
    EXPECT_STREQ(FormatQuantity(Amount(150)), "0.02");
    EXPECT_STREQ(FormatQuantity(Amount(-150)), "-0.02");
    // -0.0049 rounds to zero at two decimals and prints with no minus sign.
    EXPECT_STREQ(FormatQuantityPadded(Amount(-49)), "0   ");

    UseDecimals(0, 0);
    EXPECT_STREQ(FormatQuantity(Amount(125000)), "13");
    EXPECT_STREQ(FormatQuantity(Amount(25000)), "3");
    EXPECT_STREQ(FormatQuantityPadded(Amount(120000)), "12");
    EXPECT_STREQ(FormatUnitPricePadded(Amount(-125000)), "-13");
}

TEST_F(AmountTextTest, DecimalsBeyondTheRangeAreKeptWithinFour)
{
    // Out-of-range counts are held within 0 to 4: 1000 acts as 4 decimals and -5 acts as 0, as the
    // results below show.
    UseDecimals(1000, -5);
    EXPECT_STREQ(FormatQuantity(Amount(12345)), "1.2345");
    EXPECT_STREQ(FormatQuantityPadded(Amount(10000)), "1     ");
    EXPECT_STREQ(FormatUnitPricePadded(Amount(12345)), "1");
}

TEST_F(AmountTextTest, ResultsStayValidForSixteenCallsOnTheSameThread)
{
    UseDecimals(0, 0);
    const char* first = FormatQuantity(Amount(10000));
    for (int i = 2; i <= 16; ++i)
        (void)FormatQuantity(Amount(i * 10000));
    EXPECT_STREQ(first, "1");
    const char* seventeenth = FormatQuantity(Amount(170000));
    // The seventeenth call reuses the first call's buffer, so the earlier pointer now reads 17.
    EXPECT_EQ(seventeenth, first);
    EXPECT_STREQ(first, "17");
}

} // namespace
