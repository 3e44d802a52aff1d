#pragma once
// Small path routines the programs combine with their folders. Paths are
// native (UTF-8 bytes, '/' separators).
#include <filesystem>
#include <string_view>

// The path with a trailing '/' added when it has none; an empty path gives "/".
std::filesystem::path AddBackslash(const std::filesystem::path& path);

// The path with the extension of its file name (from the name's last '.')
// removed and "." + ext appended when ext is not empty.
std::filesystem::path ReplaceExtension(const std::filesystem::path& path, std::string_view ext);

// The path with every component in the spelling the folder holds: a
// component given in another letter case is found when exactly one entry
// matches it ('*' and '?' match like a directory search; when several
// entries match, the component stays as given). When a component matches
// nothing, the path comes back unchanged.
void GetExactPathName(const std::filesystem::path& path, std::filesystem::path& result);

// True when the path can be reached. There are no drive letters to
// reconnect here: looking the path up is what mounts an automounted network
// folder, and a path that still cannot be reached is false.
bool ReconnectNetworkDrive(const std::filesystem::path& path);

// The check of a save dialog whose file becomes a window title and a
// window-list entry, both CP932: true when the chosen file's name (its last
// part; the folders may hold anything) can be held in CP932. Otherwise a
// warning says why and false is returned: the dialog stays open for
// another name.
bool SaveNameFitsCp932(const std::filesystem::path& chosen);
