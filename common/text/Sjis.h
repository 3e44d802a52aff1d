#pragma once
// Shift-JIS (CP932) text: byte classes, safe cuts and the conversions at the
// edges of the program.
//
// Text inside the program and in its files is CP932. Conversion to and from
// UTF-8 happens only where text meets the outside (Qt widgets, the terminal,
// desktop tools) and for paths, always through this module (over the
// platform layer's iconv conversion) and glibc's
// "CP932" mapping. A character that CP932 cannot hold is refused, never
// dropped or replaced.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::sjis {

// First byte of a double-byte character: 0x81..0x9F or 0xE0..0xFC.
constexpr bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsLeadByte(char c)
{
    return IsLeadByte(static_cast<unsigned char>(c));
}

// Second byte of a double-byte character: 0x40..0x7E or 0x80..0xFC. It can be
// an ASCII byte such as 0x5C ('\\'), so a scan must never look at a byte alone.
constexpr bool IsTrailByte(unsigned char c)
{
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}
constexpr bool IsTrailByte(char c)
{
    return IsTrailByte(static_cast<unsigned char>(c));
}

// Half-width katakana and punctuation, single bytes 0xA1..0xDF.
constexpr bool IsHalfWidthKana(unsigned char c)
{
    return c >= 0xA1 && c <= 0xDF;
}
constexpr bool IsHalfWidthKana(char c)
{
    return IsHalfWidthKana(static_cast<unsigned char>(c));
}

// Length in bytes of the character that starts at text[pos] (1 or 2). A lead
// byte at the very end, or followed by the terminating zero, counts as 1.
std::size_t CharLength(std::string_view text, std::size_t pos);

// True when text[pos] is the second byte of a double-byte character, found by
// scanning from the start (the only reliable way in Shift-JIS).
bool IsTrailAt(std::string_view text, std::size_t pos);

// The longest prefix of text of at most maxBytes bytes that does not split a
// double-byte character. A lone lead byte at the end of text is dropped too.
std::size_t SafeCutLength(std::string_view text, std::size_t maxBytes);

// text cut with SafeCutLength.
std::string_view SafeCut(std::string_view text, std::size_t maxBytes);

// Result of a conversion that refuses what the target cannot hold.
struct Conversion {
    bool ok = false;
    std::string text;            // the converted text when ok
    std::size_t errorOffset = 0; // byte offset in the input of the first refused character
};

// CP932 -> UTF-8. Fails on bytes that are not valid CP932 (a lone lead byte,
// an unassigned code).
Conversion ToUtf8(std::string_view cp932);

// CP932 text as it is shown, in UTF-8: the single byte 0x5C is the yen
// sign U+00A5 (as the second byte of a double-byte character it stays part
// of that character), and each byte that is no CP932 text becomes U+FFFD
// while the rest is converted. Every display of CP932 text converts here.
std::string ToDisplayUtf8(std::string_view cp932);

// UTF-8 -> CP932. Fails on invalid UTF-8 and on characters CP932 cannot hold.
Conversion FromUtf8(std::string_view utf8);

// The one place where CP932 text becomes part of a file-system path (a
// master file name, a name proposed from a project name). Empty optional
// when the text is not valid CP932.
std::optional<std::filesystem::path> PathFromSjis(std::string_view cp932);

// The one place where a path becomes CP932 text (shown in the program or
// written into a CP932 file). Empty optional when the path holds a character
// CP932 cannot hold, or bytes that are not UTF-8.
std::optional<std::string> PathToSjis(const std::filesystem::path& path);

// A path as CP932 text that always gives one: each character CP932 cannot
// hold, and each byte that is no UTF-8, becomes "?". For ordering and
// comparing names only; a path is never made back from it.
std::string PathToSjisLossy(const std::filesystem::path& path);

} // namespace sorvi::sjis
