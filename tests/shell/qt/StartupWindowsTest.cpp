// The main window's start and close, its toolbars and start menu, the splash
// and version windows, the combo box of the toolbars and the single running
// program, as a person sees them (offscreen).
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/ModalWidgets.h"

#include "platform/qt/ExComboBox.h"
#include "shell/qt/MainFrame.h"
#include "shell/qt/SingleInstance.h"
#include "platform/LocalSocket.h"
#include "platform/qt/SorviApplication.h"
#include "shell/qt/StartupWindows.h"
#include "shell/startup/FatalError.h"
#include "shell/startup/Placement.h"
#include "shell/startup/RecentFiles.h"
#include "common/settings/Registry.h"
#include "common/settings/SettingsStore.h"
#include "common/system/ExeFileVersion.h"
#include "common/text/SjisLiteral.h"

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>

using namespace sorvi::startup;
using sorvi::test::ProcessEventsUntil;

namespace {

// Fixture for the main-window tests; each test writes its registry values or stored placements
// before building its own frame, so that the frame reads them while it is constructed and shown.
class MainFrameTest : public sorvi::test::StartupTest {
protected:
    // The one start-up environment that every frame in these tests is built from, so that the
    // tests differ only in what they store beforehand.
    StartupEnvironment Env() const { return Environment(1280); }
};

// Counts the pixels whose RGB equals colour's, with the alpha byte masked off on both sides by
// 0xFFFFFF; an opaque white pixel 0xFFFFFFFF and qRgb(255, 255, 255) both mask to 0xFFFFFF and so
// match. The callers only set lower bounds, so antialiased edges that miss the exact colour do no
// harm.
int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    // Every pixel is read through pixel(), and each comparison adds its bool, 0 or 1, to n.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

} // namespace

TEST_F(MainFrameTest, StartsWithTheSplashThenInitialisesAndOffersTheStartMenu)
{
    // One recent-file entry, stored before construction, becomes the start menu's numbered item
    // and is written back again by the close.
    RegWriteString("OpendFileName  1", "/work/a.qzDat");
    TQzMainFrame frame({}, Env());
    QSignalSpy complete(&frame, &TQzMainFrame::StartupComplete);
    // Checked straight after construction and before Show, while only the splash is up.
    EXPECT_TRUE(services_.pointer->MainWindowBusy()); // the hourglass while the splash is up
    ASSERT_NE(frame.Splash(), nullptr);
    const QImage splash = frame.Splash()->grab().toImage();
    // White must cover more than half the splash; a 400x300 splash would need over 60000 white
    // pixels.
    EXPECT_GT(CountColour(splash, qRgb(255, 255, 255)), splash.width() * splash.height() / 2);
    EXPECT_GT(CountColour(splash, qRgb(0, 128, 128)), 100); // the teal frame

    // Ticks every 200 ms, never early: a coarse timer's tenth tick could
    // come short of the splash's 2 seconds and hold it a tick longer.
    EXPECT_EQ(frame.StartupTimer().interval(), 200);
    EXPECT_EQ(frame.StartupTimer().timerType(), Qt::PreciseTimer);

    frame.Show();
    EXPECT_EQ(frame.objectName(), "QzMainFrame");
    EXPECT_EQ(frame.windowTitle(), "Sorvimax");
    // Either outcome is accepted: a maximised window, or a window 1230 pixels wide where the
    // platform does not maximise.
    EXPECT_TRUE(frame.isMaximized() || frame.width() == 1230);
    EXPECT_EQ(frame.ToolBar1()->objectName(), "ToolBar1");
    EXPECT_EQ(frame.ToolBar2()->objectName(), "ToolBar2");

    // Start-up finishes asynchronously after Show. Once its signal arrives within 5 seconds, the
    // splash is gone and the busy state is cleared.
    ASSERT_TRUE(complete.wait(5000));
    EXPECT_EQ(frame.Splash(), nullptr);
    EXPECT_FALSE(services_.pointer->MainWindowBusy());
    EXPECT_TRUE(frame.Session().Initialised());
    QMenu* menu = frame.MainFramePopupMenu();
    EXPECT_TRUE(menu->isVisible());
    const auto actions = menu->actions();
    // Four items with the single stored recent file last, numbered &1.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[3]->text(), "&1 /work/a.qzDat");
    EXPECT_TRUE(actions[0]->isEnabled());
    menu->hide();

    // A true result means the close was accepted, and the accepted close is what stores the
    // placement, the recent files and ToolBar1's record read below.
    EXPECT_TRUE(frame.close());
    const auto placement = LoadWindowPlacement("QzMainFrame");
    ASSERT_TRUE(placement);
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>{"/work/a.qzDat"});
    EXPECT_TRUE(LoadToolBarPlacement("ToolBar1"));
}

TEST_F(MainFrameTest, AFileOnTheCommandLineThatCannotBeOpenedIsWarnedAboutThenTheStartMenuOpens)
{
    // Each is a path that exists but holds no estimate. A FIFO without a
    // writer must not keep the program waiting.
    const std::filesystem::path garbage = root_ / "garbage.qzDat";
    // The length is given explicitly because the literal holds a NUL byte, at which a plain C
    // string would end.
    sorvi::test::WriteWholeFile(garbage, std::string("\x81\x00\xff garbage\n", 12));
    const std::filesystem::path empty = root_ / "empty.qzDat";
    sorvi::test::WriteWholeFile(empty, "");
    const std::filesystem::path folder = root_ / "folder.qzDat";
    std::filesystem::create_directory(folder);
    const std::filesystem::path fifo = root_ / "fifo.qzDat";
    // A named pipe with owner-only access; opening it for reading would block until a writer
    // appears.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const std::filesystem::path& path : {garbage, empty, folder, fifo}) {
        SCOPED_TRACE(path.native());
        // Cleared for each path, so that every run expects exactly one message box.
        services_.boxes->Clear();
        TQzMainFrame frame({path.native()}, Env());
        QSignalSpy complete(&frame, &TQzMainFrame::StartupComplete);
        frame.Show();
        ASSERT_TRUE(complete.wait(5000));
        const auto shown = services_.boxes->Shown();
        ASSERT_EQ(shown.size(), 1u);
        // The path followed by a fixed Shift-JIS suffix, captioned with the program's name; no
        // document window is opened.
        EXPECT_EQ(shown[0].text, path.native() + " がオープンできません."_sj);
        EXPECT_EQ(shown[0].caption, "Sorvimax");
        // The start menu may appear after StartupComplete, once the warning is gone, so it is
        // polled for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.MainFramePopupMenu()->isVisible(); }, 5000));
        EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
        frame.MainFramePopupMenu()->hide();
        frame.close();
    }
}

TEST_F(MainFrameTest, AStoredPlacementAndFloatingToolbarComeBackAndTwentyBytesChangeNothing)
{
    // A minimised record of 800x600 (860 - 60 by 670 - 70); the frame returns at that size but not
    // minimised.
    const WindowPlacement stored{
        .showState = WindowPlacement::kShowMinimised, .left = 60, .top = 70, .right = 860, .bottom = 670};
    SaveWindowPlacement("QzMainFrame", stored);
    SaveToolBarPlacement("ToolBar2", ToolBarPlacement{1, 1, 150, 200, 600, 40});
    const std::string twenty(20, '\x01');
    // A 20-byte binary value under ToolBar1's key; the frame must still keep ToolBar1 docked and
    // shown.
    RegWriteBinary("ToolBar1", twenty.data(), twenty.size());

    TQzMainFrame frame({}, Env());
    frame.Show();
    EXPECT_FALSE(frame.isMinimized());
    EXPECT_EQ(frame.geometry().size(), QSize(800, 600));
    EXPECT_TRUE(frame.ToolBar2()->isFloating());
    EXPECT_EQ(frame.ToolBar2()->geometry(), QRect(150, 200, 600, 40));
    EXPECT_FALSE(frame.ToolBar1()->isFloating());
    EXPECT_FALSE(frame.ToolBar1()->isHidden());

    // Read back, the floating toolbar gives exactly the record it was applied from.
    const ToolBarPlacement saved = ToolBarPlacementOf(*frame.ToolBar2());
    EXPECT_EQ(saved, (ToolBarPlacement{1, 1, 150, 200, 600, 40}));

    QToolBar* hidden = frame.addToolBar("Hidden");
    // The record is not visible but is floating: the toolbar stays hidden and docked, so hiding
    // takes precedence over floating.
    ApplyToolBarPlacement(*hidden, ToolBarPlacement{0, 1, 5, 5, 50, 20});
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(hidden->isFloating());
    frame.close();
}

TEST_F(MainFrameTest, SwitchUEndsTheProgramWithoutWritingAnything)
{
    const sorvi::platform::SettingsStore store(sorvi::platform::DefaultSettingsFile());
    RegWriteString("OpendFileName  1", "/work/a.qzDat");
    TQzMainFrame frame({"/u"}, Env());
    // The /u switch has already cleared the recent-file entry during construction.
    EXPECT_EQ(RegReadString("OpendFileName  1"), "");
    // The program ends without its event loop: no start-up, no close.
    EXPECT_TRUE(frame.QuitRequested());
    frame.Show();
    // Allows 300 ms for any start-up that could run; none must run.
    QTest::qWait(300);
    EXPECT_FALSE(frame.Session().Initialised());
    frame.close();
    // Nothing is stored, not even the main window's placement, because this close writes nothing.
    EXPECT_FALSE(LoadWindowPlacement("QzMainFrame"));
}

TEST(VersionWindow, ShowsTheVersionTextsAsLinksAndTheDesignCaptionsWithoutABlock)
{
    // The dialog's three labels take ProductName, ProductVersion and LegalCopyright from this
    // block.
    const sorvi::version::VersionEntry block[] = {
        {"ProductName", "Sorvimax"}, {"ProductVersion", "3.52"}, {"LegalCopyright", "Copyright (C) Ranvik"}};
    TVersionInfoForm dialog{TExeFileVersion(block)};
    EXPECT_EQ(dialog.StaticTextAppName->text(), "Sorvimax");
    // Only the start is fixed; more text follows the parenthesis.
    EXPECT_TRUE(dialog.StaticTextVersion->text().startsWith("Version.3.52   ("));
    EXPECT_EQ(dialog.StaticTextCompany->text(), "Copyright (C) Ranvik");
    EXPECT_EQ(dialog.StaticTextVersion->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(dialog.windowTitle(), StartupText("Sorviのバージョン情報"_sj));

    dialog.show();
    const QImage image = dialog.grab().toImage();
    EXPECT_GT(CountColour(image, qRgb(0xEE, 0xEE, 0xEE)), 1000); // the grey panel
    EXPECT_GT(CountColour(image, qRgb(0, 0, 128)), 20);          // navy link texts

    sorvi::platform::ScopedRecordingServices services;
    QTest::mouseClick(dialog.StaticTextVersion, Qt::LeftButton);
    // A click on the version text shows exactly one message box, which the recording services
    // capture.
    ASSERT_EQ(services.boxes->Count(), 1u); // no update service to ask yet

    // With an empty block, each label keeps a fixed text of its own.
    TVersionInfoForm bare{TExeFileVersion(std::span<const sorvi::version::VersionEntry>{})};
    EXPECT_EQ(bare.StaticTextAppName->text(), "Sorvimax version 3.50");
    EXPECT_EQ(bare.StaticTextVersion->text(), "Version");
    EXPECT_EQ(bare.StaticTextCompany->text(), "StaticTextCompany");
}

TEST(ExComboBox, SignalsOncePerCloseOfItsListAndNeverOnOpening)
{
    TExComboBox box;
    box.addItems({"a", "b", "c"});
    box.show();
    QSignalSpy closed(&box, &TExComboBox::OnDropDownClose);

    // The list is shown once its window is; a close is waited for by its
    // signal (a chosen item blinks before the list closes).
    const auto listShown = [&box] { return box.view()->window()->isVisible(); };
    box.showPopup();
    ASSERT_TRUE(ProcessEventsUntil(listShown));
    // Opening the list signals nothing.
    EXPECT_EQ(closed.count(), 0);
    box.hidePopup();
    ASSERT_TRUE(ProcessEventsUntil([&] { return closed.count() >= 1; }));
    EXPECT_EQ(closed.count(), 1);

    box.showPopup();
    ASSERT_TRUE(ProcessEventsUntil(listShown));
    QTest::keyClick(box.view(), Qt::Key_Down);
    // Down then Return chooses the second item, index 1.
    QTest::keyClick(box.view(), Qt::Key_Return); // a choice
    ASSERT_TRUE(ProcessEventsUntil([&] { return closed.count() >= 2; }));
    EXPECT_EQ(closed.count(), 2);
    EXPECT_EQ(box.currentIndex(), 1);

    box.showPopup();
    ASSERT_TRUE(ProcessEventsUntil(listShown));
    QTest::keyClick(box.view(), Qt::Key_Escape); // no choice
    ASSERT_TRUE(ProcessEventsUntil([&] { return closed.count() >= 3; }));
    EXPECT_EQ(closed.count(), 3);
    // The third signal carries the combo box itself as its argument.
    EXPECT_EQ(closed.at(2).at(0).value<TExComboBox*>(), &box);
}

TEST(ExComboBox, TheOwnerGivesTheFocusAwayWhenTheListCloses)
{
    QWidget window;
    auto* box = new TExComboBox(&window);
    box->addItems({"a", "b"});
    auto* document = new QLineEdit(&window);
    document->move(0, 40);
    // The owner's handler moves the focus to the line edit on each close of the list.
    QObject::connect(box, &TExComboBox::OnDropDownClose, document, [document] { document->setFocus(); });
    window.show();
    QApplication::setActiveWindow(&window);
    // The focus checked at the end only lands in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();

    QSignalSpy closed(box, &TExComboBox::OnDropDownClose);
    box->showPopup();
    ASSERT_TRUE(ProcessEventsUntil([box] { return box->view()->window()->isVisible(); }));
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(box->currentIndex(), 1);
    // After the choice the focus is in the document, not in the combo box.
    EXPECT_EQ(QApplication::focusWidget(), document);
}

TEST(SingleInstanceTest, ASecondStartRaisesTheFirstAndAStaleLockIsTakenOver)
{
    // Local socket paths are short: a folder of its own with a short name.
    const auto folder = std::filesystem::temp_directory_path() / ("sv" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const QString path = QString::fromStdString(folder.native());
    {
        SingleInstance first(path);
        ASSERT_TRUE(first.Acquire());
        QSignalSpy raised(&first, &SingleInstance::RaiseRequested);

        SingleInstance second(path);
        // The second instance sees the lock held by the first and does not take it.
        EXPECT_FALSE(second.Acquire());
        std::atomic<bool> answered{false};
        // The ask runs on its own thread, because the first instance can only answer while this
        // thread runs the event loop inside raised.wait.
        std::thread asking([&] { answered = second.AskFirstToRaise(); });
        EXPECT_TRUE(raised.wait(5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 3000));
        asking.join();
        EXPECT_TRUE(answered);
        // One ask raises the first instance exactly once.
        EXPECT_EQ(raised.count(), 1);
    }
    // A crashed program's lock: its process no longer runs.
    sorvi::test::WriteWholeFile(folder / "Sorvi.1Mutex.lock", "999999\nsorvimax\n\n");
    {
        SingleInstance after(path);
        // The recorded process is gone, so Acquire takes the lock over.
        EXPECT_TRUE(after.Acquire());
    }
    std::filesystem::remove_all(folder);
}

TEST(SingleInstanceTest, AConnectionThatAsksSomethingElseIsClosedUnanswered)
{
    // A different prefix from the first test's, so that the two tests never share a folder.
    const auto folder = std::filesystem::temp_directory_path() / ("sw" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SingleInstance first(QString::fromStdString(folder.native()));
    ASSERT_TRUE(first.Acquire());
    QSignalSpy raised(&first, &SingleInstance::RaiseRequested);
    const auto socket = folder / "Sorvi.1Mutex.socket";
    // Three requests, none of them the expected one: a different line, "raise" with its writing
    // side shut before any line end, and 100 bytes with no line end.
    for (const std::string& request : {std::string("hello\n"), std::string("raise"), std::string(100, 'r')}) {
        std::atomic<bool> done{false};
        std::optional<std::string> answer;
        std::thread asking([&] {
            const auto fd = sorvi::platform::ConnectToLocalSocket(socket);
            if (fd && sorvi::platform::WriteWithin(fd.Get(), request, 1000)) {
                if (request == "raise")
                    ::shutdown(fd.Get(), SHUT_WR); // ends before its line does
                // Waits up to 5 seconds for a line; none is expected.
                answer = sorvi::platform::ReadLineWithin(fd.Get(), 5000);
            }
            done = true;
        });
        // Six seconds covers the thread's 1-second write plus its 5-second read.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 6000));
        asking.join();
        EXPECT_EQ(answer, std::nullopt) << request;
    }
    // None of the three requests raised the first instance.
    EXPECT_EQ(raised.count(), 0);
    std::filesystem::remove_all(folder);
}

TEST(SorviApplicationTest, AnExceptionEscapingAnEventIsShownAndEndsTheEventLoopWithAnError)
{
    sorvi::platform::ScopedRecordingServices services;
    // A handler that returns normally has its true passed back, and no box is shown.
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    EXPECT_EQ(services.boxes->Count(), 0u);

    // As in the program: the event loop runs, an event handler throws.
    bool delivered = true;
    // Scheduled on a zero timer so that the throw happens inside the running event loop, as it
    // would in the program.
    QTimer::singleShot(0,
                       [&] { delivered = DeliverGuarded([]() -> bool { throw std::runtime_error("disk on fire"); }); });
    // The escaping exception ends exec with kExitOnException rather than crashing, and the guarded
    // call reports false.
    EXPECT_EQ(QCoreApplication::exec(), kExitOnException);
    EXPECT_FALSE(delivered);
    const auto shown = services.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("disk on fire"), std::string::npos);
    // The box shows the exception's own message with the error icon.
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Error);
}
