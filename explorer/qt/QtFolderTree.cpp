#include "explorer/qt/QtFolderTree.h"

#include "explorer/qt/FolderModel.h"

#include "common/io/TestWitness.h"
#include "platform/DataFolder.h"
#include "platform/qt/QtText.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace sorvi::explorerqt {

namespace {

using sorvi::explorer::FolderNode;

// Draws a folder as usual and, on the one carrying the drop mark, a frame
// and a light fill in the selection's colour.
class DropMarkDelegate final : public QStyledItemDelegate {
public:
    DropMarkDelegate(const QtFolderTree& tree, QObject* parent) : QStyledItemDelegate(parent), tree_(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool marked = tree_.HighlightIndex().isValid() && index == tree_.HighlightIndex();
        if (marked) {
            QColor fill = option.palette.color(QPalette::Highlight);
            fill.setAlpha(60);
            painter->fillRect(option.rect, fill);
        }
        QStyledItemDelegate::paint(painter, option, index);
        if (marked) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

private:
    const QtFolderTree& tree_;
};

// The path without trailing slashes ("/" stays).
QString Trimmed(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QtFolderTree::QtFolderTree(QWidget* parent) : QTreeView(parent)
{
    setObjectName("FolderView1");
    setHeaderHidden(true);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A drag over the tree scrolls and expands by the explorer's own rule,
    // and the window, not the tree, takes the drop.
    setAutoScroll(false);
    setAutoExpandDelay(-1);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setItemDelegate(new DropMarkDelegate(*this, this));
    if (const auto dataFolder = sorvi::platform::qt::PathToQString(sorvi::platform::DataFolder()))
        ways_.push_back(Trimmed(*dataFolder));
}

void QtFolderTree::Load()
{
    if (model_ != nullptr)
        return;
    model_ = new FolderModel(this);
    setModel(model_);
    // After the view's own handling of new rows, so that it hides rows it
    // already knows.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &QtFolderTree::HideHiddenRows);
    // Long names widen the tree's column and scroll, rather than being cut.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The folders load in the background: the selected one is brought
    // into view again as those above and beside it arrive, but not while
    // files are dragged over the tree (a folder the pointer rests on is
    // being expanded: the view stays under the pointer).
    connect(model_, &FolderModel::FolderLoaded, this, [this] {
        if (currentIndex().isValid() && !highlight_.isValid())
            ShowCurrent();
        WitnessFolders();
    });
    connect(this, &QTreeView::expanded, this, [this] {
        WatchShown();
        WitnessFolders();
    });
    connect(this, &QTreeView::collapsed, this, &QtFolderTree::WatchShown);
    // Folders that come and go above the shown ones move them: told again
    // once the view has laid them out.
    const auto witnessLater = [this] { QTimer::singleShot(0, this, [this] { WitnessFolders(); }); };
    connect(model_, &QAbstractItemModel::rowsInserted, this, witnessLater);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, witnessLater);
    // The model sorts the folders of a loaded one afterwards, which leaves
    // the view at the top: the selected folder is brought back then too.
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (currentIndex().isValid() && !highlight_.isValid())
                ShowCurrent();
            WitnessFolders();
        });
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, witnessLater);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (changed_)
            changed_();
    });
    WatchShown();
}

void QtFolderTree::WatchShown()
{
    if (model_ == nullptr)
        return;
    QStringList shown;
    if (isVisible()) {
        shown << QStringLiteral("/");
        std::vector<QModelIndex> open{QModelIndex()};
        while (!open.empty()) {
            const QModelIndex parent = open.back();
            open.pop_back();
            // Only the folders read already: looking does not read any.
            if (model_->canFetchMore(parent))
                continue;
            for (int row = 0; row < model_->rowCount(parent); ++row) {
                const QModelIndex child = model_->index(row, 0, parent);
                if (isExpanded(child)) {
                    shown << model_->filePath(child);
                    open.push_back(child);
                }
            }
        }
    }
    model_->Watch(shown);
}

void QtFolderTree::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    WatchShown();
}

void QtFolderTree::hideEvent(QHideEvent* event)
{
    QTreeView::hideEvent(event);
    WatchShown();
}

bool QtFolderTree::OnTheWay(const QString& path) const
{
    for (const QString& way : ways_)
        if (way == path || way.startsWith(path == QLatin1String("/") ? path : path + QLatin1Char('/')))
            return true;
    return false;
}

void QtFolderTree::HideHiddenRows(const QModelIndex& parent, int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        if (model_->fileName(index).startsWith(QLatin1Char('.')))
            setRowHidden(row, parent, !OnTheWay(model_->filePath(index)));
    }
}

std::filesystem::path QtFolderTree::GetFolderPath() const
{
    return NodeOf(currentIndex());
}

void QtFolderTree::SetFolderPath(const std::filesystem::path& folder)
{
    if (model_ == nullptr)
        return;
    std::error_code ec;
    const auto text = sorvi::platform::qt::PathToQString(folder.lexically_normal());
    if (!text || !std::filesystem::is_directory(folder, ec))
        return;
    const QString path = Trimmed(*text);
    const QModelIndex index = model_->index(path);
    if (!index.isValid() || model_->filePath(index) != path)
        return;
    // A hidden folder on the way is shown from now on.
    if (!OnTheWay(path))
        ways_.push_back(path);
    for (QModelIndex at = index; at.isValid() && at != rootIndex(); at = at.parent())
        if (isRowHidden(at.row(), at.parent()))
            setRowHidden(at.row(), at.parent(), false);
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

QModelIndex QtFolderTree::IndexOf(const FolderNode& node) const
{
    if (model_ == nullptr || node.empty())
        return {};
    const auto text = sorvi::platform::qt::PathToQString(node);
    if (!text)
        return {};
    const QModelIndex index = model_->index(*text);
    return index.isValid() && model_->filePath(index) == *text ? index : QModelIndex();
}

FolderNode QtFolderTree::NodeOf(const QModelIndex& index) const
{
    if (model_ == nullptr || !index.isValid() || index == rootIndex())
        return {};
    return sorvi::platform::qt::PathFromQString(model_->filePath(index.siblingAtColumn(0))).value_or(FolderNode());
}

int QtFolderTree::ClientWidth() const
{
    return viewport()->width();
}

int QtFolderTree::ClientHeight() const
{
    return viewport()->height();
}

FolderNode QtFolderTree::NodeAt(int x, int y) const
{
    // Anywhere on a folder's line: the view finds the line by y and the
    // column by x, and the folders' column may be narrower than the view.
    const int left = std::max(0, columnViewportPosition(0));
    const int right = std::max(left, columnViewportPosition(0) + columnWidth(0) - 1);
    if (x < 0 || x > ClientWidth())
        return {};
    return NodeOf(indexAt(QPoint(std::clamp(x, left, right), y)));
}

void QtFolderTree::SetDropHighlight(const FolderNode& node)
{
    const QModelIndex index = IndexOf(node);
    if (QModelIndex(highlight_) == index)
        return;
    highlight_ = QPersistentModelIndex(index);
    viewport()->update();
    sorvi::io::WriteTestWitness("explorer drop mark " + (index.isValid() ? model_->filePath(index).toStdString() : ""));
}

FolderNode QtFolderTree::DropHighlight() const
{
    return NodeOf(highlight_);
}

bool QtFolderTree::HasChildren(const FolderNode& node) const
{
    const QModelIndex index = IndexOf(node);
    return index.isValid() && model_->hasChildren(index);
}

bool QtFolderTree::IsExpanded(const FolderNode& node) const
{
    const QModelIndex index = IndexOf(node);
    return index.isValid() && isExpanded(index);
}

void QtFolderTree::ExpandOneLevel(const FolderNode& node)
{
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        expand(index);
}

FolderNode QtFolderTree::FirstVisible() const
{
    return NodeAt(0, 0);
}

void QtFolderTree::SetFirstVisible(const FolderNode& node)
{
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

FolderNode QtFolderTree::NextVisible(const FolderNode& node) const
{
    const QModelIndex index = IndexOf(node);
    return index.isValid() ? NodeOf(indexBelow(index)) : FolderNode();
}

FolderNode QtFolderTree::PreviousSibling(const FolderNode& node) const
{
    const QModelIndex index = IndexOf(node);
    if (!index.isValid())
        return {};
    for (int row = index.row() - 1; row >= 0; --row)
        if (!isRowHidden(row, index.parent()))
            return NodeOf(model_->index(row, 0, index.parent()));
    return {};
}

FolderNode QtFolderTree::Parent(const FolderNode& node) const
{
    const QModelIndex index = IndexOf(node);
    return index.isValid() ? NodeOf(index.parent()) : FolderNode();
}

FolderNode QtFolderTree::LastChild(const FolderNode& node) const
{
    const QModelIndex index = IndexOf(node);
    if (!index.isValid())
        return {};
    for (int row = model_->rowCount(index) - 1; row >= 0; --row)
        if (!isRowHidden(row, index))
            return NodeOf(model_->index(row, 0, index));
    return {};
}

} // namespace sorvi::explorerqt

namespace sorvi::explorerqt {

void QtFolderTree::WitnessFolders() const
{
    if (model_ == nullptr || !isVisible())
        return;
    for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
        const QRect line = visualRect(index);
        if (line.top() > viewport()->height())
            break;
        // Near the start of the name: a long line goes on past the view.
        const QPoint at =
            viewport()->mapToGlobal(QPoint(std::min(line.left() + 30, viewport()->width() - 1), line.center().y()));
        sorvi::io::WriteTestWitness("explorer folder " + model_->filePath(index).toStdString() + " " +
                                    std::to_string(at.x()) + " " + std::to_string(at.y()));
    }
}

} // namespace sorvi::explorerqt
