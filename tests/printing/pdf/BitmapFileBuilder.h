/*
 * Builds, in memory, the bytes of an uncompressed bitmap file: a 14-byte file header, the info
 * header, the palette at four bytes per entry, then the pixel rows. The caller's pixel function is
 * asked with top-down coordinates while rows are written from the last to the first. It writes no
 * validation of width, height or palette size, so the caller supplies values that match bitCount.
 */
#pragma once
// Small bitmap file images made in the tests: 40-byte info header, stored
// bottom-up, rows padded to four bytes.
#include <cstdint>
#include <functional>
#include <vector>

namespace pdftest {

struct Bgr {
    std::uint8_t blue, green, red;
};

// bitCount 1, 4 or 8: pixel(x, y) gives the palette index (y = 0 is the top
// row). bitCount 24: pixel gives 0xRRGGBB.
inline std::vector<std::uint8_t> BuildBitmapFile(int width, int height, int bitCount, const std::vector<Bgr>& palette,
                                                 const std::function<std::uint32_t(int, int)>& pixel)
{
    // Rounds each row's bits up to whole 32-bit words. Width 5 at 4 bits is 20 bits, so 1 word, 4
    // bytes; width 10 at 24 bits is 240 bits, so 8 words, 32 bytes.
    const std::uint32_t stride = static_cast<std::uint32_t>((width * bitCount + 31) / 32 * 4);
    // An empty palette, as for 24 bits, puts the pixels at 54.
    const std::uint32_t pixelOffset = 14 + 40 + static_cast<std::uint32_t>(palette.size()) * 4;
    const std::uint32_t fileSize = pixelOffset + stride * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> b;
    // Both writers emit little-endian, low byte first.
    const auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    u32(fileSize);
    u32(0);
    u32(pixelOffset);
    u32(40);
    u32(static_cast<std::uint32_t>(width));
    u32(static_cast<std::uint32_t>(height));
    u16(1);
    u16(static_cast<std::uint32_t>(bitCount));
    // No compression, the pixel data size, the same pixels-per-metre both ways, and the palette
    // count as colours used.
    u32(0);
    u32(stride * static_cast<std::uint32_t>(height));
    u32(2835);
    u32(2835);
    u32(static_cast<std::uint32_t>(palette.size()));
    u32(0);
    for (const Bgr& c : palette) {
        b.push_back(c.blue);
        b.push_back(c.green);
        b.push_back(c.red);
        b.push_back(0);
    }
    for (int row = height - 1; row >= 0; --row) {
        std::vector<std::uint8_t> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = pixel(x, row);
            switch (bitCount) {
            // The leftmost pixel goes in the high bit: x = 9 sets bit 6 of byte 1.
            case 1: line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>((v & 1u) << (7 - x % 8)); break;
            case 4:
                // Even x takes the high nibble, odd x the low one.
                line[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>((v & 15u) << (x % 2 == 0 ? 4 : 0));
                break;
            case 8: line[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(v); break;
            default:
                // Any other bitCount is treated as 24-bit: 0xRRGGBB is stored blue, green, red.
                line[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(v);
                line[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                line[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                break;
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

} // namespace pdftest
