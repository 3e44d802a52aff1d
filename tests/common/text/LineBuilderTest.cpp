/*
 * Tests helpers that build tab- and comma-separated lines field by field, the scanners that read
 * them back, cutting at a line end and trimming trailing spaces. Each Append function adds a field
 * followed by its separator, so a finished line is passed through StripTrailingTab or
 * StripTrailingComma before it is read. The round-trip tests check that the readers give back
 * every field and leave their cursor at the terminating zero. The two CSV writers differ only in
 * whether quotes inside a quoted field are doubled.
 */
#include "common/text/LineBuilder.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TextScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(AppendCsvField, QuotesTextsWithSpacesCommasOrQuotes)
{
    struct Case {
        std::string text;
        std::string appended;
    };
    // A field is quoted when it holds a space, comma or quote; an empty field gets only its comma,
    // and double-byte text is not quoted.
    const std::vector<Case> cases = {
        {"plain", "plain,"}, {"a b", "\"a b\","},
        {"a,b", "\"a,b\","}, {"say \"x\"", "\"say \"x\"\","}, // inner quotes are not doubled
        {"", ","},           {"表ソ"_sj, std::string("表ソ"_sj) + ","},
    };
    for (const Case& c : cases) {
        // Starting from "x," shows the field is appended after existing text instead of replacing
        // it.
        std::string line = "x,";
        AppendCsvField(line, c.text);
        EXPECT_EQ(line, "x," + c.appended) << c.text;
    }
}

TEST(AppendCsvFieldEscaped, DoublesQuotesInsideQuotedTexts)
{
    struct Case {
        std::string text;
        std::string appended;
    };
    // A lone quote becomes four: the opening quote, the inner quote doubled, and the closing
    // quote.
    const std::vector<Case> cases = {
        {"plain", "plain,"},
        {"a b", "\"a b\","},
        {"a,b", "\"a,b\","},
        {"say \"x\"", "\"say \"\"x\"\"\","},
        {"\"", "\"\"\"\","},
        {"", ","},
        {"表ソ"_sj, std::string("表ソ"_sj) + ","},
    };
    for (const Case& c : cases) {
        std::string line = "x,";
        AppendCsvFieldEscaped(line, c.text);
        EXPECT_EQ(line, "x," + c.appended) << c.text;
    }
}

TEST(AppendCsvFieldEscaped, FieldsReadBackWithTheEscapedReader)
{
    // Fields chosen to stress the reader: quotes at the start, middle and end, a comma inside
    // quotes, an empty field, a leading space and a double-byte field.
    const std::vector<std::string> fields = {"\"", "a \"b\", c", "", "表\"ソ"_sj, "\"\"", " lead", "end\""};
    std::string line;
    for (const std::string& f : fields)
        AppendCsvFieldEscaped(line, f);
    StripTrailingComma(line);
    std::vector<std::string> back;
    const char* cursor = line.c_str();
    // Exactly as many reads as fields written; each read advances the cursor past its field and
    // separator.
    for (std::size_t i = 0; i < fields.size(); ++i)
        back.emplace_back(ReadCsvFieldEscaped(cursor));
    EXPECT_EQ(back, fields);
    // After the last field the cursor must rest on the terminating zero, so no separator or stray
    // character is left unread.
    EXPECT_STREQ(cursor, "");
}

// A line built field by field, its last separator stripped, reads back with
// the scanners into the same fields.
TEST(LineBuilder, BuiltLinesReadBackIntoTheirFields)
{
    // An empty field and one with a space, which CSV must quote, sit between double-byte and
    // half-width kana fields.
    const std::vector<std::string> fields = {"表"_sj, "", "a b", "ｱ"_sj, "ソ"_sj};
    std::string tabLine;
    std::string csvLine;
    for (const std::string& f : fields) {
        AppendTabField(tabLine, f);
        AppendCsvField(csvLine, f);
    }
    StripTrailingTab(tabLine);
    StripTrailingComma(csvLine);
    std::vector<std::string> fromTabs;
    std::vector<std::string> fromCsv;
    const char* tabCursor = tabLine.c_str();
    const char* csvCursor = csvLine.c_str();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fromTabs.emplace_back(ReadTabField(tabCursor));
        fromCsv.emplace_back(ReadCsvField(csvCursor));
    }
    EXPECT_EQ(fromTabs, fields);
    EXPECT_EQ(fromCsv, fields);
    EXPECT_STREQ(tabCursor, "");
    EXPECT_STREQ(csvCursor, "");
}

TEST(StripTrailingSeparator, RemovesOneSeparatorOnly)
{
    // Only one separator is removed, so a line whose last field is empty ("a\t" with an empty last
    // field) keeps it.
    std::string tabs = "a\t\t";
    StripTrailingTab(tabs);
    EXPECT_EQ(tabs, "a\t");
    std::string none = "a";
    StripTrailingTab(none);
    StripTrailingComma(none);
    EXPECT_EQ(none, "a");
    std::string commas = "a,,";
    StripTrailingComma(commas);
    EXPECT_EQ(commas, "a,");
    // Empty strings and strings without a trailing separator come through unchanged.
    std::string empty;
    StripTrailingTab(empty);
    StripTrailingComma(empty);
    EXPECT_EQ(empty, "");
}

TEST(CutAtLineEnd, CutsAtTheFirstCrOrLf)
{
    // The char buffer form cuts in place and returns the buffer; "\r" is the first break, so the
    // "\n" after it is cut too.
    char buffer[] = "ab\r\ncd\n";
    EXPECT_STREQ(CutAtLineEnd(buffer), "ab");
    // The std::string form truncates the string itself at the first "\n".
    std::string text = std::string("表"_sj) + "x\nrest";
    CutAtLineEnd(text);
    EXPECT_EQ(text, std::string("表"_sj) + "x");
    std::string noEnd = "plain";
    CutAtLineEnd(noEnd);
    EXPECT_EQ(noEnd, "plain");
}

TEST(TrimTrailingSpaces, WidensFullWidthSpacesAndCutsTheTrailingRun)
{
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"名称　　"_sj, "名称"_sj},
        {"a　b "_sj, "a  b"},
        {"   ", ""},
        {"", ""},
        {"表 "_sj, "表"_sj},
        // 0x81 0x40 inside other characters is not a full-width space: "ａ" is
        // 0x82 0x81, so "ａ@" holds the bytes 0x81 0x40 across two characters.
        {"ａ@"_sj, "ａ@"_sj},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        TrimTrailingSpaces(text);
        EXPECT_EQ(text, c.trimmed) << c.text;
        // The same case runs again on a zero-terminated copy to check that the char* form gives
        // the same text.
        std::vector<char> buffer(c.text.begin(), c.text.end());
        buffer.push_back('\0');
        EXPECT_EQ(std::string(TrimTrailingSpaces(buffer.data())), c.trimmed) << c.text;
    }
}
