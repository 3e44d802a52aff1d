/*
 * Builds the explorer window: a folder tree beside a file list that sits over a read-only details
 * box, plus a toolbar and a pop-up menu. Selections, commands, enable states and detail text all
 * come from one SelectEstimFileLogic built on the tree. The list model, the file commands and the
 * drag-and-drop helper share it, so it is created first and detached from the others in the
 * destructor. Tree and list selection changes are passed to it, and it calls RowsChanged back.
 * IdleUpdate polls it for enable states. Placement, splitter sizes and column widths are loaded at
 * construction and written by SaveSettings. Many steps write witness lines with screen positions.
 */
#include "explorer/qt/SelectEstimFileForm.h"

#include "explorer/core/ExplorerSettings.h"
#include "explorer/qt/ExplorerDragDrop.h"
#include "explorer/qt/ExplorerListModel.h"
#include "explorer/qt/QtFolderTree.h"
#include "explorer/qt/SetExplorerColumnOrderForm.h"
#include "common/canvas/FontSubstitution.h"
#include "common/io/TestWitness.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"
#include "platform/Clipboard.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacementOf.h"
#include "printing/engine/PrintEngine.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace {

using sorvi::platform::qt::ToQString;

// The size before ApplyStoredLayout applies any stored placement.
constexpr int kInitialWidth = 813;
constexpr int kInitialHeight = 590;
// Default width of the tree pane when no "Splitter" value is stored.
constexpr int kTreeWidth = 200;
// Default height of the details box when no "MemoHeight" value is stored.
constexpr int kMemoHeight = 85;
// The context number passed to ShowHelp by the Help button.
constexpr int kHelpContext = 903020;

// A toolbar picture: a Japanese character on a coloured square.
QIcon GlyphIcon(const char* glyph, QRgb colour)
{
    // 16 by 16 pixels, the icon size the toolbar is given in BuildToolBar.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgb(colour));
    p.drawRoundedRect(0, 0, 16, 16, 3, 3);
    QFont font(QString::fromStdString(sorvi::canvas::FontFamilyFor("ＭＳ ゴシック"_sj)));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, ToQString(glyph));
    return QIcon(pixmap);
}

QAction* MakeButton(QWidget* owner, const char* name, const char* hint, const char* glyph, QRgb colour)
{
    auto* action = new QAction(GlyphIcon(glyph, colour), ToQString(hint), owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(ToQString(hint));
    return action;
}

// Maps a widget-local rectangle's centre to screen coordinates and formats it as "x y" for witness
// lines.
std::string Centre(const QWidget& widget, const QRect& rect)
{
    const QPoint at = widget.mapToGlobal(rect.center());
    return std::to_string(at.x()) + " " + std::to_string(at.y());
}

} // namespace

TSelectEstimFileForm::TSelectEstimFileForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("SelectEstimFileForm");
    setWindowTitle(QStringLiteral("Sorvimax Explorer"));
    QFont font(QString::fromStdString(sorvi::canvas::FontFamilyFor("ＭＳ Ｐゴシック"_sj)));
    font.setPixelSize(15);
    setFont(font);

    // The tree comes first: the logic takes it by reference. The logic in turn must exist before
    // the commands, the list model and the drag-and-drop helper, which all take it.
    FolderView1 = new sorvi::explorerqt::QtFolderTree(this);
    logic_ = std::make_unique<sorvi::explorer::SelectEstimFileLogic>(*FolderView1);
    // The logic is told of the change together with the window's visibility and enabled state,
    // then the details box is refilled.
    FolderView1->SetSelectionChanged([this] {
        logic_->FolderView1Change(isVisible(), isEnabled());
        ShowDetails();
    });

    commands_ = std::make_unique<sorvi::explorer::ExplorerFileCommands>(*logic_);
    BuildToolBar();
    BuildList();
    BuildPopupMenu();
    // Built after BuildList, since it needs ListView1.
    dragDrop_ = new sorvi::explorerqt::ExplorerDragDrop(*this, *FolderView1, *ListView1, *logic_);
    // Whether the clipboard holds files is read once per change: asking
    // fetches the whole list from the program that owns the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { clipboardChanged_ = true; });

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    // Focus only by clicking, not by Tab.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The window's own pop-up menu, not the text box's.
    Memo1->setContextMenuPolicy(Qt::NoContextMenu);

    Splitter2 = new QSplitter(Qt::Vertical, this);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setHandleWidth(3);
    Splitter2->setChildrenCollapsible(false);
    Splitter2->addWidget(ListView1);
    Splitter2->addWidget(Memo1);
    // On resize the extra height goes to the list; the details box keeps its height.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(FolderView1);
    Splitter1->addWidget(Splitter2);
    // On resize the tree keeps its width and the right side takes the rest.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Splitter1, 1);

    // ApplyStoredLayout shares out the splitters from width() and height(), so a size must be set
    // before it runs.
    resize(kInitialWidth, kInitialHeight);
    ApplyStoredLayout();
}

TSelectEstimFileForm::~TSelectEstimFileForm()
{
    // The tree and the model reach the logic: they let go of it first.
    FolderView1->SetSelectionChanged(nullptr);
    // Drops the row hook, whose lambda captures this.
    logic_->SetListHooks(nullptr, nullptr);
    ListView1->setModel(nullptr);
    // Deleted after the view has let go of it, while logic_, which it refers to, still exists:
    // logic_ is a member destroyed after this body.
    delete model_;
    model_ = nullptr;
}

void TSelectEstimFileForm::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    FileOpenButton = MakeButton(this, "FileOpenButton", "見積書ファイルを開く"_sj, "開"_sj, 0x1565c0);
    FileCutButton = MakeButton(this, "FileCutButton", "切り取り    Ctrl+X"_sj, "切"_sj, 0x6d4c41);
    FileCopyButton = MakeButton(this, "FileCopyButton", "コピー   Ctrl+C"_sj, "複"_sj, 0x2e7d32);
    FilePasteButton = MakeButton(this, "FilePasteButton", "貼り付け    Ctrl+V"_sj, "貼"_sj, 0x00838f);
    FileDeleteButton = MakeButton(this, "FileDeleteButton", "削除    Del"_sj, "削"_sj, 0xc62828);
    FilePrintButton = MakeButton(this, "FilePrintButton", "一覧表の印刷"_sj, "印"_sj, 0x4527a0);
    SetColumnOrderButton = MakeButton(this, "SetColumnOrderButton", "表示順序の設定"_sj, "順"_sj, 0x546e7a);
    HelpButton = MakeButton(this, "HelpButton", "ヘルプ"_sj, "？"_sj, 0xef6c00);
    ToolBar1->addAction(FileOpenButton);
    ToolBar1->addSeparator();
    ToolBar1->addAction(FileCutButton);
    ToolBar1->addAction(FileCopyButton);
    ToolBar1->addAction(FilePasteButton);
    ToolBar1->addSeparator();
    ToolBar1->addAction(FileDeleteButton);
    ToolBar1->addSeparator();
    ToolBar1->addAction(FilePrintButton);
    ToolBar1->addAction(SetColumnOrderButton);
    ToolBar1->addSeparator();
    ToolBar1->addAction(HelpButton);
    // All actions but Help start disabled. ApplyEnableStates writes a witness only when the state
    // flips, so this initial "off" is written here.
    for (QAction* later : {FileOpenButton, FileCutButton, FileCopyButton, FilePasteButton, FileDeleteButton,
                           FilePrintButton, SetColumnOrderButton}) {
        later->setEnabled(false);
        sorvi::io::WriteTestWitness("action " + later->objectName().toStdString() + " off");
    }
    connect(FileOpenButton, &QAction::triggered, this, &TSelectEstimFileForm::FileOpenClick);
    connect(FileCutButton, &QAction::triggered, this, [this] { commands_->FileCutClick(); });
    connect(FileCopyButton, &QAction::triggered, this, [this] { commands_->FileCopyClick(); });
    connect(FilePasteButton, &QAction::triggered, this, [this] { commands_->FilePasteClick(); });
    connect(FileDeleteButton, &QAction::triggered, this, [this] { commands_->FileDeleteClick(); });
    connect(FilePrintButton, &QAction::triggered, this, &TSelectEstimFileForm::FilePrintClick);
    connect(SetColumnOrderButton, &QAction::triggered, this, &TSelectEstimFileForm::SetColumnOrderButtonClick);
    connect(HelpButton, &QAction::triggered, this, [] { ShowHelp(HH_HELP_CONTEXT, kHelpContext); });
}

void TSelectEstimFileForm::BuildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Each item is also added to the window so its shortcut works while the menu is closed.
    const auto item = [this](const char* caption, const QKeySequence& keys) {
        QAction* action = PopupMenu1->addAction(ToQString(caption));
        action->setShortcut(keys);
        // The keys of this window only: the main window's editing
        // commands have the same ones.
        action->setShortcutContext(Qt::WindowShortcut);
        // Stays off until ApplyEnableStates turns it on.
        action->setEnabled(false);
        addAction(action);
        return action;
    };
    cutItem_ = item("切り取り"_sj, QKeySequence(Qt::CTRL | Qt::Key_X));
    copyItem_ = item("コピー"_sj, QKeySequence(Qt::CTRL | Qt::Key_C));
    pasteItem_ = item("貼り付け"_sj, QKeySequence(Qt::CTRL | Qt::Key_V));
    PopupMenu1->addSeparator();
    deleteItem_ = item("削除"_sj, QKeySequence(Qt::Key_Delete));
    PopupMenu1->addSeparator();
    openItem_ = item("開く"_sj, QKeySequence());
    connect(openItem_, &QAction::triggered, this, &TSelectEstimFileForm::FileOpenClick);
    // The cut, copy, paste and delete items trigger the toolbar actions, so menu, shortcut and
    // button all run one handler. Open goes straight to FileOpenClick.
    connect(cutItem_, &QAction::triggered, FileCutButton, &QAction::trigger);
    connect(copyItem_, &QAction::triggered, FileCopyButton, &QAction::trigger);
    connect(pasteItem_, &QAction::triggered, FilePasteButton, &QAction::trigger);
    connect(deleteItem_, &QAction::triggered, FileDeleteButton, &QAction::trigger);
}

void TSelectEstimFileForm::BuildList()
{
    ListView1 = new QTreeView(this);
    ListView1->setObjectName("ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setItemsExpandable(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // View sorting stays off; header clicks go to ListView1ColumnClick instead.
    ListView1->setSortingEnabled(false);
    // The selection stays visible while another control has the focus.
    QPalette palette = ListView1->palette();
    // Inactive highlight colours are copied from the active ones.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    ListView1->setPalette(palette);

    model_ = new sorvi::explorerqt::ExplorerListModel(*logic_);
    ListView1->setModel(model_);
    QHeaderView* header = ListView1->header();
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    // Runs after setModel, so the header already has its sections to resize.
    ApplyColumnWidths();
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { logic_->ListView1ColumnClick(column); });
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSelectEstimFileForm::SelectionChanged);
    // A click or a key in the list takes its selection again, even when it
    // changed nothing there.
    connect(ListView1, &QTreeView::clicked, this, [this] { TakeSelection(false); });
    // Key releases reach eventFilter, which retakes the selection.
    ListView1->installEventFilter(this);
    connect(ListView1, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            FileOpenClick();
    });
    // The first hook is left empty. The second calls RowsChanged whenever the logic's rows change.
    logic_->SetListHooks(nullptr, [this] { RowsChanged(); });
}

void TSelectEstimFileForm::ApplyColumnWidths()
{
    QHeaderView* header = ListView1->header();
    const auto& widths = logic_->Columns().Widths();
    // Unsized columns are as wide as their fields' characters in the
    // list's font, whatever its size and the screen's scale; stored widths
    // are the user's, held to what a header can take.
    const QFontMetrics metrics(ListView1->font());
    // At least 1, so a font with no advance for '0' still gives nonzero widths.
    const int digit = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    // For example, a digit of 8 and a header margin of 4 give padding 2×4+8 = 16. A field of 10
    // characters is then 10×8+16 = 96 pixels wide.
    const int padding = 2 * ListView1->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + digit;
    constexpr int kWidest = 4000;
    for (int column = 0; column < sorvi::explorer::kFieldCount; ++column) {
        const int width =
            logic_->Columns().WidthsStored()
                ? std::clamp(widths[static_cast<std::size_t>(column)], header->minimumSectionSize(), kWidest)
                : sorvi::explorer::FieldWidthChars(model_->FieldOf(column)) * digit + padding;
        header->resizeSection(column, width);
    }
}

void TSelectEstimFileForm::ApplyStoredLayout()
{
    if (const auto placement = sorvi::explorer::LoadExplorerPlacement()) {
        // Wholly on a screen, whatever the record holds.
        PlaceOnScreen(*this, *placement);
        maximiseOnShow_ = placement->showState == sorvi::settings::WindowPlacement::kShowMaximised;
    }
    // The stored widths may be anything: each pane keeps at least a pixel
    // and the other the rest, worked out where nothing can overflow.
    const auto share = [](std::optional<int> stored, int fallback, int room) {
        // For example, with room 300 and a stored 500: most is 299, so the panes get 299 and 1.
        // With a stored 0 they get 1 and 299. With nothing stored the fallback is used.
        const int most = std::max(1, room - 1);
        const int first = std::clamp(stored.value_or(fallback), 1, most);
        return QList<int>{first, std::max(1, room - first)};
    };
    Splitter1->setSizes(share(sorvi::explorer::LoadExplorerInteger("Splitter"), kTreeWidth,
                              std::max(2, width() - Splitter1->handleWidth())));
    const QList<int> sizes = share(sorvi::explorer::LoadExplorerInteger("MemoHeight"), kMemoHeight,
                                   std::max(2, height() - ToolBar1->sizeHint().height() - Splitter2->handleWidth()));
    // share returns the details box's height first, but Splitter2 holds the list first, hence the
    // swap.
    Splitter2->setSizes({sizes[1], sizes[0]});
}

void TSelectEstimFileForm::ShowExplorer()
{
    // The stored maximised state applies to the first showing only; the flag is cleared.
    if (maximiseOnShow_) {
        maximiseOnShow_ = false;
        showMaximized();
    } else {
        show();
    }
    raise();
    activateWindow();
}

void TSelectEstimFileForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Load does nothing after its first call, so showing again does not rebuild the tree.
    FolderView1->Load();
    logic_->FormShow();
    ListView1->setFocus();
    // The remembered folder is chosen at the first paint after the first
    // showing: once the window is on the screen.
    if (logic_->ShowState() == 1)
        QTimer::singleShot(0, this, &TSelectEstimFileForm::FormPaint);
    else
        QTimer::singleShot(0, this, &TSelectEstimFileForm::WitnessPlaces);
}

void TSelectEstimFileForm::FormPaint()
{
    logic_->FormPaint();
    ShowDetails();
    WitnessPlaces();
}

bool TSelectEstimFileForm::eventFilter(QObject* watched, QEvent* event)
{
    // Auto-repeat releases are skipped, so a held key retakes the selection once, when it is let
    // go.
    if (watched == ListView1 && event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        TakeSelection(false);
    return QWidget::eventFilter(watched, event);
}

void TSelectEstimFileForm::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}

void TSelectEstimFileForm::RowsChanged()
{
    // While the model rebuilds its rows, SelectionChanged ignores the view's selection signals.
    // The one TakeSelection below then compares the result.
    syncingSelection_ = true;
    model_->RowsChanged();
    syncingSelection_ = false;
    // The rows that went took their selection with them: the commands act
    // on what the list shows selected.
    TakeSelection(false);
    // Without stored widths every column is made as wide as its caption
    // and texts once there are rows, so that nothing is cut off.
    if (!widthsFitted_ && !logic_->Columns().WidthsStored() && logic_->GetFileCount() > 0) {
        // Fitted at most once per window, so widths the user sets afterwards are not overwritten.
        widthsFitted_ = true;
        for (int column = 0; column < sorvi::explorer::kFieldCount; ++column)
            ListView1->resizeColumnToContents(column);
    }
    // Positions come from the view's current layout and are written only while the window is
    // visible.
    if (isVisible() && logic_->GetFileCount() > 0) {
        const QRect first = ListView1->visualRect(model_->index(0, 0));
        sorvi::io::WriteTestWitness("explorer row 1 " + Centre(*ListView1->viewport(), first));
        // And each row by its file, for a journey that picks one.
        const auto& rows = logic_->List().Rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const QRect line = ListView1->visualRect(model_->index(static_cast<int>(row), 0));
            sorvi::io::WriteTestWitness("explorer file " + logic_->List().Record(rows[row].record).name + " " +
                                        Centre(*ListView1->viewport(), line));
        }
    }
}

void TSelectEstimFileForm::SelectionChanged()
{
    if (syncingSelection_)
        return;
    TakeSelection(true);
}

void TSelectEstimFileForm::TakeSelection(bool always)
{
    std::vector<int> rows;
    for (const QModelIndex& index : ListView1->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // Sorted so the comparison below does not depend on the order of selection.
    std::sort(rows.begin(), rows.end());
    if (!always) {
        std::vector<int> held;
        const auto& listed = logic_->List().Rows();
        for (std::size_t row = 0; row < listed.size(); ++row)
            if (listed[row].selected)
                held.push_back(static_cast<int>(row));
        // For example, selected rows {3,1} sort to {1,3}. If the logic already holds rows 1 and 3
        // as selected, nothing is done.
        if (held == rows)
            return;
    }
    logic_->SelectRows(rows);
    ShowDetails();
    sorvi::io::WriteTestWitness("explorer selected " + std::to_string(rows.size()));
}

void TSelectEstimFileForm::ShowDetails()
{
    QString text;
    for (const std::string& line : logic_->Details()) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += ToQString(line);
    }
    // The text is replaced only when it differs. The cursor always goes back to the start.
    if (Memo1->toPlainText() != text)
        Memo1->setPlainText(text);
    Memo1->moveCursor(QTextCursor::Start);
}

void TSelectEstimFileForm::FileOpenClick()
{
    // Nothing happens when no open handler is set or no file is selected.
    if (openFiles_ && !logic_->SelectedFiles().empty())
        openFiles_(logic_->SelectedFiles());
}

void TSelectEstimFileForm::FilePrintClick()
{
    const std::shared_ptr<PrinterManager> engine = sorvi::screen::CurrentPrinterManager();
    // Without a printer manager or a selected file, nothing is printed.
    if (engine == nullptr || logic_->SelectedFiles().empty())
        return;
    logic_->FilePrintClick(*engine);
    sorvi::io::WriteTestWitness("explorer list printed");
}

void TSelectEstimFileForm::SetColumnOrderButtonClick()
{
    QHeaderView* header = ListView1->header();
    auto& widths = logic_->Columns().Widths();
    std::vector<int> fields;
    for (int column = 0; column < sorvi::explorer::kFieldCount; ++column) {
        // The current header widths and field order are handed to the logic before the dialog, so
        // it starts from what the list shows.
        widths[static_cast<std::size_t>(column)] = header->sectionSize(column);
        fields.push_back(model_->FieldOf(column));
    }
    logic_->Columns().TakeColumnOrder(fields);
    TSetExplorerColumnOrderForm dialog(logic_->Columns().Order(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The rows are built anew: the selection goes with them.
    ListView1->clearSelection();
    logic_->ApplyColumnOrder(dialog.Result());
    model_->ColumnsChanged();
    // Widths are restored by column position, so each position keeps its width whatever field
    // moves into it.
    for (int column = 0; column < sorvi::explorer::kFieldCount; ++column)
        header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    ShowDetails();
    WitnessPlaces();
}

void TSelectEstimFileForm::IdleUpdate()
{
    const sorvi::explorer::ExplorerWindowState window{isActiveWindow(), isVisible(), isEnabled(),
                                                      QGuiApplication::applicationState() == Qt::ApplicationActive};
    // The clipboard is read only while the window is active and after a change. An inactive window
    // passes Unavailable to the logic.
    if (window.active && clipboardChanged_) {
        clipboardFiles_ = sorvi::explorer::ReadClipboardFiles(sorvi::platform::CurrentClipboard());
        // A clipboard that could not be opened is asked again next turn.
        clipboardChanged_ = clipboardFiles_ == sorvi::explorer::ClipboardFiles::Unavailable;
    }
    const auto states =
        logic_->IdleUpdate(window, window.active ? clipboardFiles_ : sorvi::explorer::ClipboardFiles::Unavailable);
    ShowDetails();
    // Buttons are touched only when the logic returns states.
    if (states)
        ApplyEnableStates(*states);
}

void TSelectEstimFileForm::ApplyEnableStates(const sorvi::explorer::EnableStates& states)
{
    // A button and its menu item; a change is told to the journeys.
    const auto enable = [](QAction* button, QAction* item, bool on) {
        // A witness line is written only when the state flips.
        if (button->isEnabled() != on)
            sorvi::io::WriteTestWitness("action " + button->objectName().toStdString() + (on ? " on" : " off"));
        button->setEnabled(on);
        if (item != nullptr)
            item->setEnabled(on);
    };
    enable(FileOpenButton, openItem_, states.open);
    enable(HelpButton, nullptr, states.help);
    enable(FileCutButton, cutItem_, states.cut);
    enable(FileCopyButton, copyItem_, states.copy);
    enable(FilePasteButton, pasteItem_, states.paste);
    enable(FileDeleteButton, deleteItem_, states.del);
    // The print button has no menu item and its own witness text; the column-order button writes
    // none.
    if (FilePrintButton->isEnabled() != states.print)
        sorvi::io::WriteTestWitness(std::string("explorer print ") + (states.print ? "on" : "off"));
    FilePrintButton->setEnabled(states.print);
    SetColumnOrderButton->setEnabled(states.columnOrder);
}

void TSelectEstimFileForm::SaveSettings()
{
    // The same header widths and field order are collected as in SetColumnOrderButtonClick. The
    // two splitter values saved are the ones ApplyStoredLayout reads back.
    sorvi::explorer::SaveExplorerPlacement(WindowPlacementOf(*this));
    auto& widths = logic_->Columns().Widths();
    for (int column = 0; column < sorvi::explorer::kFieldCount; ++column)
        widths[static_cast<std::size_t>(column)] = ListView1->header()->sectionSize(column);
    std::vector<int> fields;
    for (int column = 0; column < sorvi::explorer::kFieldCount; ++column)
        fields.push_back(model_->FieldOf(column));
    logic_->Columns().TakeColumnOrder(fields);
    logic_->Columns().SaveSettings();
    sorvi::explorer::SaveExplorerInteger("Splitter", FolderView1->width());
    sorvi::explorer::SaveExplorerInteger("MemoHeight", Memo1->height());
}

void TSelectEstimFileForm::WitnessPlaces() const
{
    if (!isVisible())
        return;
    sorvi::io::WriteTestWitness("explorer shown");
    FolderView1->WitnessFolders();
    QHeaderView* header = ListView1->header();
    for (int column = 0; column < sorvi::explorer::kFieldCount; ++column) {
        // The section's rectangle in the header viewport's coordinates, for Centre.
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        sorvi::io::WriteTestWitness(
            "explorer header " + model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString() +
            " " + Centre(*header->viewport(), section));
    }
    for (QAction* action : ToolBar1->actions()) {
        if (action->isSeparator())
            continue;
        // Actions with no widget of their own are skipped.
        if (const QWidget* button = ToolBar1->widgetForAction(action))
            sorvi::io::WriteTestWitness("explorer button " + action->objectName().toStdString() + " " +
                                        Centre(*button, button->rect()));
    }
}
