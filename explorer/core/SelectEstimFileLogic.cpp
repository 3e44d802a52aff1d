/*
 * Holds the explorer's state apart from its widgets. The tree names the folder, ExplorerList reads
 * and sorts its rows by the columns' sort keys, and a folder watch tells the idle turn when a new
 * listing is due. Every change of the rows goes through ChangeRows, which calls the window's hooks
 * around it and then writes the row names as a test witness. Each listing is followed by counting
 * and collecting the selection, so that the selected files and the details pane follow the new
 * rows. The first folder is set at the first paint after the first show.
 */
#include "explorer/core/SelectEstimFileLogic.h"

#include "explorer/core/ExplorerListPrint.h"
#include "explorer/core/ExplorerSettings.h"
#include "explorer/core/FileDetails.h"
#include "common/io/TestWitness.h"
#include "platform/DataFolder.h"

namespace sorvi::explorer {

ClipboardFiles ReadClipboardFiles(sorvi::platform::Clipboard& clipboard)
{
    if (!clipboard.Open())
        return ClipboardFiles::Unavailable;
    const bool files = clipboard.HasFormat(sorvi::platform::Clipboard::kFileListFormat);
    clipboard.Close();
    return files ? ClipboardFiles::LocalFiles : ClipboardFiles::None;
}

std::unique_ptr<sorvi::platform::FolderWatch> MakeListedFolderWatch()
{
    sorvi::platform::FolderWatchOptions options;
    options.subfolders = false;
    return sorvi::platform::MakeFolderWatch(options);
}

// reader_ is declared before list_, so it copies reader before list_ takes the moved original.
SelectEstimFileLogic::SelectEstimFileLogic(FolderTree& tree, HeaderReader reader,
                                           std::unique_ptr<sorvi::platform::FolderWatch> watch)
    : tree_(tree), reader_(reader), watch_(std::move(watch)), list_(std::move(reader))
{
    columns_.LoadSettings();
}

void SelectEstimFileLogic::SetListHooks(std::function<void()> before, std::function<void()> after)
{
    before_ = std::move(before);
    after_ = std::move(after);
}

template <typename Change>
void SelectEstimFileLogic::ChangeRows(Change change)
{
    if (before_)
        before_();
    change();
    if (after_)
        after_();
    WitnessRows();
}

void SelectEstimFileLogic::WitnessRows() const
{
    std::string line = "explorer rows:";
    // Record names in row order, for example "explorer rows: a b" for two rows; an empty list
    // writes only the prefix.
    for (const ExplorerRow& row : list_.Rows())
        line += " " + list_.Record(row.record).name;
    sorvi::io::WriteTestWitness(line);
}

int SelectEstimFileLogic::ListFiles()
{
    ChangeRows([this] {
        // Sorting inside the same change means the hooks see only the sorted order, never the raw
        // listing.
        list_.ListFiles(tree_.GetFolderPath());
        list_.Sort(columns_.SortKeys());
    });
    return list_.GetFileCount();
}

void SelectEstimFileLogic::SortList()
{
    ChangeRows([this] { list_.Sort(columns_.SortKeys()); });
}

int SelectEstimFileLogic::SelectRows(const std::vector<int>& rows)
{
    list_.SelectRows(rows);
    return CollectSelectedFiles();
}

int SelectEstimFileLogic::CollectSelectedFiles()
{
    // Replaced as a whole, so files that are no longer selected drop out of both the selected
    // files and the details.
    selected_ = list_.SelectedFiles();
    details_ = ShowFileDetails(selected_, reader_);
    return static_cast<int>(selected_.size());
}

void SelectEstimFileLogic::FolderView1Change(bool visible, bool enabled)
{
    if (!visible || !enabled)
        return;
    const std::filesystem::path folder = tree_.GetFolderPath();
    // Watched before the listing, so that a change made while it reads is
    // seen on the next idle turn.
    if (folder.empty() || !watch_->Watch(folder))
        watch_->Forget();
    ListFiles();
    GetFileCount();
    CollectSelectedFiles();
    // The folder is saved even when it is empty or unwatched.
    SaveExplorerDirectory(folder);
}

void SelectEstimFileLogic::ListView1ColumnClick(int position)
{
    if (position < 0 || position >= kFieldCount)
        return;
    // position is a view column, and Order maps it to its field: with an order starting {3, ...},
    // position 0 clicks field 3.
    columns_.ListView1ColumnClick(columns_.Order()[static_cast<std::size_t>(position)]);
    SortList();
    GetFileCount();
}

void SelectEstimFileLogic::ApplyColumnOrder(const ExplorerColumnOrder& order)
{
    columns_.Rearrange(order);
    list_.ForgetFolder();
    // Clearing through ChangeRows lets the window see the empty list before ListFiles rebuilds it.
    ChangeRows([this] { list_.ClearList(); });
    ListFiles();
    GetFileCount();
    CollectSelectedFiles();
}

void SelectEstimFileLogic::FilePrintClick(PrinterManager& engine)
{
    // The print handles the window's events: a click may change the
    // selection, and a re-listing would rebuild the rows under the loop.
    const std::vector<std::filesystem::path> files = selected_;
    // Restore's destructor puts back the earlier busy value, so a print nested in another, or one
    // that throws, leaves busy_ as it found it.
    const bool wasBusy = busy_;
    busy_ = true;
    struct Restore {
        bool& busy;
        bool was;
        ~Restore() { busy = was; }
    } restore{busy_, wasBusy};
    PrintExplorerList(engine, files, reader_);
}

void SelectEstimFileLogic::FormShow()
{
    if (showState_ == 0)
        showState_ = 1;
}

bool SelectEstimFileLogic::FormPaint()
{
    // State 2 marks the first paint's work as done, so later paints return false.
    if (showState_ != 1)
        return false;
    showState_ = 2;
    std::filesystem::path folder = LoadExplorerDirectory();
    if (folder.empty())
        folder = sorvi::platform::DataFolder();
    tree_.SetFolderPath(folder);
    // A tree whose selection was that folder already tells of no change.
    if (tree_.GetFolderPath() == folder && list_.ListedFolder() != folder)
        FolderView1Change(true, true);
    return true;
}

std::optional<EnableStates> SelectEstimFileLogic::IdleUpdate(const ExplorerWindowState& window,
                                                             ClipboardFiles clipboard)
{
    // The watch state, the selection and busy_ are read here, and DecideIdle weighs them with the
    // window's state.
    IdleInputs in{window.active,   window.visible,      window.enabled, busy_, window.applicationActive,
                  watch_->Check(), list_.AnySelected(), clipboard};
    const IdleDecision decision = DecideIdle(in);
    if (decision.relist) {
        // Re-armed before the pass: a change made while it reads raises
        // the watch again.
        watch_->Rearm();
        ListFiles();
        GetFileCount();
        CollectSelectedFiles();
        // Forget comes after the pass, so the pass still reads the folder.
        if (decision.forgetWatch)
            watch_->Forget();
        // The enables are decided again with a quiet watch and the selection as it is after the
        // pass, so that they fit the new rows.
        in.watch = sorvi::platform::FolderWatchState::Quiet;
        in.rowSelected = list_.AnySelected();
        return DecideIdle(in).enables;
    }
    return decision.enables;
}

} // namespace sorvi::explorer
