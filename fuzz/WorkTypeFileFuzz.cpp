// Any work-type file: no crash, at most 2000 work types, every code non-empty
// and at most 8 bytes, names at most 30 bytes, texts on whole characters,
// every formatted line at most 38 bytes.
#include "fuzz/FuzzInput.h"
#include "estimate/masters/DnKoshu.h"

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
    const auto table = DnKoshuTable::Read(file.get());
    if (table->Count() > DnKoshuTable::kMaxEntries || table->longestCode > 8)
        __builtin_trap();
    char line[61];
    for (int id = -1; id <= table->Count(); ++id) {
        if (id >= 0 && id < table->Count()) {
            const DNKOSHU_TAG& e = table->entries[static_cast<std::size_t>(id)];
            if (e.code[0] == '\0' || !WholeCharacters(e.code, sizeof e.code) || !WholeCharacters(e.name, sizeof e.name))
                __builtin_trap();
            if (table->CodeIndex(e.code) > id)
                __builtin_trap();
        }
        table->Format(id, line);
        const std::size_t length = std::strlen(line);
        if (length > DnKoshuTable::kFormatWidth || (id < 0 && length != DnKoshuTable::kFormatWidth))
            __builtin_trap();
    }
    return 0;
}
