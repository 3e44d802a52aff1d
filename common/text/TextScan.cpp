#include "common/text/TextScan.h"

#include "common/text/NumberParse.h"
#include "common/text/Sjis.h"

#include <cstring>
#include <string>
#include <string_view>

using sorvi::text::kScanBufferSize;
using sorvi::text::kScanTextMax;

namespace {

// The line buffer grows to the longest line read; after a line longer than
// this it gives its room back at the next shorter line, so one huge pasted
// line does not keep its memory for the life of the thread.
constexpr std::size_t kKeptLineCapacity = 64 * 1024;

std::string& LineBuffer()
{
    thread_local std::string buffer;
    return buffer;
}

char* FieldBuffer()
{
    thread_local char buffer[kScanBufferSize];
    return buffer;
}

// Length of the character at p (p[0] not zero): 2 for a lead byte followed by
// a byte that can be its second byte, else 1.
std::size_t StepAt(const char* p)
{
    return (sorvi::sjis::IsLeadByte(p[0]) && sorvi::sjis::IsTrailByte(p[1])) ? 2 : 1;
}

// Pointer to the first byte of text that is stop or zero, stepping over
// double-byte characters.
const char* ScanTo(const char* text, char stop)
{
    while (*text != '\0' && *text != stop)
        text += StepAt(text);
    return text;
}

// Copies the field [begin, end) into the field buffer, cut to kScanTextMax
// bytes without splitting a double-byte character; a lone lead byte at its
// end is dropped.
char* SetField(const char* begin, const char* end)
{
    const std::size_t length =
        sorvi::sjis::SafeCutLength(std::string_view(begin, static_cast<std::size_t>(end - begin)), kScanTextMax);
    char* field = FieldBuffer();
    std::memcpy(field, begin, length);
    field[length] = '\0';
    return field;
}

char* EmptyField()
{
    char* field = FieldBuffer();
    field[0] = '\0';
    return field;
}

} // namespace

char* ReadLine(const char*& cursor)
{
    std::string& line = LineBuffer();
    line.clear();
    if (cursor != nullptr && *cursor != '\0') {
        const char* lf = ScanTo(cursor, '\n');
        // The line ends at its first CR, or at the LF.
        const char* end = cursor;
        while (end != lf && *end != '\r')
            end += StepAt(end);
        line.assign(cursor, end);
        cursor = *lf == '\n' ? lf + 1 : lf;
    }
    if (line.capacity() > kKeptLineCapacity && line.size() <= kKeptLineCapacity)
        line.shrink_to_fit();
    return line.data();
}

char* ReadTabField(const char*& cursor)
{
    if (cursor == nullptr || *cursor == '\0')
        return EmptyField();
    const char* tab = ScanTo(cursor, '\t');
    char* field = SetField(cursor, tab);
    cursor = *tab == '\t' ? tab + 1 : tab;
    return field;
}

int ReadTabInt(const char*& cursor)
{
    return sorvi::text::ParseLeadingInt(ReadTabField(cursor));
}

sorvi::money::Amount ReadTabFixed(const char*& cursor)
{
    return sorvi::text::ParseLeadingFixed(ReadTabField(cursor));
}

char* GetTabField(const char* text, int n)
{
    if (text == nullptr || n < 0)
        return EmptyField();
    const char* p = text;
    for (int tabs = 0; tabs < n; ++tabs) {
        p = ScanTo(p, '\t');
        if (*p == '\0')
            return EmptyField();
        ++p;
    }
    return SetField(p, ScanTo(p, '\t'));
}

char* ReadCsvField(const char*& cursor)
{
    if (cursor == nullptr || *cursor == '\0')
        return EmptyField();
    const char* p = cursor;
    while (*p == ' ')
        ++p;
    const bool quoted = *p == '"';
    if (quoted)
        ++p;
    const char* end = ScanTo(p, quoted ? '"' : ',');
    char* field = SetField(p, end);
    p = end;
    if (quoted && *p != '\0')
        ++p; // the closing quote
    if (*p != '\0')
        p += StepAt(p); // the separator
    cursor = p;
    return field;
}

char* ReadCsvFieldEscaped(const char*& cursor)
{
    if (cursor == nullptr || *cursor == '\0')
        return EmptyField();
    const char* p = cursor;
    while (*p == ' ')
        ++p;
    if (*p != '"')
        return ReadCsvField(cursor);
    ++p;
    char* field = FieldBuffer();
    std::size_t length = 0;
    bool full = false;
    while (*p != '\0') {
        if (*p == '"') {
            if (p[1] != '"')
                break;
            ++p; // the first of two quotes; the second is copied below
        }
        const std::size_t step = StepAt(p);
        if (!full && length + step <= kScanTextMax) {
            std::memcpy(field + length, p, step);
            length += step;
        } else {
            full = true; // the rest of an over-long field is passed over
        }
        p += step;
    }
    // A lone lead byte at the end of the field is dropped.
    length = sorvi::sjis::SafeCutLength(std::string_view(field, length), length);
    field[length] = '\0';
    if (*p == '"')
        ++p; // the closing quote
    if (*p != '\0')
        p += StepAt(p); // the separator
    cursor = p;
    return field;
}
