/*
 * Maps the recent-file list onto numbered string settings. RecentFileValueName builds each value
 * name, ReadRecentFiles reads the values in order, and WriteRecentFiles writes the list back.
 */
#include "shell/startup/RecentFiles.h"

#include "common/settings/Registry.h"

#include <cstdio>

namespace sorvi::startup {

std::string RecentFileValueName(int n)
{
    char name[32];
    // %2d pads the number to two characters, so 1 gives "OpendFileName  1" with two spaces.
    std::snprintf(name, sizeof name, "OpendFileName %2d", n);
    return name;
}

std::vector<std::string> ReadRecentFiles()
{
    std::vector<std::string> paths;
    for (int n = 1; n <= kStoredRecentFiles; ++n) {
        std::string path = RegReadString(RecentFileValueName(n));
        // The first empty value ends the list, so a value stored after a gap is never read.
        if (path.empty())
            break;
        paths.push_back(std::move(path));
    }
    return paths;
}

void WriteRecentFiles(const std::vector<std::string>& paths)
{
    for (std::size_t i = 0; i < paths.size() && i < static_cast<std::size_t>(kStoredRecentFiles); ++i)
        RegWriteString(RecentFileValueName(static_cast<int>(i) + 1), paths[i]);
}

} // namespace sorvi::startup
