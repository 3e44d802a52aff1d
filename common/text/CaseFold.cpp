#include "common/text/CaseFold.h"

#include "common/text/Sjis.h"

#include <cstddef>

namespace sorvi::text {

namespace {

// Length of the character at text[i]: 2 for a lead byte followed by a byte
// that can be its second byte, else 1.
std::size_t StepAt(std::string_view text, std::size_t i)
{
    if (i + 1 < text.size() && sjis::IsLeadByte(text[i]) && sjis::IsTrailByte(text[i + 1]))
        return 2;
    return 1;
}

} // namespace

std::string UpperSjis(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t step = StepAt(out, i);
        if (step == 1)
            out[i] = UpperAscii(out[i]);
        i += step;
    }
    return out;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t stepA = StepAt(a, i);
        const std::size_t stepB = StepAt(b, i);
        if (stepA == 1 && stepB == 1) {
            if (UpperAscii(a[i]) != UpperAscii(b[i]))
                return false;
            ++i;
            continue;
        }
        // A double-byte character on either side: its bytes must match exactly.
        const std::size_t step = stepA > stepB ? stepA : stepB;
        for (std::size_t k = 0; k < step; ++k)
            if (a[i + k] != b[i + k])
                return false;
        i += step;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (prefix.size() > text.size() || !EqualNoCase(text.substr(0, prefix.size()), prefix))
        return false;
    // The prefix must end on a character boundary of text.
    std::size_t i = 0;
    while (i < prefix.size())
        i += StepAt(text, i);
    return i == prefix.size();
}

std::size_t FindNoCase(std::string_view text, std::string_view find)
{
    if (find.empty())
        return std::string_view::npos;
    // A match needs its first byte equal to find's, letter case aside (a
    // double-byte character matches only byte for byte): a look at that one
    // byte passes over nearly every start before the full comparison.
    const char first = UpperAscii(find[0]);
    for (std::size_t i = 0; i + find.size() <= text.size(); i += StepAt(text, i)) {
        if (UpperAscii(text[i]) == first && StartsWithNoCase(text.substr(i), find))
            return i;
    }
    return std::string_view::npos;
}

} // namespace sorvi::text

int CompareByLength(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const std::string upperA = sorvi::text::UpperSjis(a);
    const std::string upperB = sorvi::text::UpperSjis(b);
    for (std::size_t i = 0; i < upperA.size(); ++i) {
        const auto x = static_cast<unsigned char>(upperA[i]);
        const auto y = static_cast<unsigned char>(upperB[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement)
{
    const std::size_t at = sorvi::text::FindNoCase(text, find);
    if (at == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size() - find.size() + replacement.size());
    out.append(text.substr(0, at));
    out.append(replacement);
    out.append(text.substr(at + find.size()));
    return out;
}
