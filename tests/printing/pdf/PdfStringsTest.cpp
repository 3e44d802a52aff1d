/*
 * Checks the two PDF string encoders against exact expected output. PdfTextString keeps plain
 * ASCII without parentheses or backslashes as a literal and writes every other case shown as hex
 * UTF-16 after the byte-order mark, with FFFD for bytes that do not decode. PdfByteString keeps
 * the Shift JIS bytes, and moves to hex where a byte would need escaping.
 */
#include "printing/pdf/PdfStrings.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

using sorvi::pdf::PdfByteString;
using sorvi::pdf::PdfTextString;

TEST(PdfStringsTest, TextStrings)
{
    const std::pair<std::string, const char*> cases[] = {
        {"ABC", "(ABC)"},
        {"", "()"},
        {"a(b", "<FEFF006100280062>"},
        {"a)", "<FEFF00610029>"},
        {"C:\\x", "<FEFF0043003A005C0078>"},
        {"見積書"_sj, "<FEFF898B7A4D66F8>"},
        {"ｱ"_sj, "<FEFFFF71>"}, // half-width katakana is hex too
        {"第1章"_sj, "<FEFF7B2C00317AE0>"},
        {std::string("A\x81", 2), "<FEFF0041FFFD>"}, // lone lead byte at the end
        {std::string("\x85\x40"
                     "B",
                     3),
         "<FEFFFFFD0042>"}, // unassigned code
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PdfTextString(text), expected) << text;
}

TEST(PdfStringsTest, LongTextStringsAreWrittenWhole)
{
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "漢"_sj;
    const std::string s = PdfTextString(text);
    // Five characters for "<FEFF", four hex digits for each of the 1500 characters and one for ">"
    // give 6006, so the string is not cut short.
    EXPECT_EQ(s.size(), 5u + 1500u * 4u + 1u);
    EXPECT_EQ(s.substr(s.size() - 5), "6F22>");
}

TEST(PdfStringsTest, ByteStringsKeepTheShiftJisBytes)
{
    const std::pair<std::string, const char*> cases[] = {
        {"ABC 123", "(ABC 123)"},  {"", "()"},           {"見"_sj, "<8CA9>"},
        {"表示"_sj, "<955C8EA6>"}, // the second byte of 表 is a backslash
        {"(x)", "<287829>"},       {"a\\b", "<615C62>"}, {"ｺ"_sj, "<BA>"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(PdfByteString(text), expected) << text;
}
