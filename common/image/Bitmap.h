#pragma once
// Bitmap files (".bmp" images): header checks and decoding to RGBA rows.
//
// Pictures reach the program inside layout files and are drawn on screen,
// on the printer and into PDF files. The image is always treated as hostile:
// every size, offset and count is checked against the bytes at hand before
// anything is read or allocated.
//
// Supported: the 12-byte core header and the 40-, 52-, 56-, 108- and
// 124-byte info headers; 1, 4 and 8 bits with a colour table, 24 bits, and
// 32 bits (plain or with bit-field masks); rows stored bottom-up or top-down.
// Run-length compressed, 2-, 16- and 64-bit images and embedded JPEG/PNG are
// refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sorvi::image {

// Why a bitmap file image was refused.
enum class BitmapStatus {
    Ok,
    TooShort,               // fewer bytes than the two headers need
    NotBitmap,              // no "BM" at the start
    BadFileSize,            // the file size field is smaller than the headers or larger than the bytes at hand
    BadHeaderSize,          // an info header size we do not know
    BadPlanes,              // planes is not 1
    UnsupportedBitCount,    // not 1, 4, 8, 24 or 32
    UnsupportedCompression, // neither plain nor (32 bits) bit fields
    BadMasks,               // bit-field masks empty or not contiguous
    BadDimensions,          // width or height 0, negative width, or too many pixels
    BadPalette,             // more colour table entries than the bit depth can index
    BadPixelOffset,         // pixel data starting inside the headers or colour table
    PixelDataOutsideFile,   // the rows run past the end of the file image
};

// A short English name of the status, for logs and test messages.
std::string_view BitmapStatusName(BitmapStatus status);

// Largest width or height accepted, and largest pixel count decoded.
inline constexpr std::int64_t kMaxBitmapDimension = 32768;
inline constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 25;

// What the headers of a checked bitmap file image say.
struct BitmapInfo {
    std::uint32_t fileSize = 0;    // bytes of the whole file image (its own size field)
    std::uint32_t pixelOffset = 0; // where the rows start, from the start of the file image
    std::uint32_t headerSize = 0;  // 12, 40, 52, 56, 108 or 124
    std::int32_t width = 0;
    std::int32_t height = 0; // number of rows, always positive
    bool topDown = false;    // first stored row is the top row
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0; // 0 plain, 3 bit fields
    std::uint32_t paletteOffset = 0;
    std::uint32_t paletteCount = 0;
    std::uint32_t paletteEntrySize = 0;                                    // 3 after a core header, else 4
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0, alphaMask = 0; // 32-bit images
    std::size_t stride = 0;                                                // bytes of one stored row, padded to 4
};

// Checks the bitmap file image at the start of bytes. The image may be
// followed by other data: its own size field tells where it ends, and that
// end must lie within bytes. On success fills info.
BitmapStatus ReadBitmapInfo(std::span<const std::uint8_t> bytes, BitmapInfo& info);

// A decoded picture: rows from top to bottom, 4 bytes a pixel in the order
// red, green, blue, alpha. Alpha is 255 unless the image carries an alpha
// mask (32 bits with bit fields and a header of 56 bytes or more).
struct DecodedBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* Row(std::int32_t y) const
    {
        return rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
    }
};

// Checks and decodes the bitmap file image at the start of bytes. Indexes
// beyond the colour table give black.
BitmapStatus DecodeBitmap(std::span<const std::uint8_t> bytes, DecodedBitmap& out);

} // namespace sorvi::image
