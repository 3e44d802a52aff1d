#pragma once
// Fields of the TAB-separated lines of the estimate file and the clipboard:
// numbers in a locale-independent decimal form, texts cut to their field
// width without splitting a double-byte character.
#include "common/money/Amount.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvi::estimate {

// A 128-bit integer for products and sums that can leave 64 bits.
using Wide = sorvi::money::Wide;

// A text field of a record: its bytes up to the zero, never past the width.
inline std::string_view FieldText(const char* field, std::size_t width)
{
    std::size_t length = 0;
    while (length < width && field[length] != '\0')
        ++length;
    return {field, length};
}

// Size of a line buffer of the estimate file: at most 2000 bytes of text.
inline constexpr std::size_t kLineBufferSize = 2001;

// The text up to the first CR or LF (neither can be the second byte of a
// double-byte character, so a byte scan is safe).
std::string_view CutAtLineEnd(std::string_view line);

// Copies a formatted line with its terminating zero into a caller's buffer
// of size bytes. 0 and an empty buffer when the line does not fit, 1 when it
// was copied.
int CopyLineToBuffer(const std::string& line, char* buffer, std::size_t size);

// Walks the TAB-separated fields of one line. Past the last field every
// call gives an empty field. A TAB is never the second byte of a double-byte
// character, so the split is byte-wise.
class TabFieldReader {
public:
    explicit TabFieldReader(std::string_view line) : rest_(line) {}
    std::string_view Next();
    // Leading decimal integer of the next field (blanks skipped, optional
    // sign); 0 when there is none or it does not fit an int.
    int NextInt();
    // Next field as a fixed-point amount (see ParseFixed).
    sorvi::money::Amount NextFixed()
    {
        // Most amount fields of a file are one digit, "0" above all.
        if (rest_.size() >= 2 && rest_[1] == '\t' && rest_[0] >= '0' && rest_[0] <= '9') {
            const auto digit = static_cast<std::int64_t>(rest_[0] - '0');
            rest_.remove_prefix(2);
            return sorvi::money::Amount(digit * sorvi::money::Amount::kScale);
        }
        return NextFixedField();
    }
    // Next field copied into a text field of `width` bytes (see CopyField).
    void NextText(char* field, std::size_t width);

private:
    sorvi::money::Amount NextFixedField();
    // Passes over a field of `length` bytes when a TAB or the end of the
    // line follows it; false, nothing passed, otherwise.
    bool TakeField(std::size_t length);

    std::string_view rest_;
    bool done_ = false;
};

// Leading decimal integer of text as atoi reads it; 0 when none or too big.
int ParseLeadingInt(std::string_view text);

// Leading decimal number of text (blanks skipped, optional sign, digits,
// optional point and fraction) times 10000, rounded to the nearest integer
// with halves away from zero; saturated at the ends of the 64-bit range;
// 0 when there is no number.
sorvi::money::Amount ParseFixed(std::string_view text);

// Bytes the text of a fixed-point amount or an integer takes at most.
inline constexpr std::size_t kMaxNumberText = 24;

// The shortest decimal text of a fixed-point amount: at most four decimals,
// no trailing zeros in the fraction, no exponent, no separators.
void AppendFixed(std::string& out, sorvi::money::Amount value);
// The same text written at `at` (kMaxNumberText bytes of room); its end.
char* WriteFixed(char* at, sorvi::money::Amount value);
void AppendInt(std::string& out, long long value);
// Appends a text field of `width` bytes (up to its NUL). A TAB, CR or LF in
// it is written as a blank, so that the field cannot split or end its line
// (none of the three can be the second byte of a double-byte character).
void AppendTextField(std::string& out, const char* field, std::size_t width);

// The text of an integer written at `at` (kMaxNumberText bytes of room); its
// end.
char* WriteInt(char* at, long long value);
// A text field of `width` bytes (up to its NUL) written at `at` (width bytes
// of room) as AppendTextField writes it; its end.
char* WriteTextField(char* at, const char* field, std::size_t width);

// Copies text into a NUL-terminated field of `width` bytes: at most
// width - 1 bytes, never ending on a lone lead byte.
void CopyField(char* field, std::size_t width, std::string_view text);

// True when the Shift-JIS text contains needle as whole characters.
bool ContainsSjis(std::string_view text, std::string_view needle);

} // namespace sorvi::estimate
