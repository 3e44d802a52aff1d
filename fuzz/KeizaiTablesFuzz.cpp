// Any category or unit file of the price-survey import: no crash, bounded
// counts, codes of at most 5 bytes, names of at most 49 and units of at most
// 4, all ending on whole characters.
#include "fuzz/FuzzInput.h"
#include "estimate/import/ReadKeizaiFD.h"

#include <cstddef>
#include <cstdint>

using sorvi::fuzz::WholeCharacters;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    for (int publisher = 0; publisher < 2; ++publisher) {
        const sorvi::fuzz::InputFile categoryFile(data, size, "rb");
        if (categoryFile.get() == nullptr)
            return 0;
        ReadKeizaiFD reader(nullptr, publisher);
        const int categories = reader.ReadCategories(categoryFile.get());
        if (categories != reader.categories.Count || categories > ReadKeizaiFD::kMaxCategories)
            __builtin_trap();
        for (int i = 0; i < categories; ++i) {
            const tagDaichu* entry = reader.categories.Item(i);
            if (!WholeCharacters(entry->code, sizeof entry->code) || !WholeCharacters(entry->name, sizeof entry->name))
                __builtin_trap();
        }
        const sorvi::fuzz::InputFile unitFile(data, size, "rb");
        if (unitFile.get() == nullptr)
            return 0;
        const int units = reader.ReadUnits(unitFile.get());
        if (units != reader.units.Count || units > ReadKeizaiFD::kMaxUnits)
            __builtin_trap();
        for (int i = 0; i < units; ++i)
            if (!WholeCharacters(reader.units.Item(i)->name, sizeof reader.units.Item(i)->name))
                __builtin_trap();
    }
    return 0;
}
