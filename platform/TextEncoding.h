#pragma once
// Conversion between text encodings through glibc's iconv, for the places
// where text leaves or enters the program (the terminal, paths, Qt). The
// Shift-JIS helpers of common/text build on it; the platform layer uses it
// directly where it writes to the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace sorvi::platform {

struct EncodedText {
    bool ok = false;
    std::string text;            // the converted text when ok
    std::size_t errorOffset = 0; // byte offset in the input of the first refused character
};

// Converts `input` from encoding `from` to encoding `to` (iconv names). A
// character the target cannot hold, or an incomplete one, fails the whole
// conversion: nothing is skipped or replaced.
EncodedText ConvertEncoding(const char* to, const char* from, std::string_view input);

} // namespace sorvi::platform
