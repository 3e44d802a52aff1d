// Bitmap file images turned into PDF image objects: the conversion reads the
// colour table and the packed rows of 1- and 4-bit bitmaps itself.
#include "printing/pdf/PdfImage.h"
#include "printing/pdf/PdfObjects.h"
#include "printing/pdf/PdfOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto image = sorvi::pdf::ImageFromBitmapFile(std::span<const std::uint8_t>(data, size));
    if (!image)
        return 0;
    const std::size_t pixels = static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height);
    if (image->Pixels.size() != pixels * (image->Indexed ? 1 : 3) || image->Palette.size() > 256)
        std::abort();
    TagPDFBitmap bitmap(std::move(*image));
    bitmap.Name = "Im1";
    sorvi::pdf::PdfOutput out;
    bitmap.Write(out);
    return 0;
}
