// Any bytes as the program's ini file "Sorvimax.ini": no crash, and
// "ItemName1Len" is never negative, whether read from the text or the file.
#include "fuzz/ScratchFolder.h"
#include "common/settings/StartupOptions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int fromText = sorvi::settings::ItemName1LenFromIni(text);
    if (fromText < 0)
        __builtin_trap();
    const sorvi::fuzz::ScratchFolder folder;
    const auto file = folder.Write(sorvi::settings::kProgramIniName, text);
    if (sorvi::settings::ReadItemName1Len(file) != fromText)
        __builtin_trap();
    return 0;
}
