#pragma once
// Helpers shared by the fuzz targets of the file readers: the fuzz input as
// an open read-only file, and the check that a fixed-width text field holds
// a terminated text that ends on a whole Shift-JIS character.
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace sorvi::fuzz {

// The input bytes as a file open for reading (null when it cannot be opened),
// closed when the object goes.
class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size, const char* mode = "r")
        : file_(fmemopen(const_cast<std::uint8_t*>(data), size, mode))
    {
    }
    ~InputFile()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::FILE* get() const { return file_; }

private:
    std::FILE* file_;
};

// True when the field (width bytes) holds a zero byte and the text before it
// ends on a whole character.
inline bool WholeCharacters(const char* field, std::size_t width)
{
    const std::string_view text(field, strnlen(field, width));
    return text.size() < width && sorvi::sjis::SafeCutLength(text, text.size()) == text.size();
}

} // namespace sorvi::fuzz
