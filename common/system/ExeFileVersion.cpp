/*
 * Supplies the built-in version entries and turns them into NAME=value lines, which
 * TExeFileVersion searches by name without regard to ASCII case; the version name joins the
 * internal name with the major file version.
 */
#include "common/system/ExeFileVersion.h"

#include "sorvi/Version.h"

#include <array>
#include <string_view>

namespace sorvi::version {

std::span<const VersionEntry> ProgramVersionBlock()
{
    static constexpr std::array<VersionEntry, 8> kBlock{{
        {"CompanyName", "Ranvik"},
        {"FileDescription", "Sorvimax construction cost estimating"},
        {"FileVersion", kFileVersion},
        {"InternalName", kProductName},
        {"LegalCopyright", "Copyright (C) Ranvik"},
        {"OriginalFilename", "sorvimax"},
        {"ProductName", kProductName},
        {"ProductVersion", kProductVersion},
    }};
    return kBlock;
}

} // namespace sorvi::version

namespace {

// Equal only when the lengths match and each byte matches after folding a-z to A-Z; all other
// bytes, non-ASCII included, compare exactly.
bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

TExeFileVersion::TExeFileVersion() : TExeFileVersion(sorvi::version::ProgramVersionBlock())
{
}

TExeFileVersion::TExeFileVersion(std::span<const sorvi::version::VersionEntry> block)
{
    // An entry whose name or value is null is skipped and gives no line.
    for (const auto& entry : block)
        if (entry.name && entry.value)
            lines_.push_back(std::string(entry.name) + "=" + entry.value);
}

std::string TExeFileVersion::GetValue(const std::string& name) const
{
    for (const std::string& line : lines_) {
        // The name ends at the first '=', so an '=' inside a value stays part of the value.
        const std::size_t equals = line.find('=');
        if (SameNameIgnoringCase(std::string_view(line).substr(0, equals), name))
            return line.substr(equals + 1);
    }
    return {};
}

std::string TExeFileVersion::GetVersionName() const
{
    const std::string fileVersion = GetValue("FileVersion");
    // With a FileVersion of "3.0.1" this appends ".3"; a version with no '.' is appended whole.
    return GetValue("InternalName") + "." + fileVersion.substr(0, fileVersion.find('.'));
}
