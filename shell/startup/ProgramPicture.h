#pragma once
// The picture "Sorvimax.bmp" of the data folder, shown by the splash and
// version windows. Only they need it, and only for the picture: a missing
// or unreadable file gives no picture.
#include "common/image/Bitmap.h"

#include <filesystem>
#include <optional>

namespace sorvi::startup {

inline constexpr const char* kProgramPictureName = "Sorvimax.bmp";
// Larger files are not read.
inline constexpr std::uintmax_t kMaxPictureFileSize = std::uintmax_t{64} << 20;

// The decoded picture of a bitmap file; nothing when it cannot be read or
// decoded.
std::optional<image::DecodedBitmap> ReadPictureFile(const std::filesystem::path& file);

// The data folder's "Sorvimax.bmp".
std::optional<image::DecodedBitmap> ReadProgramPicture();

} // namespace sorvi::startup
