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
    if (!WholeCharacters(row.name, decltype(row.name)::kLimit) ||
        !WholeCharacters(row.name2, decltype(row.name2)::kLimit) || !WholeCharacters(row.unit, sizeof row.unit) ||
        !WholeCharacters(row.remark, decltype(row.remark)::kLimit) ||
        !WholeCharacters(row.itemPathCode, decltype(row.itemPathCode)::kLimit) ||
        !WholeCharacters(row.bunruiCode, sizeof row.bunruiCode))
        __builtin_trap();
    const std::string written = row.FormatLine();
    KojiEstim_Tag back;
    if (back.ParseLine(written) != 1 || back.FormatLine() != written)
        __builtin_trap();
    return 0;
}
