/*
 * Keeps the process-wide ItemName1Len and UseWmf options and reads ItemName1Len from ini text: the
 * text is split into lines and the key looked up before any section; anything missing gives the
 * default.
 */
#include "common/settings/StartupOptions.h"

#include "common/io/InputFile.h"
#include "common/text/IniLookup.h"
#include "common/text/NumberParse.h"
#include "common/text/StringList.h"

#include <cstdio>
#include <string>

std::atomic<int> ItemName1Len{sorvi::settings::kDefaultItemName1Len};
std::atomic<bool> UseWmf{false};

namespace sorvi::settings {

int ItemName1LenFromIni(std::string_view iniText)
{
    TStringList lines;
    lines.SetText(iniText);
    const std::string value = GetIniValue(lines, "", "ItemName1Len");
    if (value.empty())
        return kDefaultItemName1Len;
    const int length = text::ParseLeadingInt(value);
    // A negative result is clamped, so "-5" yields 0.
    return length < 0 ? 0 : length;
}

int ReadItemName1Len(const std::filesystem::path& iniFile)
{
    const auto text = io::ReadWholeFileBounded(iniFile, kMaxProgramIniSize);
    if (!text)
        return kDefaultItemName1Len;
    return ItemName1LenFromIni(*text);
}

} // namespace sorvi::settings
