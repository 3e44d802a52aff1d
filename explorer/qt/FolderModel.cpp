/*
 * Builds a tree of directory nodes under "/" that fills in as it is opened, and serves it to Qt
 * views. Each Node owns its children through unique_ptr and stores its row, and indexes carry raw
 * Node pointers, so a node's row must always equal its place in its parent's vector. Read fills a
 * folder once, through fetchMore or the path lookup index(QString). Watch picks the paths the
 * watcher follows. A change goes through Changed into pending_, and the single-shot settle_ timer
 * drains it in Settle, which calls Reread so that only the rows that came or went are signalled.
 */
#include "explorer/qt/FolderModel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include <algorithm>

namespace sorvi::explorerqt {

FolderModel::FolderModel(QObject* parent) : QAbstractItemModel(parent)
{
    // Numeric mode orders digit runs by value. Case-insensitivity means letter case alone never
    // decides the order; Before settles those ties.
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    folderIcon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    // Single shot: Changed starts it only when it is idle, so a burst of changes costs one Settle.
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &FolderModel::Settle);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderModel::Changed);
}

FolderModel::~FolderModel() = default;

FolderModel::Node* FolderModel::NodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the invisible root. The const_cast lets const accessors hand out
    // the member root_ as a mutable node.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : const_cast<Node*>(&root_);
}

QModelIndex FolderModel::IndexOf(const Node* node) const
{
    // The root maps back to the invalid index, mirroring NodeOf. Every other node's index is built
    // from its stored row, which Read and Reread keep current.
    return node == nullptr || node == &root_ ? QModelIndex() : createIndex(node->row, 0, const_cast<Node*>(node));
}

QString FolderModel::PathOf(const Node* node) const
{
    // Walks parent pointers up to the root, prepending "/name" at each step. For "b" under "a"
    // this gives "/b", then "/a/b".
    if (node == nullptr || node == &root_)
        return QStringLiteral("/");
    QString path;
    for (const Node* at = node; at != &root_; at = at->parent)
        path.prepend(QLatin1Char('/') + at->name);
    return path;
}

bool FolderModel::Before(const QString& a, const QString& b) const
{
    // The collator may call "Abc" and "abc" equal. Falling back to QString's own order makes
    // Before strict and total, so std::sort and Reread's lower_bound agree on one fixed order.
    const int c = collator_.compare(a, b);
    return c != 0 ? c < 0 : a < b;
}

QStringList FolderModel::ReadNames(const QString& path) const
{
    // Links to folders are folders; the type comes from the directory
    // entry itself, so that no folder's files are looked at.
    QStringList names = QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    // The same Before that Reread's lower_bound uses, so the children stay in the order that
    // binary search relies on.
    std::sort(names.begin(), names.end(), [this](const QString& a, const QString& b) { return Before(a, b); });
    return names;
}

void FolderModel::Read(Node* node)
{
    // An empty or unreadable folder is still marked read and is never read again by Read. After
    // that, hasChildren reports no children for it.
    if (node->read)
        return;
    // Set before the insert signals, so views reacting to them see canFetchMore false.
    node->read = true;
    const QStringList names = ReadNames(PathOf(node));
    if (!names.isEmpty()) {
        // Children are only added by Read, or by Reread once read is true, so an unread node has
        // none. That is why the new rows start at 0.
        beginInsertRows(IndexOf(node), 0, static_cast<int>(names.size()) - 1);
        for (const QString& name : names) {
            auto child = std::make_unique<Node>();
            child->name = name;
            child->parent = node;
            child->row = static_cast<int>(node->children.size());
            node->children.push_back(std::move(child));
        }
        endInsertRows();
    }
    // Emitted even when the folder holds no subfolders.
    emit FolderLoaded(PathOf(node));
}

void FolderModel::Reread(Node* node)
{
    // An unread folder has no rows to adjust. Its names are read fresh when it is first opened.
    if (!node->read)
        return;
    const QString path = PathOf(node);
    // Counts each re-read attempt by path, whether or not anything changed.
    ++rereadings_[path];
    const QStringList names = ReadNames(path);
    const QModelIndex parent = IndexOf(node);
    auto& children = node->children;
    const auto renumber = [&children](std::size_t from) {
        for (std::size_t i = from; i < children.size(); ++i)
            children[i]->row = static_cast<int>(i);
    };
    // The subfolders that went, from the end, so that rows keep their
    // numbers until they go.
    const QSet<QString> present(names.begin(), names.end());
    // Going backward, erasing at i leaves the earlier positions unchanged. Renumbering before
    // endRemoveRows keeps indexes built afterwards right. With [a,b,c] and b gone: c is kept, b is
    // erased, and c's row becomes 1.
    for (std::size_t i = children.size(); i-- > 0;) {
        if (present.contains(children[i]->name))
            continue;
        beginRemoveRows(parent, static_cast<int>(i), static_cast<int>(i));
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        renumber(i);
        endRemoveRows();
    }
    // The subfolders that came, each at its place in the order.
    QSet<QString> known;
    for (const auto& child : children)
        known.insert(child->name);
    for (const QString& name : names) {
        if (known.contains(name))
            continue;
        // Requires the children sorted by Before. Removals keep that order, and each insert lands
        // at its sorted place. With [a,c] and a new "b": at is position 1, so row is 1 and c is
        // renumbered to 2.
        const auto at = std::lower_bound(
            children.begin(), children.end(), name,
            [this](const std::unique_ptr<Node>& child, const QString& n) { return Before(child->name, n); });
        const int row = static_cast<int>(at - children.begin());
        beginInsertRows(parent, row, row);
        // A new child starts unread, so hasChildren offers it as openable.
        auto child = std::make_unique<Node>();
        child->name = name;
        child->parent = node;
        children.insert(at, std::move(child));
        renumber(static_cast<std::size_t>(row));
        endInsertRows();
    }
}

FolderModel::Node* FolderModel::Find(const QString& path) const
{
    // Looks only among nodes already read and reads nothing itself. "/" yields the root. Empty
    // parts are skipped, so "//a/" finds the same node as "/a".
    if (!path.startsWith(QLatin1Char('/')))
        return nullptr;
    Node* node = const_cast<Node*>(&root_);
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const auto found = std::find_if(node->children.begin(), node->children.end(),
                                        [&part](const std::unique_ptr<Node>& child) { return child->name == part; });
        if (found == node->children.end())
            return nullptr;
        node = found->get();
    }
    return node;
}

QModelIndex FolderModel::index(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    Node* node = &root_;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Unlike Find, this reads each folder on the way. That may insert rows and emit
        // FolderLoaded before the lookup returns.
        Read(node);
        const auto found = std::find_if(node->children.begin(), node->children.end(),
                                        [&part](const std::unique_ptr<Node>& child) { return child->name == part; });
        if (found == node->children.end())
            return {};
        node = found->get();
    }
    return IndexOf(node);
}

QString FolderModel::filePath(const QModelIndex& index) const
{
    return PathOf(NodeOf(index));
}

QString FolderModel::fileName(const QModelIndex& index) const
{
    // The root has no name of its own.
    return index.isValid() ? NodeOf(index)->name : QString();
}

void FolderModel::Watch(const QStringList& folders)
{
    // A set drops duplicate paths before they reach the watcher.
    const QSet<QString> wanted(folders.begin(), folders.end());
    QStringList gone;
    for (const QString& path : std::as_const(watched_))
        if (!wanted.contains(path))
            gone << path;
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    for (const QString& path : gone) {
        watched_.remove(path);
        // A dropped path's queued change is discarded, so Settle never re-reads a folder that is
        // no longer watched.
        pending_.remove(path);
    }
    QStringList added;
    for (const QString& path : wanted)
        if (!watched_.contains(path))
            added << path;
    if (added.isEmpty())
        return;
    // watched_ records every wanted path, whether or not the watcher accepted it.
    watcher_.addPaths(added);
    for (const QString& path : added) {
        watched_.insert(path);
        // Read while nobody watched it: it may have changed meanwhile.
        if (const Node* node = Find(path); node != nullptr && node->read)
            Changed(path);
    }
}

void FolderModel::Changed(const QString& path)
{
    // Signals for folders no longer watched are ignored.
    if (!watched_.contains(path))
        return;
    pending_.insert(path);
    // Not restarted by later changes: a folder that never rests is still
    // read a few times a second.
    if (!settle_.isActive())
        settle_.start();
}

void FolderModel::Settle()
{
    // pending_ is emptied before the re-reads, so changes arriving meanwhile queue for the next
    // round.
    const QSet<QString> paths = std::exchange(pending_, {});
    for (const QString& path : paths) {
        // Find reads nothing, so a path with no node in the tree is skipped.
        if (Node* node = Find(path))
            Reread(node);
        // A folder made again under the same name is watched again.
        if (watched_.contains(path) && !watcher_.directories().contains(path) && QFileInfo(path).isDir())
            watcher_.addPath(path);
    }
}

QModelIndex FolderModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = NodeOf(parent);
    // Only column 0 exists. Out-of-range rows give an invalid index.
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= node->children.size())
        return {};
    return createIndex(row, 0, node->children[static_cast<std::size_t>(row)].get());
}

QModelIndex FolderModel::parent(const QModelIndex& child) const
{
    // A top-level folder's parent is the root, which IndexOf turns into the invalid index.
    return child.isValid() ? IndexOf(NodeOf(child)->parent) : QModelIndex();
}

int FolderModel::rowCount(const QModelIndex& parent) const
{
    // Only column-0 items have children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(NodeOf(parent)->children.size());
}

int FolderModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FolderModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return NodeOf(index)->name;
    if (role == Qt::DecorationRole)
        return folderIcon_;
    if (role == Qt::ToolTipRole)
        return PathOf(NodeOf(index));
    return {};
}

bool FolderModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = NodeOf(parent);
    // A folder not read yet may hold folders: it offers to open.
    return !node->read || !node->children.empty();
}

bool FolderModel::canFetchMore(const QModelIndex& parent) const
{
    return !NodeOf(parent)->read;
}

void FolderModel::fetchMore(const QModelIndex& parent)
{
    Read(NodeOf(parent));
}

Qt::ItemFlags FolderModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace sorvi::explorerqt
