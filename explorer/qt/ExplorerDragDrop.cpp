/*
 * Connects Qt's mouse events on the list's viewport and the drag events on the window to
 * ListDragStart and ExplorerDropTarget. Presses, releases and moves on the viewport feed the drag
 * start's count, and when it fires, RunDrag packs the files into mime data and blocks in
 * QDrag::exec. Each drag event on the window becomes a DragPlace, one point in the tree's viewport
 * and one in the list's. That place goes to the drop target together with whether the drag began
 * here, and the event is answered as a copy or refused. A timer repeats the last drag-over from
 * DragEnter until DragLeave or Drop.
 */
#include "explorer/qt/ExplorerDragDrop.h"

#include "explorer/qt/QtFolderTree.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

namespace sorvi::explorerqt {

namespace {

constexpr int kDragOverTickMs = 50;

// The cursor of a drag out: an arrow with a small box holding a plus, the
// sign of a copy.
QPixmap CopyCursor()
{
    // A transparent 32 by 32 pixmap, so only the arrow and the box are drawn.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(11, 19);
    arrow.lineTo(8, 12);
    arrow.lineTo(13, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.setBrush(Qt::white);
    // The box covers 14,16 to 25,27, below and right of the arrow; the plus is centred at 20,21.
    p.drawRect(14, 16, 11, 11);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(17, 21, 23, 21);
    p.drawLine(20, 18, 20, 24);
    return pixmap;
}

sorvi::explorer::DragData DataOf(const QMimeData* mime)
{
    // Both members get the same value. Data counts only when it holds at least one local file that
    // converts to a path, and null data counts as none.
    const bool files = mime != nullptr && !DraggedFiles(*mime).empty();
    return {files, files};
}

sorvi::explorer::DragKeys KeysOf(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier)};
}

} // namespace

std::vector<std::filesystem::path> DraggedFiles(const QMimeData& data)
{
    // Non-local URLs and paths that PathFromQString cannot convert are skipped, so the result may
    // be shorter than urls(), or empty.
    std::vector<std::filesystem::path> files;
    if (!data.hasUrls())
        return files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            if (std::optional<std::filesystem::path> path = sorvi::platform::qt::PathFromQString(url.toLocalFile()))
                files.push_back(std::move(*path));
    return files;
}

ExplorerDragDrop::ExplorerDragDrop(QWidget& window, QtFolderTree& tree, QTreeView& list,
                                   sorvi::explorer::SelectEstimFileLogic& logic)
    : QObject(&window), window_(window), tree_(tree), list_(list), logic_(logic),
      dragStart_(
          [this] {
              logic_.CollectSelectedFiles();
              return logic_.SelectedFiles();
          },
          [this](const std::vector<std::filesystem::path>& files) { return RunDrag(files); }),
      dropTarget_(logic, tree, clock_)
{
    // The timer is a child of this object and is started only by a DragEnter that is not refused.
    timer_ = new QTimer(this);
    timer_->setInterval(kDragOverTickMs);
    connect(timer_, &QTimer::timeout, this, &ExplorerDragDrop::DragOverTick);
    // Only the window takes drops, and Qt's own item drag is off. The list and its viewport refuse
    // drops, so Qt hands the drag events up to the window's filter, and drags out come only from
    // dragStart_.
    window_.setAcceptDrops(true);
    list_.setAcceptDrops(false);
    list_.viewport()->setAcceptDrops(false);
    list_.setDragEnabled(false);
    list_.viewport()->installEventFilter(this);
    window_.installEventFilter(this);
}

ExplorerDragDrop::~ExplorerDragDrop()
{
    // Removed so that neither widget calls eventFilter on this object once it is gone.
    list_.viewport()->removeEventFilter(this);
    window_.removeEventFilter(this);
}

bool ExplorerDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    // Only the list's viewport and the window are filtered; other objects pass through.
    if (watched == list_.viewport())
        return ListMouse(event);
    if (watched == &window_)
        return WindowDrag(event);
    return false;
}

bool ExplorerDragDrop::ListMouse(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click restarts the count like a press. Returning false lets the list still select
    // rows on the press and the release.
    case QEvent::MouseButtonDblClick: dragStart_.MouseDown(); return false;
    case QEvent::MouseButtonRelease: dragStart_.MouseUp(); return false;
    case QEvent::MouseMove:
        // The move that starts a drag is the drag's, not the list's.
        return dragStart_.MouseMove();
    default: return false;
    }
}

bool ExplorerDragDrop::RunDrag(const std::vector<std::filesystem::path>& files)
{
    QList<QUrl> urls;
    QString text;
    for (const std::filesystem::path& file : files) {
        const std::optional<QString> path = sorvi::platform::qt::PathToQString(file);
        // A file whose path cannot become a QString is left out of both the URLs and the text;
        // when none is left, the drag is reported as not started.
        if (!path)
            continue;
        urls << QUrl::fromLocalFile(*path);
        // Two files give the text "a\nb", with no newline at the end.
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + *path;
    }
    if (urls.isEmpty())
        return false;
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    mime->setText(text);
    // The drag owns the mime data, and the drag itself is a child of the list.
    auto* drag = new QDrag(&list_);
    drag->setMimeData(mime);
    drag->setDragCursor(CopyCursor(), Qt::CopyAction);
    // The action the target reports is not acted on: the files stay.
    drag->exec(Qt::CopyAction);
    return true;
}

sorvi::explorer::DragPlace ExplorerDragDrop::PlaceOf(QPoint inWindow) const
{
    // The one window point is mapped into each viewport's coordinates and sent with the list
    // viewport's size.
    const QPoint tree = tree_.viewport()->mapFrom(&window_, inWindow);
    const QPoint list = list_.viewport()->mapFrom(&window_, inWindow);
    return {{tree.x(), tree.y()}, {list.x(), list.y()}, list_.viewport()->width(), list_.viewport()->height()};
}

void ExplorerDragDrop::DragOverTick()
{
    // lastPoint_ is the position of the last DragEnter or DragMove.
    dropTarget_.OnDragOver(PlaceOf(lastPoint_), dragStart_.DraggingFromHere());
}

void ExplorerDragDrop::StopTimer()
{
    timer_->stop();
}

bool ExplorerDragDrop::WindowDrag(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Data without files, or keys the core refuses, is refused at once, and no timer starts.
        if (sorvi::explorer::DragEnterEffect(DataOf(enter->mimeData()), KeysOf(enter->modifiers())) ==
            sorvi::explorer::DropEffect::None) {
            enter->ignore();
            return true;
        }
        lastPoint_ = enter->position().toPoint();
        const int answer = dropTarget_.OnDragOver(PlaceOf(lastPoint_), dragStart_.DraggingFromHere());
        enter->setDropAction(Qt::CopyAction);
        // Taken even where this point is refused: the moves that follow
        // are asked again.
        enter->accept();
        if (answer == 0)
            enter->setDropAction(Qt::IgnoreAction);
        timer_->start();
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        lastPoint_ = move->position().toPoint();
        const int answer = dropTarget_.OnDragOver(PlaceOf(lastPoint_), dragStart_.DraggingFromHere());
        // Accepted only when the core maps the data and OnDragOver's answer to Copy. The empty
        // QRect makes Qt send every later move instead of accepting a whole area at once.
        if (sorvi::explorer::DragOverEffect(DataOf(move->mimeData()), answer) == sorvi::explorer::DropEffect::Copy) {
            move->setDropAction(Qt::CopyAction);
            move->accept(QRect());
        } else {
            move->ignore(QRect());
        }
        return true;
    }
    case QEvent::DragLeave:
        // The timer stops before the target ends the drag-over, so no tick follows the leave.
        StopTimer();
        dropTarget_.OnDragLeave();
        return true;
    case QEvent::Drop: {
        StopTimer();
        auto* drop = static_cast<QDropEvent*>(event);
        const QMimeData* mime = drop->mimeData();
        // Null mime data gives the target an empty file list. The target weighs the keys, the
        // place and whether the drag began here.
        const sorvi::explorer::DropEffect effect = dropTarget_.Drop(
            DataOf(mime), KeysOf(drop->modifiers()), PlaceOf(drop->position().toPoint()), dragStart_.DraggingFromHere(),
            mime != nullptr ? DraggedFiles(*mime) : std::vector<std::filesystem::path>());
        if (effect == sorvi::explorer::DropEffect::Copy) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
        }
        // Raised and activated after every drop, whether it was copied or refused.
        window_.raise();
        window_.activateWindow();
        return true;
    }
    default: return false;
    }
}

} // namespace sorvi::explorerqt
