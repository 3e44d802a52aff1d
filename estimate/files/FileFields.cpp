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
    const std::size_t tab = rest_.find('\t');
    std::string_view field;
    if (tab == std::string_view::npos) {
        field = rest_;
        rest_ = {};
        done_ = true;
    } else {
        field = rest_.substr(0, tab);
        rest_.remove_prefix(tab + 1);
    }
    return field;
}

int TabFieldReader::NextInt() { return ParseLeadingInt(Next()); }

sorvi::money::Amount TabFieldReader::NextFixed() { return ParseFixed(Next()); }

void TabFieldReader::NextText(char* field, std::size_t width) { CopyField(field, width, Next()); }

namespace {

std::string_view SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    return text.substr(i);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The magnitude in units of 1/100000, capped well above the 64-bit range
    // so that long digit strings cannot overflow the intermediate.
    constexpr Wide kCap = static_cast<Wide>(1) << 100;
    Wide whole = 0;
    std::size_t i = 0;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        anyDigit = true;
        if (whole < kCap)
            whole = whole * 10 + (text[i] - '0');
    }
    int fraction = 0; // five decimals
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
    Wide scaled = whole * 100000 + fraction; // value x 100000
    scaled = (scaled + 5) / 10;                  // to x 10000, halves away from zero
    return sorvi::money::Amount::Saturated(negative ? -scaled : scaled);
}

void AppendInt(std::string& out, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendFixed(std::string& out, sorvi::money::Amount amount)
{
    const std::int64_t value = amount.Raw();
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (value < 0)
        out.push_back('-');
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude / 10000);
    out.append(buffer, result.ptr);
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    if (fraction == 0)
        return;
    char digits[4];
    for (int k = 3; k >= 0; --k) {
        digits[k] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(length));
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
