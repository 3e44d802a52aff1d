// Any bytes as a file manager's cut mark on the clipboard (either
// convention): no crash, and the gnome convention's answer agrees with what
// its own writer makes of that answer.
#include "platform/FileCutMark.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto cut = sorvi::platform::GnomeCopiedFilesCut(bytes)) {
        const std::string made = sorvi::platform::GnomeCopiedFiles(*cut, {std::string(bytes)});
        if (sorvi::platform::GnomeCopiedFilesCut(made) != cut)
            __builtin_trap();
    }
    (void)sorvi::platform::KdeCutSelectionCut(bytes);
    (void)sorvi::platform::IsCutMark(bytes);
    return 0;
}
