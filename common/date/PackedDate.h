#pragma once
// Packed dates of the project header: four bytes {day, month, year} that also
// read as one 32-bit little-endian word (day + month * 256 + year * 65536).
// The year is kept as typed: 7 for "07", 2007 for "2007". A word of 0 means
// no date; a day of 0 is a date of year and month only.
//
// The four formatters share one buffer per thread, overwritten by the next
// call of any of them; callers copy what they keep.
#include <cstdint>
#include <string_view>

namespace sorvi::date {

struct PackedDate {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint16_t year = 0;

    constexpr std::uint32_t Word() const
    {
        return std::uint32_t{day} | std::uint32_t{month} << 8 | std::uint32_t{year} << 16;
    }
    static constexpr PackedDate FromWord(std::uint32_t word)
    {
        return PackedDate{static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                          static_cast<std::uint16_t>(word >> 16)};
    }
    constexpr bool IsEmpty() const { return Word() == 0; }

    friend constexpr bool operator==(const PackedDate&, const PackedDate&) = default;
};

static_assert(sizeof(PackedDate) == 4);

} // namespace sorvi::date

// "yy.mm.dd" (two digits at least); "yy.mm" when the day is 0; 8 spaces for
// no date.
const char* FormatDateDots(sorvi::date::PackedDate date);
// "%2d/%2d/%2d" (blank-padded); "yy/mm" when the day is 0; 8 spaces for no date.
const char* FormatDateSlashes(sorvi::date::PackedDate date);
// "%2d年%2d月%2d日"; year and month with their kanji when the day is 0;
// "  年  月  日" for no date.
const char* FormatDateKanji(sorvi::date::PackedDate date);
// "%02d/%02d/%02d"; "yy/mm" when the day is 0; "" for no date.
const char* FormatDateSlashesZero(sorvi::date::PackedDate date);

// True when text makes a date: month 1..12, day within the month (February
// up to 29 in every year); the year is not checked.
// A text holding a '/' or '.' is read part by part, both characters counting
// as separators: exactly three parts, year, month and day, each with its
// other non-digits dropped; the year has 1, 2 or 4 digits ("7/1/5" and
// "2007.1.5"), month and day 1 or 2. An empty or longer part, or another
// number of parts, makes no date.
// Any other text is taken as it stands: 6 (yymmdd) or 8 (yyyymmdd)
// characters, month and day the two-character groups after the year.
bool IsValidDateText(std::string_view text);

// The date of text without checking it. With a '/' or '.' the parts as
// above, the first 4 digits of the year and the first 2 of month and day (a
// missing part gives 0: "07.01" is year 7, month 1, day 0). Otherwise 8
// characters read as 4+2+2 and any other count as 2+2+2, as scanf reads
// "%2d" fields (a short text leaves the missing parts 0). An empty text, or
// separators without digits, give no date.
sorvi::date::PackedDate ParseDate(std::string_view text);

// The entry of the project-information dialog; always true. An empty text
// stores no date, a text IsValidDateText refuses leaves date as it was, any
// other text stores ParseDate(text).
bool ParseDateText(std::string_view text, sorvi::date::PackedDate& date);

// Days since 30 December 1899 of the stored year, month and day (year 7 is the
// year 7, not 2007); 0 for no date and for a combination that is no calendar
// date (day 0, 30 February, year 0 or beyond 9999).
int DateSerial(sorvi::date::PackedDate date);
