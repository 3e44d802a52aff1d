#include "text/Sjis.h"

#include <cerrno>
#include <iconv.h>

namespace sorvi::sjis {

std::size_t CharLength(std::string_view text, std::size_t pos)
{
    if (pos + 1 < text.size() && IsLeadByte(text[pos]) && text[pos + 1] != '\0')
        return 2;
    return 1;
}

bool IsTrailAt(std::string_view text, std::size_t pos)
{
    std::size_t i = 0;
    while (i < pos)
        i += CharLength(text, i);
    return i > pos;
}

std::size_t SafeCutLength(std::string_view text, std::size_t maxBytes)
{
    const std::size_t limit = maxBytes < text.size() ? maxBytes : text.size();
    std::size_t i = 0;
    while (i < limit) {
        const std::size_t len = CharLength(text, i);
        if (len == 1 && IsLeadByte(text[i]))
            break; // a lone lead byte never survives a cut
        if (i + len > limit)
            break;
        i += len;
    }
    return i;
}

std::string_view SafeCut(std::string_view text, std::size_t maxBytes)
{
    return text.substr(0, SafeCutLength(text, maxBytes));
}

namespace {

// Converts with iconv, refusing (not skipping) what the target cannot hold.
Conversion Convert(const char* to, const char* from, std::string_view input)
{
    Conversion result;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return result;
    std::string out;
    out.resize(input.size() * 2 + 8);
    char* inPtr = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t produced = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + produced;
        std::size_t outLeft = out.size() - produced;
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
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
        result.errorOffset = input.size() - inLeft;
        return result;
    }
    out.resize(produced);
    result.ok = true;
    result.text = std::move(out);
    return result;
}

} // namespace

Conversion ToUtf8(std::string_view cp932)
{
    return Convert("UTF-8", "CP932", cp932);
}

Conversion FromUtf8(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8);
}

std::optional<std::filesystem::path> PathFromSjis(std::string_view cp932)
{
    Conversion c = ToUtf8(cp932);
    if (!c.ok)
        return std::nullopt;
    return std::filesystem::path(std::move(c.text));
}

std::optional<std::string> PathToSjis(const std::filesystem::path& path)
{
    Conversion c = FromUtf8(path.native());
    if (!c.ok)
        return std::nullopt;
    return std::move(c.text);
}

} // namespace sorvi::sjis
