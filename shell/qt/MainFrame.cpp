#include "shell/qt/MainFrame.h"

#include "explorer/qt/SelectEstimFileForm.h"

#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/MainFrameTools.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "shell/qt/StartupWindows.h"
#include "platform/qt/ToolBarRows.h"
#include "shell/startup/ProgramPicture.h"
#include "common/io/TestWitness.h"
#include "screen/ScreenPalette.h"
#include "common/system/ExeFileVersion.h"
#include "common/system/IntelliMouse.h"
#include "common/text/SjisLiteral.h"
#include "platform/ProcessSignals.h"
#include "platform/Services.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/WindowPlacementOf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QToolBar>

#include <chrono>

using namespace sorvi::startup;

namespace {

// Between two looks of Terminate at what is open and at the event loop.
constexpr int kTerminateLookMs = 20;

// Closes the pop-up menus and the modal boxes and dialogs that are open,
// the front one first, each unanswered (a box confirms nothing, a dialog is
// cancelled). True when there was one.
bool CloseFrontWindows()
{
    bool any = false;
    // A window that refuses to close is not tried for ever.
    for (int i = 0; i < 32; ++i) {
        QWidget* front = QApplication::activePopupWidget();
        if (front == nullptr)
            front = QApplication::activeModalWidget();
        if (front == nullptr)
            break;
        any = true;
        if (auto* dialog = qobject_cast<QDialog*>(front))
            dialog->reject();
        else
            front->close();
    }
    return any;
}

// Milliseconds of a 32-bit tick count, as the start-up timer compares them.
std::uint32_t NowTick()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

QToolBar* MakeToolBar(QMainWindow& window, const char* name)
{
    QToolBar* toolBar = window.addToolBar(QString::fromLatin1(name));
    toolBar->setObjectName(QString::fromLatin1(name));
    return toolBar;
}

// The environment with the screen's width, unless one was given, for the
// session: without the picture read ahead, which only the splash needs and
// which goes once the splash has made its own copy.
StartupEnvironment WithScreenWidth(StartupEnvironment environment)
{
    environment.picture = nullptr;
    if (environment.screenWidth <= 0)
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            environment.screenWidth = screen->geometry().width();
    return environment;
}

} // namespace

TQzMainFrame::TQzMainFrame(std::vector<std::string> arguments, const StartupEnvironment& environment)
    : session_(*this, WithScreenWidth(environment), std::move(arguments), NowTick())
{
    setObjectName(kMainWindowName);
    setWindowTitle(QStringLiteral("Sorvimax"));
    sorvi::platform::CurrentPointer()->SetMainWindowBusy(true);
    busyCursor_ = true;
    // The picture read ahead while the program started, else now.
    const auto picture = environment.picture
                             ? environment.picture
                             : std::make_shared<const std::optional<sorvi::image::DecodedBitmap>>(ReadProgramPicture());
    splash_ = std::make_unique<TOpeningSplashForm>(TExeFileVersion(), *picture);
    splash_->show();
    IntelliMouse.Init();

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MdiArea");
    setCentralWidget(mdiArea_);
    toolBar1_ = MakeToolBar(*this, "ToolBar1");
    toolBar2_ = MakeToolBar(*this, "ToolBar2");
    documents_ = new sorvi::shellqt::DocumentWindowsHost(*mdiArea_, session_.Objects().RecentFiles());
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("MainFramePopupMenu");
    actions_ = new sorvi::shellqt::QtMainActions(*this, *toolBar1_, *toolBar2_, *popupMenu_, *this,
                                                 [this] { return documents_->List().Opening(); });
    ConnectActions();
    SetUpItemMasterBox();
    RebuildPopupMenu();
    CreateRequests();
    setAcceptDrops(true);
    CreateExplorer();

    // The creation steps: a reset asked for in the last run and the
    // switches, then the toolbars where they were left.
    session_.Begin();
    ApplyToolBarPlacement(*toolBar1_, LoadToolBarPlacement("ToolBar1"));
    ApplyToolBarPlacement(*toolBar2_, LoadToolBarPlacement("ToolBar2"));
    // The second toolbar shares the first's row only while both fit.
    toolBarRows_ =
        std::make_unique<sorvi::shellqt::ToolBarRows>(*this, std::initializer_list<QToolBar*>{toolBar1_, toolBar2_});

    installEventFilter(this);
    mdiArea_->viewport()->installEventFilter(this);
    // A precise timer: a coarse one may fire up to 5 % early, so that its
    // tenth tick could come just short of the splash's 2 seconds and keep
    // the splash up for a whole tick more.
    timer1_.setTimerType(Qt::PreciseTimer);
    timer1_.setInterval(200);
    connect(&timer1_, &QTimer::timeout, this, &TQzMainFrame::Timer1Timer);
    timer1_.start();
    idleTimer_.setInterval(100);
    connect(&idleTimer_, &QTimer::timeout, this, &TQzMainFrame::OnIdle);
    idleTimer_.start();
    terminateTimer_.setInterval(kTerminateLookMs);
    connect(&terminateTimer_, &QTimer::timeout, this, &TQzMainFrame::TerminateTick);
}

void TQzMainFrame::CreateExplorer()
{
    documents_->SetExplorer([this] {
        if (TSelectEstimFileForm* explorer = Explorer())
            explorer->ShowExplorer();
    });
    SetExplorerIdle([this] {
        if (explorer_ && explorer_->isVisible())
            explorer_->IdleUpdate();
    });
}

TSelectEstimFileForm* TQzMainFrame::Explorer()
{
    // Made the first time it is asked for rather than at start-up, which
    // it would lengthen.
    if (!explorer_ && !explorerClosed_) {
        explorer_ = std::make_unique<TSelectEstimFileForm>();
        explorer_->SetOpenFiles([this](std::vector<std::filesystem::path> paths) { OpenFiles(std::move(paths)); });
    }
    return explorer_.get();
}

TQzMainFrame::~TQzMainFrame()
{
    // The document area is destroyed after this body, with whatever windows
    // are still open in it.
    if (documents_)
        documents_->AreaClosing();
    // A job that asks after this window has gone is answered as without
    // windows.
    if (printUi_)
        printUi_->Attach(nullptr, nullptr);
    if (busyCursor_)
        sorvi::platform::CurrentPointer()->SetMainWindowBusy(false);
}

void TQzMainFrame::Show()
{
    baseLoopLevel_ = QThread::currentThread()->loopLevel() + 1;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const StartGeometry g = StartGeometryFor(LoadWindowPlacement(kMainWindowName), area.width(), area.height());
    // A placement kept on a larger screen, or on one that is gone, is moved
    // into the work area of the screen it is on (else of this one).
    PlaceOnScreen(*this, g.left, g.top, g.width, g.height);
    if (g.maximised)
        showMaximized();
    else
        showNormal();
    // The splash stays in front of the window it announces.
    if (splash_)
        splash_->raise();
}

int TQzMainFrame::Exec()
{
    baseLoopLevel_ = QThread::currentThread()->loopLevel() + 1;
    running_ = true;
    const int code = sorvi::platform::qt::RunGuiEventLoop();
    running_ = false;
    return code;
}

void TQzMainFrame::Terminate()
{
    if (terminating_ || closed_)
        return;
    terminating_ = true;
    terminateTimer_.start();
    TerminateTick();
}

void TQzMainFrame::TerminateTick()
{
    if (closed_) {
        terminateTimer_.stop();
        return;
    }
    // The code that showed a box goes on once the box's own event loop has
    // returned; the window closes only after that, so that nothing it frees
    // is still in use below.
    if (CloseFrontWindows())
        return;
    if (QThread::currentThread()->loopLevel() > baseLoopLevel_)
        return;
    // Document windows whose routines are ending are being waited for; a
    // window that stayed is asked again.
    if (!documents_->ClosingAll()) {
        // The ordered end has begun: a SIGTERM's watch gives it longer.
        sorvi::platform::TerminationUnderWay();
        close();
    }
}

void TQzMainFrame::BringToFront()
{
    // A program whose window has closed is ending: nothing comes back.
    if (closed_)
        return;
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    // The end-to-end test's witness that a second start reached this window.
    sorvi::io::WriteTestWitness("raised");
}

WindowPlacement TQzMainFrame::CurrentPlacement() const
{
    return WindowPlacementOf(*this);
}

bool TQzMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        painted_ = true;
    return QMainWindow::eventFilter(watched, event);
}

void TQzMainFrame::Timer1Timer()
{
    // A tick inside a box's event loop (or another wait's) is an inner one.
    const bool innerLoop = QThread::currentThread()->loopLevel() > baseLoopLevel_;
    if (!session_.Tick(NowTick(), painted_, innerLoop)) {
        timer1_.stop();
        if (session_.Complete())
            emit StartupComplete();
    }
}

void TQzMainFrame::RebuildPopupMenu()
{
    // The recent files go where the menus place them (the file menu, the
    // start menu, the open button's drop-down); the window list follows the
    // window menu's own items.
    using sorvi::commands::ItemKind;
    for (const auto& place : actions_->Places(ItemKind::RecentFiles))
        documents_->AttachRecentMenu(place.menu, place.before
                                                     ? static_cast<int>(place.menu->actions().indexOf(place.before))
                                                     : static_cast<int>(place.menu->actions().size()));
    documents_->AttachRecentMenu(actions_->OpendFileListPopup(), sorvi::commands::kOpenButtonRecentPosition);
    for (const auto& place : actions_->Places(ItemKind::WindowList))
        documents_->AttachWindowMenu(place.menu);
}

void TQzMainFrame::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    // Every document window is asked first; one that refuses keeps the
    // program open with everything as it was (while the program ends, none
    // is asked and none refuses). Windows whose routines are ending are
    // waited for, and the close comes again after them.
    if (!documents_->CloseAll([this] { close(); }, !terminating_)) {
        event->ignore();
        return;
    }
    // The explorer keeps its placement, columns and panes, and goes (one
    // never shown yet stores what it would have shown).
    SetExplorerIdle(nullptr);
    if (TSelectEstimFileForm* explorer = Explorer()) {
        explorer->SaveSettings();
        explorer_.reset();
    }
    explorerClosed_ = true;
    SaveToolBarPlacement("ToolBar1", ToolBarPlacementOf(*toolBar1_));
    SaveToolBarPlacement("ToolBar2", ToolBarPlacementOf(*toolBar2_));
    timer1_.stop();
    idleTimer_.stop();
    terminateTimer_.stop();
    splash_.reset();
    session_.Close(CurrentPlacement());
    closed_ = true;
    event->accept();
    // The program ends with its main window, even while a box of another
    // window (or one that its own code opened) is still up.
    if (running_)
        QCoreApplication::exit(0);
}

void TQzMainFrame::CreateSharedResources()
{
    ::CreateSharedResources();
}

void TQzMainFrame::FreeSharedResources()
{
    ::FreeSharedResources();
}

void TQzMainFrame::RunTool(const ToolRun& tool)
{
    const QString program = QStandardPaths::findExecutable(QFile::decodeName(tool.program.c_str()));
    if (program.isEmpty())
        return;
    QStringList arguments;
    for (const std::string& a : tool.arguments)
        arguments << QFile::decodeName(a.c_str());
    QProcess::startDetached(program, arguments);
}

void TQzMainFrame::CloseSplash()
{
    splash_.reset();
    // The end-to-end tests wait for this line before they look for what
    // the start-up shows next.
    sorvi::io::WriteTestWitness("splash closed");
    if (busyCursor_) {
        sorvi::platform::CurrentPointer()->SetMainWindowBusy(false);
        busyCursor_ = false;
    }
    // The recent files were read by the start-up: only the menus are built.
    AddRecentFile({});
}

void TQzMainFrame::OpenFile(const std::string& path, std::function<void()> notOpened)
{
    // A file of the command line that cannot be opened is warned about as a
    // recent file is.
    activateWindow();
    if (!isVisible())
        show();
    documents_->List().OpenFiles({std::filesystem::path(path)}, sorvi::commands::OpenFailure::WarnForPath,
                                 [this, notOpened = std::move(notOpened)](bool opened) {
                                     // The window read behind the splash
                                     // is shown now, or was not wanted.
                                     documents_->DropPreparedWindow();
                                     if (!opened && notOpened)
                                         notOpened();
                                 });
}

void TQzMainFrame::PrepareFile(const std::string& path)
{
    documents_->PrepareWindow(std::filesystem::path(path));
}

void TQzMainFrame::PopupStartMenu()
{
    const QPoint at = mapToGlobal(QPoint(100, 150));
    QCursor::setPos(at);
    popupMenu_->popup(at);
    // The end-to-end tests wait for this line before they use the menu.
    sorvi::io::WriteTestWitness("start menu");
}

void TQzMainFrame::RequestQuit()
{
    quitRequested_ = true;
    timer1_.stop();
}
