#include "common/text/TempString.h"

#include "common/containers/StringRing.h"
#include "common/text/Sjis.h"

#include <cstring>
#include <string_view>

namespace {

// A slot of ring, or, when the ring could not get its memory, a buffer of
// the thread's own so that callers still get a usable zeroed slot.
char* TakeSlot(STRING_RIGNGBUFF& ring)
{
    if (char* slot = ring.Next())
        return slot;
    thread_local char fallback[sorvi::containers::TempRingSlotSize];
    std::memset(fallback, 0, sizeof fallback);
    return fallback;
}

} // namespace

char* TempStr(const char* text)
{
    char* slot = TakeSlot(sorvi::containers::TempCopyRing());
    if (text) {
        const std::size_t n = sorvi::sjis::SafeCutLength(text, sorvi::text::kTempSlotTextMax);
        std::memcpy(slot, text, n);
    }
    return slot;
}

char* TempBuf()
{
    return TakeSlot(sorvi::containers::TempScratchRing());
}

char* CutSjis(char* buffer, int len)
{
    if (!buffer)
        return buffer;
    const std::size_t limit = len > 0 ? static_cast<std::size_t>(len) : 0;
    // Only the first len bytes matter: a text shorter than that is kept.
    if (::strnlen(buffer, limit) < limit)
        return buffer;
    std::size_t i = 0;
    while (i < limit) {
        if (sorvi::sjis::IsLeadByte(buffer[i])) {
            if (i + 1 == limit) {
                buffer[i] = ' '; // its trail byte would fall outside
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    buffer[limit] = '\0';
    return buffer;
}

char* TempCutSjis(const char* text, int len)
{
    return CutSjis(TempStr(text), len);
}

char* StrCopyN(char* dst, const char* src, std::size_t size)
{
    if (!dst || size == 0)
        return dst;
    const std::size_t n = src ? sorvi::sjis::SafeCutLength(std::string_view(src, ::strnlen(src, size)), size - 1) : 0;
    if (n > 0)
        std::memmove(dst, src, n);
    dst[n] = '\0';
    return dst;
}
