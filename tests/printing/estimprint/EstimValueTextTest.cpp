// The texts the estimate print's fields show: row numbers in the three
// styles, quantities and unit prices by their formats and decimals, row
// amounts with and without the minus mark, header money, ratios and dates.
#include "common/settings/GlobalInform.h"
#include "common/text/SjisLiteral.h"
#include "printing/estimprint/PrintEstimManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvi::date::PackedDate;
using sorvi::estimprint::EstimPrintParam;
using sorvi::money::Amount;
using sorvi::settings::SetInform;
using namespace sorvi::sjis_literal;

// Amount counts ten-thousandths of a yen. The value is scaled by 10000 and rounded half away from
// zero, so 1234567.5 becomes 12345675000 and -0.5 becomes -5000.
Amount Yen(double value)
{
    return Amount(static_cast<std::int64_t>(value * 10000 + (value < 0 ? -0.5 : 0.5)));
}

class EstimValueTextTest : public testing::Test {
protected:
    // UseDecimals changes the global settings, so each test puts back fresh ones for the next.
    void TearDown() override { SetInform(INFORM::Fresh()); }
    // The static text functions read their decimals from these global settings, not from any
    // argument.
    static void UseDecimals(int quantity, int unitPrice)
    {
        INFORM r = INFORM::Fresh();
        r.quantityDecimals = quantity;
        r.unitPriceDecimals = unitPrice;
        SetInform(r);
    }
    // The manager is built from options only, with no document. Level 0 keeps its default letters,
    // and levels 1 to 4 get the styles listed below, -1 being no selection.
    static PrintEstimManager Manager(bool minusMark)
    {
        EstimPrintParam p = EstimPrintParam::Defaults();
        p[EstimPrintParam::UseMinusMark] = minusMark ? 1 : 0;
        // Level 0 letters, 1 decimal, 2 Roman, 3 none, 4 no selection.
        p[EstimPrintParam::FirstRowNumberStyle + 1] = 1;
        p[EstimPrintParam::FirstRowNumberStyle + 2] = 2;
        p[EstimPrintParam::FirstRowNumberStyle + 3] = 3;
        p[EstimPrintParam::FirstRowNumberStyle + 4] = -1;
        return PrintEstimManager(p);
    }
};

TEST_F(EstimValueTextTest, RowAmountsTakeTheMinusMarkOnlyWhenItIsOn)
{
    const PrintEstimManager on = Manager(true);
    const PrintEstimManager off = Manager(false);
    struct Case {
        double yen;
        int format;
        bool mark;
        std::string text;
    };
    // With the mark on, a negative amount takes "△" in place of the minus sign in every form.
    // Format 6 is outside the known forms and gives no text.
    const Case cases[] = {
        {-12345, 0, true, "△12,345"_sj},
        {-12345, 1, true, "△12345"_sj},
        {-12345, 2, true, "\\△12,345-"_sj},
        {-12345, 3, true, "△１２，３４５"_sj},
        {-12345, 4, true, "△１２３４５"_sj},
        {-12345, 5, true, "￥△１２，３４５－"_sj},
        {-12345, 0, false, "-12,345"},
        {-12345, 2, false, "\\-12,345-"},
        {-12345, 5, false, "￥－１２，３４５－"_sj},
        {12345, 0, true, "12,345"},
        {12345, 2, true, "\\12,345-"},
        {12345, 5, true, "￥１２，３４５－"_sj},
        {1234567.5, 0, true, "1,234,568"}, // whole yen, the half away from zero
        {-0.5, 0, true, "△1"_sj},
        {0, 3, true, "０"_sj},
        {100, 6, true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.mark ? on : off).AmountText(Yen(c.yen), c.format), c.text) << c.yen << " format " << c.format;
    // The yen form starts with the byte 0x5C.
    EXPECT_EQ(on.AmountText(Yen(-12345), 2).front(), '\x5C');
}

// HeaderMoneyText takes no options, and its formats are numbered differently from AmountText:
// full-width yen comes first here. A negative value always shows a plain minus.
TEST_F(EstimValueTextTest, HeaderMoneyNeverShowsTheMinusMark)
{
    struct Case {
        double yen;
        int format;
        std::string text;
    };
    const Case cases[] = {
        {1234567, 0, "￥１，２３４，５６７－"_sj},
        {1234567, 1, "１，２３４，５６７"_sj},
        {1234567, 2, "１２３４５６７"_sj},
        {1234567, 3, "\\1,234,567-"},
        {1234567, 4, "1,234,567"},
        {1234567, 5, "1234567"},
        {-12345, 0, "￥－１２，３４５－"_sj},
        {-12345, 4, "-12,345"},
        {-12345, 3, "\\-12,345-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintEstimManager::HeaderMoneyText(Yen(c.yen), c.format), c.text) << c.yen << " " << c.format;
}

TEST_F(EstimValueTextTest, QuantitiesFollowTheirFormatAndDecimals)
{
    struct Case {
        int decimals;
        double value;
        int format;
        std::string text;
    };
    // Blank-padding forms put blanks where the decimals would go. For example, 12 at two decimals
    // gives "12   " in format 0 but "12.00" in format 3. At two decimals, 0.005 rounds up to
    // "0.01".
    const Case cases[] = {
        {2, 12.5, 3, "12.50"},
        {2, 12.5, 5, "1250"},
        {2, 12.5, 0, "12.50"},
        {2, 12, 0, "12   "},
        {2, 12, 1, "12   "},
        {2, 12, 2, "12  "},
        {2, 12, 3, "12.00"},
        {2, 12, 4, "12.00"},
        {2, 12, 5, "1200"},
        {2, 1234.5, 0, "1,234.50"},
        {2, 1234.5, 1, "1234.50"},
        {2, -1234.5, 3, "-1,234.50"},
        {2, -0.5, 3, "-0.50"}, // the sign of a value above -1 stays
        {2, 0.005, 3, "0.01"}, // halves away from zero
        // Without decimals nothing is appended where zeros would follow;
        // the blank-padding forms keep their blank.
        {0, 12, 3, "12"},
        {0, 12, 4, "12"},
        {0, 12, 5, "12"},
        {0, 12, 0, "12 "},
        {0, 12, 1, "12 "},
        {0, 12, 2, "12"},
        {2, 12, 6, ""},
    };
    for (const Case& c : cases) {
        // The decimals are global, so they are set again for each case. The unit-price decimals do
        // not affect quantities.
        UseDecimals(c.decimals, 0);
        EXPECT_EQ(PrintEstimManager::QuantityText(Yen(c.value), c.format), c.text)
            << c.value << " decimals " << c.decimals << " format " << c.format;
    }
}

TEST_F(EstimValueTextTest, UnitPricesFollowTheirFormatAndDecimals)
{
    struct Case {
        int decimals;
        double value;
        int format;
        std::string text;
    };
    // Formats 0 and 1 drop the fraction, so 1234.5 at one decimal gives 1,234. At zero decimals
    // the value is first rounded, to 1235, which gives 1,235. Format 8 gives no text.
    const Case cases[] = {
        {1, 1234.5, 0, "1,234"}, // the fraction dropped, not rounded
        {1, 1234.5, 1, "1234"},    {1, 1234.5, 2, "1,234.5"}, {1, 1234.5, 3, "1234.5"}, {1, 1234.5, 4, "12345"},
        {1, 1234.5, 5, "1,234.5"}, {1, 1234.5, 6, "1234.5"},  {1, 1234.5, 7, "12345"},  {1, 1234, 2, "1,234.0"},
        {1, 1234, 4, "12340"},     {1, 1234, 5, "1,234  "},   {1, 1234, 6, "1234  "},   {1, 1234, 7, "1234 "},
        {0, 12, 4, "12"},          {0, 12, 2, "12"},          {0, 12, 3, "12"},         {0, 12, 5, "12 "},
        {0, 1234.5, 0, "1,235"}, // rounded to the decimals first
        {1, 1234.5, 8, ""},
    };
    for (const Case& c : cases) {
        // The quantity decimals are fixed at 2 and play no part in unit prices.
        UseDecimals(2, c.decimals);
        EXPECT_EQ(PrintEstimManager::UnitPriceText(Yen(c.value), c.format), c.text)
            << c.value << " decimals " << c.decimals << " format " << c.format;
    }
}

TEST_F(EstimValueTextTest, RowNumbersInEachStyle)
{
    const PrintEstimManager m = Manager(true);
    struct Case {
        int level;
        int n;
        std::string text;
    };
    // Level 0 counts A to Z for 1 to 26 and a to z for 27 to 52; 0 and 53 give nothing. Level 2
    // uses one numeral per digit: 11 gives ⅠⅠ and 28 gives ⅡⅧ, while 10 gives Ⅹ and 20 gives ⅡⅩ.
    // From 100 on it gives nothing. Levels 7 and -1 fall back to level 0's letters.
    const Case cases[] = {
        {0, 1, "A"},      {0, 26, "Z"},     {0, 27, "a"},      {0, 28, "b"},   {0, 52, "z"},    {0, 53, ""},
        {0, 0, ""},       {1, 28, "28"},    {1, 1234, "1234"}, {2, 1, "Ⅰ"_sj}, {2, 10, "Ⅹ"_sj}, {2, 11, "ⅠⅠ"_sj},
        {2, 20, "ⅡⅩ"_sj}, {2, 28, "ⅡⅧ"_sj}, {2, 99, "ⅨⅨ"_sj},  {2, 100, ""},   {2, 0, ""},      {3, 5, ""},
        {4, 5, ""},       {7, 2, "B"},      {-1, 2, "B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.RowNumberText(c.level, c.n), c.text) << c.level << " " << c.n;
}

TEST_F(EstimValueTextTest, RatiosAndDates)
{
    // The ratio is a percentage with one decimal. A zero divisor gives "0.0", and 1 over 3 gives
    // 33.333…, shown as 33.3.
    EXPECT_EQ(PrintEstimManager::RatioText(Amount(5), Amount(0)), "0.0");
    EXPECT_EQ(PrintEstimManager::RatioText(Amount(1), Amount(3)), "33.3");
    EXPECT_EQ(PrintEstimManager::RatioText(Yen(1), Yen(8)), "12.5");
    EXPECT_EQ(PrintEstimManager::RatioText(Yen(1), Yen(16)), "6.3"); // 6.25: the half away from zero
    EXPECT_EQ(PrintEstimManager::RatioText(Yen(-1), Yen(16)), "-6.3");
    EXPECT_EQ(PrintEstimManager::RatioText(Yen(3), Yen(2)), "150.0");

    // The fields go day, month, year, so {1, 4, 2001} prints as 2001/ 4/ 1. The short forms show
    // that year as " 1".
    const PackedDate april{1, 4, 2001};
    const std::string texts[8] = {" 1年 4月 1日"_sj,   " 1年  4月  1日"_sj,   " 1 年  4 月  1 日"_sj,
                                  "2001年 4月 1日"_sj, "2001年  4月  1日"_sj, "2001 年  4 月  1 日"_sj,
                                  " 1/ 4/ 1",          "2001/ 4/ 1"};
    for (int f = 0; f < 8; ++f)
        EXPECT_EQ(PrintEstimManager::DateText(april, f), texts[f]) << f;
    EXPECT_EQ(PrintEstimManager::DateText(april, 8), "");
    // A zero month and year give no text, yet a zero day is printed as " 0", as the last case
    // shows.
    EXPECT_EQ(PrintEstimManager::DateText(PackedDate{5, 0, 0}, 0), "");
    EXPECT_EQ(PrintEstimManager::DateText(PackedDate{0, 12, 2010}, 7), "2010/12/ 0");
}

} // namespace
