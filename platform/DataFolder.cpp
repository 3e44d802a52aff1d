/*
 * Derives the program's folders from environment variables with fallbacks under the home folder,
 * and creates the data folder on request.
 */
#include "platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace sorvi::platform {

namespace {

std::filesystem::path FromEnv(const char* name)
{
    // An empty value counts as unset.
    const char* v = std::getenv(name);
    if (v && *v)
        return std::filesystem::path(v);
    return {};
}

std::filesystem::path Home()
{
    auto home = FromEnv("HOME");
    // With HOME unset or empty, paths fall under /tmp.
    return home.empty() ? std::filesystem::path("/tmp") : home;
}

} // namespace

std::filesystem::path DataHome()
{
    auto xdg = FromEnv("XDG_DATA_HOME");
    // A relative XDG path is ignored, as the XDG base directory convention requires absolute ones.
    if (xdg.empty() || !xdg.is_absolute())
        xdg = Home() / ".local" / "share";
    return xdg;
}

std::filesystem::path DataFolder()
{
    // SORVIMAX_HOME is taken as given, even when relative.
    if (auto own = FromEnv("SORVIMAX_HOME"); !own.empty())
        return own;
    return DataHome() / "Sorvimax";
}

std::filesystem::path EnsureDataFolder()
{
    return EnsureDataFolder(DataFolder());
}

std::filesystem::path EnsureDataFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    // The creation's error is not checked; is_directory decides, so a folder that already exists
    // counts as success.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec))
        return {};
    return folder;
}

std::filesystem::path ConfigHome()
{
    auto xdg = FromEnv("XDG_CONFIG_HOME");
    if (xdg.empty() || !xdg.is_absolute())
        xdg = Home() / ".config";
    return xdg;
}

} // namespace sorvi::platform
