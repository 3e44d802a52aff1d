/*
 * Tests a BMP reader. ReadBitmapInfo checks the file header and info header of an in-memory image
 * and reports a BitmapStatus. DecodeBitmap turns 1-, 4-, 8-, 24- and 32-bit images into rows of
 * four bytes per pixel (red, green, blue, alpha), top row first. MakeBitmap builds test files with
 * a 40-byte info header, while the bit-field and 12-byte core header cases are built by hand. Each
 * defect in the refusal table is tried on both functions.
 */
#include "common/image/Bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using sorvi::image::BitmapInfo;
using sorvi::image::BitmapStatus;
using sorvi::image::BitmapStatusName;
using sorvi::image::DecodeBitmap;
using sorvi::image::DecodedBitmap;
using sorvi::image::ReadBitmapInfo;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits of v at `at`, low byte first, as the format requires.
void Put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Little-endian 32-bit store, lowest byte first.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A bitmap file image with a 40-byte info header: the colour table is given
// as 0x00RRGGBB values and the rows as they are stored (padding included).
Bytes MakeBitmap(std::int32_t width, std::int32_t height, std::uint16_t bits, const std::vector<std::uint32_t>& palette,
                 const Bytes& rows, std::uint32_t colorsUsed = 0)
{
    // For example, two entries at 8 bits set colours used to 2, since 0 would name all 256.
    if (colorsUsed == 0 && bits <= 8 && palette.size() < (std::size_t{1} << bits))
        colorsUsed = static_cast<std::uint32_t>(palette.size()); // a short table must be named
    // Pixel rows start after the 14-byte file header, the 40-byte info header and 4 bytes per
    // colour entry: 54 + 8 = 62 for two entries.
    const std::size_t offset = 14 + 40 + palette.size() * 4;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Offsets used: 10 pixel offset, 14 header size, 18 width, 22 height (negative for top-down),
    // 26 planes, 28 bits per pixel, 34 size of the pixel data, 46 colours used.
    Put32(b, 10, static_cast<std::uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 34, static_cast<std::uint32_t>(rows.size()));
    Put32(b, 46, colorsUsed);
    for (std::size_t i = 0; i < palette.size(); ++i)
        Put32(b, 54 + i * 4, palette[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    // The file size is written last, once the rows have been appended.
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

std::array<std::uint8_t, 4> Pixel(const DecodedBitmap& d, int x, int y)
{
    // Row(y) gives row y of the decoded image, at 4 bytes per pixel.
    const std::uint8_t* p = d.Row(y) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

struct DecodeCase {
    const char* name;
    Bytes file;
    int width;
    int height;
    std::vector<Rgba> pixels; // top row first
};

// In the 1-bit case, byte 0xA0 holds bits 101 for the bottom row and 0x60 holds 011 for the top,
// each row padded to 4 bytes. In the 4-bit case the high nibble is the left pixel, so 0x20 0x10
// gives indexes 2, 0, 1. Palette values are 0x00RRGGBB, while 24- and 32-bit pixels are stored
// blue, green, red.
std::vector<DecodeCase> DecodeCases()
{
    // clang-format off
    std::vector<DecodeCase> cases;
    // 1 bit, 3 x 2, bottom-up: stored bottom row 1,0,1 then top row 0,1,1.
    cases.push_back({"1 bit bottom-up", MakeBitmap(3, 2, 1, {0x000000, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x60, 0, 0, 0}), 3, 2,
                     {kBlack, kWhite, kWhite, kWhite, kBlack, kWhite}});
    // 4 bits, 3 x 1: indexes 2, 0, 1.
    cases.push_back({"4 bits", MakeBitmap(3, 1, 4, {0xFF0000, 0x00FF00, 0x0000FF}, {0x20, 0x10, 0, 0}), 3, 1,
                     {kBlue, kRed, kGreen}});
    // 8 bits, 2 x 2, top-down, an index beyond the table gives black.
    cases.push_back({"8 bits top-down", MakeBitmap(2, -2, 8, {0xFF0000, 0x00FF00}, {1, 0, 0, 0, 0, 7, 0, 0}), 2, 2,
                     {kGreen, kRed, kRed, kBlack}});
    // 24 bits, 2 x 2 bottom-up, rows padded to 8 bytes.
    cases.push_back({"24 bits bottom-up",
                     MakeBitmap(2, 2, 24, {}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, /* bottom: blue, green */
                                               0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 /* top: red, white */}),
                     2, 2, {kRed, kWhite, kBlue, kGreen}});
    // 32 bits plain: the fourth byte is not alpha.
    cases.push_back({"32 bits plain", MakeBitmap(2, 1, 32, {}, {0, 0, 0xFF, 0x00, 0xFF, 0, 0, 0x80}), 2, 1, {kRed, kBlue}});
    return cases;
    // clang-format on
}

} // namespace

TEST(BitmapTest, DecodesEachBitDepthAndRowOrder)
{
    for (const auto& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        DecodedBitmap d;
        ASSERT_EQ(DecodeBitmap(c.file, d), BitmapStatus::Ok);
        ASSERT_EQ(d.width, c.width);
        ASSERT_EQ(d.height, c.height);
        // No case here carries alpha, so every expected pixel has alpha 255; in the 32-bit case
        // the stored 0x80 is ignored.
        EXPECT_FALSE(d.hasAlpha);
        // The output is packed: width × height × 4 bytes with no row padding.
        ASSERT_EQ(d.rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(Pixel(d, x, y), c.pixels[static_cast<std::size_t>(y * c.width + x)]) << x << "," << y;
    }
}

TEST(BitmapTest, BitFieldsWithAlphaAndCoreHeader)
{
    // 32 bits with a 56-byte header and masks: R in the low byte, alpha high.
    Bytes b(14 + 56, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 14 + 56);
    // Header size 56 at 14 and compression 3 at 30 select bit fields, with the red, green, blue
    // and alpha masks at 54, 58, 62 and 66.
    Put32(b, 14, 56);
    Put32(b, 18, 1);
    Put32(b, 22, 1);
    Put16(b, 26, 1);
    Put16(b, 28, 32);
    Put32(b, 30, 3);
    Put32(b, 54, 0x000000FF);
    Put32(b, 58, 0x0000FF00);
    Put32(b, 62, 0x00FF0000);
    Put32(b, 66, 0xFF000000);
    // Read as the word 0x40302010, these bytes split under the masks into R 0x10, G 0x20, B 0x30
    // and A 0x40.
    b.insert(b.end(), {0x10, 0x20, 0x30, 0x40});
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    DecodedBitmap d;
    ASSERT_EQ(DecodeBitmap(b, d), BitmapStatus::Ok);
    // An alpha mask makes the decoder report alpha.
    EXPECT_TRUE(d.hasAlpha);
    EXPECT_EQ(Pixel(d, 0, 0), (Rgba{0x10, 0x20, 0x30, 0x40}));

    // 12-byte core header, 1 bit, three-byte colour table entries.
    Bytes c(14 + 12 + 6, 0);
    c[0] = 'B';
    c[1] = 'M';
    Put32(c, 10, 14 + 12 + 6);
    Put32(c, 14, 12);
    // In the core header, width, height, planes and bit count are 16-bit fields at 18, 20, 22 and
    // 24.
    Put16(c, 18, 2);
    Put16(c, 20, 1);
    Put16(c, 22, 1);
    Put16(c, 24, 1);
    c[31] = 0xFF; // entry 0 black at 26..28, entry 1 stored blue, green, red at 29..31
    // Byte 0x40 holds pixels 0 and 1 as the bits 0 and 1, that is, black and red.
    c.insert(c.end(), {0x40, 0, 0, 0});
    Put32(c, 2, static_cast<std::uint32_t>(c.size()));
    ASSERT_EQ(DecodeBitmap(c, d), BitmapStatus::Ok);
    EXPECT_EQ(Pixel(d, 0, 0), kBlack);
    EXPECT_EQ(Pixel(d, 1, 0), kRed);
}

TEST(BitmapTest, ImageMayBeFollowedByOtherBytesAndKnowsItsEnd)
{
    Bytes b = MakeBitmap(1, 1, 24, {}, {1, 2, 3, 0});
    const std::size_t size = b.size();
    b.insert(b.end(), {'C', 'h', 'k', 0});
    BitmapInfo info;
    ASSERT_EQ(ReadBitmapInfo(b, info), BitmapStatus::Ok);
    // fileSize is the declared size, not the buffer length, so the bytes after the image are not
    // read as part of it.
    EXPECT_EQ(info.fileSize, size);
    // A 24-bit row of one pixel is 3 bytes, padded to a stride of 4.
    EXPECT_EQ(info.stride, 4u);
}

TEST(BitmapTest, RefusesInvalidHeaders)
{
    // The base case: 2 × 2 at 8 bits with a two-entry table, pixel data at 62 and rows of 4 bytes,
    // 70 bytes in all.
    const Bytes good = MakeBitmap(2, 2, 8, {0, 0xFFFFFF}, {0, 1, 0, 0, 1, 0, 0, 0});
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        // In "colour table past end", a colours-used of 0 names 256 entries, 1024 bytes, far past
        // the 62-byte file. "offset inside table" points the pixels at 58, inside the table from
        // 54 to 62. "rows past end" asks for three rows of 4 bytes where two are stored.
        BitmapStatus expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"empty", [](Bytes& b) { b.clear(); }, BitmapStatus::TooShort},
        {"short", [](Bytes& b) { b.resize(17); }, BitmapStatus::TooShort},
        {"magic", [](Bytes& b) { b[1] = 'A'; }, BitmapStatus::NotBitmap},
        {"file size beyond bytes", [](Bytes& b) { Put32(b, 2, static_cast<std::uint32_t>(b.size() + 1)); }, BitmapStatus::BadFileSize},
        {"file size below headers", [](Bytes& b) { Put32(b, 2, 20); }, BitmapStatus::BadFileSize},
        {"file size huge", [](Bytes& b) { Put32(b, 2, 0xFFFFFFFF); }, BitmapStatus::BadFileSize},
        {"truncated rows", [](Bytes& b) { b.pop_back(); Put32(b, 2, static_cast<std::uint32_t>(b.size())); }, BitmapStatus::PixelDataOutsideFile},
        {"header size", [](Bytes& b) { Put32(b, 14, 64); }, BitmapStatus::BadHeaderSize},
        {"header size huge", [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0); }, BitmapStatus::BadHeaderSize},
        {"planes", [](Bytes& b) { Put16(b, 26, 2); }, BitmapStatus::BadPlanes},
        {"16 bits", [](Bytes& b) { Put16(b, 28, 16); }, BitmapStatus::UnsupportedBitCount},
        {"0 bits", [](Bytes& b) { Put16(b, 28, 0); }, BitmapStatus::UnsupportedBitCount},
        {"run-length", [](Bytes& b) { Put32(b, 30, 1); }, BitmapStatus::UnsupportedCompression},
        {"bit fields on 8 bits", [](Bytes& b) { Put32(b, 30, 3); }, BitmapStatus::UnsupportedCompression},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, BitmapStatus::BadDimensions},
        {"negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFFE); }, BitmapStatus::BadDimensions},
        {"zero height", [](Bytes& b) { Put32(b, 22, 0); }, BitmapStatus::BadDimensions},
        {"lowest height", [](Bytes& b) { Put32(b, 22, 0x80000000); }, BitmapStatus::BadDimensions},
        {"too wide", [](Bytes& b) { Put32(b, 18, 40000); }, BitmapStatus::BadDimensions},
        {"too many pixels", [](Bytes& b) { Put32(b, 18, 30000); Put32(b, 22, 30000); }, BitmapStatus::BadDimensions},
        {"colours used beyond depth", [](Bytes& b) { Put32(b, 46, 257); }, BitmapStatus::BadPalette},
        {"colour table past end", [](Bytes& b) { Put32(b, 46, 0); b.resize(14 + 40 + 8); Put32(b, 2, static_cast<std::uint32_t>(b.size())); }, BitmapStatus::BadPalette},
        {"offset inside table", [](Bytes& b) { Put32(b, 10, 14 + 40 + 4); }, BitmapStatus::BadPixelOffset},
        {"offset past end", [](Bytes& b) { Put32(b, 10, 0xFFFFFFFF); }, BitmapStatus::BadPixelOffset},
        {"rows past end", [](Bytes& b) { Put32(b, 22, 3); }, BitmapStatus::PixelDataOutsideFile},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = good;
        c.spoil(b);
        BitmapInfo info;
        // The status is read a second time only to print its name when the check fails.
        EXPECT_EQ(ReadBitmapInfo(b, info), c.expected) << BitmapStatusName(ReadBitmapInfo(b, info));
        DecodedBitmap d;
        // Both entry points refuse each defect with the same status.
        EXPECT_EQ(DecodeBitmap(b, d), c.expected);
        // A refused decode leaves no pixels behind.
        EXPECT_TRUE(d.rgba.empty());
    }
}

TEST(BitmapTest, RefusesBadBitFieldMasks)
{
    Bytes b(14 + 40 + 12, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The masks follow the 40-byte header, so the pixels start at 14 + 40 + 12 = 66.
    Put32(b, 10, static_cast<std::uint32_t>(b.size()));
    Put32(b, 14, 40);
    Put32(b, 18, 1);
    Put32(b, 22, 1);
    Put16(b, 26, 1);
    Put16(b, 28, 32);
    Put32(b, 30, 3);
    // These masks put red in the third byte and blue in the first, with no alpha mask.
    Put32(b, 54, 0x00FF0000);
    Put32(b, 58, 0x0000FF00);
    Put32(b, 62, 0x000000FF);
    b.insert(b.end(), {0x11, 0x22, 0x33, 0});
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    DecodedBitmap d;
    ASSERT_EQ(DecodeBitmap(b, d), BitmapStatus::Ok);
    // The word 0x00332211 gives R 0x33, G 0x22 and B 0x11, and alpha 255 since there is no alpha
    // mask.
    EXPECT_EQ(Pixel(d, 0, 0), (Rgba{0x33, 0x22, 0x11, 255}));

    // A mask with no bits set is refused.
    Put32(b, 58, 0); // empty green mask
    EXPECT_EQ(DecodeBitmap(b, d), BitmapStatus::BadMasks);
    // So is a mask whose set bits do not form one run.
    Put32(b, 58, 0x0000F0F0); // two runs of bits
    EXPECT_EQ(DecodeBitmap(b, d), BitmapStatus::BadMasks);
}
