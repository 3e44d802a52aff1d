// Any bytes as a settings file: no crash, and what was read writes out to a
// text that reads back to the same tree and writes out the same again.
#include "common/settings/SettingsFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tree = sorvi::platform::ParseSettings(text);
    const std::string written = sorvi::platform::SerializeSettings(tree);
    std::size_t rejected = 0;
    const auto back = sorvi::platform::ParseSettings(written, &rejected);
    if (rejected != 0 || !(back == tree) || sorvi::platform::SerializeSettings(back) != written)
        __builtin_trap();
    return 0;
}
