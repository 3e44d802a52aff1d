/*
 * Implements NAME=value and [section] lookups as single forward passes over the lines, matching by
 * StartsWithNoCase against a built prefix (name plus '=') or header ('[' section ']').
 * GetIniSection and GetIniValue track sections the same way: inside starts true only for an empty
 * section name, and each '[' line resets it through OpensSection, so a later header of the same
 * name opens the section again.
 */
#include "common/text/IniLookup.h"

#include "common/text/CaseFold.h"

#include <cstddef>

using sorvi::text::StartsWithNoCase;

namespace {

std::string Header(std::string_view section)
{
    std::string header;
    header.reserve(section.size() + 2);
    header.push_back('[');
    header.append(section);
    header.push_back(']');
    return header;
}

std::string NamePrefix(std::string_view name)
{
    std::string prefix(name);
    prefix.push_back('=');
    return prefix;
}

// Whether a '[' line opens the wanted section (never for the part before the
// first header, wanted when the section name is empty).
bool OpensSection(std::string_view line, std::string_view section, const std::string& header)
{
    return !section.empty() && StartsWithNoCase(line, header);
}

} // namespace

int FindNameIndex(const TStringList& list, std::string_view name)
{
    const std::string prefix = NamePrefix(name);
    for (int i = 0; i < list.Count(); ++i)
        if (StartsWithNoCase(list[i], prefix))
            return i;
    return -1;
}

std::string GetNameValue(const TStringList& list, std::string_view name)
{
    const int index = FindNameIndex(list, name);
    if (index < 0)
        return {};
    // The matched prefix is name.size() + 1 bytes, so for the line "Ver=12" and the name "ver"
    // this gives "12".
    return list[index].substr(name.size() + 1);
}

void SetNameValue(TStringList& list, std::string_view name, std::string_view value)
{
    const int index = FindNameIndex(list, name);
    if (value.empty()) {
        if (index >= 0)
            list.Delete(index);
        return;
    }
    std::string line = NamePrefix(name);
    line.append(value);
    // Replacing keeps the line's position but rewrites the name in the caller's case.
    if (index >= 0)
        list[index] = std::move(line);
    else
        list.Add(std::move(line));
}

void GetIniSection(const TStringList& list, std::string_view section, TStringList& out)
{
    out.Clear();
    const std::string header = Header(section);
    bool inside = section.empty();
    for (const std::string& line : list) {
        // Tested before line[0] is read, so blank lines inside the section are copied and only the
        // trailing ones are cut below.
        if (line.empty()) {
            if (inside)
                out.Add(line);
            continue;
        }
        if (line[0] == '[') {
            inside = OpensSection(line, section, header);
            continue;
        }
        if (inside)
            out.Add(line);
    }
    // For section lines "A=1", "", "B=2", "", "" this leaves "A=1", "", "B=2".
    while (!out.Empty() && out[out.Count() - 1].empty())
        out.Delete(out.Count() - 1);
}

std::string GetIniValue(const TStringList& list, std::string_view section, std::string_view key)
{
    const std::string prefix = NamePrefix(key);
    const std::string header = Header(section);
    bool inside = section.empty();
    for (const std::string& line : list) {
        if (line.empty())
            continue;
        if (line[0] == '[') {
            inside = OpensSection(line, section, header);
            continue;
        }
        if (!inside || !StartsWithNoCase(line, prefix))
            continue;
        // For "key= =x" the " =" after the prefix is passed over, giving "x"; for "key=  " start
        // is npos and the walk goes on to a later line.
        const std::size_t start = line.find_first_not_of(" =\t", prefix.size());
        if (start != std::string::npos)
            return line.substr(start);
    }
    return {};
}
