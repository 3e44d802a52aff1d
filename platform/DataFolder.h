#pragma once
// The data folder: where the Windows version kept files "beside the program"
// (settings record, logs, layouts, masters). $SORVIMAX_HOME when set, else
// $XDG_DATA_HOME/Sorvimax, else ~/.local/share/Sorvimax.
#include <filesystem>

namespace sorvi::platform {

// The folder's path; not created.
std::filesystem::path DataFolder();

// The folder's path, created (with its parents) when missing. Returns an empty
// path when it cannot be created.
std::filesystem::path EnsureDataFolder();
// The same for the folder given (DataFolder's path taken before).
std::filesystem::path EnsureDataFolder(const std::filesystem::path& folder);

// The user's data home of the desktop (desktop entries, MIME types):
// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path DataHome();

// The folder of the settings store: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path ConfigHome();

} // namespace sorvi::platform
