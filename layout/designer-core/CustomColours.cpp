/*
 * Reads and writes the designer's custom colour file. ParseCustomColours splits the text at line
 * breaks and lets ParseLine fill the slot named by each well-formed line. FormatCustomColours
 * writes all sixteen colours back. LoadCustomColours and SaveCustomColours wrap these around a
 * size-capped read and an atomic write. Parsing only fills slots, so the caller keeps its own
 * colour for any slot left empty, and a later line for the same letter replaces an earlier one.
 */
#include "layout/designer-core/CustomColours.h"

#include "common/io/AtomicFile.h"

#include <cstdio>
#include <fstream>

namespace {

// Gives 0 to 15 for one hex digit in either case and -1 for anything else; a -1 makes ParseLine
// reject the whole line.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "ColorX=BBGGRR" (a carriage return before the line break allowed): the
// slot and the colour, or nothing.
bool ParseLine(std::string_view line, CustomColourSlots& slots)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    constexpr std::string_view kPrefix = "Color";
    // The line must be exactly 13 characters: the prefix, one letter, '=' and six digits.
    // "ColorA=FFFFFF" passes; seven digits or a missing '=' fail.
    if (line.size() != kPrefix.size() + 2 + 6 || line.substr(0, kPrefix.size()) != kPrefix ||
        line[kPrefix.size() + 1] != '=')
        return false;
    const char letter = line[kPrefix.size()];
    if (letter < 'A' || letter >= 'A' + kCustomColourCount)
        return false;
    std::uint32_t value = 0;
    for (const char c : line.substr(kPrefix.size() + 2)) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return false;
        // Six digits reach at most 0xFFFFFF, so the value cannot overflow; "0000FF" gives 255.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    slots[static_cast<std::size_t>(letter - 'A')] = value;
    return true;
}

} // namespace

CustomColourSlots ParseCustomColours(std::string_view text)
{
    CustomColourSlots slots;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A line that does not parse is skipped, and the last line needs no trailing break.
        ParseLine(text.substr(0, end), slots);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return slots;
}

std::string FormatCustomColours(const CustomColours& colours)
{
    std::string text;
    for (int i = 0; i < kCustomColourCount; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "Color%c=%06X\n", static_cast<char>('A' + i),
                      static_cast<unsigned>(colours[static_cast<std::size_t>(i)] & 0xFFFFFFu));
        text += line;
    }
    return text;
}

CustomColourSlots LoadCustomColours(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    // Reading one byte past the limit shows whether the file is longer than the limit without
    // reading all of it; a file of exactly the limit is still accepted.
    std::string text(kCustomColourFileLimit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto read = static_cast<std::size_t>(in.gcount());
    if (read > kCustomColourFileLimit)
        return {};
    text.resize(read);
    return ParseCustomColours(text);
}

bool SaveCustomColours(const std::filesystem::path& file, const CustomColours& colours)
{
    return sorvi::io::WriteFileAtomically(file, FormatCustomColours(colours));
}
