/*
 * Reads a bitmap file whole into memory and decodes it. ReadProgramPicture applies ReadPictureFile
 * to the path ProgramFolderFile gives for the picture's name. A failure to open, read, stay within
 * the size limit or decode gives no picture.
 */
#include "shell/startup/ProgramPicture.h"

#include "common/io/InputFile.h"
#include "common/settings/ProgramFolders.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace sorvi::startup {

std::optional<image::DecodedBitmap> ReadPictureFile(const std::filesystem::path& file)
{
    const io::InputFile in = io::OpenInputFile(file);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    std::size_t got = 0;
    // Reading goes on until fread gives zero bytes. The size is checked after each chunk, so at
    // most kMaxPictureFileSize plus one 65536-byte chunk is held before the file is refused.
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > kMaxPictureFileSize)
            return std::nullopt;
    }
    // A zero from fread means either end of file or an error. ferror tells them apart, so a file
    // cut short by a read error is not decoded.
    if (std::ferror(in.get()))
        return std::nullopt;
    image::DecodedBitmap picture;
    if (image::DecodeBitmap(bytes, picture) != image::BitmapStatus::Ok)
        return std::nullopt;
    return picture;
}

std::optional<image::DecodedBitmap> ReadProgramPicture()
{
    return ReadPictureFile(ProgramFolderFile(kProgramPictureName));
}

} // namespace sorvi::startup
