#include "common/text/CaseFold.h"
#include "common/text/NumberParse.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sorvi::text;

namespace {

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

// "ビ" is 0x83 0x72 (second byte 'r') and "コ" is 0x83 0x52 (second byte
// 'R'): folding the second byte would make them the same character.
TEST(CaseFold, FoldsSingleByteLettersOnly)
{
    ASSERT_EQ(std::string("ビ"_sj), "\x83\x72");
    ASSERT_EQ(std::string("コ"_sj), "\x83\x52");
    EXPECT_EQ(UpperSjis("abビz"_sj), std::string("ABビZ"_sj));
    EXPECT_TRUE(EqualNoCase("abc", "ABC"));
    EXPECT_FALSE(EqualNoCase("ビ"_sj, "コ"_sj));
    EXPECT_FALSE(EqualNoCase("ab", "abc"));
    EXPECT_TRUE(EqualNoCase("xビ"_sj, "Xビ"_sj));
    EXPECT_FALSE(EqualNoCase("ａ"_sj, "Ａ"_sj)); // full-width letters are not folded
    EXPECT_TRUE(StartsWithNoCase("UrlFoo", "url"));
    EXPECT_FALSE(StartsWithNoCase("ビ"_sj, "\x83")); // ends inside a character
}

// Matches start and end on character boundaries only: a second byte that
// equals the key's first byte ("表" is 0x95 0x5C, "ビ" 0x83 0x72 = 'r') is
// passed over, and only single-byte letters fold.
TEST(FindNoCase, FindsTheFirstMatchOnCharacterBoundaries)
{
    constexpr std::size_t npos = std::string::npos;
    struct Case {
        std::string text;
        std::string find;
        std::size_t at;
    };
    const std::vector<Case> cases = {
        {"abc", "ABC", 0},
        {"abc", "abcd", npos},
        {"xyz", "", npos},
        {"ab", "B", 1},
        {"Program Files", "fILES", 8},
        {"表示Path"_sj, "path", 4},
        {"表x\\X"_sj, "\\x", 3},
        {"表x"_sj, "\\X", npos},
        {"ビR"_sj, "r", 2},
        {"ビ"_sj, "R", npos},
        {"ビ"_sj, "r", npos},
        {"x表"_sj, "\\", npos},
        {"x表"_sj, "\x95", npos}, // would end inside the character
        {"aビr表"_sj, "ビR表"_sj, 1},
        {"ａbc"_sj, "Ａbc"_sj, npos},
        {"ｱaｱA"_sj, "ｱA"_sj, 0},
        {"abab", "BA", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindNoCase(c.text, c.find), c.at) << c.text << " / " << c.find;
}

TEST(CompareByLength, ShorterFirstThenWithoutCaseInCodeOrder)
{
    struct Case {
        std::string a;
        std::string b;
        int sign;
    };
    const std::vector<Case> cases = {
        {"B", "aa", -1},
        {"aa", "B", 1},
        {"ab", "AB", 0},
        {"ab", "AC", -1},
        {"b", "A", 1},
        {"", "", 0},
        {"ビ"_sj, "コ"_sj, 1},
        {"_", "a", 1},               // letters compare upper-cased: 'A' (0x41) before '_' (0x5F)
        {"\xE0\x40", "\x81\x40", 1}, // bytes compare unsigned
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sign(CompareByLength(c.a, c.b)), c.sign) << c.a << " / " << c.b;
}

TEST(ReplaceTextNoCase, ReplacesTheFirstMatchOnCharacterBoundaries)
{
    struct Case {
        std::string text;
        std::string find;
        std::string replacement;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"C:\\Old\\Folder\\x", "c:\\old\\folder", "/home/u", "/home/u\\x"},
        {"aXa", "x", "yy", "ayya"},
        {"abab", "B", "-", "a-ab"},
        {"none", "zz", "y", "none"},
        {"text", "", "y", "text"},
        // "表" is 0x95 0x5C: its second byte is not the '\' of "\x".
        {"表x\\X"_sj, "\\x", "/", "表x/"_sj},
        {"表x"_sj, "\\X", "/", "表x"_sj},
        {"ビ"_sj, "コ"_sj, "x", "ビ"_sj},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceTextNoCase(c.text, c.find, c.replacement), c.result) << c.text;
}

TEST(StrToIntDefault, AcceptsOnlyWholeDecimalNumbers)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"12", 12},
                          {"0", 0},
                          {"007", 7},
                          {"12abc", -9},
                          {"-5", -9},
                          {"+5", -9},
                          {" 5", -9},
                          {"5 ", -9},
                          {"", -9},
                          {"99999999999", -9},
                          {"2147483647", 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(StrToIntDefault(c.text, -9), c.value) << c.text;
}
