// Any category or unit file of the price-survey import: no crash, bounded
// counts, codes of at most 5 bytes, names of at most 49 and units of at most
// 4, all ending on whole characters.
#include "estimate/ReadKeizaiFD.h"
#include "text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

bool WholeCharacters(const char* field, std::size_t width)
{
    const std::string_view text(field, strnlen(field, width));
    return text.size() < width && sorvi::sjis::SafeCutLength(text, text.size()) == text.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    for (int publisher = 0; publisher < 2; ++publisher) {
        std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        if (file == nullptr)
            return 0;
        ReadKeizaiFD reader(nullptr, publisher);
        const int categories = reader.ReadCategories(file);
        std::fclose(file);
        if (categories != reader.categories.Count || categories > ReadKeizaiFD::kMaxCategories)
            __builtin_trap();
        for (int i = 0; i < categories; ++i) {
            const tagDaichu* entry = reader.categories.Item(i);
            if (!WholeCharacters(entry->code, sizeof entry->code) || !WholeCharacters(entry->name, sizeof entry->name))
                __builtin_trap();
        }
        file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        if (file == nullptr)
            return 0;
        const int units = reader.ReadUnits(file);
        std::fclose(file);
        if (units != reader.units.Count || units > ReadKeizaiFD::kMaxUnits)
            __builtin_trap();
        for (int i = 0; i < units; ++i)
            if (!WholeCharacters(reader.units.Item(i)->name, sizeof reader.units.Item(i)->name))
                __builtin_trap();
    }
    return 0;
}
