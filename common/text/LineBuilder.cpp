#include "common/text/LineBuilder.h"

#include "common/text/Sjis.h"

#include <cstddef>
#include <cstring>

namespace {

// Length of the character at p (p[0] not zero): 2 for a lead byte followed by
// a byte that can be its second byte, else 1. A zero, TAB, CR or LF is never
// taken as a second byte.
std::size_t StepAt(const char* p)
{
    return (sorvi::sjis::IsLeadByte(p[0]) && sorvi::sjis::IsTrailByte(p[1])) ? 2 : 1;
}

// Offset of the first CR or LF of the zero-terminated text, or its length.
std::size_t LineEndOffset(const char* text)
{
    std::size_t i = 0;
    while (text[i] != '\0' && text[i] != '\r' && text[i] != '\n')
        i += StepAt(text + i);
    return i;
}

// Full-width spaces to two spaces, in place; returns the length after
// cutting the trailing spaces.
std::size_t TrimmedLength(char* text)
{
    std::size_t i = 0;
    while (text[i] != '\0') {
        if (static_cast<unsigned char>(text[i]) == 0x81 && static_cast<unsigned char>(text[i + 1]) == 0x40) {
            text[i] = ' ';
            text[i + 1] = ' ';
            i += 2;
            continue;
        }
        i += StepAt(text + i);
    }
    // A space is never the second byte of a double-byte character.
    while (i > 0 && text[i - 1] == ' ')
        --i;
    return i;
}

} // namespace

void AppendTabField(std::string& line, std::string_view text)
{
    line.append(text);
    line.push_back('\t');
}

void AppendCsvField(std::string& line, std::string_view text)
{
    // '"', ',' and ' ' are below 0x40, so none can be a second byte.
    if (text.find_first_of("\", ") != std::string_view::npos) {
        line.push_back('"');
        line.append(text);
        line.push_back('"');
    } else {
        line.append(text);
    }
    line.push_back(',');
}

void AppendCsvFieldEscaped(std::string& line, std::string_view text)
{
    if (text.find_first_of("\", ") == std::string_view::npos) {
        line.append(text);
        line.push_back(',');
        return;
    }
    line.push_back('"');
    for (const char c : text) {
        if (c == '"')
            line.push_back('"');
        line.push_back(c);
    }
    line.append("\",");
}

void StripTrailingTab(std::string& line)
{
    if (!line.empty() && line.back() == '\t')
        line.pop_back();
}

void StripTrailingComma(std::string& line)
{
    if (!line.empty() && line.back() == ',')
        line.pop_back();
}

char* CutAtLineEnd(char* text)
{
    text[LineEndOffset(text)] = '\0';
    return text;
}

void CutAtLineEnd(std::string& text)
{
    text.resize(LineEndOffset(text.c_str()));
}

char* TrimTrailingSpaces(char* text)
{
    text[TrimmedLength(text)] = '\0';
    return text;
}

void TrimTrailingSpaces(std::string& text)
{
    text.resize(TrimmedLength(text.data()));
}
