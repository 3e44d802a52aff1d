#pragma once
// Comparisons without regard to letter case on Shift-JIS text.
//
// Only the single-byte letters a-z fold to A-Z. The second byte of a
// double-byte character is never folded, even when it lies in the letter
// range (0x61..0x7A) or is 0x5C, and a match never starts or ends inside a
// double-byte character.
#include <string>
#include <string_view>

namespace sorvi::text {

// The letter c upper-cased when it is a single-byte a-z.
constexpr char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// text with its single-byte letters upper-cased (double-byte characters kept).
std::string UpperSjis(std::string_view text);

// True when a and b have the same length and are equal but for the case of
// single-byte letters.
bool EqualNoCase(std::string_view a, std::string_view b);

// True when text begins with prefix, letter case aside.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Byte offset of the first occurrence of find in text, letter case aside,
// starting on a character boundary; npos when there is none (and for an
// empty find).
std::size_t FindNoCase(std::string_view text, std::string_view find);

} // namespace sorvi::text

// Order of two codes: the shorter one first (-1 when a is shorter, 1 when it
// is longer); codes of equal length compare byte by byte in code order with
// single-byte letters upper-cased (negative, 0 or positive).
int CompareByLength(std::string_view a, std::string_view b);

// text with the first occurrence of find, found without regard to letter
// case, replaced by replacement; text unchanged when find does not occur or
// is empty.
std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement);
