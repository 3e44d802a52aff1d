#pragma once
// Pictures in the form of PDF image objects. Bitmaps of 1 or 4 bits a pixel
// keep their colour table and become 8-bit palette indexes; all others
// become 24-bit red, green, blue (an alpha channel is dropped).
#include "printing/pdf/PdfObjects.h"

#include <cstdint>
#include <optional>
#include <span>

namespace sorvi::image {
struct DecodedBitmap;
}

namespace sorvi::pdf {

// From a bitmap file image (as a layout's picture holds it). Empty when the
// bitmap is refused by the decoder.
std::optional<PdfImageData> ImageFromBitmapFile(std::span<const std::uint8_t> fileImage);

// From a decoded bitmap: 24 bits.
PdfImageData ImageFromDecoded(const sorvi::image::DecodedBitmap& bitmap);

} // namespace sorvi::pdf
