// The main window's document windows as a person meets them (offscreen):
// the limit of ten from new, a recent item and a drop, a file already open
// brought to the front, the recent files after a save as, a recent file that
// has gone, the window menu after a close, the save dialog's overwrite
// question and dropped files that stop at one that cannot be read. The
// windows run the read-only estimate routine, counted by the factory.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/QtWait.h"
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/support/qt/ModalWidgets.h"

#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/MainFrame.h"
#include "shell/qt/SaveDialog.h"
#include "shell/startup/Placement.h"
#include "common/text/SjisLiteral.h"
#include "editor/EstimateWindow.h"
#include "estimate/document/KojiEstim.h"
#include "platform/qt/QtText.h"

#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using sorvi::platform::MessageBoxRequest;
using sorvi::platform::qt::ToQString;
using sorvi::test::ProcessEventsUntil;

namespace {

using sorvi::test::Wait;

class DocumentWindowsWidget : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        frame_ = sorvi::test::StartedMainFrame(Environment(1280));
        frame_->Documents().SetRoutineFactory([this](const fs::path& path, auto slot) {
            const std::lock_guard lock(mutex_);
            routines_.push_back(path);
            slots_.push_back(slot);
            return sorvi::shellqt::EditorRoutine(path, std::move(slot));
        });
        windowMenu_.addAction(ToQString("すべて閉じる(&L)"_sj));
        windowMenu_.addSeparator();
        frame_->Documents().AttachWindowMenu(&windowMenu_);
    }

    void TearDown() override
    {
        if (!frame_)
            return;
        // A window whose document thread is still at work (the recalculation
        // a save queues) refuses to close; the close waits until every
        // document thread waits for input again.
        // A command queued just now may not have been taken yet: idle twice,
        // 200 ms apart.
        EXPECT_TRUE(ProcessEventsUntil([this] { return DocumentsIdle(); }, Wait));
        QTest::qWait(200);
        EXPECT_TRUE(ProcessEventsUntil([this] { return DocumentsIdle(); }, Wait));
        // A window whose document the routine still holds (the screen the
        // test's last step made it redraw) refuses the close with a warning,
        // as it would a user's: close all again until every window has gone.
        // A window already closing is disabled and is not asked again.
        EXPECT_TRUE(ProcessEventsUntil(
            [this] {
                if (Area().subWindowList().isEmpty())
                    return true;
                if (DocumentsIdle() && AnyWindowEnabled())
                    frame_->MenuW1Click();
                return false;
            },
            Wait));
        frame_->close();
        frame_.reset();
    }

    QMdiArea& Area() const { return *frame_->MdiArea(); }
    int Windows() const { return static_cast<int>(Area().subWindowList().size()); }
    sorvi::commands::DocumentWindows& List() const { return frame_->Documents().List(); }

    // True when no document thread is carrying out a command.
    bool DocumentsIdle() const
    {
        for (QMdiSubWindow* window : Area().subWindowList()) {
            const auto* form = qobject_cast<const TAppForm*>(window->widget());
            const auto words = form ? frame_->Documents().DocumentWordsOf(form) : std::nullopt;
            if (words && words->commandsAllowed == 0)
                return false;
        }
        return true;
    }
    // True when a window is not (yet) closing.
    bool AnyWindowEnabled() const
    {
        for (const QMdiSubWindow* window : Area().subWindowList())
            if (window->widget() != nullptr && window->widget()->isEnabled())
                return true;
        return false;
    }
    // Waits until no window is being opened.
    void Settle()
    {
        ASSERT_TRUE(ProcessEventsUntil([this] { return !List().Opening(); }, Wait));
    }
    void New()
    {
        frame_->FileNewClick();
        Settle();
    }
    // An empty estimate saved under name.
    fs::path Estimate(const std::string& name)
    {
        const fs::path path = root_ / name;
        KojiEstim estim;
        EXPECT_EQ(estim.Save(path), 1);
        return path;
    }
    void Drop(const std::vector<fs::path>& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const fs::path& path : paths)
            urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        data.setUrls(urls);
        // The drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame_.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame_.get(), &drop);
        Settle();
    }
    std::vector<fs::path> Routines()
    {
        const std::lock_guard lock(mutex_);
        return routines_;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : services_.boxes->Shown())
            texts.push_back(box.text + " | " + box.caption);
        return texts;
    }
    // The window items of the window menu: tag and caption.
    std::vector<std::pair<int, QString>> WindowItems() const
    {
        std::vector<std::pair<int, QString>> items;
        const QList<QAction*> actions = windowMenu_.actions();
        for (qsizetype i = 2; i < actions.size(); ++i)
            items.emplace_back(actions[i]->data().toInt(), actions[i]->text());
        return items;
    }

    std::unique_ptr<TQzMainFrame> frame_;
    QMenu windowMenu_;
    std::mutex mutex_;
    std::vector<fs::path> routines_;
    // The document slot of each routine, gone once the routine has ended.
    std::vector<std::weak_ptr<sorvi::editor::EstimateDocumentSlot>> slots_;
};

const std::string kTooMany = std::string("これ以上見積書は開けません."_sj) + " | " + "見積書のオープン"_sj;

std::string CannotOpen(const fs::path& path)
{
    return path.string() + " がオープンできません."_sj + " | Sorvimax";
}

} // namespace

TEST_F(DocumentWindowsWidget, WithTenWindowsNewARecentItemAndADropAreRefusedAndAnOpenFileComesToTheFront)
{
    const fs::path a = Estimate("a.qzDat");
    const fs::path b = Estimate("b.qzDat");
    frame_->OpenFiles({a});
    Settle();
    while (Windows() < 10)
        New();
    frame_->AddRecentFile(b.string());
    services_.boxes->Clear();

    frame_->FileNewClick();
    Settle();
    frame_->OpendFileClick(0);
    Settle();
    Drop({b});
    EXPECT_EQ(Boxes(), (std::vector<std::string>{kTooMany, kTooMany, CannotOpen(b), kTooMany}));
    EXPECT_EQ(Windows(), 10);
    EXPECT_EQ(List().DocumentCount(), 10);

    // The file of the first window is shown again, not read again.
    services_.boxes->Clear();
    frame_->OpenFiles({a});
    EXPECT_EQ(Area().currentSubWindow(), Area().subWindowList().first());
    EXPECT_EQ(Windows(), 10);
    EXPECT_TRUE(Boxes().empty());
    const std::vector<fs::path> routines = Routines();
    EXPECT_EQ(std::count(routines.begin(), routines.end(), a), 1);
}

TEST_F(DocumentWindowsWidget, AFileAlreadyOpenIsBroughtToTheFrontAndReadOnce)
{
    const fs::path a = Estimate("a.qzDat");
    const fs::path b = Estimate("b.qzDat");
    frame_->OpenFiles({a, b});
    Settle();
    ASSERT_EQ(Windows(), 2);
    EXPECT_EQ(Area().currentSubWindow(), Area().subWindowList()[1]);
    frame_->OpenFiles({root_ / "sub" / ".." / "a.qzDat"});
    EXPECT_EQ(Windows(), 2);
    EXPECT_EQ(Area().currentSubWindow(), Area().subWindowList()[0]);
    EXPECT_EQ(Routines(), (std::vector<fs::path>{a, b}));
    // The window shows the estimate it holds.
    EXPECT_EQ(Area().subWindowList()[0]->windowTitle(), QString::fromStdString(a.string()));
}

TEST_F(DocumentWindowsWidget, SaveAsOfANewEstimatePutsItFirstInTheRecentFiles)
{
    sorvi::platform::InstallFileDialogs(std::make_shared<sorvi::shellqt::MainWindowFileDialogs>());
    frame_->AddRecentFile("/e/older.qzDat");
    New();
    const fs::path target = root_ / "a.qzDat";
    sorvi::test::WhenModalShown<TSaveDialog>([&](TSaveDialog& dialog) {
        sorvi::test::EnterFileName(dialog, QString::fromStdString(root_.string()), "a.qzDat");
        dialog.accept();
        if (dialog.isVisible()) // not taken: fail instead of waiting in the dialog
            dialog.reject();
    });
    frame_->FileSaveAsClick();
    EXPECT_TRUE(fs::exists(target));
    const QList<QAction*> start = frame_->MainFramePopupMenu()->actions();
    ASSERT_GE(start.size(), 5);
    EXPECT_EQ(start[3]->text(), QString::fromStdString("&1 " + target.string()));
    EXPECT_EQ(start[4]->text(), "&2 /e/older.qzDat");
    EXPECT_EQ(Area().currentSubWindow()->windowTitle(), QString::fromStdString(target.string()));
    EXPECT_EQ(WindowItems()[0].second, QString::fromStdString(target.string()));
}

TEST_F(DocumentWindowsWidget, ARecentFileThatWasDeletedWarnsAndStays)
{
    const fs::path gone = Estimate("gone.qzDat");
    frame_->AddRecentFile(gone.string());
    fs::remove(gone);
    services_.boxes->Clear();
    frame_->MainFramePopupMenu()->actions()[3]->trigger();
    Settle();
    EXPECT_EQ(Boxes(), std::vector<std::string>{CannotOpen(gone)});
    EXPECT_EQ(List().RecentFiles(), std::vector<std::string>{gone.string()});
    EXPECT_EQ(frame_->MainFramePopupMenu()->actions()[3]->text(), QString::fromStdString("&1 " + gone.string()));
    EXPECT_EQ(Windows(), 0);
}

// The estimate of the command line is read while the splash shows, into a
// window nobody sees yet: the opening after the splash shows that window,
// read once; a window no opening took, and one still out of sight when the
// program closes, end their routines.
TEST_F(DocumentWindowsWidget, AFileReadOutOfSightIsShownByItsOpeningAndOtherwiseClosed)
{
    const fs::path a = Estimate("a.qzDat");
    // The document of the n-th routine, once its thread waits for input.
    auto waiting = [this](std::size_t n) {
        const std::lock_guard lock(mutex_);
        const auto slot = slots_.size() > n ? slots_[n].lock() : nullptr;
        return slot != nullptr && sorvi::editor::DocumentAccess(*slot).Document() != nullptr;
    };
    auto ended = [this](std::size_t n) {
        const std::lock_guard lock(mutex_);
        return slots_.size() > n && slots_[n].expired();
    };

    frame_->Documents().PrepareWindow(a);
    ASSERT_TRUE(ProcessEventsUntil([&] { return waiting(0); }, Wait));
    EXPECT_EQ(Windows(), 0);
    EXPECT_TRUE(WindowItems().empty());
    frame_->OpenFiles({a});
    Settle();
    ASSERT_EQ(Windows(), 1);
    EXPECT_TRUE(Area().subWindowList()[0]->isVisible());
    EXPECT_EQ(Routines(), std::vector<fs::path>{a});
    EXPECT_EQ(WindowItems().size(), 1u);
    frame_->Documents().DropPreparedWindow(); // taken: nothing to drop
    EXPECT_EQ(Windows(), 1);
    frame_->MenuW1Click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ended(0) && Windows() == 0; }, Wait));

    // Not taken: dropped.
    frame_->Documents().PrepareWindow(a);
    ASSERT_TRUE(ProcessEventsUntil([&] { return waiting(1); }, Wait));
    frame_->Documents().DropPreparedWindow();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ended(1) && Windows() == 0; }, Wait));

    // Still out of sight when the main window closes.
    frame_->Documents().PrepareWindow(a);
    ASSERT_TRUE(ProcessEventsUntil([&] { return waiting(2); }, Wait));
    frame_->close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return ended(2); }, Wait));
    EXPECT_TRUE(services_.boxes->Shown().empty());
}

TEST_F(DocumentWindowsWidget, ClosingTheSecondOfThreeWindowsLeavesTagsZeroAndOne)
{
    New();
    New();
    New();
    ASSERT_EQ(WindowItems().size(), 3u);
    // New estimates are numbered on through the program run.
    const QString first = WindowItems()[0].second;
    const QString prefix = ToQString("新規見積-"_sj);
    ASSERT_TRUE(first.startsWith(prefix));
    const int n = first.mid(prefix.size()).toInt();
    QPointer<QMdiSubWindow> second = Area().subWindowList()[1];
    second->close();
    ASSERT_TRUE(ProcessEventsUntil([&] { return second.isNull(); }, Wait));
    const auto items = WindowItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], std::make_pair(0, prefix + QString::number(n)));
    EXPECT_EQ(items[1], std::make_pair(1, prefix + QString::number(n + 2)));
    // The item of a window shows it.
    windowMenu_.actions()[2]->trigger();
    EXPECT_EQ(Area().currentSubWindow(), Area().subWindowList()[0]);
}

TEST_F(DocumentWindowsWidget, TheOverwriteQuestionNamesTheFileAndNoKeepsTheDialogOpen)
{
    const fs::path existing = Estimate("est.qzDat");
    const std::uintmax_t size = fs::file_size(existing);
    sorvi::platform::InstallFileDialogs(std::make_shared<sorvi::shellqt::MainWindowFileDialogs>());
    New();
    bool stayedOpen = false;
    sorvi::test::WhenModalShown<TSaveDialog>([&](TSaveDialog& dialog) {
        sorvi::test::EnterFileName(dialog, QString::fromStdString(root_.string()), "est");
        dialog.accept(); // the recording boxes answer the question with No
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_FALSE(frame_->Documents().List().FileSaveAsClick());
    EXPECT_TRUE(stayedOpen);
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "est.qzDat は既に存在します。\n上書きしますか?"_sj);
    EXPECT_EQ(shown[0].caption, std::string("保存するファイルの指定"_sj));
    EXPECT_EQ(fs::file_size(existing), size);
}

// An estimate's name is its window's title and its entry in the window
// list, both CP932: a name CP932 cannot hold is refused in the dialog, which
// says why and stays open, and nothing is saved.
TEST_F(DocumentWindowsWidget, ASaveNameCp932CannotHoldIsRefusedWithAMessageAndNothingIsSaved)
{
    sorvi::platform::InstallFileDialogs(std::make_shared<sorvi::shellqt::MainWindowFileDialogs>());
    New();
    const QString title = Area().currentSubWindow()->windowTitle();
    services_.boxes->Clear();
    bool stayedOpen = false;
    sorvi::test::WhenModalShown<TSaveDialog>([&](TSaveDialog& dialog) {
        sorvi::test::EnterFileName(dialog, QString::fromStdString(root_.string()),
                                   QString::fromUtf16(u"\u898B\u7A4D") + QString::fromUcs4(U"\U0001F600"));
        dialog.accept();
        stayedOpen = dialog.isVisible();
        dialog.reject();
    });
    EXPECT_FALSE(frame_->Documents().List().FileSaveAsClick());
    EXPECT_TRUE(stayedOpen);
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_EQ(shown[0].caption, std::string("保存するファイルの指定"_sj));
    EXPECT_NE(shown[0].text.find("絵文字"_sj), std::string::npos) << shown[0].text;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_))
        EXPECT_NE(entry.path().extension(), ".qzDat") << entry.path();
    EXPECT_EQ(Area().currentSubWindow()->windowTitle(), title);
    EXPECT_TRUE(List().RecentFiles().empty());
}

TEST_F(DocumentWindowsWidget, OfThreeDroppedFilesWhoseSecondCannotBeReadOnlyTheFirstOpens)
{
    const fs::path first = Estimate("first.qzDat");
    const fs::path broken = root_ / "broken.qzDat";
    sorvi::test::WriteWholeFile(broken, "no estimate here");
    const fs::path third = Estimate("third.qzDat");
    Drop({first, broken, third});
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(Routines(), std::vector<fs::path>{first});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DocumentWindowsWidget, TheMainWindowClosesOnceItsWindowsRoutinesHaveEnded)
{
    New();
    New();
    // The routines are asked to end; the program's close comes after them.
    EXPECT_FALSE(frame_->close());
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame_->isVisible(); }, Wait));
    EXPECT_TRUE(Area().subWindowList().isEmpty());
    EXPECT_TRUE(sorvi::startup::LoadWindowPlacement("QzMainFrame"));
    frame_.reset();
}

// The main window destroyed while an estimate window is still open (the
// program ending on a signal, or a window that refused to close): the
// windows go with the document area and nothing asks the area, half
// destroyed by then, for its active window.
// The estimate's routine is still ending its document on its own thread when
// this test's process ends (the program's own end waits for its routines:
// see ProgramEnd), which ThreadSanitizer reports against the exit's
// destructors: the test is for AddressSanitizer and UndefinedBehaviorSanitizer.
TEST_F(DocumentWindowsWidget, DestroyingTheMainWindowWithAnEstimateOpenAsksNothingOfTheGoneArea)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the routine outlives the test's process";
#endif
    New();
    ASSERT_EQ(Windows(), 1);
    ASSERT_TRUE(ProcessEventsUntil([this] { return DocumentsIdle(); }, Wait));
    frame_.reset();
    // The window asked its routine to end; the test ends once it has.
    EXPECT_TRUE(ProcessEventsUntil(
        [this] {
            const std::lock_guard lock(mutex_);
            return std::all_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot.expired(); });
        },
        Wait));
}

// The routine holds its document while it handles a key as well as while it
// carries out a command; the idle turn reads the commands of the window as
// refused only in the second case. A Ctrl pressed alone wakes the routine:
// were its commands refused then, the C of Ctrl+C would find Copy disabled
// and be lost.
TEST_F(DocumentWindowsWidget, ARoutineAtWorkOnAKeyStillTakesCommandsAndOneOnACommandDoesNot)
{
    New();
    ASSERT_EQ(Windows(), 1);
    const auto* form = qobject_cast<const TAppForm*>(Area().subWindowList().first()->widget());
    ASSERT_NE(form, nullptr);
    const std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot = frame_->Documents().SlotOf(form);
    ASSERT_NE(slot, nullptr);
    // Read once while the routine waits for input.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            const auto words = frame_->Documents().DocumentWordsOf(form);
            return words && words->commandsAllowed == 1;
        },
        Wait));

    // Another thread holds the document as the routine does at work.
    std::promise<void> held;
    std::promise<void> release;
    std::thread routine([&] {
        const std::lock_guard lock(slot->mutex);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    const auto onAKey = frame_->Documents().DocumentWordsOf(form);
    slot->commandRunning = 1;
    const auto onACommand = frame_->Documents().DocumentWordsOf(form);
    slot->commandRunning = 0;
    release.set_value();
    routine.join();

    ASSERT_TRUE(onAKey && onACommand);
    EXPECT_EQ(onAKey->commandsAllowed, 1);
    EXPECT_EQ(onACommand->commandsAllowed, 0);
}
