#include "explorer/qt/QtFolderTree.h"

#include "platform/qt/QtText.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>

namespace sorvi::explorerqt {

QtFolderTree::QtFolderTree(QWidget* parent) : QTreeView(parent)
{
    setObjectName("FolderView1");
    setHeaderHidden(true);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void QtFolderTree::Load()
{
    if (model_ != nullptr)
        return;
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    const QModelIndex root = model_->setRootPath(QStringLiteral("/"));
    setModel(model_);
    setRootIndex(root);
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    // Long names widen the tree's column and scroll, rather than being cut.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The folders load in the background: the selected one is brought
    // into view again as those above and beside it arrive.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (currentIndex().isValid())
            ShowCurrent();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (changed_)
            changed_();
    });
}

std::filesystem::path QtFolderTree::GetFolderPath() const
{
    if (model_ == nullptr || !currentIndex().isValid())
        return {};
    return sorvi::platform::qt::PathFromQString(model_->filePath(currentIndex())).value_or(std::filesystem::path());
}

void QtFolderTree::SetFolderPath(const std::filesystem::path& folder)
{
    if (model_ == nullptr)
        return;
    std::error_code ec;
    const auto text = sorvi::platform::qt::PathToQString(folder.lexically_normal());
    if (!text || !std::filesystem::is_directory(folder, ec))
        return;
    QString path = *text;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QModelIndex index = model_->index(path);
    if (!index.isValid() || model_->filePath(index) != path)
        return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    setCurrentIndex(index);
    expand(index);
    ShowCurrent();
}

void QtFolderTree::ShowCurrent()
{
    scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
    // From the left edge: the branch down to the folder and its name's
    // start, not the far end of a long neighbour's name.
    horizontalScrollBar()->setValue(0);
}

} // namespace sorvi::explorerqt
