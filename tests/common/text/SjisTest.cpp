#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "tests/support/ByteString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace sorvi::sjis;

namespace {

using sorvi::test::Bytes;

std::string Utf8(const char8_t* s)
{
    return reinterpret_cast<const char*>(s);
}

} // namespace

// The literal operator and the run-time conversion must agree byte for byte,
// including the codes that trip up naive Shift-JIS handling.
struct TrickyChar {
    const char* literal;    // via _sj
    const char8_t* unicode; // the same text as UTF-8
    std::string cp932;      // expected bytes
};

class TrickyCharacters : public testing::TestWithParam<TrickyChar> {};

TEST_P(TrickyCharacters, LiteralAndConversionGiveTheSameBytes)
{
    const TrickyChar& t = GetParam();
    EXPECT_EQ(std::string(t.literal), t.cp932);
    const Conversion to = FromUtf8(Utf8(t.unicode));
    ASSERT_TRUE(to.ok);
    EXPECT_EQ(to.text, t.cp932);
    const Conversion back = ToUtf8(t.cp932);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, Utf8(t.unicode));
}

INSTANTIATE_TEST_SUITE_P(Cp932, TrickyCharacters,
                         testing::Values(TrickyChar{"表"_sj, u8"表", Bytes({0x95, 0x5C})}, // 0x5C trail byte
                                         TrickyChar{"ソ"_sj, u8"ソ", Bytes({0x83, 0x5C})}, // 0x5C trail byte
                                         TrickyChar{"ｱｲｳ"_sj, u8"ｱｲｳ",
                                                    Bytes({0xB1, 0xB2, 0xB3})},            // half-width katakana
                                         TrickyChar{"①"_sj, u8"①", Bytes({0x87, 0x40})},   // NEC row 13
                                         TrickyChar{"㈱"_sj, u8"㈱", Bytes({0x87, 0x8A})}, // NEC row 13
                                         TrickyChar{"髙"_sj, u8"髙", Bytes({0xFB, 0xFC})}, // IBM extension
                                         TrickyChar{"～"_sj, u8"～", Bytes({0x81, 0x60})}, // full-width tilde
                                         TrickyChar{"a見b"_sj, u8"a見b", Bytes({'a', 0x8C, 0xA9, 'b'})}));

TEST(SjisLiteral, IsZeroTerminatedAndUsableInConstantTables)
{
    static constexpr const char* kTable[] = {"見積書"_sj, "plain"_sj, ""_sj};
    EXPECT_EQ(std::strlen(kTable[0]), 6u);
    EXPECT_STREQ(kTable[1], "plain");
    EXPECT_STREQ(kTable[2], "");
    static_assert(sorvi::sjis_literal::lookup(0x8868) == 0x955C); // 表
    static_assert(sorvi::sjis_literal::lookup(0x1F600) == 0);     // no CP932 form
}

TEST(SjisBytes, LeadTrailAndKanaClasses)
{
    EXPECT_TRUE(IsLeadByte('\x81'));
    EXPECT_TRUE(IsLeadByte('\x9F'));
    EXPECT_TRUE(IsLeadByte('\xE0'));
    EXPECT_TRUE(IsLeadByte('\xFC'));
    EXPECT_FALSE(IsLeadByte('\x80'));
    EXPECT_FALSE(IsLeadByte('\xA0'));
    EXPECT_FALSE(IsLeadByte('\xB1')); // half-width kana is a single byte
    EXPECT_FALSE(IsLeadByte('\xFD'));
    EXPECT_TRUE(IsTrailByte('\x5C'));
    EXPECT_FALSE(IsTrailByte('\x7F'));
    EXPECT_TRUE(IsHalfWidthKana('\xA1'));
    EXPECT_TRUE(IsHalfWidthKana('\xDF'));
    EXPECT_FALSE(IsHalfWidthKana('\xE0'));
}

TEST(SjisBytes, TrailPositionIsFoundFromTheStart)
{
    const std::string s = std::string("a") + "表ソ"_sj + "\\";
    // a | 95 5C | 83 5C | 5C
    EXPECT_FALSE(IsTrailAt(s, 1));
    EXPECT_TRUE(IsTrailAt(s, 2));
    EXPECT_FALSE(IsTrailAt(s, 3));
    EXPECT_TRUE(IsTrailAt(s, 4));
    EXPECT_FALSE(IsTrailAt(s, 5)); // a real backslash
}

TEST(SjisCut, NeverSplitsADoubleByteCharacter)
{
    const std::string s = std::string("ab") + "表"_sj + "ｱ"_sj + "見"_sj; // a b 95 5C B1 8C A9
    struct Case {
        std::size_t max;
        std::size_t expected;
    };
    for (const Case c :
         {Case{0, 0}, Case{2, 2}, Case{3, 2}, Case{4, 4}, Case{5, 5}, Case{6, 5}, Case{7, 7}, Case{100, 7}}) {
        EXPECT_EQ(SafeCutLength(s, c.max), c.expected) << "max " << c.max;
    }
    EXPECT_EQ(SafeCut(s, 3), "ab");

    // Long single-byte runs before, between and after the characters.
    const std::string runs = std::string("0123456789") + "表"_sj + "abcdefghijklmnopq" + "見"_sj + "\x80rstuvwxy";
    for (const Case c : {Case{9, 9}, Case{10, 10}, Case{11, 10}, Case{12, 12}, Case{29, 29}, Case{30, 29}, Case{31, 31},
                         Case{40, 40}, Case{41, 40}, Case{100, 40}})
        EXPECT_EQ(SafeCutLength(runs, c.max), c.expected) << "max " << c.max;
}

TEST(SjisCut, DropsALoneLeadByteAtTheEnd)
{
    const std::string s = std::string("ab") + "\x95";
    EXPECT_EQ(SafeCutLength(s, 10), 2u);
    const std::string withZero = std::string("ab\x95", 3) + std::string(1, '\0');
    EXPECT_EQ(SafeCutLength(withZero, 3), 2u);
}

TEST(SjisConversion, RefusesWhatCp932CannotHold)
{
    const std::string text = Utf8(u8"見積😀書");
    const Conversion c = FromUtf8(text);
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.errorOffset, 6u);          // after the two three-byte characters
    EXPECT_FALSE(FromUtf8("\xE8\xA1").ok); // truncated UTF-8
    EXPECT_FALSE(FromUtf8("\xFF").ok);     // not UTF-8 at all
}

TEST(SjisConversion, RefusesInvalidCp932)
{
    EXPECT_FALSE(ToUtf8(std::string("ab\x95")).ok);         // lone lead byte
    const Conversion c = ToUtf8(std::string("ab\x85\x40")); // unassigned row
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.errorOffset, 2u);
}

TEST(SjisConversion, BackslashStaysABackslash)
{
    // CP932 keeps 0x5C as U+005C (a path separator in Windows paths); only its
    // display is the yen sign.
    const Conversion c = ToUtf8("a\\b");
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.text, "a\\b");
}

TEST(SjisDisplay, ShowsTheSingleByte5CAsTheYenSignAndInvalidBytesAsReplacements)
{
    struct Case {
        std::string cp932;
        std::string shown;
    };
    const Case cases[] = {
        {"\\12,345-", Utf8(u8"¥12,345-")},
        {"表"_sj, Utf8(u8"表")}, // 0x95 0x5C: the 0x5C belongs to the kanji
        {"a\x81 b", Utf8(u8"a\uFFFD b")},
        {std::string("ab\x85\x40\\"), Utf8(u8"ab\uFFFD@¥")},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToDisplayUtf8(c.cp932), c.shown) << c.cp932;
}

TEST(SjisPaths, ConvertBothWaysAndRefuseWhatCannotBeHeld)
{
    const auto path = PathFromSjis("業者.txt"_sj);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->native(), Utf8(u8"業者.txt"));
    const auto back = PathToSjis(*path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, std::string("業者.txt"_sj));
    EXPECT_FALSE(PathToSjis(std::filesystem::path(Utf8(u8"/tmp/😀/a"))).has_value());
    EXPECT_FALSE(PathFromSjis("\x81").has_value());
}

TEST(SjisPaths, TheLossyConversionMarksWhatCannotBeHeld)
{
    const struct {
        std::string native;
        std::string cp932;
    } cases[] = {
        {Utf8(u8"業者.txt"), "業者.txt"_sj},
        {Utf8(u8"/tmp/😀/a"), "/tmp/?/a"},
        {Utf8(u8"한국見積"), std::string("??") + "見積"_sj},
        {std::string("a\xFF\xC3"
                     "b"),
         "a??b"},                              // bytes that are no UTF-8
        {std::string("end\xE6\x97"), "end??"}, // a character cut short
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathToSjisLossy(std::filesystem::path(c.native)), c.cp932) << c.native;
}
