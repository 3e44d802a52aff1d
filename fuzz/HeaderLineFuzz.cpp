// Any header line or item-name line: no crash, texts end on whole
// characters, and what is written reads back to the same line.
#include "fuzz/FuzzInput.h"
#include "estimate/document/ItemParent.h"
#include "estimate/document/KojiInformation.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

using sorvi::fuzz::WholeCharacters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);

    KojiInformation header;
    header.Reset();
    header.Parse(line);
    if (!WholeCharacters(header.projectName, sizeof header.projectName) ||
        !WholeCharacters(header.notes[2], sizeof header.notes[2]) ||
        !WholeCharacters(header.estimateClass, sizeof header.estimateClass) ||
        (header.priorityMode != 0 && header.priorityMode != 1))
        __builtin_trap();
    // The check compares a write with a rewrite rather than with the input line, so the parse may
    // drop or normalise parts of the line; once written, the text must be stable.
    const std::string written = header.Write();
    KojiInformation back;
    // Reset as the first header was, so both parses start from the same state and the two writes
    // are comparable.
    back.Reset();
    back.Parse(written);
    if (back.Write() != written)
        __builtin_trap();

    ItemParent_Tag record;
    // Only a result of 1 counts as an item-name line; any other result skips the record checks.
    if (record.ParseLine(line) == 1) {
        if (!WholeCharacters(record.code, sizeof record.code) || !WholeCharacters(record.name, sizeof record.name))
            __builtin_trap();
        ItemParent_Tag again;
        // The formatted record must read back as an item-name line and format to the same text.
        if (again.ParseLine(record.FormatLine()) != 1 || again.FormatLine() != record.FormatLine())
            __builtin_trap();
    }
    return 0;
}
