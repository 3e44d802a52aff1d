#pragma once
// The recent files as the settings keep them: the string values
// "OpendFileName  1" to "OpendFileName  8" (the number right-aligned in two
// characters), newest first. The list in memory may be longer; only its
// first eight entries are stored.
#include <string>
#include <vector>

namespace sorvi::startup {

inline constexpr int kStoredRecentFiles = 8;

// "OpendFileName %2d" of n.
std::string RecentFileValueName(int n);

// The stored paths in order, up to the first empty value, at most eight.
std::vector<std::string> ReadRecentFiles();

// Writes the first eight paths of the list as values 1, 2, ...
void WriteRecentFiles(const std::vector<std::string>& paths);

} // namespace sorvi::startup
