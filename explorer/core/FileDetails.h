#pragma once
// The details pane of the explorer: the project header of the one selected
// file in eight lines, "選択 n 件" for several, nothing for none or for a
// file whose header cannot be read. CP932 lines.
#include "explorer/core/ExplorerList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sorvi::explorer {

std::vector<std::string> ShowFileDetails(const std::vector<std::filesystem::path>& files, const HeaderReader& reader);

} // namespace sorvi::explorer
