/*
 * Turns a bitmap file image into the PdfImageData of an image object. ImageFromBitmapFile reads
 * the header first. 1- and 4-bit bitmaps go to IndexedImage, which copies the colour table and
 * unpacks each pixel into one index byte. Every other depth goes through the bitmap decoder and
 * then ImageFromDecoded, which keeps the red, green and blue of each RGBA pixel. Either way, rows
 * come out top first.
 */
#include "printing/pdf/PdfImage.h"

#include "common/image/Bitmap.h"

namespace sorvi::pdf {

namespace {

// 1 or 4 bits: the palette indexes as they are stored, one byte a pixel.
std::optional<PdfImageData> IndexedImage(std::span<const std::uint8_t> bytes, const sorvi::image::BitmapInfo& info)
{
    PdfImageData image;
    image.Width = info.width;
    image.Height = info.height;
    image.Indexed = true;
    // Both ends are summed in 64 bits, so a large offset plus count times size cannot wrap around
    // and slip past the bounds check.
    const std::uint64_t paletteEnd =
        std::uint64_t{info.paletteOffset} + std::uint64_t{info.paletteCount} * info.paletteEntrySize;
    const std::uint64_t pixelsEnd = std::uint64_t{info.pixelOffset} + std::uint64_t{info.stride} * info.height;
    // The image is refused when a table entry is shorter than three bytes, when the table has more
    // than 256 colours (one index byte can address no more), or when the table or the rows reach
    // past the file image.
    if (info.paletteEntrySize < 3 || info.paletteCount > 256 || paletteEnd > bytes.size() || pixelsEnd > bytes.size())
        return std::nullopt;
    for (std::uint32_t i = 0; i < info.paletteCount; ++i) {
        const std::uint8_t* e = bytes.data() + info.paletteOffset + std::size_t{i} * info.paletteEntrySize;
        image.Palette.push_back({e[2], e[1], e[0]}); // stored blue, green, red
    }
    const auto width = static_cast<std::size_t>(info.width);
    image.Pixels.resize(width * static_cast<std::size_t>(info.height));
    for (std::int32_t y = 0; y < info.height; ++y) {
        // A bottom-up bitmap stores the last row first: with height 10, output row 0 reads stored
        // row 9.
        const std::int32_t stored = info.topDown ? y : info.height - 1 - y;
        const std::uint8_t* src = bytes.data() + info.pixelOffset + static_cast<std::size_t>(stored) * info.stride;
        std::uint8_t* dst = image.Pixels.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            // At 1 bit, pixel x sits in byte x/8 with the leftmost pixel in the high bit, so x = 9
            // reads bit 6 of byte 1. At 4 bits, an even x takes the high nibble of byte x/2.
            if (info.bitCount == 1)
                dst[x] = static_cast<std::uint8_t>((src[x / 8] >> (7 - x % 8)) & 1u);
            else
                dst[x] = static_cast<std::uint8_t>((src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0Fu);
        }
    }
    return image;
}

} // namespace

PdfImageData ImageFromDecoded(const sorvi::image::DecodedBitmap& bitmap)
{
    PdfImageData image;
    image.Width = bitmap.width;
    image.Height = bitmap.height;
    const std::size_t pixels = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    // A non-positive size or too few RGBA bytes gives an empty 0 by 0 image instead of a read past
    // the pixels.
    if (bitmap.width <= 0 || bitmap.height <= 0 || bitmap.rgba.size() < pixels * 4) {
        image.Width = image.Height = 0;
        return image;
    }
    image.Pixels.resize(pixels * 3);
    for (std::size_t i = 0; i < pixels; ++i) {
        image.Pixels[i * 3] = bitmap.rgba[i * 4];
        image.Pixels[i * 3 + 1] = bitmap.rgba[i * 4 + 1];
        image.Pixels[i * 3 + 2] = bitmap.rgba[i * 4 + 2];
    }
    return image;
}

std::optional<PdfImageData> ImageFromBitmapFile(std::span<const std::uint8_t> fileImage)
{
    sorvi::image::BitmapInfo info;
    if (sorvi::image::ReadBitmapInfo(fileImage, info) != sorvi::image::BitmapStatus::Ok)
        return std::nullopt;
    if (info.bitCount == 1 || info.bitCount == 4)
        return IndexedImage(fileImage, info);
    sorvi::image::DecodedBitmap decoded;
    if (sorvi::image::DecodeBitmap(fileImage, decoded) != sorvi::image::BitmapStatus::Ok)
        return std::nullopt;
    return ImageFromDecoded(decoded);
}

} // namespace sorvi::pdf
