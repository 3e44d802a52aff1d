#pragma once
// The program's main window: a multiple-document window with its two
// toolbars, the start menu, the start-up timer that keeps the splash up and
// runs the one-time initialisation, and the close that saves the toolbars,
// the window's placement and the recent files. The decisions are the
// start-up session's (shell/startup); this window turns its events into the
// session's calls.
#include "platform/qt/ToolBarPlacement.h"
#include "shell/commands/ActionState.h"
#include "shell/startup/RecentFiles.h"
#include "shell/startup/StartupSession.h"

#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMdiArea;
class QMenu;
class QToolBar;
class TAppForm;
class TOpeningSplashForm;
class TSelectEstimFileForm;

namespace sorvi::commands {
class SerializedRequests;
} // namespace sorvi::commands

namespace sorvi::shellqt {
class DocumentWindowsHost;
class QtMainActions;
class MainFrameTools;
class MainWindowPrintUi;
class QtMainWindowRequests;
class ToolBarRows;
} // namespace sorvi::shellqt

class TQzMainFrame : public QMainWindow, private sorvi::startup::StartupHost, private sorvi::commands::CommandTarget {
    Q_OBJECT

public:
    // arguments: the command line without the program. Shows the splash and
    // restores the toolbars and the window's placement; the window is shown
    // by Show.
    TQzMainFrame(std::vector<std::string> arguments, const sorvi::startup::StartupEnvironment& environment);
    ~TQzMainFrame() override;

    // Shows the window where it was left (or as the first start places it).
    // The event loop that serves it is the one run next (Exec).
    void Show();
    // Runs the program's event loop until this window has closed, whatever
    // box or dialog is open at that moment, and returns its exit code (0
    // after the close).
    int Exec();
    // Ends the program as File > Exit does, without the questions it cannot
    // ask now (the desktop session ends, SIGTERM): boxes, dialogs and menus
    // that are open are closed unanswered, documents not saved are closed
    // without being saved, and the window closes, writing the settings, once
    // the event loop is back at its own level.
    void Terminate();
    // The window has closed for good (its settings are written).
    bool Closed() const { return closed_; }
    // Brings the window to the front, restored when minimised (a second start
    // asked for it).
    void BringToFront();

    sorvi::startup::StartupSession& Session() { return session_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    QToolBar* ToolBar1() const { return toolBar1_; }
    QToolBar* ToolBar2() const { return toolBar2_; }
    QMenu* MainFramePopupMenu() const { return popupMenu_; }
    TOpeningSplashForm* Splash() const { return splash_.get(); }
    const QTimer& StartupTimer() const { return timer1_; }
    bool Painted() const { return painted_; }
    // The creation asked to end the program ("/u"): it ends without running
    // its event loop, so neither the start-up nor the close runs.
    bool QuitRequested() const { return quitRequested_; }

    // The placement record of the window as it is now.
    sorvi::startup::WindowPlacement CurrentPlacement() const;

    // The document windows, the recent files and the window menu
    // (MainFrameDocuments.cpp). The host's routine factory makes each
    // window's document routine.
    sorvi::shellqt::DocumentWindowsHost& Documents() const { return *documents_; }
    // The estimate file explorer that File > Open shows; made hidden when
    // first asked for, gone (null) once this window has closed.
    TSelectEstimFileForm* Explorer();
    void OpenFiles(std::vector<std::filesystem::path> paths);
    void AddRecentFile(const std::string& path);
    void FileNewClick();
    void FileOpenClick();
    void FileCloseClick();
    void FileSaveClick();
    void FileSaveAsClick();
    void FileExitClick();
    void OpendFileClick(int tag);
    void WindowSelectClick(int tag);
    void MenuW1Click();

    // The menus, toolbars and pop-up menus with their actions
    // (MainFrameActions.cpp).
    sorvi::shellqt::QtMainActions& Actions() const { return *actions_; }
    // The active document window, or null.
    TAppForm* ActiveForm() const;
    // Queue a command id / the mapped key of a menu movement for the active
    // document window; true when it was queued (false without a document
    // window or with its ring full).
    bool PostCommand(int id) override;
    bool PostMappedKey(int menuId) override;
    // The idle turn: enables and checks the actions from the state of the
    // active document window; runs every 100 ms, and its actions' part
    // (UpdateActions) also whenever one of the window's menus pops up.
    void OnIdle();
    // Run first by the idle turn while set: the estimate file explorer's
    // idle update.
    void SetExplorerIdle(std::function<void()> hook) { explorerIdle_ = std::move(hook); }
    // The actions of the main window's tools (settings, layout and master
    // editing, transfers, charts, BCS.CSV, project information) and their
    // dialogs, made on first use (MainFrameTools.cpp). The support page and
    // the reset are this window's own (ConnectUpdateActions).
    void ToolClick(sorvi::commands::Action tool);
    sorvi::shellqt::MainFrameTools& Tools();

    // The item master and the masters from the layout folder, the
    // item-master box with them (MainFrameMasters.cpp): the settings call it
    // after a change of the layout folder. The number of names in the box.
    int ReloadMasters();

signals:
    // The start-up sequence is complete.
    void StartupComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Timer1Timer();
    // The end of Terminate: puts away what is open in front and closes the
    // window once nothing is open and no inner event loop runs.
    void TerminateTick();
    void RebuildPopupMenu();
    void ConnectActions();
    // The update check, the web pages and the reset (MainFrameUpdate.cpp).
    void ConnectUpdateActions();
    void SetHourglass() override;
    // What document threads ask of this window, handed to every new
    // document window (MainFrameRequests.cpp).
    void CreateRequests();
    // File > Open and the idle turn leading to the explorer window.
    void CreateExplorer();
    // The item-master box and its handlers, and the idle turn's look at the
    // layout folder (MainFrameMasters.cpp).
    void SetUpItemMasterBox();
    void ItemMasterFileComboBoxChange();
    void ItemMasterFileComboBoxDropDownClose();
    void FocusActiveDocument();
    void MastersIdle();
    // The idle turn's part that ends the opening of a window whose screen is
    // ready and enables and checks the actions. For a menu that pops up it
    // first waits for a moment for a document thread that handles a key
    // (the Alt that opened the menu woke it), so that the items show what
    // the document allows after it.
    void UpdateActions(bool menuPopsUp = false);

    // StartupHost
    void CreateSharedResources() override;
    void FreeSharedResources() override;
    void RunTool(const sorvi::startup::ToolRun& tool) override;
    void CloseSplash() override;
    void OpenFile(const std::string& path, std::function<void()> notOpened) override;
    void PrepareFile(const std::string& path) override;
    void PopupStartMenu() override;
    void RequestQuit() override;

    sorvi::startup::StartupSession session_;
    std::unique_ptr<TOpeningSplashForm> splash_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* toolBar1_ = nullptr;
    QToolBar* toolBar2_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    sorvi::shellqt::DocumentWindowsHost* documents_ = nullptr; // a child of the MDI area
    sorvi::shellqt::QtMainActions* actions_ = nullptr;         // a child of this window
    std::function<void()> explorerIdle_;
    std::unique_ptr<TSelectEstimFileForm> explorer_;
    bool explorerClosed_ = false;
    std::unique_ptr<sorvi::shellqt::QtMainWindowRequests> requests_;
    std::unique_ptr<sorvi::commands::SerializedRequests> serializedRequests_;
    // The installed print requests this window's requests serve (null when
    // the program installed other ones); detached when the window goes.
    std::shared_ptr<sorvi::shellqt::MainWindowPrintUi> printUi_;
    std::unique_ptr<sorvi::startup::ItemMasterBox> itemMasterBox_;
    std::unique_ptr<sorvi::shellqt::MainFrameTools> tools_;
    // Gone before the toolbars: their last events find no window left.
    std::unique_ptr<sorvi::shellqt::ToolBarRows> toolBarRows_;
    QTimer timer1_;
    QTimer idleTimer_;
    QTimer terminateTimer_;
    // The level of the event loop that serves the window (QThread's loop
    // level): a box or a wait runs one of its own above it.
    int baseLoopLevel_ = 1;
    bool running_ = false;     // Exec runs: the close ends the event loop
    bool terminating_ = false; // Terminate: nothing is asked any more
    bool closed_ = false;
    bool painted_ = false;
    bool busyCursor_ = false;
    bool quitRequested_ = false;
};
