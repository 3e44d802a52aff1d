#pragma once
// The two string forms the PDF writer puts into files.
#include <string>
#include <string_view>

namespace sorvi::pdf {

// A text string of the document information and of bookmark titles, from
// the program's Shift-JIS text. Plain ASCII without parentheses and
// backslashes is written literally, "(" + text + ")". Anything else (a byte
// 0x80 or above, half-width katakana included, a parenthesis or a
// backslash) is written as UTF-16BE in hex with the byte-order mark:
// "<FEFF" + four upper-case hex digits per code unit + ">". Bytes that are
// not valid CP932 become U+FFFD.
void AppendTextString(std::string& out, std::string_view sjis);
std::string PdfTextString(std::string_view sjis);

// The bytes of a text shown on a page, for the fonts whose CMap reads
// Shift-JIS directly: "(" + text + ")" for plain ASCII without parentheses
// and backslashes, otherwise every byte as two upper-case hex digits
// between "<" and ">".
void AppendByteString(std::string& out, std::string_view sjis);
std::string PdfByteString(std::string_view sjis);
// The same written at out, which has room for ByteStringSize(sjis.size())
// characters; returns the end of what was written.
constexpr std::size_t ByteStringSize(std::size_t bytes)
{
    return 2 * bytes + 2;
}
char* FormatByteString(char* out, std::string_view sjis);

} // namespace sorvi::pdf
