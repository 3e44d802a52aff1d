// Any unit file: no crash, at most 50 units of at most 4 bytes on whole
// characters, every unit text 7 bytes.
#include "fuzz/FuzzInput.h"
#include "estimate/masters/Kubun.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const sorvi::fuzz::InputFile file(data, size);
    if (file.get() == nullptr)
        return 0;
    const auto table = TanniTable::Read(file.get());
    char text[TanniTable::kTextBytes + 1];
    for (int index = -1; index <= TanniTable::kUnits; ++index) {
        const std::string_view name(table->Name(index));
        if (name.size() > TanniTable::kNameBytes || sorvi::sjis::SafeCutLength(name, name.size()) != name.size())
            __builtin_trap();
        table->Text(index, text);
        if (std::strlen(text) != TanniTable::kTextBytes)
            __builtin_trap();
    }
    return 0;
}
