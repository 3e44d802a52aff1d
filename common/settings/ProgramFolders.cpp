/*
 * Resolves the programs' folders from text settings, with the data folder as the fallback for the
 * layout and Dorna folders and no fallback for Pelto, and joins a folder with a CP932 file name
 * converted to a native path. ItemMasterPath goes one step further and asks GetExactPathName for
 * the spelling of the file that the folder holds.
 */
#include "common/settings/ProgramFolders.h"

#include "common/io/PathNames.h"
#include "platform/DataFolder.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"

#include <string>

namespace {

// A non-empty setting is taken as the folder, with a trailing separator added. Otherwise the
// result is the data folder, or an empty path when there is no default.
std::filesystem::path FolderSetting(std::string_view name, bool programFolderByDefault)
{
    const std::string value = RegReadString(name);
    if (!value.empty())
        return AddBackslash(std::filesystem::path(value));
    return programFolderByDefault ? AddBackslash(sorvi::platform::DataFolder()) : std::filesystem::path();
}

// The name is converted from CP932 before it is joined. A failed conversion gives an empty path
// rather than the folder alone, so a bad name never resolves to the folder itself.
std::filesystem::path InFolder(const std::filesystem::path& folder, std::string_view name)
{
    const auto file = sorvi::sjis::PathFromSjis(name);
    if (!file)
        return {};
    return AddBackslash(folder).native() + file->native();
}

} // namespace

std::filesystem::path GetLayoutFolder()
{
    return FolderSetting("LayoutFolder", true);
}

std::filesystem::path GetDornaFolder()
{
    return FolderSetting("DornaFolder", true);
}

std::filesystem::path GetPeltoFolder()
{
    return FolderSetting("PeltoFolder", false);
}

std::filesystem::path ProgramFolderFile(std::string_view name)
{
    return InFolder(sorvi::platform::DataFolder(), name);
}

std::filesystem::path LayoutFolderFile(std::string_view name)
{
    return InFolder(GetLayoutFolder(), name);
}

std::filesystem::path ItemMasterPath(std::string_view name)
{
    // The extension is appended before the conversion, so the whole name must be valid CP932. An
    // empty result skips the lookup of the exact spelling.
    const auto path = InFolder(GetLayoutFolder(), std::string(name) + ".qzItm");
    if (path.empty())
        return path;
    std::filesystem::path exact;
    GetExactPathName(path, exact);
    return exact;
}

std::filesystem::path EstimTempDataPath()
{
    return ProgramFolderFile("EstimTempData.txt");
}
