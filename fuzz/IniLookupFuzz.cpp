// Any bytes as the update list fetched from the server, looked up by section
// and key: no crash, and what is found comes from the list.
//
// Input: the first line is the section, the second the key, the rest the
// list's text.
#include "common/text/CaseFold.h"
#include "common/text/IniLookup.h"
#include "common/text/StringList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string_view TakeLine(std::string_view& input)
{
    const std::size_t lf = input.find('\n');
    const std::string_view line = input.substr(0, lf);
    input = lf == std::string_view::npos ? std::string_view() : input.substr(lf + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section(TakeLine(input));
    const std::string key(TakeLine(input));
    TStringList list;
    list.SetText(input);

    const std::string value = GetIniValue(list, section, key);
    if (!value.empty()) {
        bool fromList = false;
        for (const std::string& line : list)
            fromList = fromList || (line.size() >= value.size() &&
                                    line.compare(line.size() - value.size(), value.size(), value) == 0);
        if (!fromList)
            __builtin_trap();
    }
    TStringList lines;
    GetIniSection(list, section, lines);
    if (lines.Count() > list.Count())
        __builtin_trap();
    (void)GetNameValue(list, key);
    (void)ReplaceTextNoCase(input, key, section);
    (void)CompareByLength(section, key);

    // Setting a value makes it the value found, with at most one line added.
    if (!key.empty()) {
        const int before = list.Count();
        SetNameValue(list, key, "v");
        if (GetNameValue(list, key) != "v" || list.Count() > before + 1)
            __builtin_trap();
    }
    return 0;
}
