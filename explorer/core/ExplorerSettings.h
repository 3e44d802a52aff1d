#pragma once
// The explorer window's stored values besides its columns, each named by
// the form name "SelectEstimFileForm" followed by a suffix: "Placement" (the
// 44-byte window placement record), "Splitter" (the folder tree's width) and
// "MemoHeight" (the details pane's height), 4-byte integers, and
// "Directory", the folder last chosen (the path's own bytes).
#include "common/settings/WindowPlacement.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::explorer {

inline constexpr const char* kExplorerFormName = "SelectEstimFileForm";

// "SelectEstimFileForm" + suffix.
std::string ExplorerSettingName(std::string_view suffix);

std::optional<sorvi::settings::WindowPlacement> LoadExplorerPlacement();
void SaveExplorerPlacement(const sorvi::settings::WindowPlacement& placement);

// A 4-byte integer value ("Splitter", "MemoHeight"); nothing when missing.
std::optional<int> LoadExplorerInteger(std::string_view suffix);
void SaveExplorerInteger(std::string_view suffix, int value);

// The remembered folder; empty when none.
std::filesystem::path LoadExplorerDirectory();
void SaveExplorerDirectory(const std::filesystem::path& folder);

} // namespace sorvi::explorer
