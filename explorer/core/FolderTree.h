#pragma once
// The folder tree of the explorer window as its logic sees it: which folder
// is selected, and selecting one by its path. The window's tree tells the
// logic when its selection changes (SelectEstimFileLogic::FolderView1Change).
#include <filesystem>

namespace sorvi::explorer {

class FolderTree {
public:
    virtual ~FolderTree() = default;
    // The selected folder's path; empty when none is selected.
    virtual std::filesystem::path GetFolderPath() const = 0;
    // Selects the folder, expanding the folders above it; a path that is
    // no folder of the tree changes nothing.
    virtual void SetFolderPath(const std::filesystem::path& folder) = 0;
};

} // namespace sorvi::explorer
