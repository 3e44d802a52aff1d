#include "common/text/Sjis.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
    // Bytes below the lowest lead byte are characters of one byte each: a
    // run of them is passed without looking at pairs.
    std::size_t i = 0;
    for (std::uint64_t eight = 0; i + 8 <= limit; i += 8) {
        std::memcpy(&eight, text.data() + i, sizeof eight);
        if ((eight & 0x8080808080808080ULL) != 0)
            break; // a byte of 0x80 or above among these eight
    }
    while (i < limit && static_cast<unsigned char>(text[i]) < 0x81)
        ++i;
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

Conversion Convert(const char* to, const char* from, std::string_view input)
{
    platform::EncodedText encoded = platform::ConvertEncoding(to, from, input);
    return Conversion{encoded.ok, std::move(encoded.text), encoded.errorOffset};
}

} // namespace

Conversion ToUtf8(std::string_view cp932)
{
    return Convert("UTF-8", "CP932", cp932);
}

std::string ToDisplayUtf8(std::string_view cp932)
{
    // iconv gives U+005C only for the single byte 0x5C, and in UTF-8 the byte
    // 0x5C stands for nothing else.
    const auto shown = [](std::string& out, const std::string& utf8) {
        for (const char c : utf8) {
            if (c == '\\')
                out += "\xC2\xA5";
            else
                out += c;
        }
    };
    std::string out;
    while (!cp932.empty()) {
        const Conversion converted = ToUtf8(cp932);
        if (converted.ok) {
            shown(out, converted.text);
            break;
        }
        // The part before the refused byte converts on its own: it ends on a
        // character boundary.
        shown(out, ToUtf8(cp932.substr(0, converted.errorOffset)).text);
        out += "\xEF\xBF\xBD";
        cp932.remove_prefix(converted.errorOffset + 1);
    }
    return out;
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

std::string PathToSjisLossy(const std::filesystem::path& path)
{
    std::string_view rest = path.native();
    std::string out;
    while (!rest.empty()) {
        Conversion c = FromUtf8(rest);
        if (c.ok)
            return out + c.text;
        const std::size_t bad = std::min(c.errorOffset, rest.size());
        if (bad > 0) {
            Conversion head = FromUtf8(rest.substr(0, bad));
            if (head.ok)
                out += head.text;
            else
                out.append(bad, '?');
        }
        rest.remove_prefix(bad);
        if (rest.empty())
            break;
        // One character left out: the length its first byte announces, when
        // the bytes that follow continue it; else the single byte.
        const auto lead = static_cast<unsigned char>(rest[0]);
        std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                                                            : 1;
        for (std::size_t i = 1; i < length; ++i)
            if (i >= rest.size() || (static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        out += '?';
        rest.remove_prefix(std::min(length, rest.size()));
    }
    return out;
}

} // namespace sorvi::sjis
