// Any pick-list file: no crash, and no entry holds a line end or a zero
// byte, so that writing the list back gives one line per entry.
#include "fuzz/ScratchFolder.h"
#include "shell/dialogs/PickListFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const sorvi::fuzz::ScratchFolder folder;
    const auto file = folder.Write("list.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const auto list = sorvi::dialogs::ReadPickList(file);
    if (!list)
        __builtin_trap();
    for (const std::string& entry : *list)
        if (entry.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            __builtin_trap();
    sorvi::dialogs::PickList changed = *list;
    if (sorvi::dialogs::ConfirmPickEntry(changed, "x", 20) && (changed.size() > 20 || changed.front() != "x"))
        __builtin_trap();
    return 0;
}
