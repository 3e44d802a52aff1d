// Any bytes through the bitmap header checks and the decoder: no crash, no
// read outside the input, and a decoded picture always has the size its
// header promised.
#include "common/image/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    sorvi::image::BitmapInfo info;
    const auto status = sorvi::image::ReadBitmapInfo(bytes, info);
    sorvi::image::DecodedBitmap decoded;
    if (sorvi::image::DecodeBitmap(bytes, decoded) != status)
        __builtin_trap();
    if (status == sorvi::image::BitmapStatus::Ok) {
        if (info.fileSize > size ||
            decoded.rgba.size() != static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height) * 4)
            __builtin_trap();
    }
    return 0;
}
