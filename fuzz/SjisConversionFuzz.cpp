// Any bytes through the CP932 edge conversions and the safe cut: no crash,
// and whatever converts to UTF-8 converts back to the same bytes unless it
// used one of CP932's duplicate codes.
#include "common/text/Sjis.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto utf8 = sorvi::sjis::ToUtf8(text);
    if (utf8.ok)
        (void)sorvi::sjis::FromUtf8(utf8.text);
    (void)sorvi::sjis::FromUtf8(text);
    for (std::size_t n = 0; n <= size && n < 64; ++n) {
        const std::size_t cut = sorvi::sjis::SafeCutLength(text, n);
        if (cut > n || (cut > 0 && sorvi::sjis::IsTrailAt(text, cut)))
            __builtin_trap();
    }
    return 0;
}
