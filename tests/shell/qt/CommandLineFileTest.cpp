// A file on the command line (a double-clicked estimate) whose document
// thread asks for a box while the splash still shows (offscreen, real
// message boxes, the program's own event loop). The box's event loop keeps
// the start-up timer ticking; opening the file from there would wait for
// the thread that waits for the box. The start-up goes on only from the
// window's own loop: the box is answered, then the splash closes and the
// window shows its rows. An estimate cut short warns only once its window
// is shown.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/CutShortEstimate.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"
#include "tests/support/qt/QtWait.h"

#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"
#include "editor/EstimateWindow.h"
#include "estimate/document/KojiEstim.h"
#include "platform/qt/QtMessageBoxes.h"
#include "platform/qt/QtText.h"
#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/EstimateForm.h"
#include "shell/qt/MainFrame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

namespace fs = std::filesystem;
using sorvi::platform::qt::ToQString;

namespace {

using sorvi::test::Wait;

// What the user saw when a box came up.
struct BoxSeen {
    QString text;
    bool splashUp = false;
    bool windowShown = false;
};

class CommandLineFile : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        fs::copy_file(fs::path(SORVI_SOURCE_DIR) / "tests" / "estimate" / "fixtures" / "Sample.qzDat", estimate_);
        sorvi::platform::InstallMessageBoxes(boxes_);
        // Should the program hang, the test fails instead.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    }

    void TearDown() override
    {
        sorvi::platform::InstallMessageBoxes(services_.boxes);
        frame_.reset();
    }

    void Start()
    {
        frame_ = std::make_unique<TQzMainFrame>(std::vector<std::string>{estimate_.native()}, Environment(1280));
        clock_.start();
        frame_->Show();
    }

    // The document window that shows, or null.
    const TAppForm* ShownForm() const
    {
        for (QMdiSubWindow* sub : frame_->MdiArea()->subWindowList())
            if (sub->isVisible())
                return qobject_cast<const TAppForm*>(sub->widget());
        return nullptr;
    }

    // The rows the shown window's document holds once its thread waits for
    // input; -1 before.
    int ShownRows() const
    {
        const TAppForm* form = ShownForm();
        const auto slot = form ? frame_->Documents().SlotOf(form) : nullptr;
        if (slot == nullptr)
            return -1;
        const sorvi::editor::DocumentAccess access(*slot);
        return access.Document() != nullptr ? access.Document()->UsedRowCount() : -1;
    }

    // Answers each box as the user does, noting what showed then: the first
    // once answer() holds (looked at whenever the start-up timer ticks and
    // every 10 ms), the others at once. Runs the program's event loop until
    // the window shows its rows and the start-up is complete, then ends the
    // program; the loop's exit code (99: it hung).
    int RunAnsweringBoxes(std::function<bool()> answer)
    {
        QTimer look;
        look.setInterval(10);
        auto tryAnswer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || (seen_.empty() && !answer()))
                return;
            seen_.push_back({box->text(), frame_->Splash() != nullptr, ShownForm() != nullptr});
            box->accept();
        };
        QObject::connect(&look, &QTimer::timeout, tryAnswer);
        QObject::connect(&frame_->StartupTimer(), &QTimer::timeout, frame_.get(), [&] {
            ++ticks_;
            tryAnswer();
        });
        QObject::connect(&look, &QTimer::timeout, frame_.get(), [this] {
            if (!ended_ && frame_->Session().Complete() && ShownRows() >= 0) {
                ended_ = true;
                rows_ = ShownRows();
                frame_->Terminate();
            }
        });
        look.start();
        watchdog_.start(2 * Wait);
        const int code = frame_->Exec();
        watchdog_.stop();
        return code;
    }

    fs::path estimate_ = root_ / "a.qzDat";
    std::shared_ptr<sorvi::platform::qt::QtMessageBoxes> boxes_ =
        std::make_shared<sorvi::platform::qt::QtMessageBoxes>();
    std::unique_ptr<TQzMainFrame> frame_;
    QElapsedTimer clock_; // from just after the window's creation
    QTimer watchdog_;
    std::vector<BoxSeen> seen_;
    int ticks_ = 0;
    bool ended_ = false;
    int rows_ = -1;
};

} // namespace

TEST_F(CommandLineFile, ABoxAskedForBehindTheSplashIsAnsweredBeforeTheFileOpens)
{
    Start();
    // Every window's routine first asks for a box, as a thread that finds
    // something to warn about while the splash shows.
    frame_->Documents().SetRoutineFactory([](const fs::path& path, auto slot) -> DocumentRoutine {
        DocumentRoutine editor = sorvi::shellqt::EditorRoutine(path, std::move(slot));
        return [editor](WinManager* screen) {
            MsgWarning("behind the splash");
            return editor(screen);
        };
    });
    // The user answers once the splash's two seconds are over and the
    // start-up timer ticked twice after that inside the box: ticks that would
    // have opened the file from the box's loop.
    int ticksAtTwoSeconds = -1;
    const int code = RunAnsweringBoxes([&] {
        if (ticksAtTwoSeconds < 0 && clock_.elapsed() >= sorvi::startup::kSplashMilliseconds)
            ticksAtTwoSeconds = ticks_;
        return ticksAtTwoSeconds >= 0 && ticks_ >= ticksAtTwoSeconds + 2;
    });
    ASSERT_EQ(code, 0) << "the program hung with the box up";
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].text, QStringLiteral("behind the splash"));
    EXPECT_TRUE(seen_[0].splashUp); // the splash waited for the answer
    EXPECT_GT(rows_, 0);
    EXPECT_EQ(frame_->Splash(), nullptr);
}

TEST_F(CommandLineFile, AnEstimateCutShortWarnsOnceItsWindowShowsAndThenShowsItsRows)
{
    const std::string whole = sorvi::test::ReadWholeFile(estimate_);
    sorvi::test::WriteWholeFile(estimate_, sorvi::test::CutShort(whole));
    Start();
    const int code = RunAnsweringBoxes([] { return true; });
    ASSERT_EQ(code, 0) << "the program hung with the box up";
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_TRUE(seen_[0].text.startsWith(ToQString("見積書ファイルを最後まで読み込めませんでした."_sj)))
        << seen_[0].text.toStdString();
    EXPECT_FALSE(seen_[0].splashUp);
    EXPECT_TRUE(seen_[0].windowShown);
    EXPECT_GT(rows_, 0);
}
