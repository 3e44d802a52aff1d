/*
 * Tests the fixed-point amount text functions and the tab-separated line reader. Amounts are held
 * as ten-thousandths, so "3.5" reads as 35000. The reader's own field methods must give exactly
 * what ParseLeadingInt, ParseFixed and CopyField give for the same field text. After each read,
 * the reader must stand at the next field.
 */
#include "estimate/files/FileFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using sorvi::money::Amount;

TEST(FileFields, AmountFieldsAreReadAsTheirDecimalValue)
{
    // Parsing tolerates a sign or a leading space and stops at the first byte that cannot continue
    // the number ("5x" gives 50000). Text with no digits gives 0. A fifth decimal of 5 moves the
    // value away from zero by one unit ("-0.00005" gives -1).
    const struct {
        std::string_view text;
        std::int64_t raw;
    } cases[] = {
        {"0", 0},      {"7", 70000},   {"9", 90000},   {"", 0},        {"-", 0},         {".", 0},
        {"a", 0},      {" ", 0},       {"-0", 0},      {"+3", 30000},  {"-3", -30000},   {" 5", 50000},
        {"07", 70000}, {"12", 120000}, {"3.5", 35000}, {"0.00005", 1}, {"-0.00005", -1}, {"5x", 50000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorvi::estimate::ParseFixed(c.text).Raw(), c.raw) << '"' << c.text << '"';
}

// Trailing zeros and a bare point are dropped: 12500 is 1.25 and prints "1.25", while 10000 prints
// "1". A value under one unit keeps its leading "0".
TEST(FileFields, AmountsAreWrittenInTheirShortestDecimalText)
{
    const struct {
        std::int64_t raw;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "0.0001"},
        {-1, "-0.0001"},
        {10000, "1"},
        {-90000, "-9"},
        {12500, "1.25"},
        {-1234567890123, "-123456789.0123"},
    };
    for (const auto& c : cases) {
        std::string text;
        sorvi::estimate::AppendFixed(text, Amount(c.raw));
        EXPECT_EQ(text, c.text) << c.raw;
    }
}

// The reader takes plain fields in the pass that finds their end and any
// other field whole; both must read a field as the field-wise functions do,
// and leave the reader at the next field.
TEST(FileFields, TheLineReaderReadsEachFieldAsTheFieldFunctionsDo)
{
    using namespace std::string_view_literals;
    // The fields sit on edges: either side of the 32-bit integer limit, fifth-decimal rounding,
    // malformed numbers, texts longer than any buffer, bytes above 0x7F, and an embedded NUL.
    const std::string_view fields[] = {
        "",
        "0",
        "7",
        "123456789",
        "1234567890",
        "2147483647",
        "2147483648",
        "-5",
        "+3",
        " 5",
        "5x",
        "007",
        "3.5",
        "-3.25",
        "5.",
        ".5",
        "-.5",
        ".",
        "-",
        "0.00005",
        "-0.00005",
        "1.234567",
        "1.23456",
        "1.23455",
        "9999999999999",
        "99999999999999",
        "-1234567890123.4567",
        "1e5",
        "12.3.4",
        "A",
        "ABCDEFGHIJKLMN",
        "\x82\xa0\x82\xa2",
        "\xb1\xb2",
        "abc\x81",
        "ab\x82\xa0"
        "c",
        "x\0y"sv,
    };
    for (const std::string_view field : fields) {
        // The field is placed between a leading "1" and a trailing "42", so the test can check
        // where the reader stops.
        const std::string line = "1\t" + std::string(field) + "\t42";
        // After the field, the reader must yield 42 and then an empty field, because the line has
        // ended.
        const auto after = [&](sorvi::estimate::TabFieldReader& reader) {
            EXPECT_EQ(reader.NextInt(), 42) << '"' << field << '"';
            EXPECT_EQ(reader.Next(), "") << '"' << field << '"';
        };
        // Alone at the end of the line, too.
        for (const std::string& text : {line, "1\t" + std::string(field)}) {
            // The field is last when the text is only "1\t" plus the field, with no tab or "42"
            // after it.
            const bool last = text.size() == 2 + field.size();
            {
                sorvi::estimate::TabFieldReader reader(text);
                reader.Next();
                EXPECT_EQ(reader.NextInt(), sorvi::estimate::ParseLeadingInt(field)) << '"' << field << '"';
                if (!last)
                    after(reader);
            }
            {
                sorvi::estimate::TabFieldReader reader(text);
                reader.Next();
                EXPECT_EQ(reader.NextFixed().Raw(), sorvi::estimate::ParseFixed(field).Raw()) << '"' << field << '"';
                if (!last)
                    after(reader);
            }
            // Both buffers start filled with 'z' and all 8 bytes are compared. This catches bytes
            // written past the width as well as a terminator or padding that differs within it.
            for (const std::size_t width : {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{8}}) {
                char read[8];
                char expected[8];
                std::memset(read, 'z', sizeof read);
                std::memset(expected, 'z', sizeof expected);
                sorvi::estimate::TabFieldReader reader(text);
                reader.Next();
                reader.NextText(read, width);
                sorvi::estimate::CopyField(expected, width, field);
                EXPECT_EQ(std::string_view(read, sizeof read), std::string_view(expected, sizeof expected))
                    << '"' << field << "\" width " << width;
                if (!last)
                    after(reader);
            }
        }
    }
}

} // namespace
