#pragma once
// The explorer's folder tree: the folders of the file system from "/"
// down, hidden ones left out, in a tree view whose current item is the
// selected folder. Its model is loaded when the window is first shown, so
// that a program that never shows the explorer never walks its folders.
#include "explorer/core/FolderTree.h"

#include <QTreeView>

#include <functional>

class QFileSystemModel;

namespace sorvi::explorerqt {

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

private:
    // Scrolls the selected folder into the middle of the view.
    void ShowCurrent();

    QFileSystemModel* model_ = nullptr;
    std::function<void()> changed_;
};

} // namespace sorvi::explorerqt
