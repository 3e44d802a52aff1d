#pragma once
// The estimate file explorer without its window: the listed folder and its
// rows, the columns and sort keys, the folder watch, the selected files and
// the details pane, the show states and the idle turn. The window (explorer/
// qt) turns its events into these calls and shows what this holds.
//
// The list's rows change only inside ListFiles and SortList; the window is
// told before and after each (SetListHooks), so that it can keep its
// selection on the same files.
#include "explorer/core/ExplorerColumns.h"
#include "explorer/core/ExplorerIdle.h"
#include "explorer/core/ExplorerList.h"
#include "explorer/core/FolderTree.h"
#include "platform/Clipboard.h"
#include "platform/FolderWatch.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PrinterManager;

namespace sorvi::explorer {

// What the window is when its idle turn comes.
struct ExplorerWindowState {
    bool active = false;
    bool visible = false;
    bool enabled = false;
    bool applicationActive = false;
};

// Whether the clipboard holds files; Unavailable when it cannot be opened.
ClipboardFiles ReadClipboardFiles(sorvi::platform::Clipboard& clipboard);

// The watch of a listed folder: without its subfolders (the list is flat).
std::unique_ptr<sorvi::platform::FolderWatch> MakeListedFolderWatch();

class SelectEstimFileLogic {
public:
    // Reads the column settings.
    SelectEstimFileLogic(FolderTree& tree, HeaderReader reader = ProjectHeaderReader(),
                         std::unique_ptr<sorvi::platform::FolderWatch> watch = MakeListedFolderWatch());

    // Told before and after the rows change (a pass or a sort).
    void SetListHooks(std::function<void()> before, std::function<void()> after);

    // Lists the tree's folder and sorts; the number of rows.
    int ListFiles();
    int GetFileCount() const { return list_.GetFileCount(); }
    // Sorts the rows by the sort keys.
    void SortList();
    // The selection of the window's list (row positions), then
    // CollectSelectedFiles.
    int SelectRows(const std::vector<int>& rows);
    // Rebuilds SelectedFiles from the selected rows and fills the details
    // pane; the number of selected files.
    int CollectSelectedFiles();
    const std::vector<std::filesystem::path>& SelectedFiles() const { return selected_; }
    const std::vector<std::string>& Details() const { return details_; }

    // The tree's selection changed: nothing while the window is hidden or
    // disabled; otherwise the watch moves to the folder, the folder is
    // listed, and "Directory" holds it.
    void FolderView1Change(bool visible, bool enabled);
    // A click on the header of the column at position.
    void ListView1ColumnClick(int position);
    // The column-order dialog's OK: the columns take the order, each field
    // keeping its width; the listed folder is forgotten, so that the list
    // is built again from nothing (every header read again) and sorted.
    void ApplyColumnOrder(const ExplorerColumnOrder& order);
    // The list print of the files selected when it starts, on engine. It
    // runs on this thread and handles the window's events while it runs:
    // the files are copied first, and the idle turn re-lists nothing until
    // the print has ended.
    void FilePrintClick(PrinterManager& engine);

    // The window was shown (0 -> 1 the first time).
    void FormShow();
    // The window painted: at the first paint after the first showing the
    // tree selects the remembered folder (else the data folder). True when
    // that happened now.
    bool FormPaint();
    int ShowState() const { return showState_; }

    // The idle turn: re-lists on a change of the folder; the enable states
    // to apply, or nothing to leave them.
    std::optional<EnableStates> IdleUpdate(const ExplorerWindowState& window, ClipboardFiles clipboard);
    // A shell command or a drop runs: the idle turn does nothing.
    void SetBusy(bool busy) { busy_ = busy; }
    bool Busy() const { return busy_; }

    ExplorerList& List() { return list_; }
    const ExplorerList& List() const { return list_; }
    ExplorerColumns& Columns() { return columns_; }
    const ExplorerColumns& Columns() const { return columns_; }
    sorvi::platform::FolderWatch& Watch() { return *watch_; }

private:
    template <typename Change>
    void ChangeRows(Change change);
    void WitnessRows() const;

    FolderTree& tree_;
    HeaderReader reader_;
    std::unique_ptr<sorvi::platform::FolderWatch> watch_;
    ExplorerList list_;
    ExplorerColumns columns_;
    std::vector<std::filesystem::path> selected_;
    std::vector<std::string> details_;
    std::function<void()> before_;
    std::function<void()> after_;
    int showState_ = 0;
    bool busy_ = false;
};

} // namespace sorvi::explorer
