#pragma once
// Dragging files out of the explorer's list and dropping files on its
// window. The decisions are explorer/core's (ListDragStart,
// ExplorerDropTarget); this turns the window's mouse and drag events into
// their calls.
//
// Out: the third mouse move after a press on the list drags the selected
// files as file URLs (and their paths as text), offering a copy only, with
// a copy cursor of our own; Esc cancels, a release drops. Whatever the
// target reports, the files are left as they are here.
//
// In: the whole window takes drops (the tree and the list hand them up).
// While a drag is over it, a 50 ms timer asks the drop target again with
// the last position, because an X drag source sends positions only when
// the pointer moves, and the tree must expand and scroll while it rests.
#include "explorer/core/ExplorerDropTarget.h"
#include "explorer/core/ListDragStart.h"
#include "platform/Clock.h"

#include <QObject>
#include <QPoint>

class QDropEvent;
class QMimeData;
class QTimer;
class QTreeView;
class QWidget;

namespace sorvi::explorerqt {

class QtFolderTree;

// The local files of dragged data.
std::vector<std::filesystem::path> DraggedFiles(const QMimeData& data);

class ExplorerDragDrop final : public QObject {
    Q_OBJECT

public:
    ExplorerDragDrop(QWidget& window, QtFolderTree& tree, QTreeView& list,
                     sorvi::explorer::SelectEstimFileLogic& logic);
    ~ExplorerDragDrop() override;

    sorvi::explorer::ListDragStart& DragStart() { return dragStart_; }
    sorvi::explorer::ExplorerDropTarget& DropTarget() { return dropTarget_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ListMouse(QEvent* event);
    bool WindowDrag(QEvent* event);
    bool RunDrag(const std::vector<std::filesystem::path>& files);
    sorvi::explorer::DragPlace PlaceOf(QPoint inWindow) const;
    void DragOverTick();
    void StopTimer();

    QWidget& window_;
    QtFolderTree& tree_;
    QTreeView& list_;
    sorvi::explorer::SelectEstimFileLogic& logic_;
    sorvi::platform::SteadyClock clock_;
    sorvi::explorer::ListDragStart dragStart_;
    sorvi::explorer::ExplorerDropTarget dropTarget_;
    QTimer* timer_ = nullptr;
    QPoint lastPoint_;
};

} // namespace sorvi::explorerqt
