#pragma once
// The folder tree of the explorer window as its logic sees it: which folder
// is selected, and selecting one by its path. The window's tree tells the
// logic when its selection changes (SelectEstimFileLogic::FolderView1Change).
//
// While files are dragged over the window, the logic also finds the folder
// under the pointer, marks it as the drop place, expands a folder the
// pointer rests on and scrolls the tree line by line. A node is named by
// its folder's path; an empty path is no node. Points are in the tree's
// client area (its viewport): 0,0 at its top left corner.
#include <filesystem>

namespace sorvi::explorer {

using FolderNode = std::filesystem::path;

class FolderTree {
public:
    virtual ~FolderTree() = default;
    // The selected folder's path; empty when none is selected.
    virtual std::filesystem::path GetFolderPath() const = 0;
    // Selects the folder, expanding the folders above it; a path that is
    // no folder of the tree changes nothing.
    virtual void SetFolderPath(const std::filesystem::path& folder) = 0;

    // The size of the client area.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // The node drawn at a point; none where no node is drawn.
    virtual FolderNode NodeAt(int x, int y) const = 0;
    // The folder at a point: the path of the node there, empty when none.
    std::filesystem::path GetFolderPathAt(int x, int y) const { return NodeAt(x, y); }

    // The drop mark: drawn on one node at most (none removes it). It is no
    // selection: the selected folder stays, and so does the list.
    virtual void SetDropHighlight(const FolderNode& node) = 0;
    virtual FolderNode DropHighlight() const = 0;

    virtual bool HasChildren(const FolderNode& node) const = 0;
    virtual bool IsExpanded(const FolderNode& node) const = 0;
    // Shows the node's children (not theirs).
    virtual void ExpandOneLevel(const FolderNode& node) = 0;

    // The node on the top line of the client area, and scrolling so that a
    // node is there.
    virtual FolderNode FirstVisible() const = 0;
    virtual void SetFirstVisible(const FolderNode& node) = 0;
    // The node drawn on the line below a node; none below the last.
    virtual FolderNode NextVisible(const FolderNode& node) const = 0;
    virtual FolderNode PreviousSibling(const FolderNode& node) const = 0;
    virtual FolderNode Parent(const FolderNode& node) const = 0;
    virtual FolderNode LastChild(const FolderNode& node) const = 0;
};

} // namespace sorvi::explorer
