#pragma once
// The estimate document window without Qt: its file name and caption, the
// close question, Save and Save As with the save dialog, and the two
// reactions to master reloads. Everything here runs on the user-interface
// thread; the window in shell/qt (or a test) supplies what it needs of the
// window through EstimateWindowSite.
//
// The document belongs to the window's document thread, which holds the
// document mutex for the whole run of the editor routine except while it
// waits for input. The window's own work on the document waits for the
// mutex only while the thread handles a key (the Alt of the menu that holds
// the command wakes it), and only for a moment: while the thread carries
// out a command, or a key keeps it longer, the close question refuses and
// Save and Save As beep.
#include "screen/program/CommandIds.h"
#include "editor/WindowCaption.h"
#include "screen/program/ExchangeMailbox.h"
#include "editor/ShownGate.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

class KojiEstim;
struct INPESTIM_STATICOFINSTANSE;

namespace sorvi::editor {

// The document of an estimate window as both of its threads reach it.
struct EstimateDocumentSlot {
    EstimateDocumentSlot();
    ~EstimateDocumentSlot();
    EstimateDocumentSlot(const EstimateDocumentSlot&) = delete;
    EstimateDocumentSlot& operator=(const EstimateDocumentSlot&) = delete;

    std::mutex mutex;
    std::unique_ptr<KojiEstim> estim;           // null until the routine made one and after it ended
    INPESTIM_STATICOFINSTANSE* state = nullptr; // the editing state while the routine runs
    // Item-master loads since the window opened: the window's item-master
    // picker starts afresh when it sees the count change.
    std::atomic<int> itemPickerResets{0};
    // The BCS.CSV requests queued with their commands (a mutex of its own).
    sorvi::commands::ExchangeMailbox exchanges;
    // 1 while the routine carries out a command (the document's
    // commandsAllowed is 0 then). The window reads it while the routine
    // holds the document: a routine that merely handles a key (a Ctrl or
    // Shift pressed before the letter of a shortcut) still takes commands.
    std::atomic<int> commandRunning{0};
    // Held while the window is made out of sight (see ShownGate).
    ShownGate shown;
};

// How long a command of the user-interface thread waits for a document
// thread that handles a key to wait for input again. Opening a menu with Alt
// or pressing Shift or Ctrl before a shortcut's letter wakes the thread to
// show the function keys of that modifier; the command picked a moment later
// must not find the document busy because of it.
inline constexpr std::chrono::milliseconds KeyWorkPatience{2000};

// The document handed to the user-interface thread: held while the object
// lives. Empty (no document) when the thread holds it or no document exists
// yet; Busy() tells the two apart.
class DocumentAccess {
public:
    // Tries the document once, never waiting: for the idle turn's reads.
    explicit DocumentAccess(EstimateDocumentSlot& slot);
    // For a command: waits up to KeyWorkPatience while the thread holds the
    // document for a key, not at all while it carries out a command.
    struct ForCommand {};
    DocumentAccess(EstimateDocumentSlot& slot, ForCommand);
    bool Busy() const { return !lock_.owns_lock(); }
    KojiEstim* Document() const { return lock_.owns_lock() ? slot_.estim.get() : nullptr; }
    INPESTIM_STATICOFINSTANSE* State() const { return lock_.owns_lock() ? slot_.state : nullptr; }

private:
    EstimateDocumentSlot& slot_;
    std::unique_lock<std::mutex> lock_;
};

// What the core needs of its window. Called on the user-interface thread.
class EstimateWindowSite {
public:
    virtual ~EstimateWindowSite() = default;
    // Shows the caption and icon.
    virtual void ShowCaption(const WindowCaption& caption) = 0;
    // Queues a command for the window's document thread.
    virtual void PostCommand(int id) = 0;
    // Hands a typed character to the window's key-press handler.
    virtual void FormKeyPress(char key) = 0;
    // Whether the window's screen shows a master pick list.
    virtual bool PickListOpen() const = 0;
    // Enters a path in the main window's recent files.
    virtual void AddRecentFile(const std::filesystem::path& path) = 0;
};

class EstimateWindow {
public:
    // A window on file (empty: a new estimate, which takes the next new
    // estimate's name) over the document slot its routine fills. The
    // caption is made here; the window shows it once it exists.
    EstimateWindow(EstimateWindowSite& site, std::filesystem::path file,
                   std::shared_ptr<EstimateDocumentSlot> slot = std::make_shared<EstimateDocumentSlot>());

    // The file the routine opens (empty for a new estimate), then the file
    // the document was last saved to.
    const std::filesystem::path& FileName() const { return file_; }
    const WindowCaption& Caption() const { return caption_; }
    const std::shared_ptr<EstimateDocumentSlot>& Slot() const { return slot_; }

    // Caption and icon for text (a CP932 path or a new estimate's name).
    void SetFileCaption(const std::string& text);

    // May the window close: asks whether to save a modified document.
    bool CloseQuery();
    // Writes the document, under its name or, with saveAs or without a name,
    // under one asked for; true when written.
    bool SaveFile(bool saveAs);
    // File > Save and File > Save As: the result of the write; the view is
    // rebuilt and the editor asked to recalculate either way.
    bool Save();
    bool SaveAs();
    // After the main window loaded another item-master file.
    void ResetItemPicker();
    // After the main window reloaded or cleared master tables: an open pick
    // list is closed as by Esc.
    void CloseMasterList();

private:
    bool SaveHeld(KojiEstim& document, bool saveAs);
    bool SaveCommand(bool saveAs);

    EstimateWindowSite& site_;
    std::filesystem::path file_;
    WindowCaption caption_;
    std::shared_ptr<EstimateDocumentSlot> slot_;
};

} // namespace sorvi::editor
