/*
 * Tests the temporary-string helpers. CutSjis and TempCutSjis cut Shift-JIS text to a byte length
 * without leaving half a character, TempStr copies text into a ring of 512-byte slots, and TempBuf
 * hands out zero-filled slots from a separate scratch ring. StrCopyN is a bounded copy that also
 * keeps double-byte characters whole. The ring tests show that the 17th take returns the first
 * slot, so a result stays valid through 15 further takes of its ring, and that each thread has its
 * own rings.
 */
#include "common/text/TempString.h"

#include "common/text/SjisLiteral.h"
#include "tests/support/ByteString.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using sorvi::test::Bytes;

// One cut: the input bytes, the length to cut to, and the expected text.
struct CutCase {
    std::string text;
    int len;
    std::string expected;
};

// Names a case by its byte count and target length.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.text.size() << " bytes to " << c.len;
}

class CutSjisTable : public testing::TestWithParam<CutCase> {};

} // namespace

TEST_P(CutSjisTable, CutsWithoutSplittingADoubleByteCharacter)
{
    const CutCase& c = GetParam();
    // The buffer is zero-filled and larger than any case's text, so the copy is always terminated.
    char buffer[64] = {};
    std::memcpy(buffer, c.text.data(), c.text.size());
    // CutSjis works in place and returns the buffer it was given.
    EXPECT_EQ(CutSjis(buffer, c.len), buffer);
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(std::string(TempCutSjis(c.text.c_str(), c.len)), c.expected);
}

// When the cut would leave a lead byte last, that byte becomes a space so the length is kept; a
// length of zero or below gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cuts, CutSjisTable,
    testing::Values(CutCase{"表示"_sj, 3, Bytes({0x95, 0x5C, ' '})},               // split character becomes a space
                    CutCase{"表示"_sj, 4, "表示"_sj},                              // exactly the length: unchanged
                    CutCase{"表示"_sj, 2, "表"_sj},                                // 0x5C trail byte kept with its lead
                    CutCase{"ABCDEFGHIJ", 4, "ABCD"}, CutCase{"ABC", 10, "ABC"},   // shorter: unchanged
                    CutCase{"ソソソ"_sj, 5, Bytes({0x83, 0x5C, 0x83, 0x5C, ' '})}, // 0x5C trails are not lead bytes
                    CutCase{"aソ"_sj, 2, "a "}, CutCase{"ｱｲｳｴ"_sj, 3, "ｱｲｳ"_sj},   // half-width kana are single bytes
                    CutCase{"ｱ表"_sj, 2, "ｱ "_sj}, CutCase{"ｱ表"_sj, 3, "ｱ表"_sj}, CutCase{"abc", 0, ""},
                    CutCase{"abc", -1, ""}, CutCase{"", 3, ""}));

TEST(TempStr, CopiesIntoASlotAndNullGivesEmpty)
{
    const char* source = "見積書"_sj;
    char* copy = TempStr(source);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy, source);
    EXPECT_STREQ(TempStr(nullptr), "");
}

TEST(TempStr, LongTextKeeps511BytesWithoutALoneLeadByte)
{
    // 600 bytes are cut to 511, leaving room for the terminator in a 512-byte slot.
    const std::string ascii(600, 'x');
    EXPECT_EQ(std::string(TempStr(ascii.c_str())), std::string(511, 'x'));

    // 510 single bytes and then a double-byte character over the 511th byte.
    const std::string mixed = std::string(510, 'x') + "表表"_sj;
    EXPECT_EQ(std::string(TempStr(mixed.c_str())), std::string(510, 'x'));
    // A length beyond 511 is capped the same way by TempCutSjis.
    EXPECT_EQ(std::string(TempCutSjis(mixed.c_str(), 600)), std::string(510, 'x'));
}

TEST(TempBuf, GivesAZeroFilledSlot)
{
    char* slot = TempBuf();
    // All 512 bytes are zero, so a fresh slot is cleared whole, not just its first byte.
    EXPECT_TRUE(std::all_of(slot, slot + 512, [](char c) { return c == 0; }));
    // The slot is dirtied and 15 more are taken, so the next take is the 17th, which wraps back to
    // it and clears it again.
    std::memset(slot, 'y', 511);
    for (int i = 0; i < 15; ++i)
        TempBuf();
    char* again = TempBuf();
    EXPECT_EQ(again, slot);
    EXPECT_TRUE(std::all_of(again, again + 512, [](char c) { return c == 0; }));
}

TEST(TempStr, AResultStaysValidFor15FurtherTakesAndTheRingsAreSeparate)
{
    char* first = TempStr("first");
    std::vector<char*> others;
    for (int i = 0; i < 15; ++i) {
        others.push_back(TempStr("other"));
        // Interleaving TempBuf calls shows the scratch ring does not advance TempStr's ring.
        TempBuf(); // the scratch ring does not touch the copy ring
    }
    EXPECT_STREQ(first, "first");
    for (char* p : others)
        EXPECT_NE(p, first);
    char* seventeenth = TempStr("new");
    EXPECT_EQ(seventeenth, first);
    EXPECT_STREQ(first, "new");
}

TEST(TempStr, EachThreadHasItsOwnRings)
{
    char* mine = TempStr("main thread");
    char* mineScratch = TempBuf();
    std::strcpy(mineScratch, "main scratch");
    std::vector<char*> theirs;
    // 40 takes on the other thread wrap its rings more than twice, yet the main thread's slots
    // keep their text and none are shared.
    std::thread other([&] {
        for (int i = 0; i < 40; ++i) {
            theirs.push_back(TempStr("other thread"));
            std::strcpy(TempBuf(), "other scratch");
        }
    });
    other.join();
    EXPECT_STREQ(mine, "main thread");
    EXPECT_STREQ(mineScratch, "main scratch");
    for (char* p : theirs)
        EXPECT_NE(p, mine);
}

TEST(StrCopyN, CopiesAtMostSizeMinusOneBytesAndTerminates)
{
    char dst[8];
    // Filling with '#' shows what is written: a size of 5 stores "abcd" and its zero at index 4,
    // leaving index 5 untouched.
    std::memset(dst, '#', sizeof dst);
    EXPECT_EQ(StrCopyN(dst, "abcdefghij", 5), dst);
    EXPECT_STREQ(dst, "abcd");
    EXPECT_EQ(dst[5], '#');

    StrCopyN(dst, "ab", sizeof dst);
    EXPECT_STREQ(dst, "ab");
    StrCopyN(dst, nullptr, sizeof dst);
    EXPECT_STREQ(dst, "");

    // "a表" is 3 bytes: 3 bytes of room hold "a" and not half of 表.
    StrCopyN(dst, "a表x"_sj, 3);
    EXPECT_STREQ(dst, "a");
    StrCopyN(dst, "a表x"_sj, 4);
    EXPECT_STREQ(dst, "a表"_sj);

    std::memset(dst, '#', sizeof dst);
    // A size of 0 writes nothing at all, and a size of 1 writes only the terminating zero.
    StrCopyN(dst, "abc", 0); // no room even for the zero
    EXPECT_EQ(dst[0], '#');
    StrCopyN(dst, "abc", 1);
    EXPECT_STREQ(dst, "");
}
