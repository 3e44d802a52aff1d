// Any row line: no crash, texts end on whole characters, and what the row
// writes reads back to the same line.
#include "fuzz/FuzzInput.h"
#include "estimate/document/KojiEstimTag.h"
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

using sorvi::fuzz::WholeCharacters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KojiEstim_Tag row;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (row.ParseLine(line) == 0)
        return 0;
    if (!WholeCharacters(row.name, sizeof row.name) || !WholeCharacters(row.name2, sizeof row.name2) ||
        !WholeCharacters(row.unit, sizeof row.unit) || !WholeCharacters(row.remark, sizeof row.remark) ||
        !WholeCharacters(row.itemPathCode, sizeof row.itemPathCode) ||
        !WholeCharacters(row.bunruiCode, sizeof row.bunruiCode))
        __builtin_trap();
    const std::string written = row.FormatLine();
    KojiEstim_Tag back;
    if (back.ParseLine(written) != 1 || back.FormatLine() != written)
        __builtin_trap();
    return 0;
}
