// The end of the program as the desktop session ends it (SIGTERM, which
// calls Terminate) while a box is up (offscreen, real message boxes): the
// item-master warning that the layout folder's watch raised while an
// estimate was open, and the warning of a cut estimate that its document
// thread is waiting on. The program's event loop ends, the estimate changed
// since it was opened is not saved and not asked about, the settings are
// written, and the closed window does not come back.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/support/CutShortEstimate.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"
#include "tests/support/qt/QtWait.h"

#include "editor/EstimateWindow.h"
#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/MainFrame.h"
#include "shell/startup/Placement.h"
#include "shell/startup/RecentFiles.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "platform/qt/QtMessageBoxes.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

namespace fs = std::filesystem;
using sorvi::platform::MessageBoxRequest;
using sorvi::test::ProcessEventsUntil;

namespace {

using sorvi::test::Wait;

// Real boxes, each also recorded.
class ShownBoxes final : public sorvi::platform::MessageBoxes {
public:
    sorvi::platform::MessageAnswer Show(const MessageBoxRequest& request) override
    {
        {
            const std::lock_guard lock(mutex_);
            shown_.push_back(request);
        }
        return boxes_.Show(request);
    }
    std::vector<MessageBoxRequest> Shown() const
    {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    sorvi::platform::qt::QtMessageBoxes boxes_;
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
};

class ProgramEnd : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        const fs::path shipped = fs::path(SORVI_SOURCE_DIR) / "data" / "defaults";
        for (const char* name : {"Bugakari.txt", "単位.txt"_sj, "業者.txt"_sj, "建築項目マスター.qzItm"_sj})
            fs::copy_file(shipped / *sorvi::sjis::PathFromSjis(name), layout_ / *sorvi::sjis::PathFromSjis(name));
        RegWriteString("LayoutFolder", layout_.native());
        fs::copy_file(fs::path(SORVI_SOURCE_DIR) / "tests" / "estimate" / "fixtures" / "Sample.qzDat", estimate_);
        sorvi::platform::InstallMessageBoxes(boxes_);
        frame_ = sorvi::test::StartedMainFrame(Environment(1280));
        // Should the program not end, the test fails instead of hanging.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    }

    void TearDown() override
    {
        sorvi::platform::InstallMessageBoxes(services_.boxes);
        if (frame_ && !frame_->Closed()) {
            frame_->MenuW1Click();
            ProcessEventsUntil([this] { return frame_->MdiArea()->subWindowList().isEmpty(); }, Wait);
            frame_->close();
        }
        frame_.reset();
    }

    // The estimate changed since it was opened, as by typing (while its
    // thread waits for input).
    void ChangeEstimate()
    {
        const auto* form = qobject_cast<const TAppForm*>(frame_->MdiArea()->subWindowList().at(0)->widget());
        const auto slot = frame_->Documents().SlotOf(form);
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(ProcessEventsUntil([&] {
            const sorvi::editor::DocumentAccess access(*slot);
            if (access.Document() == nullptr)
                return false;
            access.Document()->changed = 1;
            return true;
        }));
    }

    // Ends the program as SIGTERM does as soon as a box is up, and runs the
    // event loop as the program does; its exit code.
    int TerminateWhenABoxShows()
    {
        sorvi::test::WhenModalShown<QMessageBox>([this](QMessageBox&) { frame_->Terminate(); }, Wait);
        watchdog_.start(2 * Wait);
        const int code = frame_->Exec();
        watchdog_.stop();
        return code;
    }

    // What must hold once the program has ended.
    void ExpectEndedUnsavedWithItsSettings(int code)
    {
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(frame_->Closed());
        EXPECT_FALSE(frame_->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QMessageBox*>(window) != nullptr && window->isVisible());
        // One warning, and no question about saving.
        const auto shown = boxes_->Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
        EXPECT_EQ(shown[0].buttons, sorvi::platform::MessageButtons::Ok);
        EXPECT_EQ(sorvi::test::ReadWholeFile(estimate_), original_);
        EXPECT_TRUE(sorvi::startup::LoadWindowPlacement("QzMainFrame"));
        // Asked to come to the front by another start, the closed window
        // stays closed.
        frame_->BringToFront();
        EXPECT_FALSE(frame_->isVisible());
    }

    fs::path layout_ = Made(root_ / "layout");
    fs::path estimate_ = root_ / "a.qzDat";
    std::string original_;
    std::shared_ptr<ShownBoxes> boxes_ = std::make_shared<ShownBoxes>();
    std::unique_ptr<TQzMainFrame> frame_;
    QTimer watchdog_;
};

} // namespace

TEST_F(ProgramEnd, WithTheItemMasterWarningUpTheProgramEndsWithoutSavingAndWritesItsSettings)
{
    original_ = sorvi::test::ReadWholeFile(estimate_);
    frame_->OpenFiles({estimate_});
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame_->Documents().List().Opening(); }, Wait));
    ChangeEstimate();

    // The item master is replaced by a damaged one: the next idle turn
    // reloads it and warns.
    const fs::path itemMaster = layout_ / *sorvi::sjis::PathFromSjis("建築項目マスター.qzItm"_sj);
    sorvi::test::WriteWholeFile(root_ / "damaged.qzItm", sorvi::test::CutShort(sorvi::test::ReadWholeFile(itemMaster)));
    fs::rename(root_ / "damaged.qzItm", itemMaster);

    ExpectEndedUnsavedWithItsSettings(TerminateWhenABoxShows());
    EXPECT_EQ(sorvi::startup::ReadRecentFiles(), std::vector<std::string>{estimate_.string()});
}

TEST_F(ProgramEnd, WithADocumentThreadWaitingOnItsWarningTheProgramEnds)
{
    // The document thread warns that the file is cut while the window is
    // being opened, and waits for the answer.
    sorvi::test::WriteWholeFile(estimate_, sorvi::test::CutShort(sorvi::test::ReadWholeFile(estimate_)));
    original_ = sorvi::test::ReadWholeFile(estimate_);
    QTimer::singleShot(0, frame_.get(), [this] { frame_->OpenFiles({estimate_}); });
    ExpectEndedUnsavedWithItsSettings(TerminateWhenABoxShows());
    EXPECT_TRUE(frame_->MdiArea()->subWindowList().isEmpty());
}
