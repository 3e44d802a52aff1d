#pragma once
// The shipped defaults of the data folder: the item master, the master
// files, layouts, the picture "Sorvimax.bmp" and "Sorvimax.ini". They lie in
// the folder "defaults" beside the program and are copied into the data
// folder at every start, each one the data folder lacks.
#include <filesystem>
#include <string>
#include <vector>

namespace sorvi::startup {

// "defaults" in the program's own folder.
std::filesystem::path ShippedDefaultsFolder(const std::filesystem::path& programFile);

// A default that could not be copied.
struct DefaultNotCopied {
    std::filesystem::path file; // relative to the defaults folder
    int error = 0;              // errno of the failure
};

struct DefaultsCopy {
    int copied = 0;
    std::vector<DefaultNotCopied> failed; // in the order of the defaults folder's listing
};

// Copies every file of the defaults folder (sub-folders too) that the data
// folder lacks, each through a temporary file; files that are there are
// never replaced. Run at every start, so that a default that could not be
// copied before (a full disk) or that went missing arrives at the next one.
// A missing defaults folder copies nothing and fails nothing.
DefaultsCopy FillDataFolder(const std::filesystem::path& defaults, const std::filesystem::path& dataFolder);

// The warning that names the defaults that could not be copied, with the
// system's reason for each (CP932); empty when every copy succeeded.
std::string DefaultsNotCopiedText(const DefaultsCopy& copy, const std::filesystem::path& dataFolder);

// Shows that warning to the user; nothing when every copy succeeded.
void ReportDefaultsNotCopied(const DefaultsCopy& copy, const std::filesystem::path& dataFolder);

} // namespace sorvi::startup
