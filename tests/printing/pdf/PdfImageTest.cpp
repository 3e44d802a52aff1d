/*
 * Checks ImageFromBitmapFile, which reads the bytes of a bitmap file into PDF image data. 1- and
 * 4-bit files stay indexed, keeping a palette index per pixel, and 8- and 24-bit files become RGB
 * triples. Truncated or empty input gives no value. Inputs come from BuildBitmapFile, which takes
 * a size, a bit depth, a BGR palette and a function giving each pixel's value.
 */
#include "printing/pdf/PdfImage.h"

#include "tests/printing/pdf/BitmapFileBuilder.h"

#include <gtest/gtest.h>

using pdftest::Bgr;
using pdftest::BuildBitmapFile;
using sorvi::pdf::ImageFromBitmapFile;

TEST(PdfImageTest, OneAndFourBitBitmapsKeepTheirPaletteIndexes)
{
    // 1 bit: 10 pixels wide (two bytes a row, padded), top row 1 0 1 0 ..., bottom row inverted.
    const auto one = BuildBitmapFile(10, 2, 1, {{0, 0, 0}, {0x30, 0x20, 0x10}},
                                     [](int x, int y) { return static_cast<std::uint32_t>((x + y + 1) % 2); });
    const auto image1 = ImageFromBitmapFile(one);
    ASSERT_TRUE(image1.has_value());
    EXPECT_TRUE(image1->Indexed);
    EXPECT_EQ(image1->Width, 10);
    EXPECT_EQ(image1->Height, 2);
    ASSERT_EQ(image1->Palette.size(), 2u);
    // Bgr lists blue first, so {0x30, 0x20, 0x10} reads back as red 0x10, green 0x20, blue 0x30.
    EXPECT_EQ(image1->Palette[1].red, 0x10);
    EXPECT_EQ(image1->Palette[1].green, 0x20);
    EXPECT_EQ(image1->Palette[1].blue, 0x30);
    EXPECT_EQ(image1->Pixels, (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));

    // 4 bits, odd width, an index past the colour table (kept: it reads as 000000).
    std::vector<Bgr> palette(3, Bgr{1, 2, 3});
    // x * 5 gives indexes 0, 5 and 10 against a 3-entry palette; 5 and 10 are kept as they are,
    // and the palette is not padded.
    const auto four = BuildBitmapFile(3, 1, 4, palette, [](int x, int) { return static_cast<std::uint32_t>(x * 5); });
    const auto image4 = ImageFromBitmapFile(four);
    ASSERT_TRUE(image4.has_value());
    EXPECT_TRUE(image4->Indexed);
    EXPECT_EQ(image4->Palette.size(), 3u);
    EXPECT_EQ(image4->Pixels, (std::vector<std::uint8_t>{0, 5, 10}));
}

TEST(PdfImageTest, DeeperBitmapsBecomeRgb)
{
    std::vector<Bgr> palette(256);
    palette[7] = {0x33, 0x22, 0x11};
    // Only pixel (1, 0) uses index 7 and becomes 0x11 0x22 0x33 in RGB; every other pixel uses the
    // zeroed entry 0.
    const auto eight = BuildBitmapFile(2, 2, 8, palette, [](int x, int y) { return x == 1 && y == 0 ? 7u : 0u; });
    const auto image8 = ImageFromBitmapFile(eight);
    ASSERT_TRUE(image8.has_value());
    EXPECT_FALSE(image8->Indexed);
    EXPECT_EQ(image8->Pixels, (std::vector<std::uint8_t>{0, 0, 0, 0x11, 0x22, 0x33, 0, 0, 0, 0, 0, 0}));

    const auto rgb =
        BuildBitmapFile(3, 2, 24, {}, [](int x, int y) { return y == 0 ? 0xFF0000u >> (8 * x) : 0x808080u; });
    const auto image24 = ImageFromBitmapFile(rgb);
    ASSERT_TRUE(image24.has_value());
    EXPECT_FALSE(image24->Indexed);
    EXPECT_EQ(image24->Pixels, (std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 128, 128, 128, 128, 128, 128,
                                                          128, 128, 128}));
}

TEST(PdfImageTest, RefusedBitmapsGiveNothing)
{
    auto bytes = BuildBitmapFile(4, 4, 24, {}, [](int, int) { return 0u; });
    // Cutting 5 bytes leaves the pixel data short, which is enough for the file to be refused.
    bytes.resize(bytes.size() - 5);
    EXPECT_FALSE(ImageFromBitmapFile(bytes).has_value());
    EXPECT_FALSE(ImageFromBitmapFile({}).has_value());
}
