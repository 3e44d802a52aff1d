/*
 * Turns Shift-JIS text into PDF string syntax. Text strings keep the literal form when nothing
 * needs escaping. Otherwise the CP932 text is converted to UTF-8 run by run and re-encoded as
 * UTF-16BE hex. Byte strings keep the original bytes and only choose between the literal and hex
 * forms, by the same NeedsHex test.
 */
#include "printing/pdf/PdfStrings.h"

#include "common/text/Sjis.h"

#include <cstdint>
#include <cstring>

namespace sorvi::pdf {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool NeedsHex(std::string_view text)
{
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // A single byte with the high bit set, or a delimiter of literal strings, forces the hex
        // form for the whole string.
        if (b >= 0x80 || c == '(' || c == ')' || c == '\\')
            return true;
    }
    return false;
}

void AppendHexByte(std::string& out, unsigned char b)
{
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

void AppendCodeUnit(std::string& out, std::uint16_t unit)
{
    AppendHexByte(out, static_cast<unsigned char>(unit >> 8));
    AppendHexByte(out, static_cast<unsigned char>(unit & 0xFF));
}

// Appends the UTF-16 code units of valid UTF-8 text as hex.
void AppendUtf8AsUtf16Hex(std::string& out, std::string_view utf8)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0;
        std::size_t len = 1;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1Fu;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0Fu;
            len = 3;
        } else {
            cp = b0 & 0x07u;
            len = 4;
        }
        // A sequence cut off by the end of the text yields one U+FFFD and ends the output.
        if (i + len > utf8.size()) {
            AppendCodeUnit(out, 0xFFFD);
            return;
        }
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        i += len;
        // Beyond the BMP a surrogate pair is written: U+1F600 gives D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendCodeUnit(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            AppendCodeUnit(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            AppendCodeUnit(out, static_cast<std::uint16_t>(cp));
        }
    }
}

} // namespace

void AppendTextString(std::string& out, std::string_view sjis)
{
    if (!NeedsHex(sjis)) {
        out += '(';
        out += sjis;
        out += ')';
        return;
    }
    out += "<FEFF";
    std::string_view rest = sjis;
    while (!rest.empty()) {
        const auto converted = sorvi::sjis::ToUtf8(rest);
        if (converted.ok) {
            AppendUtf8AsUtf16Hex(out, converted.text);
            break;
        }
        // Convert the good part, mark the bad character, go on after it.
        const std::size_t bad = converted.errorOffset < rest.size() ? converted.errorOffset : rest.size() - 1;
        if (bad > 0) {
            // The head before the bad character is converted again on its own; if that also fails
            // it is dropped, leaving only the U+FFFD.
            const auto head = sorvi::sjis::ToUtf8(rest.substr(0, bad));
            if (head.ok)
                AppendUtf8AsUtf16Hex(out, head.text);
        }
        AppendCodeUnit(out, 0xFFFD);
        rest.remove_prefix(bad + sorvi::sjis::CharLength(rest, bad));
    }
    out += '>';
}

std::string PdfTextString(std::string_view sjis)
{
    std::string s;
    AppendTextString(s, sjis);
    return s;
}

char* FormatByteString(char* out, std::string_view sjis)
{
    if (!NeedsHex(sjis)) {
        *out++ = '(';
        std::memcpy(out, sjis.data(), sjis.size());
        out += sjis.size();
        *out++ = ')';
        return out;
    }
    *out++ = '<';
    for (const char c : sjis) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = kHexDigits[b >> 4];
        *out++ = kHexDigits[b & 0x0F];
    }
    *out++ = '>';
    return out;
}

void AppendByteString(std::string& out, std::string_view sjis)
{
    constexpr std::size_t kOnStack = 256;
    if (sjis.size() > kOnStack) {
        // Longer texts are formatted into a heap string of the worst-case size, then cut to what
        // FormatByteString wrote.
        std::string text(ByteStringSize(sjis.size()), '\0');
        text.resize(static_cast<std::size_t>(FormatByteString(text.data(), sjis) - text.data()));
        out += text;
        return;
    }
    // Up to 256 bytes fit this stack buffer: 2 × 256 + 2 = 514 characters at most.
    char text[ByteStringSize(kOnStack)];
    out.append(text, FormatByteString(text, sjis));
}

std::string PdfByteString(std::string_view sjis)
{
    std::string s;
    AppendByteString(s, sjis);
    return s;
}

} // namespace sorvi::pdf
