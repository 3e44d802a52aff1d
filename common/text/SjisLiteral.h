#pragma once
// Japanese text literals in CP932.
//
// Source files are UTF-8; the program's text is Shift-JIS (CP932). A literal
// written "見積書"_sj is converted at compile time and yields a
// `const char*` to a static, zero-terminated CP932 string, usable in
// constexpr tables:
//
//     static constexpr const char* kCaption = "見積書の保存"_sj;
//
// A character CP932 cannot hold stops the compilation (the conversion calls
// a function that is not constexpr). The table comes from glibc's CP932
// mapping, generated at build time (tools/cp932_table_gen.cpp).
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace sorvi::sjis_literal {

struct Cp932Entry {
    std::uint32_t codePoint;
    std::uint16_t bytes; // single byte 0xA1..0xDF, or lead << 8 | trail
};

#include "sorvi/Cp932Table.inc"

inline constexpr std::size_t kCp932TableSize = sizeof(kCp932Table) / sizeof(kCp932Table[0]);

// Not constexpr on purpose: reaching it during constant evaluation is the
// compile error for text that has no CP932 form.
void characterHasNoCp932Form();
void invalidUtf8InLiteral();

// Returns the table entry for a non-ASCII code point, or 0 when CP932 has none.
constexpr std::uint16_t lookup(std::uint32_t cp)
{
    std::size_t lo = 0;
    std::size_t hi = kCp932TableSize;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (kCp932Table[mid].codePoint < cp)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < kCp932TableSize && kCp932Table[lo].codePoint == cp)
        return kCp932Table[lo].bytes;
    return 0;
}

// Decodes one UTF-8 sequence at s[i] (i < n); advances i.
constexpr std::uint32_t decodeUtf8(const char* s, std::size_t n, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[k])); };
    const std::uint32_t b0 = byte(i);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        invalidUtf8InLiteral();
    }
    if (i + len > n)
        invalidUtf8InLiteral();
    for (std::size_t k = 1; k < len; ++k) {
        const std::uint32_t b = byte(i + k);
        if ((b & 0xC0) != 0x80)
            invalidUtf8InLiteral();
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

// Converts UTF-8 text to CP932; with out == nullptr it only counts the bytes.
constexpr std::size_t encode(const char* s, std::size_t n, char* out)
{
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < n) {
        const std::uint32_t cp = decodeUtf8(s, n, i);
        if (cp < 0x80) {
            if (out)
                out[written] = static_cast<char>(cp);
            ++written;
            continue;
        }
        const std::uint16_t bytes = lookup(cp);
        if (bytes == 0)
            characterHasNoCp932Form();
        if (bytes < 0x100) {
            if (out)
                out[written] = static_cast<char>(bytes);
            ++written;
        } else {
            if (out) {
                out[written] = static_cast<char>(bytes >> 8);
                out[written + 1] = static_cast<char>(bytes & 0xFF);
            }
            written += 2;
        }
    }
    return written;
}

// The UTF-8 literal as a structural type, so it can be a template argument.
template <std::size_t N>
struct Utf8Text {
    char chars[N]{};
    constexpr Utf8Text(const char (&s)[N])
    {
        for (std::size_t k = 0; k < N; ++k)
            chars[k] = s[k];
    }
    static constexpr std::size_t length = N - 1; // without the terminating zero
};

template <std::size_t M>
struct Cp932Text {
    char chars[M + 1]{};
};

template <Utf8Text Text>
struct Encoded {
    static constexpr std::size_t size = encode(Text.chars, Text.length, nullptr);
    static constexpr Cp932Text<size> value = [] {
        Cp932Text<size> result{};
        encode(Text.chars, Text.length, result.chars);
        return result;
    }();
};

} // namespace sorvi::sjis_literal

// "..."_sj: the CP932 bytes of a UTF-8 source literal, as a static C string.
#if defined(__clang__)
// Clang takes the literal as a pack of chars (its extension of the standard
// form): clang 14 crashes whenever it prints a literal of the standard form,
// and it prints the expressions of a call stack in the notes it gathers while
// it tries an initializer as a constant expression, as in
// `const std::string s = std::string("..."_sj) + "x";`.
namespace sorvi::sjis_literal {
template <char... Chars>
inline constexpr char kPackedText[sizeof...(Chars) + 1] = {Chars..., '\0'};
} // namespace sorvi::sjis_literal

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
template <typename Char, Char... Chars>
constexpr const char* operator""_sj()
{
    static_assert(std::is_same_v<Char, char>, "_sj takes plain narrow literals");
    constexpr sorvi::sjis_literal::Utf8Text<sizeof...(Chars) + 1> text(sorvi::sjis_literal::kPackedText<Chars...>);
    return sorvi::sjis_literal::Encoded<text>::value.chars;
}
#pragma clang diagnostic pop
#else
template <sorvi::sjis_literal::Utf8Text Text>
constexpr const char* operator""_sj()
{
    return sorvi::sjis_literal::Encoded<Text>::value.chars;
}
#endif
