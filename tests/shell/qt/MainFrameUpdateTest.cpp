// The main window's help-menu commands of the update service and the reset,
// against a server of the test's own on the loopback address.
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/qt/ModalWidgets.h"
#include "shell/qt/QtMainActions.h"
#include "shell/startup/Update.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QAction>

namespace {

using sorvi::commands::Action;
using sorvi::platform::MessageAnswer;
using sorvi::test::ProcessEventsUntil;

// Each test starts the main window with the update-server setting pointed at a loopback server
// serving a url list; the services from the fixture base record the pages opened and the message
// boxes shown.
class MainFrameUpdate : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        // The setting written next is the server's base, so the server must be up before the frame
        // starts.
        ASSERT_TRUE(server_.Running());
        RegWriteString(sorvi::update::kServerSetting, server_.Base());
        // The list's SupportPage is what the Support action opens in the first test.
        server_.Set("/url_list.txt",
                    {200, "[Sorvimax.3]\r\nCurrentVersion=0\r\nSupportPage=https://support.example/\r\n", {}});
        frame_ = sorvi::test::StartedMainFrame(Environment(1280));
    }
    void TearDown() override
    {
        if (frame_)
            frame_->close();
        frame_.reset();
    }

    // Scans every action under the frame and returns the first whose text equals the converted
    // caption, or nullptr when none matches.
    QAction* ByCaption(const char* caption) const
    {
        for (QAction* a : frame_->findChildren<QAction*>())
            if (a->text() == sorvi::platform::qt::ToQString(caption))
                return a;
        return nullptr;
    }

    sorvi::test::LoopbackHttpServer server_;
    std::unique_ptr<TQzMainFrame> frame_;
};

TEST_F(MainFrameUpdate, TheHelpMenuReachesTheUpdateListAndTheSitesPages)
{
    frame_->Actions().Get(Action::Support)->trigger();
    EXPECT_EQ(services_.shell->Opened(), std::vector<std::string>{"https://support.example/"});

    QAction* home = ByCaption("ホームページ(&W)"_sj);
    ASSERT_NE(home, nullptr);
    home->trigger();
    // The home page action opens the server's base itself.
    EXPECT_EQ(services_.shell->Opened().back(), server_.Base());

    frame_->Actions().Get(Action::DLUpdate)->trigger();
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "更新されたファイルはありません."_sj);
    // Over start-up and the three actions, the list is fetched exactly twice.
    EXPECT_EQ(server_.Requests(), (std::vector<std::string>{"GET /url_list.txt", "GET /url_list.txt"}));
}

TEST_F(MainFrameUpdate, TheResetAsksThenMarksTheSettingsAndClosesTheProgram)
{
    // No answer is queued, so the question gets No and ClearReg stays empty.
    frame_->Actions().Get(Action::DeleteRegistries)->trigger(); // answered No
    EXPECT_EQ(RegReadString("ClearReg"), "");
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    frame_->Actions().Get(Action::DeleteRegistries)->trigger();
    EXPECT_EQ(RegReadString("ClearReg"), "1");
    // After a Yes the program closes its window on its own; TearDown still closes and resets the
    // frame.
    EXPECT_TRUE(ProcessEventsUntil([this] { return !frame_->isVisible(); }));
    const auto shown = services_.boxes->Shown();
    // Both triggers showed the question; the second one's text is checked.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, "アプリケーションを初期状態へ戻しますか?"_sj);
}

} // namespace
