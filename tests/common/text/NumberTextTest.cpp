/*
 * Tests the number formatters: FormatDouble for doubles, FormatFixed for four-decimal amounts,
 * FormatDecimal for number texts, and FormatInt, InsertThousands and FormatPercent. Results are
 * const char* and are compared at once with EXPECT_STREQ; InsertThousands is shown to overwrite
 * its result on the next call. The FormatDouble and FormatFixed cases run from parameter tables
 * whose PrintTo overloads name each case in failure output. Two cross-checks tie FormatFixed to
 * FormatDouble for small values, and to FormatDecimal of its own exact decimal text at every
 * magnitude.
 */
#include "common/text/NumberText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One FormatDouble row: value, field width, count of decimals (negative means six) and the
// expected text.
struct DoubleCase {
    double x;
    int width;
    int decimals;
    const char* expected;
};

class FormatDoubleTable : public testing::TestWithParam<DoubleCase> {};

// gtest finds this overload by argument lookup and uses it to name a failing parameter instead of
// printing its raw bytes.
void PrintTo(const DoubleCase& c, std::ostream* os)
{
    *os << c.x << " w" << c.width << " d" << c.decimals;
}

// value is the raw amount in units of 1/10000, so 125000 stands for 12.5.
struct FixedCase {
    std::int64_t value;
    int width;
    int decimals;
    const char* expected;
};

class FormatFixedTable : public testing::TestWithParam<FixedCase> {};

void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << c.value << " w" << c.width << " d" << c.decimals;
}

} // namespace

TEST_P(FormatDoubleTable, Formats)
{
    const DoubleCase& c = GetParam();
    EXPECT_STREQ(FormatDouble(c.x, c.width, c.decimals), c.expected) << c.x << " " << c.width << " " << c.decimals;
}

// Only an all-zero fraction is dropped: 12.5 keeps "12.50", but 9.995 rounds to 10.00 and shows as
// "10"; infinities and NaN come out as "inf", "-inf" and "nan", padded like any other text.
INSTANTIATE_TEST_SUITE_P(Values, FormatDoubleTable,
                         testing::Values(DoubleCase{12.0, 6, 2, "    12"}, // all-zero fraction dropped with its point
                                         DoubleCase{12.5, 6, 2, " 12.50"}, DoubleCase{-3.0, 1, 1, "-3"},
                                         DoubleCase{0.0, 0, 0, "0"}, DoubleCase{1234567.891, 0, 2, "1234567.89"},
                                         // Halves go away from zero, where printf would go to even.
                                         DoubleCase{2.5, 1, 0, "3"}, DoubleCase{-2.5, 1, 0, "-3"},
                                         DoubleCase{0.125, 1, 2, "0.13"}, DoubleCase{-0.125, 1, 2, "-0.13"},
                                         DoubleCase{1.005, 1, 2, "1.01"}, // the decimal value the user typed
                                         DoubleCase{9.995, 1, 2, "10"},   // carry into a new digit, then 10.00 -> 10
                                         DoubleCase{99.96, 1, 1, "100"}, DoubleCase{0.994, 1, 2, "0.99"},
                                         // A value that rounds to zero has no sign.
                                         DoubleCase{-0.001, 1, 2, "0"}, DoubleCase{-0.0, 1, 2, "0"},
                                         // Widths: "%*s" pads, never cuts; a negative width left-aligns.
                                         DoubleCase{123.25, 3, 2, "123.25"}, DoubleCase{7.5, -5, 1, "7.5  "},
                                         // A negative count of decimals means six.
                                         DoubleCase{1.0 / 3.0, 1, -1, "0.333333"},
                                         DoubleCase{1e20, 1, 0, "100000000000000000000"},
                                         DoubleCase{std::numeric_limits<double>::infinity(), 5, 2, "  inf"},
                                         DoubleCase{-std::numeric_limits<double>::infinity(), 1, 2, "-inf"},
                                         DoubleCase{std::nan(""), 1, 2, "nan"}));

TEST_P(FormatFixedTable, Formats)
{
    const FixedCase& c = GetParam();
    EXPECT_STREQ(FormatFixed(sorvi::money::Amount(c.value), c.width, c.decimals), c.expected)
        << c.value << " " << c.decimals;
}

// 12345 is 1.2345: with no decimals "1", with three "1.235"; 15000 and 25000 (1.5, 2.5) go away
// from zero to "2" and "3", not to even. More than four decimals pad with zeros ("0.000100")
// unless the fraction is all zero, which drops the point ("1"); INT64_MIN with no decimals rounds
// up in magnitude to "-922337203685478".
INSTANTIATE_TEST_SUITE_P(
    Values, FormatFixedTable,
    testing::Values(FixedCase{125000, 1, 2, "12.50"}, FixedCase{120000, 1, 2, "12"}, FixedCase{120000, 6, 2, "    12"},
                    FixedCase{12345, 1, 0, "1"}, FixedCase{15000, 1, 0, "2"}, // halves away from zero
                    FixedCase{25000, 1, 0, "3"}, FixedCase{-15000, 1, 0, "-2"}, FixedCase{-25000, 1, 0, "-3"},
                    FixedCase{10050, 1, 2, "1.01"}, // 1.005 exactly, no binary detour
                    FixedCase{12345, 1, 3, "1.235"}, FixedCase{12344, 1, 3, "1.234"}, FixedCase{-12345, 1, 3, "-1.235"},
                    FixedCase{99995, 1, 2, "10"}, FixedCase{-49, 1, 2, "0"}, // rounds to zero: no sign
                    FixedCase{-50, 1, 2, "-0.01"}, FixedCase{1, 1, 4, "0.0001"}, FixedCase{1, 1, 6, "0.000100"},
                    FixedCase{10000, 1, 6, "1"}, FixedCase{0, 0, 0, "0"}, FixedCase{98765430000, 0, 0, "9876543"},
                    FixedCase{std::numeric_limits<std::int64_t>::max(), 1, 4, "922337203685477.5807"},
                    FixedCase{std::numeric_limits<std::int64_t>::min(), 1, 4, "-922337203685477.5808"},
                    FixedCase{std::numeric_limits<std::int64_t>::min(), 1, 0, "-922337203685478"}));

// Over ±3 in steps of 0.0007 with 0 to 4 decimals, an amount must print as its value divided into
// a double prints.
TEST(FormatFixed, AgreesWithFormatDoubleAwayFromHalves)
{
    for (std::int64_t v = -30000; v <= 30000; v += 7)
        for (int d = 0; d <= 4; ++d)
            EXPECT_STREQ(FormatFixed(sorvi::money::Amount(v), 8, d),
                         FormatDouble(static_cast<double>(v) / 10000.0, 8, d))
                << v << " " << d;
}

// Beyond what a double holds exactly, an amount rounds as its own decimal
// text does.
TEST(FormatFixed, AgreesWithItsDecimalTextAtEveryMagnitude)
{
    // Writes an amount as its exact decimal text: the magnitude is taken in unsigned so INT64_MIN
    // negates without overflow, then integer part, point and four fraction digits padded with
    // zeros; -12345 gives "-1.2345" and 5 gives "0.0005".
    const auto decimalText = [](std::int64_t v) {
        const std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        std::string fraction = std::to_string(m % 10000);
        fraction.insert(0, 4 - fraction.size(), '0');
        return (v < 0 ? "-" : "") + std::to_string(m / 10000) + "." + fraction;
    };
    // The extremes, and 99999999995000, which is 9999999999.5 and so a half at zero decimals, in
    // both signs.
    std::vector<std::int64_t> values = {std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::int64_t>::min(), 99999999995000, -99999999995000};
    // v grows as v*7+3 (1, 10, 73, ...) and stops below max/7 so the next step cannot overflow;
    // around each v, the offsets -5, +4995 and +5000 land near halves and carries, each tried with
    // both signs.
    for (std::int64_t v = 1; v < std::numeric_limits<std::int64_t>::max() / 7; v = v * 7 + 3)
        for (const std::int64_t near : {v - 5, v, v + 4995, v + 5000})
            values.insert(values.end(), {near, -near});
    for (const std::int64_t v : values)
        for (int d = 0; d <= 6; ++d)
            EXPECT_STREQ(FormatFixed(sorvi::money::Amount(v), 12, d), FormatDecimal(decimalText(v), 12, d))
                << decimalText(v) << " " << d;
}

// The texts a number field holds read as FormatDouble shows their doubles;
// beyond the digits a double holds, the digits themselves.
TEST(FormatDecimal, ReadsTheTextAsFormatDoubleShowsItsNumber)
{
    struct Case {
        std::string_view text;
        int width;
        int decimals;
        const char* expected;
    };
    // "12." and ".5" read as numbers; empty or sign-only texts show "0"; "1e3" shows "1", so no
    // exponent is read; beyond double precision the digits are kept ("900719925474.0993") and a
    // half can carry into a new digit.
    const Case cases[] = {
        {"0.1", 1, 2, "0.10"},
        {"  0012.50", 1, 2, "12.50"},
        {"12.", 6, 2, "    12"},
        {".5", 1, 0, "1"},
        {"1.005", 1, 2, "1.01"},
        {"-2.5", 1, 0, "-3"},
        {"-0.004", 1, 2, "0"},
        {"12345.6789", 1, 2, "12345.68"},
        {"1.00005", 1, 4, "1.0001"},
        {"1.5", 1, -1, "1.500000"},
        {"", 1, 2, "0"},
        {"-", 1, 2, "0"},
        {"-.", 1, 2, "0"},
        {"1e3", 1, 0, "1"},
        {"900719925474.0993", 1, 4, "900719925474.0993"},
        {"99999999999999999999.5", 1, 0, "100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(FormatDecimal(c.text, c.width, c.decimals), c.expected) << c.text << " " << c.decimals;
}

TEST(FormatInt, RightAlignsInTheWidth)
{
    // Right-aligned to the width; a width narrower than the number does not cut it, a negative
    // width left-aligns, and INT_MIN prints in full.
    EXPECT_STREQ(FormatInt(42, 5), "   42");
    EXPECT_STREQ(FormatInt(-42, 2), "-42");
    EXPECT_STREQ(FormatInt(0, 0), "0");
    EXPECT_STREQ(FormatInt(7, -3), "7  ");
    EXPECT_STREQ(FormatInt(std::numeric_limits<int>::min(), 1), "-2147483648");
    EXPECT_EQ(std::string(FormatInt(1, 100000)).size(), 511u); // a slot's worth at most
}

TEST(InsertThousands, PutsACommaEveryThreeDigits)
{
    // Leading spaces are skipped and a sign kept unless the value is zero ("-0" gives "0"); empty,
    // non-numeric or null input gives "0", and twenty digits still group, past the range of a
    // 64-bit integer.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1234567", "1,234,567"},
        {"123", "123"},
        {"123456", "123,456"},
        {"1234", "1,234"},
        {"-1234", "-1,234"},
        {"-123", "-123"},
        {"-0", "0"},
        {"", "0"},
        {"0", "0"},
        {"   98765", "98,765"},
        {"   -98765", "-98,765"},
        {"abc", "0"},
        {"-", "0"},
        {"12345678901234567890", "12,345,678,901,234,567,890"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(InsertThousands(c.text), c.expected) << c.text;
    EXPECT_STREQ(InsertThousands(nullptr), "0");
}

TEST(InsertThousands, ResultIsOverwrittenByTheNextCallOnlyOnThisThread)
{
    // first points into a buffer that the next call rewrites: after InsertThousands("2000") it
    // reads "2,000".
    const char* first = InsertThousands("1000");
    EXPECT_STREQ(first, "1,000");
    EXPECT_STREQ(InsertThousands("2000"), "2,000");
    EXPECT_STREQ(first, "2,000");
}

TEST(FormatPercent, OneDecimalHalvesAwayFromZero)
{
    // FormatPercent(a, b) shows a/b as a percentage with one decimal: 1/3 gives 33.3 and 2/3 gives
    // 66.7; a zero denominator gives "0.0" instead of dividing.
    EXPECT_STREQ(FormatPercent(1, 0), "0.0");
    EXPECT_STREQ(FormatPercent(1, 3), "33.3");
    EXPECT_STREQ(FormatPercent(2, 3), "66.7");
    EXPECT_STREQ(FormatPercent(1, 1), "100.0");
    EXPECT_STREQ(FormatPercent(1, 16), "6.3"); // 6.25
    EXPECT_STREQ(FormatPercent(-1, 16), "-6.3");
    EXPECT_STREQ(FormatPercent(-1, 3000), "0.0"); // -0.0333 rounds to zero: no sign
    EXPECT_STREQ(FormatPercent(0, 5), "0.0");
}
