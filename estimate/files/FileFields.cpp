#include "estimate/files/FileFields.h"

#include "common/text/Sjis.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace sorvi::estimate {

std::string_view CutAtLineEnd(std::string_view line)
{
    // Two scans for one byte each: find_first_of would test every byte
    // against the set one call at a time.
    const std::size_t cr = line.find('\r');
    const std::size_t lf = line.substr(0, cr).find('\n');
    return line.substr(0, std::min(cr, lf));
}

std::string_view TabFieldReader::Next()
{
    if (done_)
        return {};
    // Most fields are a few bytes long: a plain scan beats a library call.
    std::size_t tab = 0;
    while (tab < rest_.size() && rest_[tab] != '\t')
        ++tab;
    std::string_view field;
    if (tab == rest_.size()) {
        field = rest_;
        rest_ = {};
        done_ = true;
    } else {
        field = rest_.substr(0, tab);
        rest_.remove_prefix(tab + 1);
    }
    return field;
}

namespace {

bool IsDigit(char c);

// The value x 10000 of a number with at most 13 whole digits, given its
// whole part and the first five decimals of its fraction (padded with
// zeros): rounded to the nearest, halves away from zero.
std::int64_t ScaledFixed(std::uint64_t whole, unsigned fraction5, bool negative)
{
    const auto scaled = static_cast<std::int64_t>((whole * 100000 + fraction5 + 5) / 10);
    return negative ? -scaled : scaled;
}

} // namespace

bool TabFieldReader::TakeField(std::size_t length)
{
    if (length == rest_.size()) {
        rest_ = {};
        done_ = true;
        return true;
    }
    if (rest_[length] != '\t')
        return false;
    rest_.remove_prefix(length + 1);
    return true;
}

int TabFieldReader::NextInt()
{
    // Most fields are a few plain digits right up to the TAB: read in the
    // same pass that finds the field's end. Anything else is read as a
    // whole field.
    if (!done_) {
        std::size_t k = 0;
        int value = 0;
        for (; k < rest_.size() && k < 9 && IsDigit(rest_[k]); ++k)
            value = value * 10 + (rest_[k] - '0');
        if (k > 0 && TakeField(k))
            return value;
    }
    return ParseLeadingInt(Next());
}

sorvi::money::Amount TabFieldReader::NextFixedField()
{
    // A field of an optional minus, at most 13 digits and an optional point
    // with at most five decimals, right up to the TAB, is read in the pass
    // that finds its end; anything else is read as a whole field.
    if (!done_) {
        std::size_t k = 0;
        const bool negative = k < rest_.size() && rest_[k] == '-';
        if (negative)
            ++k;
        const std::size_t wholeStart = k;
        std::uint64_t whole = 0;
        for (; k < rest_.size() && k - wholeStart < 13 && IsDigit(rest_[k]); ++k)
            whole = whole * 10 + static_cast<std::uint64_t>(rest_[k] - '0');
        bool anyDigit = k > wholeStart;
        unsigned fraction = 0;
        int taken = 0;
        if (k < rest_.size() && rest_[k] == '.') {
            ++k;
            for (; k < rest_.size() && taken < 5 && IsDigit(rest_[k]); ++k, ++taken)
                fraction = fraction * 10 + static_cast<unsigned>(rest_[k] - '0');
            anyDigit = anyDigit || taken > 0;
        }
        if (anyDigit && TakeField(k)) {
            static constexpr unsigned kToFiveDecimals[] = {100000, 10000, 1000, 100, 10, 1};
            return sorvi::money::Amount(ScaledFixed(whole, fraction * kToFiveDecimals[taken], negative));
        }
    }
    return ParseFixed(Next());
}

void TabFieldReader::NextText(char* field, std::size_t width)
{
    // A field of single-byte characters shorter than its room is copied in
    // the pass that finds its end; anything else is cut as CopyField cuts.
    if (!done_ && width > 0) {
        std::size_t k = 0;
        for (; k < rest_.size() && k + 1 < width; ++k) {
            const auto c = static_cast<unsigned char>(rest_[k]);
            if (c == '\t' || c == '\0' || c >= 0x80)
                break;
        }
        if (k == rest_.size() || rest_[k] == '\t') {
            std::memcpy(field, rest_.data(), k);
            field[k] = '\0';
            TakeField(k);
            return;
        }
    }
    CopyField(field, width, Next());
}

namespace {

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    return text.substr(i);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int ParseLeadingInt(std::string_view text)
{
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(value);
}

sorvi::money::Amount ParseFixed(std::string_view text)
{
    // Most amount fields of a file are one digit, "0" above all.
    if (text.size() == 1 && IsDigit(text[0]))
        return sorvi::money::Amount(static_cast<std::int64_t>(text[0] - '0') * sorvi::money::Amount::kScale);
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The whole part in 64 bits as it is scanned; used only while it has
    // few enough digits to be exact (below).
    std::uint64_t whole64 = 0;
    std::size_t wholeDigits = 0;
    for (; wholeDigits < text.size() && IsDigit(text[wholeDigits]); ++wholeDigits)
        whole64 = whole64 * 10 + static_cast<std::uint64_t>(text[wholeDigits] - '0');
    bool anyDigit = wholeDigits > 0;
    int fraction = 0; // five decimals
    std::size_t i = wholeDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int taken = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            anyDigit = true;
            if (taken < 5) {
                fraction = fraction * 10 + (text[i] - '0');
                ++taken;
            }
        }
        for (; taken < 5; ++taken)
            fraction *= 10;
    }
    if (!anyDigit)
        return {};
    // Up to 13 whole digits the value x 100000 stays below 10^18: 64 bits
    // hold every step, and the result is the same as in 128 bits.
    if (wholeDigits <= 13)
        return sorvi::money::Amount(ScaledFixed(whole64, static_cast<unsigned>(fraction), negative));
    // The magnitude in units of 1/100000, capped well above the 64-bit range
    // so that long digit strings cannot overflow the intermediate.
    constexpr Wide kCap = static_cast<Wide>(1) << 100;
    Wide whole = 0;
    for (std::size_t k = 0; k < wholeDigits; ++k)
        if (whole < kCap)
            whole = whole * 10 + (text[k] - '0');
    Wide scaled = whole * 100000 + fraction; // value x 100000
    scaled = (scaled + 5) / 10;              // to x 10000, halves away from zero
    return sorvi::money::Amount::Saturated(negative ? -scaled : scaled);
}

void AppendInt(std::string& out, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

char* WriteFixed(char* at, sorvi::money::Amount amount)
{
    // Sign, whole part, point and four decimals: at most 1 + 15 + 1 + 4.
    const std::int64_t value = amount.Raw();
    if (value == 0) { // most amounts of a file
        *at = '0';
        return at + 1;
    }
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (value < 0)
        *at++ = '-';
    at = std::to_chars(at, at + kMaxNumberText - 1, magnitude / 10000).ptr;
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction != 0) {
        int length = 4;
        for (; fraction % 10 == 0; fraction /= 10)
            --length;
        *at++ = '.';
        for (int k = length - 1; k >= 0; --k, fraction /= 10)
            at[k] = static_cast<char>('0' + fraction % 10);
        at += length;
    }
    return at;
}

void AppendFixed(std::string& out, sorvi::money::Amount value)
{
    char buffer[kMaxNumberText];
    out.append(buffer, WriteFixed(buffer, value));
}

void AppendTextField(std::string& out, const char* field, std::size_t width)
{
    const std::size_t length = strnlen(field, width);
    const std::size_t start = out.size();
    out.append(field, length);
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] == '\t' || out[i] == '\r' || out[i] == '\n')
            out[i] = ' ';
}

char* WriteInt(char* at, long long value)
{
    return std::to_chars(at, at + kMaxNumberText, value).ptr;
}

char* WriteTextField(char* at, const char* field, std::size_t width)
{
    for (std::size_t i = 0; i < width && field[i] != '\0'; ++i) {
        const char c = field[i];
        *at++ = c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    }
    return at;
}

void CopyField(char* field, std::size_t width, std::string_view text)
{
    if (width == 0)
        return;
    // Stop at an embedded NUL: the field is a C text.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    const std::size_t length = sorvi::sjis::SafeCutLength(text, width - 1);
    if (length > 0)
        std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

bool ContainsSjis(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return true;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text.compare(pos, needle.size(), needle) == 0)
            return true;
        pos += sorvi::sjis::CharLength(text, pos);
    }
    return false;
}

int CopyLineToBuffer(const std::string& line, char* buffer, std::size_t size)
{
    if (size == 0)
        return 0;
    if (line.size() >= size) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    return 1;
}

} // namespace sorvi::estimate
