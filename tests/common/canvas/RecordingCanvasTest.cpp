/*
 * Tests the recording canvas. One call of each drawing kind is recorded and dumped as text,
 * measured with a fixed width rule, and serialised and read back. Malformed byte lists must be
 * refused with the list emptied. Logical font names must map to the IPA fonts.
 */
#include "common/canvas/FontSubstitution.h"
#include "common/canvas/RecordingCanvas.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace sorvi::canvas;
using namespace sorvi::sjis_literal;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

// One of every item, with values that tell their fields apart.
DisplayList EveryItem()
{
    RecordingCanvas c;
    c.SetFont({"ＭＳ 明朝"_sj, 18, true, false, true, 0x123456});
    c.SetPen({6, PenStyle::DashDotDot, 0x0000FF});
    c.SetBrush({true, 0xABCDEF});
    // An empty brush is recorded as a second item of its own, dumped as "brush none".
    c.SetBrush({});
    // The backslash passes through unchanged: the dump shows the text exactly as given, within
    // quotes.
    c.Text({-5, 7}, "\\12,345");
    c.Line({1, 2}, {3, 4});
    const Point points[] = {{0, 0}, {10, -1}, {20, 5}};
    c.Polyline(points);
    c.Rectangle({10, 20, 30, 40});
    c.RoundRect({1, 2, 300, 400}, 15, 16);
    // A 2x1 bitmap has four RGBA bytes per pixel, 8 in all; the dump shows only its size, but
    // serialisation carries the pixels.
    sorvi::image::DecodedBitmap bitmap;
    bitmap.width = 2;
    bitmap.height = 1;
    bitmap.rgba = {1, 2, 3, 255, 4, 5, 6, 255};
    c.StretchBitmap({0, 0, 100, 50}, bitmap);
    return c.TakeItems();
}

// One line per item in recording order; colours print as #RRGGBB, so 0x123456 becomes #123456, and
// the font flags true, false, true print as bold and underline.
const std::string kEveryItemDump = std::string("font \"") + "ＭＳ 明朝"_sj +
                                   "\" 18 bold underline #123456\n"
                                   "pen 6 dashdotdot #0000FF\n"
                                   "brush #ABCDEF\n"
                                   "brush none\n"
                                   "text -5 7 \"\\12,345\"\n"
                                   "line 1 2 3 4\n"
                                   "polyline 0 0 10 -1 20 5\n"
                                   "rect 10 20 30 40\n"
                                   "roundrect 1 2 300 400 15 16\n"
                                   "bitmap 0 0 100 50 2x1\n";

} // namespace

TEST(RecordingCanvas, DumpsEveryItemInItsOrder)
{
    EXPECT_EQ(DumpDisplayList(EveryItem()), kEveryItemDump);
}

TEST(RecordingCanvas, MeasuresBytesTimesHalfThePixelHeight)
{
    RecordingCanvas c;
    c.SetFont({"x", 17});
    EXPECT_EQ(c.MeasureText("ABCD").width, 34);
    EXPECT_EQ(c.MeasureText("ABC").width, 25); // 25.5 truncated
    // The Shift_JIS character is two bytes, so its width is one full height, 17.
    EXPECT_EQ(c.MeasureText("見"_sj).width, 17);
    EXPECT_EQ(c.MeasureText("ABC").height, 17);
    c.SetFont({"x", 87});
    EXPECT_EQ(c.MeasureText("").width, 0);
    // Two bytes times 43.5 is exactly 87, so nothing is truncated here.
    EXPECT_EQ(c.MeasureText("AB").width, 87);
}

TEST(RecordingCanvas, SerialisedListReadsBackAndReplaysTheSame)
{
    const DisplayList items = EveryItem();
    const std::string bytes = SerialiseDisplayList(items);
    DisplayList back;
    ASSERT_TRUE(DeserialiseDisplayList(Bytes(bytes), back));
    EXPECT_EQ(DumpDisplayList(back), kEveryItemDump);
    EXPECT_EQ(SerialiseDisplayList(back), bytes); // the pixels and every field came back
    RecordingCanvas replayed;
    // Replaying onto a fresh canvas must record the same items, so that canvas's own dump matches
    // too.
    ReplayDisplayList(back, replayed);
    EXPECT_EQ(replayed.Dump(), kEveryItemDump);

    DisplayList empty;
    ASSERT_TRUE(DeserialiseDisplayList(Bytes(SerialiseDisplayList({})), empty));
    EXPECT_TRUE(empty.empty());
}

TEST(RecordingCanvas, RefusesBytesThatAreNotAWholeList)
{
    const std::string good = SerialiseDisplayList(EveryItem());
    DisplayList items;
    // Every cut-off list is refused, and the list is left empty.
    for (std::size_t size = 0; size < good.size(); ++size) {
        // items is refilled before each try, so its emptiness afterwards shows that the failed
        // read cleared it.
        items = EveryItem();
        EXPECT_FALSE(DeserialiseDisplayList(Bytes(good.substr(0, size)), items)) << size;
        EXPECT_TRUE(items.empty());
    }
    // Builds a header the way the cases assume: magic "SVDL", version 1, then the item count, each
    // 32-bit value least significant byte first.
    const auto header = [](std::uint32_t count) {
        std::string s = "SVDL";
        s += std::string("\x01\x00\x00\x00", 4);
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((count >> (8 * i)) & 0xFF);
        return s;
    };
    // Writes the value's unsigned bits as 4 bytes, low byte first, so -1 becomes FF FF FF FF.
    const auto i32 = [](std::int32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
        return s;
    };
    const std::string rect = i32(0) + i32(0) + i32(10) + i32(10);
    struct Case {
        const char* why;
        std::string bytes;
    };
    // Each length or count promises more than the bytes hold, and must be refused rather than read
    // past the end: 0xFFFFFFFF items with one byte, text of 1000 with 2 bytes, 0x20000000 points
    // with 8 bytes, 2x2 RGBA pixels needing 16 bytes with 15.
    const Case cases[] = {
        {"trailing byte", good + "x"},
        {"other magic", "SVDM" + good.substr(4)},
        {"other version", good.substr(0, 4) + i32(2) + good.substr(8)},
        {"count beyond the bytes", header(0xFFFFFFFF) + std::string(1, '\x04')},
        {"unknown tag", header(1) + std::string(1, '\x09')},
        {"pen style 5", header(1) + std::string(1, '\x01') + i32(1) + std::string(1, '\x05') + i32(0)},
        {"brush flag 2", header(1) + std::string(1, '\x02') + std::string(1, '\x02') + i32(0)},
        {"text longer than the bytes", header(1) + std::string(1, '\x03') + i32(0) + i32(0) + i32(1000) + "ab"},
        {"more points than bytes", header(1) + std::string(1, '\x05') + i32(0x20000000) + i32(1) + i32(2)},
        {"bitmap of width 0", header(1) + std::string(1, '\x08') + rect + i32(0) + i32(1) + std::string(1, '\0')},
        {"bitmap beyond the decoder's limit",
         header(1) + std::string(1, '\x08') + rect + i32(40000) + i32(1) + std::string(1, '\0')},
        {"bitmap pixels missing",
         header(1) + std::string(1, '\x08') + rect + i32(2) + i32(2) + std::string(1, '\0') + std::string(15, 'p')},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DeserialiseDisplayList(Bytes(c.bytes), items)) << c.why;
        EXPECT_TRUE(items.empty()) << c.why;
    }
}

TEST(FontSubstitution, LogicalNamesGoToTheIpaFontsAndOthersStayAsTheyAre)
{
    struct Case {
        const char* face;
        const char* family;
    };
    const Case cases[] = {
        {"ＭＳ 明朝"_sj, "IPAMincho"},
        {"ＭＳ ゴシック"_sj, "IPAGothic"},
        {"ＭＳ Ｐ明朝"_sj, "IPAPMincho"},
        {"ＭＳ Ｐゴシック"_sj, "IPAPGothic"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"ＭＳ明朝"_sj, reinterpret_cast<const char*>(u8"ＭＳ明朝")}, // not the logical name
    };
    // A face without a substitute comes back unchanged, but as UTF-8 rather than Shift_JIS, as the
    // last case expects.
    for (const Case& c : cases)
        EXPECT_EQ(FontFamilyFor(c.face), c.family) << c.family;
    // Only the four logical names above have substitutes.
    EXPECT_EQ(FontSubstitutes().size(), 4u);
}
