/*
 * Tests PackedDate, a day, month and year held in one 32-bit word, and the text functions around
 * it. IsValidDateText and ParseDate read six or eight digits, or parts split by '.' or '/'.
 * ParseDateText stores a parse only when the text is valid, and clears the date when the text is
 * empty. Four formatters write into one shared buffer, and DateSerial counts days with 30 December
 * 1899 as day 0. A two-digit year stays as written, with no century added.
 */
#include "common/date/PackedDate.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sorvi::date::PackedDate;

PackedDate Date(int year, int month, int day)
{
    // Fields go in the order day, month, year.
    return PackedDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                      static_cast<std::uint16_t>(year)};
}

TEST(PackedDateTest, IsTheLittleEndianWordOfDayMonthYear)
{
    const PackedDate d = Date(2007, 1, 5);
    // Day in the low byte, month in the next, year in the high 16 bits: 5 + 256 + 2007 × 65536 =
    // 131531013.
    EXPECT_EQ(d.Word(), 5u + 1u * 256u + 2007u * 65536u);
    EXPECT_EQ(PackedDate::FromWord(d.Word()), d);
    EXPECT_TRUE(PackedDate{}.IsEmpty());
    // Only the all-zero date is empty; a lone day of 1 is not.
    EXPECT_FALSE(Date(0, 0, 1).IsEmpty());
}

TEST(PackedDateTest, ValidityTable)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // A month of 1 to 12 and a day up to the month's length are required, with February allowed 29
    // even in 2007.
    const Case cases[] = {
        {"07.01.05", true},  {"070105", true},     {"2007.01.05", true}, {"20070105", true}, {"07/01/05", true},
        {"07.02.29", true},  {"07.02.30", false},  {"07.04.31", false},  {"07.04.30", true}, {"07.01.31", true},
        {"07.13.01", false}, {"07.00.01", false},  {"07.01.00", false},  {"07.01", false},   {"07.01.050", false},
        {"", false},         {"2007/1/35", false}, // day 35
        {"12345678", false},                       // month 56
        {"abcdef", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDateText(c.text), c.valid) << c.text;
}

TEST(PackedDateTest, ParseTable)
{
    struct Case {
        const char* text;
        PackedDate expected;
    };
    // ParseDate returns what it reads even when the text is invalid: "07.01" gives day 0, "07.1x"
    // drops the x, and texts with no digits give the empty date.
    const Case cases[] = {
        {"07.01.05", Date(7, 1, 5)},    {"070105", Date(7, 1, 5)}, {"2007.01.05", Date(2007, 1, 5)},
        {"20070105", Date(2007, 1, 5)}, {"07.01", Date(7, 1, 0)},  {"", PackedDate{}},
        {"./.", PackedDate{}},          {"07.1x", Date(7, 1, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDate(c.text), c.expected) << c.text;
}

// With '/' or '.' the text is read part by part, so parts need no padding:
// "2007/1/5" is 5 January 2007, not the six digits 200715 (year 20, 15 July).
// Each part drops its other non-digits; a wrong number of parts, an empty
// part, a year of 3 or more than 4 digits, or a month or day of more than 2
// is no date, and ParseDateText then keeps the stored date.
TEST(PackedDateTest, SeparatedTextIsReadPartByPart)
{
    const PackedDate kept = Date(9, 9, 9);
    struct Case {
        const char* text;
        PackedDate parsed;
        bool valid;
    };
    const Case cases[] = {
        {"2007/1/5", Date(2007, 1, 5), true},   {"7.1.5", Date(7, 1, 5), true},
        {"07/1/05", Date(7, 1, 5), true},       {"2007.12.31", Date(2007, 12, 31), true},
        {"2007/1.5", Date(2007, 1, 5), true},   // both separators count
        {" 19. 4. 1", Date(19, 4, 1), true},    // blanks are dropped
        {"2007/2/29", Date(2007, 2, 29), true}, // no leap-year check
        {"7.4.31", Date(7, 4, 31), false},      {"7.13.1", Date(7, 13, 1), false},
        {"7.0.1", Date(7, 0, 1), false},        {"7.1.0", Date(7, 1, 0), false},
        {"7.1", Date(7, 1, 0), false},                                             // two parts
        {"7.1.5.", Date(7, 1, 5), false},                                          // four parts
        {"7..5", Date(7, 0, 5), false},                                            // empty month
        {"/1/5", Date(0, 1, 5), false},                                            // empty year
        {"7.1.", Date(7, 1, 0), false},                                            // empty day
        {"207/1/5", Date(207, 1, 5), false},                                       // three-digit year
        {"20071/1/5", Date(2007, 1, 5), false}, {"7.001.5", Date(7, 0, 5), false}, // three-digit month
        {"7.1.050", Date(7, 1, 5), false},                                         // three-digit day
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidDateText(c.text), c.valid) << c.text;
        EXPECT_EQ(ParseDate(c.text), c.parsed) << c.text;
        PackedDate stored = kept;
        ParseDateText(c.text, stored);
        // The stored date takes the parsed value only when the text is valid.
        EXPECT_EQ(stored, c.valid ? c.parsed : kept) << c.text;
    }
}

TEST(PackedDateTest, ParseDateTextKeepsTheDateOnInvalidTextAndClearsItOnEmptyText)
{
    PackedDate date = Date(7, 3, 3);
    // ParseDateText returns true for invalid text too, leaving the date unchanged.
    EXPECT_TRUE(ParseDateText("07.01", date));
    EXPECT_EQ(date, Date(7, 3, 3));
    EXPECT_TRUE(ParseDateText("07.01.050", date));
    EXPECT_EQ(date, Date(7, 3, 3));
    EXPECT_TRUE(ParseDateText("2008.12.24", date));
    EXPECT_EQ(date, Date(2008, 12, 24));
    // Empty text clears the stored date.
    EXPECT_TRUE(ParseDateText("", date));
    EXPECT_TRUE(date.IsEmpty());
}

TEST(PackedDateTest, FormatsTable)
{
    // The unit marks are built with the _sj literal so they match the bytes the kanji formatter
    // writes.
    const std::string year = "年"_sj;
    const std::string month = "月"_sj;
    const std::string day = "日"_sj;
    struct Case {
        PackedDate date;
        std::string dots, slashes, slashesZero, kanji;
    };
    // Dots pad with zeros, slashes with blanks, and slashes-zero with zeros. A day of 0 leaves out
    // the day part. The empty date gives eight blanks, an empty string, or blank digits before
    // each mark. Out-of-range fields such as 65535, 255 and 255 print in full.
    const Case cases[] = {
        {Date(7, 1, 5), "07.01.05", " 7/ 1/ 5", "07/01/05", " 7" + year + " 1" + month + " 5" + day},
        {Date(19, 12, 31), "19.12.31", "19/12/31", "19/12/31", "19" + year + "12" + month + "31" + day},
        {Date(2007, 1, 5), "2007.01.05", "2007/ 1/ 5", "2007/01/05", "2007" + year + " 1" + month + " 5" + day},
        {Date(7, 1, 0), "07.01", " 7/ 1", "07/01", " 7" + year + " 1" + month},
        {Date(2007, 11, 0), "2007.11", "2007/11", "2007/11", "2007" + year + "11" + month},
        {PackedDate{}, "        ", "        ", "", "  " + year + "  " + month + "  " + day},
        {Date(65535, 255, 255), "65535.255.255", "65535/255/255", "65535/255/255",
         "65535" + year + "255" + month + "255" + day},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(FormatDateDots(c.date)), c.dots) << c.dots;
        EXPECT_EQ(std::string(FormatDateSlashes(c.date)), c.slashes) << c.dots;
        EXPECT_EQ(std::string(FormatDateSlashesZero(c.date)), c.slashesZero) << c.dots;
        EXPECT_EQ(std::string(FormatDateKanji(c.date)), c.kanji) << c.dots;
    }
}

TEST(PackedDateTest, FormattersShareOneBuffer)
{
    const char* first = FormatDateDots(Date(7, 1, 5));
    const char* second = FormatDateSlashes(Date(8, 2, 6));
    // Both calls return the same buffer, so the second result overwrites the first.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, " 8/ 2/ 6");
}

TEST(PackedDateTest, SerialCountsDaysFromTheEndOf1899)
{
    EXPECT_EQ(DateSerial(Date(1899, 12, 30)), 0);
    // 31 December 1899 is day 1, so 1 January 1900 is day 2.
    EXPECT_EQ(DateSerial(Date(1900, 1, 1)), 2);
    EXPECT_EQ(DateSerial(Date(2007, 1, 5)), 39087);
    // 2000 is a leap year, so 29 February is accepted here.
    EXPECT_EQ(DateSerial(Date(2000, 2, 29)), 36585);
    EXPECT_EQ(DateSerial(Date(1899, 12, 29)), -1);
    // Dates before 30 December 1899 count backwards as negative days.
    EXPECT_EQ(DateSerial(Date(7, 1, 5)), -691398); // year 7 is taken as it is stored
    // An invalid date gives 0, the same value as 30 December 1899: the empty date, 29 February
    // 2007, day 0, month 13, year 0 and year 10000.
    EXPECT_EQ(DateSerial(PackedDate{}), 0);
    EXPECT_EQ(DateSerial(Date(2007, 2, 29)), 0);
    EXPECT_EQ(DateSerial(Date(2007, 1, 0)), 0);
    EXPECT_EQ(DateSerial(Date(2007, 13, 1)), 0);
    EXPECT_EQ(DateSerial(Date(0, 1, 1)), 0);
    EXPECT_EQ(DateSerial(Date(10000, 1, 1)), 0);
}

} // namespace
