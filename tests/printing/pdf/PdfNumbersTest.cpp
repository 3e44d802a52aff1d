/*
 * Tests how numbers for content streams are written. Points turns millimetres into point text with
 * two decimals using the double nearest 2.835, and a quick hundredths rounding must match an exact
 * one on millions of inputs. AppendHundredths and WriteHundredths must produce the same text,
 * values out of range must stay finite, and colour components become fractions of 255 with two
 * decimals.
 */
#include "printing/pdf/PdfNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using sorvi::pdf::AppendColourFraction;
using sorvi::pdf::Points;

TEST(PdfNumbersTest, MillimetresBecomePointsWithTwoDecimals)
{
    struct Case {
        double mm;
        const char* points;
    };
    // The product uses the double nearest to 2.835, which lies just below
    // it: exact halves such as 297 x 2.835 = 841.995 come out below.
    const Case cases[] = {
        {297, "841.99"}, {210, "595.35"}, {257, "728.59"}, {182, "515.97"},  {420, "1190.70"},  {354, "1003.59"},
        {250, "708.75"}, {1, "2.83"},     {10, "28.35"},   {273, "773.95"},  {272.5, "772.54"}, {0.1, "0.28"},
        {5, "14.17"},    {0, "0.00"},     {-10, "-28.35"}, {-0.001, "0.00"}, {1e-300, "0.00"},  {3.0 * 0.447, "3.80"},
    };
    // For example, 1 mm gives just under 2.835, so it is written as 2.83, while -0.001 comes out
    // as "0.00" with no minus sign.
    for (const Case& c : cases)
        EXPECT_EQ(Points(c.mm), c.points) << c.mm;
}

// The quick rounding must give the exact path's result everywhere, above
// all next to the halves where the double nearest 2.835 decides.
TEST(PdfNumbersTest, QuickRoundingAgreesWithTheExactProduct)
{
    using sorvi::pdf::PointsHundredths;
    using sorvi::pdf::PointsHundredthsExact;
    std::vector<double> values;
    for (int i = -200000; i <= 200000; ++i) {
        values.push_back(i / 100.0); // every hundredth of a millimetre to 2 m
        // Offsets of 0.05 put halves of tenths across ±20 m among the tested values.
        values.push_back(i / 10.0 + 0.05);
    }
    for (int i = 1; i <= 1000; ++i) { // the layout's 0.1 mm units through the print's arithmetic
        values.push_back(210 - i * 0.1 - 0.8 * (100 * 25.4 / 720));
        values.push_back(i * 0.1 * 0.447);
        // i * 10 / 283.5 mm times 2.835 is i tenths of a point, so its two neighbouring doubles
        // probe both sides of a rounding boundary.
        values.push_back(std::nextafter(i * 10 / 283.5, 0.0));
        values.push_back(std::nextafter(i * 10 / 283.5, 1e9));
    }
    // The fixed seed repeats the same values on every run; the range of ±1.1e9 mm crosses the 1e9
    // mm clamp.
    std::mt19937_64 random(54);
    std::uniform_real_distribution<double> anywhere(-1.1e9, 1.1e9);
    for (int i = 0; i < 100000; ++i)
        values.push_back(anywhere(random));
    int mismatches = 0;
    for (const double mm : values) {
        // Every mismatch is counted, but only the first five are reported.
        if (PointsHundredths(mm) != PointsHundredthsExact(mm) && ++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << mm;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PdfNumbersTest, HundredthsAreWrittenForwardsAsAppended)
{
    // The values cross each change in digit count; ±2835000000000 hundredths is the clamp's limit.
    for (const std::int64_t h :
         {0LL,      5LL,       -5LL,       99LL,        100LL,           -100LL,          999LL,
          1000LL,   9999LL,    10000LL,    10001LL,     99999LL,         100000LL,        123456LL,
          999999LL, 1000000LL, -1000000LL, -98765432LL, 2835000000000LL, -2835000000000LL}) {
        std::string appended;
        sorvi::pdf::AppendHundredths(appended, h);
        char text[sorvi::pdf::kHundredthsChars];
        // WriteHundredths writes no terminator and returns the end of what it wrote.
        const char* end = sorvi::pdf::WriteHundredths(text, h);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(end - text)), appended) << h;
    }
    std::string s;
    sorvi::pdf::AppendHundredths(s, -123456);
    EXPECT_EQ(s, "-1234.56");
}

TEST(PdfNumbersTest, ValuesOutsideTheRangeStayFinite)
{
    // NaN and infinity both give 0.00, while ±1e300 is clamped to ±2835000000.00, which is 1e9 mm.
    EXPECT_EQ(Points(std::numeric_limits<double>::quiet_NaN()), "0.00");
    EXPECT_EQ(Points(std::numeric_limits<double>::infinity()), "0.00");
    EXPECT_EQ(Points(1e300), "2835000000.00");
    EXPECT_EQ(Points(-1e300), "-2835000000.00");
}

TEST(PdfNumbersTest, ColourComponentsAreFractionsOf255)
{
    // Each expected text is the component divided by 255, rounded to two decimals: 1/255 = 0.0039
    // gives 0.00, 2/255 = 0.0078 gives 0.01, 191/255 = 0.749 gives 0.75, and 254/255 = 0.996 gives
    // 1.00.
    const std::pair<unsigned, const char*> cases[] = {
        {0, "0.00"}, {255, "1.00"}, {128, "0.50"}, {1, "0.00"}, {2, "0.01"}, {254, "1.00"}, {191, "0.75"},
    };
    for (const auto& [component, text] : cases) {
        std::string s;
        AppendColourFraction(s, component);
        EXPECT_EQ(s, text) << component;
    }
}
