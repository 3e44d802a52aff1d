// Any bytes as a TAB- or comma-separated file read with the scanners: no
// crash, every call moves on until the end, no field exceeds its buffer or
// ends in a lone lead byte, and lines come back whole without their LF.
#include "common/text/Sjis.h"
#include "common/text/TextScan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void CheckField(const char* field)
{
    const std::size_t length = std::strlen(field);
    if (length > sorvi::text::kScanTextMax)
        __builtin_trap();
    if (length > 0 && sorvi::sjis::IsLeadByte(field[length - 1]) && !sorvi::sjis::IsTrailAt(field, length - 1))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size); // zero-terminated copy
    const char* lines = text.c_str();
    while (*lines != '\0') {
        const char* before = lines;
        const std::string line = ReadLine(lines);
        // A whole line of any length: the text at the cursor up to a CR, LF
        // or the end (neither can be the second byte of a double-byte
        // character).
        const char stop = before[line.size()];
        if (lines == before || line.compare(0, line.size(), before, line.size()) != 0 ||
            (stop != '\r' && stop != '\n' && stop != '\0') || line.find_first_of("\r\n") != std::string::npos)
            __builtin_trap();

        const char* tabs = line.c_str();
        int fields = 0;
        while (*tabs != '\0') {
            const char* at = tabs;
            CheckField(ReadTabField(tabs));
            if (tabs == at)
                __builtin_trap();
            ++fields;
        }
        CheckField(GetTabField(line.c_str(), fields / 2));
        tabs = line.c_str();
        (void)ReadTabInt(tabs);
        (void)ReadTabFixed(tabs);

        const char* csv = line.c_str();
        while (*csv != '\0') {
            const char* at = csv;
            CheckField(ReadCsvField(csv));
            if (csv == at)
                __builtin_trap();
        }

        const char* escaped = line.c_str();
        while (*escaped != '\0') {
            const char* at = escaped;
            CheckField(ReadCsvFieldEscaped(escaped));
            if (escaped == at)
                __builtin_trap();
        }
    }
    return 0;
}
