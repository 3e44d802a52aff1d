// Any vendor file: no crash, at most 3000 vendors, every code non-empty and
// at most 6 bytes, texts on whole characters, every formatted line 22 bytes.
#include "fuzz/FuzzInput.h"
#include "estimate/masters/Bunrui.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using sorvi::fuzz::WholeCharacters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const sorvi::fuzz::InputFile file(data, size);
    if (file.get() == nullptr)
        return 0;
    const auto table = BunruiTable::Read(file.get());
    if (table->Count() > BunruiTable::kMaxEntries || table->longestCode > 6)
        __builtin_trap();
    char line[61];
    for (int id = -1; id <= table->Count(); ++id) {
        if (id >= 0 && id < table->Count()) {
            const BUNRUI_TAG& e = table->entries[static_cast<std::size_t>(id)];
            if (e.code[0] == '\0' || !WholeCharacters(e.code, sizeof e.code) || !WholeCharacters(e.name, sizeof e.name))
                __builtin_trap();
            if (table->CodeIndex(e.code) > id)
                __builtin_trap();
        }
        table->Format(id, line);
        if (std::strlen(line) != BunruiTable::kFormatWidth)
            __builtin_trap();
    }
    return 0;
}
