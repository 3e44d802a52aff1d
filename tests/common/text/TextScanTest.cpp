#include "common/text/TextScan.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Every field of a TAB-separated text, read with ReadTabField up to the end.
std::vector<std::string> TabFields(const std::string& text)
{
    std::vector<std::string> fields;
    const char* cursor = text.c_str();
    while (*cursor != '\0')
        fields.emplace_back(ReadTabField(cursor));
    return fields;
}

std::vector<std::string> CsvFields(const std::string& text)
{
    std::vector<std::string> fields;
    const char* cursor = text.c_str();
    while (*cursor != '\0')
        fields.emplace_back(ReadCsvField(cursor));
    return fields;
}

std::vector<std::string> EscapedCsvFields(const std::string& text)
{
    std::vector<std::string> fields;
    const char* cursor = text.c_str();
    while (*cursor != '\0')
        fields.emplace_back(ReadCsvFieldEscaped(cursor));
    return fields;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    const char* cursor = text.c_str();
    while (*cursor != '\0')
        lines.emplace_back(ReadLine(cursor));
    return lines;
}

using Fields = std::vector<std::string>;

} // namespace

TEST(ReadTabField, GivesEachFieldThenEmptyTextsAtTheEnd)
{
    const std::string text = "a\tb\t\tc";
    const char* cursor = text.c_str();
    EXPECT_STREQ(ReadTabField(cursor), "a");
    EXPECT_STREQ(ReadTabField(cursor), "b");
    EXPECT_STREQ(ReadTabField(cursor), "");
    EXPECT_STREQ(ReadTabField(cursor), "c");
    EXPECT_EQ(cursor, text.c_str() + text.size());
    EXPECT_STREQ(ReadTabField(cursor), "");
    EXPECT_STREQ(ReadTabField(cursor), "");
    EXPECT_EQ(cursor, text.c_str() + text.size());
}

// Second bytes 0x5C ("表", "ソ") and in the letter range ("ビ" 83 72),
// half-width katakana right before a TAB, and fields that are only one
// double-byte character: the text splits at its TABs and nowhere else.
TEST(ReadTabField, SplitsDoubleByteTextAtItsTabsOnly)
{
    const Fields fields = {"表"_sj, "ソ\\"_sj, "ｱｲｳ"_sj, "ビル表示"_sj, "", "ｿ"_sj, "x"};
    std::string text;
    for (const std::string& f : fields)
        text += f + "\t";
    text.pop_back();
    EXPECT_EQ(TabFields(text), fields);
    for (int n = 0; n < static_cast<int>(fields.size()); ++n)
        EXPECT_EQ(GetTabField(text.c_str(), n), fields[static_cast<std::size_t>(n)]) << n;
}

TEST(GetTabField, IsEmptyPastTheLastField)
{
    EXPECT_STREQ(GetTabField("a\tb", 1), "b");
    EXPECT_STREQ(GetTabField("a\tb", 2), "");
    EXPECT_STREQ(GetTabField("a\tb", -1), "");
    EXPECT_STREQ(GetTabField("", 0), "");
    EXPECT_STREQ(GetTabField("a\t", 1), "");
}

// Damaged text: a lead byte with no second byte must not swallow the TAB
// (which would shift every later field of the row) nor stay in the field.
TEST(ReadTabField, ALoneLeadByteNeitherSwallowsTheTabNorSurvives)
{
    const std::string text = std::string("ab\x95\tcd\t\x81");
    EXPECT_EQ(TabFields(text), (Fields{"ab", "cd", ""}));
    EXPECT_STREQ(GetTabField(text.c_str(), 1), "cd");
}

// A field longer than the buffer is cut (never inside a double-byte
// character) and passed over whole, so the next field is still right.
TEST(ReadTabField, OversizedFieldIsCutAndTheNextFieldStaysInPlace)
{
    const std::string longAscii(2500, 'x');
    std::string longKanji;
    while (longKanji.size() < 2001)
        longKanji += "表"_sj; // 2002 bytes: the 1001st character straddles the limit
    const std::string text = longAscii + "\tnext\t" + "a" + longKanji + "\tlast";
    const Fields fields = TabFields(text);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], longAscii.substr(0, 2000));
    EXPECT_EQ(fields[1], "next");
    EXPECT_EQ(fields[2].size(), 1999u); // "a" and 999 whole characters
    EXPECT_EQ(fields[2], "a" + longKanji.substr(0, 1998));
    EXPECT_EQ(fields[3], "last");
    EXPECT_EQ(std::string(GetTabField(text.c_str(), 0)).size(), 2000u);
    EXPECT_STREQ(GetTabField(text.c_str(), 3), "last");
}

TEST(ReadLine, TakesLinesEndingInLfOrCrLfAndCutsAtTheFirstCr)
{
    EXPECT_EQ(Lines("a\r\nb\nc"), (Fields{"a", "b", "c"}));
    EXPECT_EQ(Lines("x\ry\n\nz\n"), (Fields{"x", "", "z"}));
    EXPECT_EQ(Lines("表\n"_sj), (Fields{"表"_sj}));
}

TEST(ReadLine, AtTheEndGivesAnEmptyTextAndKeepsTheCursor)
{
    const std::string text = "only";
    const char* cursor = text.c_str();
    EXPECT_STREQ(ReadLine(cursor), "only");
    const char* end = cursor;
    EXPECT_STREQ(ReadLine(cursor), "");
    EXPECT_EQ(cursor, end);
}

// A line is returned whole whatever its length, with either line end, and
// the reader goes on with the line after it; double-byte characters whose
// second byte is 0x5C stay whole across the old 2000-byte mark.
TEST(ReadLine, LongLinesComeBackWhole)
{
    const std::string fits(2000, 'f');
    const std::string longer(2001, 'L');
    std::string kanji;
    while (kanji.size() < 5000)
        kanji += "表"_sj;
    const std::string huge(300000, 'h');
    EXPECT_EQ(Lines(fits + "\r\n" + longer + "\r\nnext\n" + kanji + "\n" + huge + "\nshort\n" + longer),
              (Fields{fits, longer, "next", kanji, huge, "short", longer}));
}

TEST(ReadCsvField, ReadsQuotedPlainAndSpacedFields)
{
    struct Case {
        const char* text;
        Fields fields;
    };
    const Case cases[] = {
        {"\"a,b\",c", {"a,b", "c"}},
        {" x,y", {"x", "y"}},
        {"a b,c", {"a b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"\"unclosed,x", {"unclosed,x"}},
        {"\"q\"", {"q"}},
        // A doubled quote ends the field; the next quote is taken as the separator.
        {"\"a\"\"b\",c", {"a", "b\"", "c"}},
        {"\"表,ソ\",ｱ"_sj, {"表,ソ"_sj, "ｱ"_sj}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvFields(c.text), c.fields) << c.text;
    const char* end = "";
    EXPECT_STREQ(ReadCsvField(end), "");
}

TEST(ReadCsvFieldEscaped, TakesTwoQuotesAsOneInsideQuotedFields)
{
    struct Case {
        std::string text;
        Fields fields;
    };
    const Case cases[] = {
        {"\"a\"\"b\",c", {"a\"b", "c"}},
        {"\"\"\"\"\"\",x", {"\"\"", "x"}},
        {"\"say \"\"hi\"\", ok\",2", {"say \"hi\", ok", "2"}},
        {"\"\",x", {"", "x"}},
        {" \"a,b\",c", {"a,b", "c"}},
        {"plain\"quote,b", {"plain\"quote", "b"}}, // unquoted: taken as it is
        {"\"unclosed,x", {"unclosed,x"}},
        {"\"ends on two\"\"", {"ends on two\""}},
        // 0x5C and 0x22-free second bytes stay with their lead byte.
        {"\"表\"\"ソ\",ｱ"_sj, {std::string("表\"ソ"_sj), "ｱ"_sj}},
        // A lead byte before the closing quote is alone: dropped.
        {"\"a\x81\",b", {"a", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapedCsvFields(c.text), c.fields) << c.text;
    const char* end = "";
    EXPECT_STREQ(ReadCsvFieldEscaped(end), "");
}

TEST(ReadCsvFieldEscaped, OverlongQuotedFieldIsCutAndPassedOverWhole)
{
    std::string longText;
    for (int i = 0; i < 700; ++i)
        longText += "\"\"表"_sj; // 4 bytes in the file, 3 in the field
    const std::string line = "\"" + longText + "\",next";
    const Fields fields = EscapedCsvFields(line);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_LE(fields[0].size(), 2000u);
    EXPECT_GE(fields[0].size(), 1998u);
    EXPECT_EQ(fields[0].substr(0, 6), std::string("\"表\"表"_sj));
    EXPECT_EQ(sorvi::sjis::SafeCutLength(fields[0], fields[0].size()), fields[0].size()) << "cut between characters";
    EXPECT_EQ(fields[1], "next");
}

TEST(ReadTabNumbers, ReadIntegersAndFixedPointAmounts)
{
    struct IntCase {
        const char* field;
        int value;
    };
    const IntCase ints[] = {{"12", 12}, {" 7", 7},  {"-3", -3}, {"+4", 4},          {"12abc", 12},
                            {"", 0},    {"abc", 0}, {"--1", 0}, {"99999999999", 0}, {"2147483647", 2147483647}};
    for (const IntCase& c : ints) {
        const std::string text = std::string(c.field) + "\tnext";
        const char* cursor = text.c_str();
        EXPECT_EQ(ReadTabInt(cursor), c.value) << c.field;
        EXPECT_STREQ(cursor, "next");
    }
    struct FixedCase {
        const char* field;
        std::int64_t value;
    };
    const FixedCase fixeds[] = {
        {"1.5", 15000},
        {"-0.25", -2500},
        {"12.3456", 123456},
        {" 3", 30000},
        {"+2", 20000},
        {"7.5kg", 75000},
        {"", 0},
        {"x1", 0},
        {"1e3", 10000000},
        {"nan", 0},
        {"inf", 0},
        {"1e300", 0},
        {"123456789.1234", 1234567891234},
        // Halves after scaling go to even.
        {"0.00025", 2},
        {"0.00035", 4},
        {"-0.00025", -2},
        {"0.00125", 12},
        // Taken from the digits: halves a double would miss, and more
        // digits than a double holds.
        {"1.00005", 10000},
        {"0.00015", 2},
        {"900719925474.0993", 9007199254740993},
    };
    for (const FixedCase& c : fixeds) {
        const char* cursor = c.field;
        EXPECT_EQ(ReadTabFixed(cursor).Raw(), c.value) << c.field;
    }
}
