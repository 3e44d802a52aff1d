#include "common/date/PackedDate.h"

#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

using sorvi::date::PackedDate;

namespace {

constexpr std::size_t kBufferSize = 21;

char* SharedBuffer()
{
    thread_local char buffer[kBufferSize];
    return buffer;
}

const char* Put(const std::string& text)
{
    char* buffer = SharedBuffer();
    std::snprintf(buffer, kBufferSize, "%s", text.c_str());
    return buffer;
}

std::string Number(int value, bool zeroPadded)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, zeroPadded ? "%02d" : "%2d", value);
    return digits;
}

// year, separator, month and, unless the day is 0, separator and day.
const char* FormatWith(PackedDate date, const char* separator, bool zeroPadded)
{
    std::string text = Number(date.year, zeroPadded) + separator + Number(date.month, zeroPadded);
    if (date.day != 0)
        text += separator + Number(date.day, zeroPadded);
    return Put(text);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int DaysInMonthNoLeap(int month)
{
    switch (month) {
    case 2: return 29; // 29 February is accepted in every year
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

bool HasSeparator(std::string_view text)
{
    return text.find_first_of("/.") != std::string_view::npos;
}

// The year, month and day parts of a text typed with separators: the runs
// between '/' and '.' characters, each with its other non-digits dropped
// ("2007/1/5" gives 2007, 1 and 5). parts counts the runs, at most 4 (more
// than three is no date anyway).
struct SeparatedDate {
    std::string part[3];
    int parts = 0;
};

SeparatedDate SplitAtSeparators(std::string_view text)
{
    SeparatedDate date;
    date.parts = 1;
    for (char c : text) {
        if (c == '/' || c == '.') {
            if (++date.parts > 3)
                break;
        } else if (IsDigit(c)) {
            date.part[date.parts - 1].push_back(c);
        }
    }
    return date;
}

// The value of the first digits of a part, at most width of them; 0 for an
// empty part.
int PartValue(const std::string& part, std::size_t width)
{
    int value = 0;
    for (std::size_t i = 0; i < part.size() && i < width; ++i)
        value = value * 10 + (part[i] - '0');
    return value;
}

bool IsValidMonthDay(int month, int day)
{
    if (month < 1 || month > 12)
        return false;
    return day >= 1 && day <= DaysInMonthNoLeap(month);
}

// Reads one "%<width>d" field at pos the way scanf does: blanks skipped, then
// at most width characters of an optional sign and digits. False when no
// digit is there.
bool ScanField(std::string_view s, std::size_t& pos, std::size_t width, int& out)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
    const std::size_t end = std::min(s.size(), pos + width);
    bool negative = false;
    if (pos < end && (s[pos] == '-' || s[pos] == '+')) {
        negative = s[pos] == '-';
        ++pos;
    }
    if (pos >= end || !IsDigit(s[pos]))
        return false;
    int value = 0;
    while (pos < end && IsDigit(s[pos]))
        value = value * 10 + (s[pos++] - '0');
    out = negative ? -value : value;
    return true;
}

// The number at the start of a group of two characters, as atoi reads it; 0
// when there is none.
int GroupValue(std::string_view group)
{
    std::size_t pos = 0;
    int value = 0;
    return ScanField(group, pos, group.size(), value) ? value : 0;
}

// Days from 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool IsLeapYear(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

const char* FormatDateDots(PackedDate date)
{
    if (date.IsEmpty())
        return Put("        ");
    return FormatWith(date, ".", true);
}

const char* FormatDateSlashes(PackedDate date)
{
    if (date.IsEmpty())
        return Put("        ");
    return FormatWith(date, "/", false);
}

const char* FormatDateSlashesZero(PackedDate date)
{
    if (date.IsEmpty())
        return Put("");
    return FormatWith(date, "/", true);
}

const char* FormatDateKanji(PackedDate date)
{
    const std::string year = "年"_sj;
    const std::string month = "月"_sj;
    const std::string day = "日"_sj;
    if (date.IsEmpty())
        return Put("  " + year + "  " + month + "  " + day);
    std::string text = Number(date.year, false) + year + Number(date.month, false) + month;
    if (date.day != 0)
        text += Number(date.day, false) + day;
    return Put(text);
}

bool IsValidDateText(std::string_view text)
{
    if (HasSeparator(text)) {
        // Part by part: a year of 1, 2 or 4 digits, a month and a day of 1 or 2.
        const SeparatedDate date = SplitAtSeparators(text);
        if (date.parts != 3)
            return false;
        const std::size_t yearDigits = date.part[0].size();
        if (yearDigits != 1 && yearDigits != 2 && yearDigits != 4)
            return false;
        for (const std::string* part : {&date.part[1], &date.part[2]})
            if (part->empty() || part->size() > 2)
                return false;
        return IsValidMonthDay(PartValue(date.part[1], 2), PartValue(date.part[2], 2));
    }
    if (text.size() != 6 && text.size() != 8)
        return false;
    const std::string_view rest = text.substr(text.size() == 8 ? 4 : 2);
    return IsValidMonthDay(GroupValue(rest.substr(0, 2)), GroupValue(rest.substr(2, 2)));
}

PackedDate ParseDate(std::string_view text)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (HasSeparator(text)) {
        const SeparatedDate date = SplitAtSeparators(text);
        year = PartValue(date.part[0], 4);
        month = PartValue(date.part[1], 2);
        day = PartValue(date.part[2], 2);
    } else if (!text.empty()) {
        std::size_t pos = 0;
        const std::size_t yearWidth = text.size() == 8 ? 4 : 2;
        // Like scanf: a field that cannot be read ends the reading.
        if (ScanField(text, pos, yearWidth, year) && ScanField(text, pos, 2, month))
            (void)ScanField(text, pos, 2, day);
    }
    return PackedDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                      static_cast<std::uint16_t>(year)};
}

bool ParseDateText(std::string_view text, PackedDate& date)
{
    if (text.empty())
        date = PackedDate{};
    else if (IsValidDateText(text))
        date = ParseDate(text);
    return true;
}

int DateSerial(PackedDate date)
{
    const int y = date.year;
    const int m = date.month;
    const int d = date.day;
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1)
        return 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int last = kDays[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
    if (d > last)
        return 0;
    const long long days =
        DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - DaysFromCivil(1899, 12, 30);
    return static_cast<int>(days);
}
