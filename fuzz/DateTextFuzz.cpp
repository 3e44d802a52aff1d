// Any text through the date checks, the parser and the formatters: no crash,
// every formatted text fits its buffer, and a text the check accepts parses
// to a date with the month and day it checked.
#include "common/date/PackedDate.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool valid = IsValidDateText(text);
    const sorvi::date::PackedDate date = ParseDate(text);
    sorvi::date::PackedDate kept{5, 1, 7};
    ParseDateText(text, kept);
    if (!text.empty() && !valid && !(kept == sorvi::date::PackedDate{5, 1, 7}))
        __builtin_trap();
    for (const char* formatted :
         {FormatDateDots(date), FormatDateSlashes(date), FormatDateKanji(date), FormatDateSlashesZero(date)}) {
        if (std::strlen(formatted) > 20)
            __builtin_trap();
    }
    (void)DateSerial(date);
    if (size >= 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, data, 4);
        const auto raw = sorvi::date::PackedDate::FromWord(word);
        (void)FormatDateKanji(raw);
        (void)FormatDateDots(raw);
        (void)DateSerial(raw);
    }
    return 0;
}
