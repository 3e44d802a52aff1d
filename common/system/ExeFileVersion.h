#pragma once
// The program's version block: the name=value entries that identify the
// program (product name and version, file version, internal name,
// copyright). The block is built into the program from the project version.
#include <span>
#include <string>
#include <vector>

namespace sorvi::version {

struct VersionEntry {
    const char* name;
    const char* value;
};

// The running program's block, entries in the standard order.
std::span<const VersionEntry> ProgramVersionBlock();

} // namespace sorvi::version

class TExeFileVersion {
public:
    // Reads the running program's block.
    TExeFileVersion();
    // Reads the given block; an empty one leaves every value empty.
    explicit TExeFileVersion(std::span<const sorvi::version::VersionEntry> block);

    // The value of the entry name (matched without regard to letter case);
    // empty when there is none.
    std::string GetValue(const std::string& name) const;

    // "InternalName", '.', and "FileVersion" up to its first '.' (the major
    // version): "Sorvimax.3". A lone "." without a block.
    std::string GetVersionName() const;

    // The NAME=value lines.
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};
