/*
 * Tests two readers of a number at the start of a text. ParseLeadingNumber returns a double and is
 * checked against strtod in the C locale: leading spaces, a sign and an exponent are read, and
 * anything unreadable or out of range gives 0. ParseLeadingAmount reads the digits themselves into
 * a fixed-point amount with four decimals. It takes a power-of-ten shift, a rule for rounding
 * halves and whether to read an exponent, and it reports through its out-parameter whether the
 * result fit in 64 bits.
 */
#include "common/text/NumberParse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

TEST(NumberParse, LeadingNumberReadsAsStrtodInTheCLocale)
{
    // "1,5" stops at the comma because the C locale's decimal point is '.'; "inf", "nan" and the
    // overflowing "1e999" all give 0.
    const std::vector<std::pair<std::string_view, double>> cases = {
        {"1234567", 1234567.0},
        {"  0001234567", 1234567.0},
        {"-12.5x", -12.5},
        {"+3", 3.0},
        {"1,5", 1.0},
        {"2e3", 2000.0},
        {".5", 0.5},
        {"", 0.0},
        {"abc", 0.0},
        {"--1", 0.0},
        {"+-1", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"1e999", 0.0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(sorvi::text::ParseLeadingNumber(text), expected) << text;
}

using sorvi::text::Exponent;
using sorvi::text::Halves;
using sorvi::text::ParseLeadingAmount;

TEST(NumberParse, LeadingAmountIsTakenFromTheDigits)
{
    struct Case {
        std::string_view text;
        int shift;
        Halves halves;
        Exponent exponent;
        std::int64_t raw;
        bool fits;
    };
    const Halves even = Halves::ToEven;
    const Halves away = Halves::AwayFromZero;
    // With Exponent::No, "1.5e3" reads as 1.5 (raw 15000): parsing stops at the 'e'.
    const Exponent e = Exponent::Read;
    const Exponent plain = Exponent::No;
    // raw is the amount in units of 1/10000, so "0.1" is 1000; a shift scales by powers of ten
    // before rounding: "12.345" is 123450, shift -2 gives 1234.5, to even 1234, while "12.355"
    // gives 1235.5, rounded to 1236. Overflow saturates at INT64_MAX or INT64_MIN with fits false,
    // as "-1000000000000000" times 10000 does.
    const Case cases[] = {
        {"0.1", 0, even, e, 1000, true},
        {"  -12.5x", 0, even, e, -125000, true},
        {"+3", 0, even, e, 30000, true},
        {"5.", 0, even, e, 50000, true},
        {".5", 0, even, e, 5000, true},
        {"0012345.6789", 0, even, e, 123456789, true},
        {"", 0, even, e, 0, true},
        {"-", 0, even, e, 0, true},
        {".", 0, even, e, 0, true},
        {"+-1", 0, even, e, 0, true},
        {"inf", 0, even, e, 0, true},
        {"nan", 0, even, e, 0, true},
        // Beyond what a double holds exactly: every digit counts.
        {"900719925474.0993", 0, even, e, 9007199254740993, true},
        {"922337203685477.5807", 0, even, e, INT64_MAX, true},
        {"-922337203685477.5808", 0, even, e, INT64_MIN, true},
        {"922337203685477.5808", 0, even, e, INT64_MAX, false},
        {"-1000000000000000", 0, even, e, INT64_MIN, false},
        {"99999999999999999999999999", 0, even, e, INT64_MAX, false},
        // Halves of the last place: to even, or away from zero; any digit
        // beyond the half rounds up either way.
        {"1.00005", 0, even, e, 10000, true},
        {"1.00015", 0, even, e, 10002, true},
        {"0.00015", 0, even, e, 2, true},
        {"-0.00025", 0, even, e, -2, true},
        {"0.000250001", 0, even, e, 3, true},
        {"1.00005", 0, away, e, 10001, true},
        {"-0.00025", 0, away, e, -3, true},
        {"0.000049999", 0, away, e, 0, true},
        {"0.00000000001", 0, away, e, 0, true},
        // Exponents, and numbers shifted by powers of ten.
        {"1.5e3", 0, even, e, 15000000, true},
        {"25E-5", 0, even, e, 2, true},
        {"1e", 0, even, e, 10000, true},
        {"1e+", 0, even, e, 10000, true},
        {"1e999999999999", 0, even, e, INT64_MAX, false},
        {"1e-999999999999", 0, even, e, 0, true},
        {"1.5e3", 0, away, plain, 15000, true},
        {"0001234567", -1, even, e, 1234567000, true},
        {"00000123456", -2, even, e, 12345600, true},
        {"12.345", -2, even, e, 1234, true},
        {"12.355", -2, even, e, 1236, true},
        {"12", 2, even, e, 12000000, true},
    };
    for (const Case& c : cases) {
        // fits starts as the opposite of the expected value, so the check below fails unless
        // ParseLeadingAmount actually writes it.
        bool fits = !c.fits;
        EXPECT_EQ(ParseLeadingAmount(c.text, c.shift, c.halves, c.exponent, &fits).Raw(), c.raw) << c.text;
        EXPECT_EQ(fits, c.fits) << c.text;
    }
}

} // namespace
