/*
 * Checks a bitmap file image's headers against the bytes at hand and decodes its pixels into
 * top-down RGBA rows. ReadBitmapInfo reads the file header and the info header, refuses depths,
 * compressions, masks, colour tables and pixel layouts it cannot handle, and returns a BitmapInfo
 * whose offsets and row stride all lie within the image's own size field. DecodeBitmap calls it
 * first and then reads only through that info, so its loops need no bounds checks of their own.
 */
#include "common/image/Bitmap.h"

#include "common/io/LittleEndian.h"

#include <bit>

namespace sorvi::image {

namespace {

// The file header: "BM", the file size at offset 2 and the pixel offset at 10; the info header,
// starting with its own size, follows at 14.
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCompressionPlain = 0;
constexpr std::uint32_t kCompressionBitFields = 3;

using sorvi::io::LoadI32LE;
using sorvi::io::LoadU16LE;
using sorvi::io::LoadU32LE;

bool KnownHeaderSize(std::uint32_t size)
{
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A mask is usable when it is one run of set bits.
bool ContiguousMask(std::uint32_t mask)
{
    // A zero mask is refused before countr_zero returns 32, which would make the shift below
    // undefined.
    if (mask == 0)
        return false;
    // Shifting out the trailing zeros leaves the run at the bottom, and a run of ones plus one
    // shares no bit with it: 0x0FF0 gives 0xFF, and 0xFF & 0x100 is 0; 0x0F0F gives 0xF0F & 0xF10
    // = 0xF00, refused.
    const std::uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// One channel taken through its mask and scaled to 0..255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    // Masks reaching here passed ContiguousMask or are the 8-bit defaults, so max is at least 1;
    // 64 bits keep value * 255 from overflowing.
    const std::uint64_t max = static_cast<std::uint64_t>(mask >> shift);
    const std::uint64_t value = (pixel & mask) >> shift;
    // Rounded scaling: a 5-bit mask 0x1F with value 16 gives (4080 + 15) / 31 = 132.
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

} // namespace

std::string_view BitmapStatusName(BitmapStatus status)
{
    switch (status) {
    case BitmapStatus::Ok: return "ok";
    case BitmapStatus::TooShort: return "too short";
    case BitmapStatus::NotBitmap: return "not a bitmap";
    case BitmapStatus::BadFileSize: return "bad file size";
    case BitmapStatus::BadHeaderSize: return "bad header size";
    case BitmapStatus::BadPlanes: return "bad planes";
    case BitmapStatus::UnsupportedBitCount: return "unsupported bit count";
    case BitmapStatus::UnsupportedCompression: return "unsupported compression";
    case BitmapStatus::BadMasks: return "bad masks";
    case BitmapStatus::BadDimensions: return "bad dimensions";
    case BitmapStatus::BadPalette: return "bad palette";
    case BitmapStatus::BadPixelOffset: return "bad pixel offset";
    case BitmapStatus::PixelDataOutsideFile: return "pixel data outside file";
    }
    return "unknown";
}

BitmapStatus ReadBitmapInfo(std::span<const std::uint8_t> bytes, BitmapInfo& info)
{
    info = BitmapInfo{};
    // 18 bytes reach the info header's size field; the rest of the header is checked through
    // fileSize below.
    if (bytes.size() < kFileHeaderSize + 4)
        return BitmapStatus::TooShort;
    const std::uint8_t* p = bytes.data();
    if (p[0] != 'B' || p[1] != 'M')
        return BitmapStatus::NotBitmap;
    const std::uint32_t fileSize = LoadU32LE(p + 2);
    const std::uint32_t pixelOffset = LoadU32LE(p + 10);
    const std::uint32_t headerSize = LoadU32LE(p + 14);
    if (!KnownHeaderSize(headerSize))
        return BitmapStatus::BadHeaderSize;
    const std::uint64_t headersEnd = std::uint64_t{kFileHeaderSize} + headerSize;
    // Every later read is checked against fileSize, and fileSize lies within bytes, so no offset
    // accepted below can reach past the span.
    if (fileSize < headersEnd || fileSize > bytes.size())
        return BitmapStatus::BadFileSize;

    const std::uint8_t* h = p + kFileHeaderSize;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kCompressionPlain;
    std::uint32_t colorsUsed = 0;
    bool topDown = false;
    // The core header has 16-bit unsigned sizes and no compression or colour count, so those stay
    // plain and 0 and its rows are always bottom-up.
    if (headerSize == 12) {
        width = LoadU16LE(h + 4);
        height = LoadU16LE(h + 6);
        planes = LoadU16LE(h + 8);
        bitCount = LoadU16LE(h + 10);
    } else {
        width = LoadI32LE(h + 4);
        height = LoadI32LE(h + 8);
        planes = LoadU16LE(h + 12);
        bitCount = LoadU16LE(h + 14);
        compression = LoadU32LE(h + 16);
        colorsUsed = LoadU32LE(h + 32);
        if (height < 0) {
            topDown = true;
            height = -height; // int64: INT32_MIN cannot overflow here
        }
    }
    if (planes != 1)
        return BitmapStatus::BadPlanes;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return BitmapStatus::UnsupportedBitCount;
    if (compression != kCompressionPlain && !(compression == kCompressionBitFields && bitCount == 32))
        return BitmapStatus::UnsupportedCompression;
    // The single-dimension checks come first, so the product is at most 2^30 and cannot overflow.
    if (width <= 0 || height <= 0 || width > kMaxBitmapDimension || height > kMaxBitmapDimension ||
        width * height > kMaxBitmapPixels)
        return BitmapStatus::BadDimensions;

    std::uint64_t paletteOffset = headersEnd;
    // The defaults read a plain 32-bit pixel as blue, green, red and an ignored fourth byte.
    std::uint32_t redMask = 0x00FF0000, greenMask = 0x0000FF00, blueMask = 0x000000FF, alphaMask = 0;
    if (compression == kCompressionBitFields) {
        // Headers of 52 bytes or more hold the masks at offset 40, inside headersEnd; a 40-byte
        // header has them after it, which moves the colour table 12 bytes on.
        const std::uint8_t* m = h + 40;
        if (headerSize == 40) {
            // The three masks follow the header, before the colour table.
            if (headersEnd + 12 > fileSize)
                return BitmapStatus::BadFileSize;
            m = p + headersEnd;
            paletteOffset += 12;
        }
        redMask = LoadU32LE(m);
        greenMask = LoadU32LE(m + 4);
        blueMask = LoadU32LE(m + 8);
        if (headerSize >= 56)
            alphaMask = LoadU32LE(m + 12);
        if (!ContiguousMask(redMask) || !ContiguousMask(greenMask) || !ContiguousMask(blueMask) ||
            (alphaMask != 0 && !ContiguousMask(alphaMask)))
            return BitmapStatus::BadMasks;
    }

    std::uint64_t paletteCount = 0;
    if (bitCount <= 8) {
        const std::uint32_t maxColors = std::uint32_t{1} << bitCount;
        if (colorsUsed > maxColors)
            return BitmapStatus::BadPalette;
        // A count of 0 means the full table: 4 bits give 16 entries, while a count of 20 is
        // refused.
        paletteCount = colorsUsed != 0 ? colorsUsed : maxColors;
    } else {
        paletteCount = colorsUsed; // an optional table that deep images may carry; skipped
    }
    const std::uint32_t entrySize = headerSize == 12 ? 3 : 4;
    const std::uint64_t paletteEnd = paletteOffset + paletteCount * entrySize;
    if (paletteEnd > fileSize)
        return BitmapStatus::BadPalette;
    // The rows may start after a gap, but never inside the headers or the colour table.
    if (pixelOffset < paletteEnd || pixelOffset > fileSize)
        return BitmapStatus::BadPixelOffset;

    // Rows pad to 4 bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, 12 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    // The subtraction cannot wrap, since pixelOffset was checked not to exceed fileSize.
    if (stride * static_cast<std::uint64_t>(height) > fileSize - pixelOffset)
        return BitmapStatus::PixelDataOutsideFile;

    info.fileSize = fileSize;
    info.pixelOffset = pixelOffset;
    info.headerSize = headerSize;
    info.width = static_cast<std::int32_t>(width);
    info.height = static_cast<std::int32_t>(height);
    info.topDown = topDown;
    info.bitCount = bitCount;
    info.compression = compression;
    info.paletteOffset = static_cast<std::uint32_t>(paletteOffset);
    info.paletteCount = static_cast<std::uint32_t>(paletteCount);
    info.paletteEntrySize = entrySize;
    // Other depths keep the masks at 0.
    if (bitCount == 32) {
        info.redMask = redMask;
        info.greenMask = greenMask;
        info.blueMask = blueMask;
        info.alphaMask = alphaMask;
    }
    info.stride = static_cast<std::size_t>(stride);
    return BitmapStatus::Ok;
}

BitmapStatus DecodeBitmap(std::span<const std::uint8_t> bytes, DecodedBitmap& out)
{
    out = DecodedBitmap{};
    BitmapInfo info;
    const BitmapStatus status = ReadBitmapInfo(bytes, info);
    if (status != BitmapStatus::Ok)
        return status;

    const std::uint8_t* p = bytes.data();
    const std::size_t width = static_cast<std::size_t>(info.width);
    const std::size_t height = static_cast<std::size_t>(info.height);
    out.width = info.width;
    out.height = info.height;
    out.hasAlpha = info.bitCount == 32 && info.alphaMask != 0;
    // At most 2^25 pixels, so this allocation stays within 128 MiB.
    out.rgba.assign(width * height * 4, 0);

    const std::uint8_t* palette = p + info.paletteOffset;
    const auto paletteColor = [&](std::uint32_t index, std::uint8_t* dst) {
        // A table shorter than the bit depth can index leaves the higher indexes black.
        if (index < info.paletteCount) {
            const std::uint8_t* e = palette + static_cast<std::size_t>(index) * info.paletteEntrySize;
            // Entries are stored blue, green, red; a fourth byte after an info header is skipped
            // through the entry size.
            dst[0] = e[2];
            dst[1] = e[1];
            dst[2] = e[0];
        } // else stays black
        dst[3] = 255;
    };

    for (std::size_t row = 0; row < height; ++row) {
        const std::uint8_t* src = p + info.pixelOffset + row * info.stride;
        // In a bottom-up image the first stored row is the bottom one and goes to output row
        // height - 1.
        const std::size_t y = info.topDown ? row : height - 1 - row;
        std::uint8_t* dst = out.rgba.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, dst += 4) {
            switch (info.bitCount) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: paletteColor((src[x / 8] >> (7 - x % 8)) & 1u, dst); break;
            // The high nibble holds the even (left) pixel.
            case 4: paletteColor((src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0Fu, dst); break;
            case 8: paletteColor(src[x], dst); break;
            case 24:
                dst[0] = src[x * 3 + 2];
                dst[1] = src[x * 3 + 1];
                dst[2] = src[x * 3];
                dst[3] = 255;
                break;
            // Only 32 bits can reach this case, as ReadBitmapInfo accepts no other depth.
            default: { // 32
                const std::uint32_t pixel = LoadU32LE(src + x * 4);
                dst[0] = Channel(pixel, info.redMask);
                dst[1] = Channel(pixel, info.greenMask);
                dst[2] = Channel(pixel, info.blueMask);
                dst[3] = info.alphaMask != 0 ? Channel(pixel, info.alphaMask) : 255;
                break;
            }
            }
        }
    }
    return BitmapStatus::Ok;
}

} // namespace sorvi::image
