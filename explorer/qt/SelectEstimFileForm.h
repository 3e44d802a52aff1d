#pragma once
// The estimate file explorer window "Sorvimax Explorer": the folder tree on
// the left, the list of the folder's estimate and item-master files on the
// right, the details of the selected file below it, a toolbar and a pop-up
// menu. Made once, hidden, by the main window; closing it hides it, and it
// keeps its folder, rows and selection for the next showing. Its decisions
// are SelectEstimFileLogic's (explorer/core); this window turns its events
// into that logic's calls and shows what it holds.
#include "explorer/core/ExplorerFileCommands.h"
#include "explorer/core/SelectEstimFileLogic.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QTreeView;

namespace sorvi::explorerqt {

class ExplorerDragDrop;
class ExplorerListModel;
class QtFolderTree;

} // namespace sorvi::explorerqt

class TSelectEstimFileForm : public QWidget {
    Q_OBJECT

public:
    explicit TSelectEstimFileForm(QWidget* parent = nullptr);
    ~TSelectEstimFileForm() override;

    // Where Open hands the selected files (the main window's OpenFiles).
    void SetOpenFiles(std::function<void(std::vector<std::filesystem::path>)> open) { openFiles_ = std::move(open); }
    // File > Open: shows the window and makes it the active one.
    void ShowExplorer();
    // The main window's idle turn while this window is visible.
    void IdleUpdate();
    // The program ends: writes the placement, the columns, the splitter and
    // the details pane's height.
    void SaveSettings();

    void FileOpenClick();
    // Cut, Copy, Paste and Delete, with the hourglass while they run.
    sorvi::explorer::ExplorerFileCommands& Commands() { return *commands_; }
    sorvi::explorerqt::ExplorerDragDrop& DragDrop() { return *dragDrop_; }
    // The list print of the selected files on the program's print engine.
    void FilePrintClick();
    // The column-order dialog; its OK rebuilds the list in the new order.
    void SetColumnOrderButtonClick();

    sorvi::explorer::SelectEstimFileLogic& Logic() { return *logic_; }
    sorvi::explorerqt::QtFolderTree* FolderView1 = nullptr;
    QTreeView* ListView1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* FileOpenButton = nullptr;
    QAction* FileCutButton = nullptr;
    QAction* FileCopyButton = nullptr;
    QAction* FilePasteButton = nullptr;
    QAction* FileDeleteButton = nullptr;
    QAction* FilePrintButton = nullptr;
    QAction* SetColumnOrderButton = nullptr;
    QAction* HelpButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildPopupMenu();
    void BuildList();
    void ApplyStoredLayout();
    void ApplyColumnWidths();
    void FormPaint();
    void RowsChanged();
    void SelectionChanged();
    // SelectedFiles from the list's selection; unless always, only when
    // they differ (and then the details pane and the journeys are told).
    void TakeSelection(bool always);
    void ShowDetails();
    void ApplyEnableStates(const sorvi::explorer::EnableStates& states);
    void WitnessPlaces() const;

    std::unique_ptr<sorvi::explorer::SelectEstimFileLogic> logic_;
    std::unique_ptr<sorvi::explorer::ExplorerFileCommands> commands_;
    sorvi::explorerqt::ExplorerDragDrop* dragDrop_ = nullptr;
    // Whether the clipboard holds files, read again after it changes.
    sorvi::explorer::ClipboardFiles clipboardFiles_ = sorvi::explorer::ClipboardFiles::None;
    bool clipboardChanged_ = true;
    sorvi::explorerqt::ExplorerListModel* model_ = nullptr;
    std::function<void(std::vector<std::filesystem::path>)> openFiles_;
    // The popup menu's items that follow the buttons.
    QAction* cutItem_ = nullptr;
    QAction* copyItem_ = nullptr;
    QAction* pasteItem_ = nullptr;
    QAction* deleteItem_ = nullptr;
    QAction* openItem_ = nullptr;
    bool maximiseOnShow_ = false;
    bool widthsFitted_ = false;
    bool syncingSelection_ = false;
};
