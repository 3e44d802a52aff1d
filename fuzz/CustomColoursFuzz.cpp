// Any custom-colour file: no crash, every colour read fits in 0x00FFFFFF,
// and writing the colours read and reading them back gives them again.
#include "layout/designer-core/CustomColours.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CustomColourSlots slots = ParseCustomColours(std::string_view(reinterpret_cast<const char*>(data), size));
    CustomColours colours{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && *slots[i] > 0xFFFFFFu)
            __builtin_trap();
        colours[i] = slots[i].value_or(0);
    }
    const CustomColourSlots again = ParseCustomColours(FormatCustomColours(colours));
    for (std::size_t i = 0; i < again.size(); ++i)
        if (!again[i] || *again[i] != colours[i])
            __builtin_trap();
    return 0;
}
