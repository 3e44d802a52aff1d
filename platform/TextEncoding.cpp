/*
 * Converts a byte string from one iconv encoding to another into a buffer that grows as needed,
 * and returns either all the converted text or the place where the input was refused.
 */
#include "platform/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

namespace sorvi::platform {

EncodedText ConvertEncoding(const char* to, const char* from, std::string_view input)
{
    EncodedText result;
    iconv_t cd = iconv_open(to, from);
    // An encoding pair that iconv does not know gives ok false with errorOffset 0.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return result;
    std::string out;
    // The buffer starts at twice the input plus 8 bytes, so 10 input bytes get 28 bytes of room.
    out.resize(input.size() * 2 + 8);
    char* inPtr = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t produced = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // iconv moves both pointers past what it handled, so the next pass resumes where this one
        // stopped.
        produced = out.size() - outLeft;
        if (rc != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL: refused or incomplete character
        break;
    }
    if (ok) {
        // Flush any shift state (none for these encodings, but be complete).
        char* outPtr = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        if (iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            ok = false;
        produced = out.size() - outLeft;
    }
    iconv_close(cd);
    if (!ok) {
        // iconv leaves inLeft at the refused character, so this counts the bytes converted before
        // it.
        result.errorOffset = input.size() - inLeft;
        return result;
    }
    out.resize(produced);
    result.ok = true;
    result.text = std::move(out);
    return result;
}

} // namespace sorvi::platform
