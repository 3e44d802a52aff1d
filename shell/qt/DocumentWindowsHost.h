#pragma once
// The main window's document windows on Qt: each is a TAppForm in a
// sub-window of the MDI area running the document routine the factory
// makes; the list, the limit, the recent files and the commands are the
// Qt-free sorvi::commands::DocumentWindows. This host carries out what the
// list asks: creating windows, the event-loop wait for a new screen
// (QEventLoop on a timer, never a sleep), the window menu's items and the
// recent-file items of the menus attached to it, and the save dialog.
#include "shell/commands/ActionState.h"
#include "shell/commands/DocumentWindows.h"
#include "shell/qt/EstimateForm.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TAppForm;

namespace sorvi::commands {
class MainWindowRequests;
} // namespace sorvi::commands

namespace sorvi::shellqt {

class AppFormDocumentWindow;

// Moves a document window, and shrinks it only where it is larger than the
// area's view, so that it lies wholly inside the MDI area (its title bar
// and close button included). A maximised or minimised window stays.
void FitIntoArea(QMdiArea& area, QMdiSubWindow& sub);

class DocumentWindowsHost final : public QObject, public sorvi::commands::DocumentWindowHost {
    Q_OBJECT

public:
    // recentFiles: the start-up objects' list, newest first.
    DocumentWindowsHost(QMdiArea& area, std::vector<std::string>& recentFiles);
    ~DocumentWindowsHost() override;

    sorvi::commands::DocumentWindows& List() { return list_; }

    // The main window is being destroyed: the document area, and the
    // windows in it, go next. From here on no window is active, so that the
    // windows' ends ask nothing of the area while it is taken apart.
    // A window still out of sight goes with them.
    void AreaClosing();

    // The routine of each new window; the estimate editor unless set.
    void SetRoutineFactory(DocumentRoutineFactory factory) { factory_ = std::move(factory); }
    // The main window's requests as each new window's document thread asks
    // them; they outlive the windows.
    void SetMainWindowRequests(sorvi::commands::MainWindowRequests* requests) { requests_ = requests; }
    // What "open" shows (the estimate file explorer, which later calls
    // OpenFiles); until it is set the desktop's file dialog asks for one
    // estimate file.
    void SetExplorer(std::function<void()> explorer) { explorer_ = std::move(explorer); }

    // A menu that shows the recent files from position on (the file menu
    // 11, the start menu 3, the open button's drop-down 0).
    void AttachRecentMenu(QMenu* menu, int position);
    // The window menu: its own items (「すべて閉じる(&L)」, a separator) come
    // first; the window list follows them.
    void AttachWindowMenu(QMenu* menu);

    // While the splash shows: a window on the estimate at path (it has a
    // readable header) is made out of sight and its routine started, so
    // that the opening of the same file after the splash only shows it.
    // Nothing for a file without a readable header: its opening warns.
    void PrepareWindow(const std::filesystem::path& path);
    // The window made out of sight, when no opening took it, is closed.
    void DropPreparedWindow();

    // The main window's close: every window is asked to close. True when
    // none is left; otherwise the windows whose routines are still ending
    // are waited for on a timer and closed() runs once they are gone. A
    // window that stays (its document refused, or its routine would not
    // end) ends the wait, and the program stays open. askDocuments off: the
    // program is ending and asks nothing; documents not saved stay unsaved.
    bool CloseAll(std::function<void()> closed, bool askDocuments = true);
    // The wait of CloseAll for windows whose routines are ending runs.
    bool ClosingAll() const { return closeTimer_.isActive(); }

    // The window of a form, or null.
    AppFormDocumentWindow* WindowOf(const TAppForm* form) const;
    // The document slot of a form's window, or null.
    std::shared_ptr<sorvi::editor::EstimateDocumentSlot> SlotOf(const TAppForm* form) const;
    // What the main window's idle turn reads of the document of a form's
    // window: none without one. The idle turn only tries the document; a
    // menu that pops up waits for a moment for a thread that handles a key.
    // While the thread holds the document, the words last read are given,
    // with commands not allowed while it carries out a command.
    std::optional<sorvi::commands::DocumentWords> DocumentWordsOf(const TAppForm* form, bool menuPopsUp = false) const;

    // DocumentWindowHost.
    sorvi::commands::DocumentWindow* CreateDocumentWindow(const std::filesystem::path& path) override;
    void RunEventsUntil(const std::function<bool()>& done) override;
    sorvi::commands::DocumentWindow* ActiveWindow() const override;
    bool ReadHeader(const std::filesystem::path& path) override;
    void WindowListChanged() override;
    void RecentFilesChanged() override;
    void ShowExplorer() override;
    std::optional<sorvi::commands::SaveChoice> AskSaveName(const sorvi::commands::DocumentWindow& window) override;

private:
    struct RecentMenu {
        QPointer<QMenu> menu;
        int position = 0;
        std::vector<QPointer<QAction>> items;
    };
    TMDICEstim* MakeForm(QWidget* owner, const std::filesystem::path& path);
    // The prepared window goes into the area, shown or not; the caller
    // then opens its gate, so that its routine shows what it held back.
    TMDICEstim* TakePrepared(bool show);
    void Forget(AppFormDocumentWindow* window);
    void OpeningTick();
    void CloseTick();

    QMdiArea& area_;
    sorvi::commands::DocumentWindows list_;
    DocumentRoutineFactory factory_ = EditorRoutine;
    std::function<void()> explorer_;
    sorvi::commands::MainWindowRequests* requests_ = nullptr;
    std::vector<std::unique_ptr<AppFormDocumentWindow>> windows_;
    std::vector<RecentMenu> recentMenus_;
    QPointer<QMenu> windowMenu_;
    std::vector<QPointer<QAction>> windowItems_;
    QTimer openingTimer_;
    QTimer closeTimer_;
    std::function<void()> closed_;
    bool areaClosing_ = false;
    QPointer<TMDICEstim> prepared_;
    std::filesystem::path preparedPath_;
};

} // namespace sorvi::shellqt
