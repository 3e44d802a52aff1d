#pragma once
// The explorer's folder tree: the folders of the file system from "/"
// down, in a tree view whose current item is the selected folder. Hidden
// folders are left out, except those on the way to a folder the tree was
// asked to select and to the program's data folder (which lies under the
// hidden ~/.local by default): those are shown, so that the tree reaches
// them as any other. Its model is loaded when the window is first shown, so
// that a program that never shows the explorer never walks its folders.
//
// The tree watches only the folders whose subfolders it shows (those open
// on the way down from "/"), and none while it is hidden.
//
// While files are dragged over the window, one folder carries the drop
// mark, drawn by the tree's delegate (a frame, never the selection: a
// selection change would list that folder).
#include "explorer/core/FolderTree.h"

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>
#include <vector>

namespace sorvi::explorerqt {

class FolderModel;

class QtFolderTree final : public QTreeView, public sorvi::explorer::FolderTree {
    Q_OBJECT

public:
    explicit QtFolderTree(QWidget* parent = nullptr);

    // Fills the tree (once).
    void Load();
    // Called each time the selected folder changes.
    void SetSelectionChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    // FolderTree
    std::filesystem::path GetFolderPath() const override;
    void SetFolderPath(const std::filesystem::path& folder) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    sorvi::explorer::FolderNode NodeAt(int x, int y) const override;
    void SetDropHighlight(const sorvi::explorer::FolderNode& node) override;
    sorvi::explorer::FolderNode DropHighlight() const override;
    bool HasChildren(const sorvi::explorer::FolderNode& node) const override;
    bool IsExpanded(const sorvi::explorer::FolderNode& node) const override;
    void ExpandOneLevel(const sorvi::explorer::FolderNode& node) override;
    sorvi::explorer::FolderNode FirstVisible() const override;
    void SetFirstVisible(const sorvi::explorer::FolderNode& node) override;
    sorvi::explorer::FolderNode NextVisible(const sorvi::explorer::FolderNode& node) const override;
    sorvi::explorer::FolderNode PreviousSibling(const sorvi::explorer::FolderNode& node) const override;
    sorvi::explorer::FolderNode Parent(const sorvi::explorer::FolderNode& node) const override;
    sorvi::explorer::FolderNode LastChild(const sorvi::explorer::FolderNode& node) const override;

    // The index of a node, invalid for none; and back.
    QModelIndex IndexOf(const sorvi::explorer::FolderNode& node) const;
    sorvi::explorer::FolderNode NodeOf(const QModelIndex& index) const;
    const QPersistentModelIndex& HighlightIndex() const { return highlight_; }

    // For the journeys (test witness): the screen centre of each folder
    // shown, "explorer folder <path> <x> <y>", while the tree is visible.
    void WitnessFolders() const;
    // The folders' model (none before Load).
    FolderModel* Model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Watches the folders shown open: "/" and every open folder whose
    // folders above are open too.
    void WatchShown();
    // Scrolls the selected folder into the middle of the view.
    void ShowCurrent();
    // Hides the hidden folders among new rows, but those on the way.
    void HideHiddenRows(const QModelIndex& parent, int first, int last);
    bool OnTheWay(const QString& path) const;

    FolderModel* model_ = nullptr;
    std::function<void()> changed_;
    QPersistentModelIndex highlight_;
    std::vector<QString> ways_; // folders whose hidden parents are shown
};

} // namespace sorvi::explorerqt
