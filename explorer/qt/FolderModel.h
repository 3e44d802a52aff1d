#pragma once
// The folders of the file system from "/" down, for the explorer's folder
// tree: folders only (files are never read), each folder's subfolders read
// when the view first asks for them, sorted by name as a person counts
// ("2" before "10", letter case aside).
//
// Only the folders whose subfolders the window shows are watched (Watch):
// a folder that changes is read again once a short while after its first
// change, however many changes follow in that while, and only the
// subfolders that came or went change rows. A busy folder beside the
// listed one costs a reading of its names a few times a second, and a
// hidden window nothing.
#include <QAbstractItemModel>
#include <QCollator>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace sorvi::explorerqt {

class FolderModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    // How long after a folder's first change it is read again.
    static constexpr int kSettleMs = 1000;

    explicit FolderModel(QObject* parent = nullptr);
    ~FolderModel() override;

    // The index of a folder by its absolute path ("/" is the invisible
    // root: invalid), reading the folders on the way; invalid when there is
    // no such folder.
    QModelIndex index(const QString& path);
    using QAbstractItemModel::index;
    QString filePath(const QModelIndex& index) const;
    QString fileName(const QModelIndex& index) const;

    // Watches exactly these folders (absolute paths); a read folder that
    // was not watched until now may have changed meanwhile and is read
    // again.
    void Watch(const QStringList& folders);
    const QSet<QString>& Watched() const { return watched_; }
    // How many times a folder was read again after a change, and whether a
    // change waits to be read.
    int Rereadings(const QString& folder) const { return rereadings_.value(folder); }
    bool ChangePending() const { return !pending_.isEmpty(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A folder's subfolders were read for the first time.
    void FolderLoaded(const QString& path);

private:
    struct Node {
        QString name;
        Node* parent = nullptr;
        int row = 0;
        bool read = false;
        std::vector<std::unique_ptr<Node>> children;
    };

    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const Node* node) const;
    QString PathOf(const Node* node) const;
    Node* Find(const QString& path) const;
    // The subfolder names of a folder, sorted.
    QStringList ReadNames(const QString& path) const;
    void Read(Node* node);
    void Reread(Node* node);
    void Changed(const QString& path);
    void Settle();
    bool Before(const QString& a, const QString& b) const;

    Node root_;
    QCollator collator_;
    QFileSystemWatcher watcher_;
    QSet<QString> watched_;
    QSet<QString> pending_;
    QTimer settle_;
    QIcon folderIcon_;
    QHash<QString, int> rereadings_;
};

} // namespace sorvi::explorerqt
