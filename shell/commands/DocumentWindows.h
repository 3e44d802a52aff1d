#pragma once
// The main window's document windows without Qt: the list of open windows
// in opening order (an index is a window menu tag), the limit of ten, the
// `Opening` state while a window is being created, the same-file check, the
// recent files and their menu captions, the window menu's items and the file
// commands' decisions (new, close, save, save as, close all, recent items,
// dropped files).
//
// The windows themselves and the event loop belong to the host (the Qt main
// window). A new window is waited for until its screen first waits for
// input; the wait also ends when the document routine has already finished
// or the window has gone, so that a window that never becomes ready cannot
// leave every file command refused.
//
// Paths that arrive while a window is being opened (a recent item, dropped
// files, the explorer's choice) are kept in order and opened once `Opening`
// clears, instead of opening windows inside the wait.
#include "shell/startup/MasterReload.h"

#include <deque>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvi::commands {

inline constexpr int kMaxDocumentWindows = 10;
// The first recent-file item's position in each of the three menus that
// show them: the file menu, the start menu and the open button's drop-down.
inline constexpr int kFileMenuRecentPosition = 11;
inline constexpr int kStartMenuRecentPosition = 3;
inline constexpr int kOpenButtonRecentPosition = 0;

// Where a new window's wait for its screen stands.
enum class ScreenWait { Waiting, Ready, RoutineFinished, WindowGone };

// A document window as the main window's list sees it.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;
    // The file of the window's document; empty for a new estimate not yet
    // saved.
    virtual std::filesystem::path FileName() const = 0;
    // The window's caption as the window menu shows it (CP932).
    virtual std::string Caption() const = 0;
    // The screen exists and the document thread has waited for input.
    virtual bool ScreenReady() const = 0;
    // The document routine has returned.
    virtual bool RoutineFinished() const = 0;
    // Shows the window in front (a minimised window takes the state of the
    // active one first).
    virtual void BringToFront() = 0;
    // Asks the window to close; it runs its own close protocol and may
    // refuse.
    virtual void Close() = 0;
    // Whether the window holds a document (an estimate window whose routine
    // has made one).
    virtual bool HasDocument() const = 0;
    // Writes the document to path, which becomes its file name; false when
    // it could not be written (the window has said why).
    virtual bool SaveDocument(const std::filesystem::path& path) = 0;
    // A window that saves its document itself (its own save dialog, messages
    // and recent-file entry) answers File > Save (saveAs off) and File > Save
    // As with whether it wrote the document; nothing leaves the save to the
    // list.
    virtual std::optional<bool> SaveItself(bool saveAs)
    {
        (void)saveAs;
        return std::nullopt;
    }
    // The item master was loaded again or replaced: the window's item picker
    // forgets what it showed of it (its place and marks) and starts again
    // from the top of the item master it takes next. The document thread
    // does it; this only tells it, and never waits for it.
    virtual void ResetItemPicker() = 0;
    // Masters were reloaded or emptied: a master pick list that is open on
    // the window's screen is left as if Esc had been pressed; nothing
    // otherwise.
    virtual void CloseMasterList() = 0;
};

// The save dialog's answer.
struct SaveChoice {
    std::filesystem::path path;
    int filterIndex = 1; // 1-based, as the dialog's filter list
};

// What the list needs of the main window.
class DocumentWindowHost {
public:
    virtual ~DocumentWindowHost() = default;
    // Creates a document window running the document routine on path (empty:
    // a new estimate). The host owns it; it reports its closing through
    // DocumentWindows::RemoveDocumentWindow. Null when it could not be made.
    virtual DocumentWindow* CreateDocumentWindow(const std::filesystem::path& path) = 0;
    // Runs the event loop until done() is true, looking at it about every
    // 100 ms; never blocks the event loop. The user's input waits meanwhile
    // and comes, in order, after the wait.
    virtual void RunEventsUntil(const std::function<bool()>& done) = 0;
    // The active document window, or null.
    virtual DocumentWindow* ActiveWindow() const = 0;
    // Reads the header of an estimate file: false when it is not one.
    virtual bool ReadHeader(const std::filesystem::path& path) = 0;
    // The list of windows changed: rebuild the window menu from WindowMenu.
    virtual void WindowListChanged() = 0;
    // The recent files changed: rebuild the three menus from
    // RecentFileCaptions.
    virtual void RecentFilesChanged() = 0;
    // Shows the estimate file explorer, which later calls OpenFiles.
    virtual void ShowExplorer() = 0;
    // Shows the main window's save dialog for an estimate (filters ".qzDat",
    // ".qzItm"); nothing when cancelled.
    virtual std::optional<SaveChoice> AskSaveName(const DocumentWindow& window) = 0;
};

// One item of the window menu's list.
struct WindowMenuItem {
    std::string caption; // CP932
    int tag = 0;
    bool checked = false;
};

// How a batch of paths reports a file that cannot be opened.
enum class OpenFailure {
    Quiet,       // the explorer, dropped files
    WarnForPath, // a recent item, the command line: 「<path> がオープンできません.」
};

// The list tells each of its windows what the reload of the masters
// changed (startup::MasterReload).
class DocumentWindows : public startup::MasterWindows {
public:
    // recentFiles: the list of the start-up objects, newest first.
    DocumentWindows(DocumentWindowHost& host, std::vector<std::string>& recentFiles);

    int DocumentCount() const { return static_cast<int>(windows_.size()); }
    const std::vector<DocumentWindow*>& Windows() const { return windows_; }
    bool Opening() const { return opening_; }

    // Opens a window on path (empty: a new estimate) and waits until its
    // screen is ready. Null when the limit is reached (with a warning),
    // the file has no readable header (quietly), or the window went away.
    DocumentWindow* OpenDocumentWindow(const std::filesystem::path& path);
    // Brings the window that holds path to the front, or opens one; true
    // when the file is open afterwards.
    bool OpenFile(const std::filesystem::path& path);
    // Opens the paths in order and stops at the first that cannot be
    // opened; while a window is being opened the batch waits its turn.
    // done, when given, is told after the batch has run whether every path
    // is open.
    void OpenFiles(std::vector<std::filesystem::path> paths, OpenFailure failure = OpenFailure::Quiet,
                   std::function<void(bool)> done = {});
    // Dropped files: the names that exist (folders too), in their on-disk
    // spelling, opened as OpenFiles does.
    void DropFiles(const std::vector<std::filesystem::path>& names);
    // The index of the window whose document is the file at path, or -1.
    int FindDocumentWindow(const std::filesystem::path& path) const;

    // Clears `Opening` when no window is being created and the active
    // window's screen is ready, then opens the paths that waited. The idle
    // turn of the main window calls it.
    void OpeningIdle();
    // Clears `Opening` as OpeningIdle does, but only while no paths wait to
    // be opened: opening them runs the event loop until their windows are
    // ready, which a menu about to pop up cannot wait for (the idle turn
    // opens them). The main window calls it as one of its menus pops up,
    // so that the file commands a key picks at once are enabled.
    void EndOpeningIfReady();

    // Every window's item picker is reset / master pick list closed.
    void ResetItemPickers() override;
    void CloseMasterLists() override;

    // Recent files.
    void AddRecentFile(const std::string& path);
    const std::vector<std::string>& RecentFiles() const { return recentFiles_; }
    // "&1 <path>" ... for the shown entries (at most eight); the path in
    // its native bytes.
    std::vector<std::string> RecentFileCaptions() const;
    // A recent item's click.
    void OpendFileClick(int tag);

    // The window menu.
    std::vector<WindowMenuItem> WindowMenu() const;
    void WindowSelectClick(int tag);
    void RemoveDocumentWindow(const DocumentWindow* window);
    // 「すべて閉じる(&L)」: every window is asked in order; one that refuses
    // stays and the others are still asked.
    void MenuW1Click();

    // File commands; all but exit do nothing while `Opening` is set.
    void FileNewClick();
    void FileOpenClick();
    void FileCloseClick();
    // Save under the document's name, asking for one when it has none; true
    // when written.
    bool FileSaveClick();
    bool FileSaveAsClick();

private:
    struct Batch {
        std::vector<std::filesystem::path> paths;
        OpenFailure failure;
        std::function<void(bool)> done;
    };
    bool RunBatch(const Batch& batch);
    void DrainWaiting();
    bool SaveWindow(DocumentWindow& window, bool saveAs);
    ScreenWait WaitState(const DocumentWindow& window) const;

    DocumentWindowHost& host_;
    std::vector<std::string>& recentFiles_;
    std::vector<DocumentWindow*> windows_;
    bool opening_ = false;
    int creating_ = 0;                        // windows made but not yet in the list
    std::vector<const DocumentWindow*> gone_; // made, then closed before the wait ended
    std::deque<Batch> waiting_;
    bool draining_ = false;
};

// The same file: both exist and are one file (device and inode), or their
// canonical paths are equal.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The save dialog's check before it closes on a chosen name: a name without
// extension is checked with the extension of the selected filter of the
// dialog in use (1-based index into extensions, each with its dot); an
// existing file is overwritten only after "Yes" to the question. With
// nameInCp932, a file name CP932 cannot hold is refused first, with a
// message (SaveNameFitsCp932). True when the dialog may close.
bool SaveDialogCanClose(const std::filesystem::path& name, int filterIndex, const std::vector<std::string>& extensions,
                        bool nameInCp932 = false);
// The name with the selected filter's extension appended when it has none.
std::filesystem::path WithFilterExtension(const std::filesystem::path& name, int filterIndex,
                                          const std::vector<std::string>& extensions);

// Reads the project header of an estimate file; false when it is not one.
bool ReadEstimateHeader(const std::filesystem::path& path);

// The estimate save dialog's extensions.
const std::vector<std::string>& EstimateSaveExtensions();

} // namespace sorvi::commands
