#pragma once
// The shipped defaults of the data folder: the item master, the master
// files, layouts, the picture "Sorvimax.bmp" and "Sorvimax.ini". They lie in
// the folder "defaults" beside the program and are copied into the data
// folder when the program starts there for the first time.
#include <filesystem>

namespace sorvi::startup {

// "defaults" in the program's own folder.
std::filesystem::path ShippedDefaultsFolder(const std::filesystem::path& programFile);

// When the data folder holds no settings record ("_qzsys01.dat") yet, copies
// every file of the defaults folder (sub-folders too) that the data folder
// lacks, each through a temporary file; files that are there are never
// replaced. The number of files copied.
int FillDataFolder(const std::filesystem::path& defaults, const std::filesystem::path& dataFolder);

} // namespace sorvi::startup
