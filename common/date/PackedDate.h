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

// True when the digits of text make a date: 6 (yymmdd) or 8 (yyyymmdd) of
// them, month 1..12, day within the month (February up to 29 in every year).
// When text holds a '/' or '.', every non-digit is removed first; otherwise
// the text is taken as it stands. The year is not checked.
bool IsValidDateText(std::string_view text);

// The date of text without checking it: digits taken as above, 8 of them read
// as 4+2+2, any other count as 2+2+2 (a short text leaves the missing parts
// 0). No digits give no date. Single-digit parts are not padded: "2007/1/5"
// is the six digits 200715, read as year 20, month 7, day 15.
sorvi::date::PackedDate ParseDate(std::string_view text);

// The entry of the project-information dialog; always true. An empty text
// stores no date, a text IsValidDateText refuses leaves date as it was, any
// other text stores ParseDate(text).
bool ParseDateText(std::string_view text, sorvi::date::PackedDate& date);

// Days since 30 December 1899 of the stored year, month and day (year 7 is the
// year 7, not 2007); 0 for no date and for a combination that is no calendar
// date (day 0, 30 February, year 0 or beyond 9999).
int DateSerial(sorvi::date::PackedDate date);
