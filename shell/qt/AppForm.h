#pragma once
// The document window: a widget, usually inside a sub-window of the main
// window's MDI area, that shows one character-cell screen and runs one
// document routine on its own thread.
//
// The widget stays thin: it turns keyboard, input-method, mouse, wheel,
// scroll-bar and function-button events into calls on its logic
// (sorvi::docwindow::AppFormLogic), carries out on the user-interface thread
// what the document thread asks of it (caret, scroll bars, function-key bar,
// input method), paints the screen's back buffer, and closes only after the
// routine has ended. The user-interface thread never waits for the document
// thread: the close protocol runs on timers.
#include "screen/docwindow/AppFormLogic.h"
#include "screen/QzAppThread.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QScrollBar;
class TAppForm;

namespace sorvi::commands {
class MainWindowRequests;
} // namespace sorvi::commands

namespace sorvi::shellqt {
class AppFormHost;
class QtScreenSurface;
class QtWindowTimer;
} // namespace sorvi::shellqt

// What the main window answers for the document threads of its windows:
// the requests of Parts of the program that show the main window's dialogs
// and menus. Called on the user-interface thread; a sent request's thread
// waits for the answer, a posted one does not.
class DocumentRequests {
public:
    virtual ~DocumentRequests() = default;
    virtual std::intptr_t Send(TAppForm& form, int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void Post(TAppForm& form, int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
};

class TAppForm : public QWidget, private sorvi::docwindow::AppFormWindow {
    Q_OBJECT

public:
    // A window of columns x rows cells in a font of twice fontSize pixels,
    // running routine from 500 ms after its first paint. An owner that is
    // an MDI area gets the window as a new sub-window, shown; any other
    // owner is the parent widget (none: a window of its own, shown by the
    // caller). The window frees itself when it has closed.
    TAppForm(QWidget* owner, DocumentRoutine routine, int columns, int rows, int fontSize);
    ~TAppForm() override;

    // The window's character-cell screen; null once the window has closed.
    WinManager* TextScreen() const;
    // Set once the document thread first waited for input.
    bool ThreadReady() const;
    // Set once the document routine has returned.
    bool RoutineFinished() const;
    // The sub-window that holds this window, or null.
    QMdiSubWindow* SubWindow() const;
    // A window made without owner goes into a new sub-window of the area,
    // shown or not.
    void PlaceInArea(QMdiArea& area, bool show);
    // A window made out of sight starts as its first paint would start it:
    // the routine runs from 500 ms on, and reads and draws its document
    // before the window is shown. The test log's paint line waits for a
    // paint on the display.
    void StartOutOfSight();
    // The screen font.
    QFont ScreenFont() const;

    // Queues a typed key for the document thread; it waits in the window's
    // ring while the thread has no room for it, and is never dropped.
    void QueueKey(const GETKEY& key);
    // Queues the command {id, kind 10} unless the screen's ring is full
    // (the main window's menu commands); true when it was queued.
    bool PostCommand(int id);
    // Queues a menu movement as its mapped key; true when it was queued.
    bool PostMappedKey(int menuId);
    // Queues a typed character, as if typed (an estimate window closes an
    // open pick list with 27).
    void FormKeyPress(char key);

    // Closes the window (its sub-window when it has one) as the user's close
    // does: a running routine is asked to end first. True when it closed at
    // once. askDocument off: the program is ending; the document is not
    // asked about (a change is not saved), in this and every later close.
    bool RequestClose(bool askDocument = true);

    // The main window's answers to the document thread's requests to it;
    // none answers 0.
    void SetDocumentRequests(DocumentRequests* requests) { requests_ = requests; }
    // The main window's requests that the document thread asks by number
    // (sorvi::commands::DispatchRequest); the other numbers go to the
    // DocumentRequests. They must outlive the document thread.
    void SetMainWindowRequests(sorvi::commands::MainWindowRequests* requests);

    // The menu a right click pops up; none shows nothing. The main window's
    // idle turn sets it.
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const;

    // Whether the document may be closed; asked before the routine is asked
    // to end. The base allows it; an estimate window asks whether to save.
    bool CloseQuery() override;

    QSize sizeHint() const override;

signals:
    // The window is closing for good: it leaves the main window's window
    // list.
    void closing();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class sorvi::shellqt::AppFormHost;

    // AppFormWindow.
    void TakeFocus() override;
    void SetWindowEnabled(bool enabled) override;
    void LeaveWindowList() override;
    void CloseWindow() override;

    // Requests of the document thread, on the user-interface thread.
    std::intptr_t SentRequest(int message, std::uintptr_t wParam, std::intptr_t lParam);
    void PostedRequest(int message, std::uintptr_t wParam, std::intptr_t lParam);
    // The screen's scroll-bar request (ScreenHost::SendScrollBar).
    void ScrollBarRequested(const sorvi::screen::ScrollBarRequest& request);
    std::intptr_t SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam);
    void PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam);
    void LayOutFuncKeys();
    void ShowFuncKeys();

    bool IsActiveForm() const;
    // The MDI area activated a sub-window (null: none is active for now).
    void SubWindowActivated(const QMdiSubWindow* active);
    QRect CaretRect() const;
    void ApplyScrollBars();
    void ApplyInputMethod();
    void Scrolled(QScrollBar* bar, int action);
    void RepaintChanged();
    // "screen painted <n>" in the test log.
    void WitnessPainted();
    void TypedText(const QString& text, sorvi::docwindow::Modifiers modifiers);

    sorvi::platform::SteadyClock clock_;
    std::unique_ptr<sorvi::shellqt::QtWindowTimer> startTimer_;
    std::unique_ptr<sorvi::shellqt::QtWindowTimer> dragTimer_;
    std::unique_ptr<sorvi::shellqt::QtWindowTimer> transferTimer_;
    std::unique_ptr<sorvi::shellqt::QtWindowTimer> closeTimer_;
    sorvi::shellqt::QtScreenSurface* surface_ = nullptr; // owned by the logic
    sorvi::shellqt::AppFormHost* host_ = nullptr;        // owned by the logic
    std::unique_ptr<sorvi::docwindow::AppFormLogic> logic_;

    QWidget* funcPanel_ = nullptr;
    std::array<QPushButton*, 12> funcButtons_{};
    QScrollBar* verticalBar_ = nullptr;
    QScrollBar* horizontalBar_ = nullptr;
    DocumentRequests* requests_ = nullptr;
    QPointer<QMenu> popupMenu_;
    QPoint pointer_;                 // where the mouse was last seen
    int wheelRest_ = 0;              // wheel turn not yet given as a record
    QString preedit_;                // the input method's text being composed
    QRect shownCaret_;               // where the caret was painted last
    bool witnessNextPaint_ = false;  // the next paint writes its test-log line
    bool witnessFocusPaint_ = false; // the paint after a focus-in writes "screen focused <n>"
    bool outOfSight_ = false;        // started before it was ever shown
    bool activeInArea_ = false;      // the last sub-window the MDI area activated is this window's
    bool askOnClose_ = true;         // a close asks the document (the save question)
};
