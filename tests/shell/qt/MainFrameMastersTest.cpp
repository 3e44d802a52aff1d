// The main window's item-master box and the layout folder's masters as a
// person meets them (offscreen): the box filled at start-up, a file copied
// into the folder showing up at an idle turn, a choice in the box, and the
// folder going away
// (the window's open pick list closed) and coming back.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/QtWait.h"
#include "tests/shell/qt/StartedMainFrame.h"
#include "tests/support/qt/ModalWidgets.h"

#include "shell/qt/AppForm.h"
#include "editor/EstimateWindow.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "platform/qt/ExComboBox.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/MainFrame.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Kubun.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using sorvi::platform::qt::ToQString;
using sorvi::test::ProcessEventsUntil;

namespace {

using sorvi::test::Wait;

fs::path InFolder(const fs::path& folder, const char* sjisName)
{
    return folder / *sorvi::sjis::PathFromSjis(sjisName);
}

class MainFrameMasters : public sorvi::test::StartupTest {
protected:
    void SetUp() override
    {
        const fs::path shipped = fs::path(SORVI_SOURCE_DIR) / "data" / "defaults";
        for (const char* name : {"Bugakari.txt", "単位.txt"_sj, "業者.txt"_sj, "建築項目マスター.qzItm"_sj})
            fs::copy_file(InFolder(shipped, name), InFolder(layout_, name));
        RegWriteString("LayoutFolder", layout_.native());
        frame_ = sorvi::test::StartedMainFrame(Environment(1280));
        // A window whose screen shows a master pick list until Esc comes.
        frame_->Documents().SetRoutineFactory([this](const fs::path&, auto slot) {
            slot_ = slot;
            return [this](WinManager* screen) {
                screen->PickListOpen = 1;
                char none[2] = {};
                for (;;) {
                    const int key = screen->EditLine(0, 0, 0, sorvi::screen::EditMode::Text, none, nullptr);
                    if (key == ScreenKeyCode::Command && screen->Command == CMD_CLOSE_REQUEST)
                        return 0;
                    if (key == 27) {
                        ++escapes_;
                        screen->PickListOpen = 0;
                    }
                }
            };
        });
    }

    void TearDown() override
    {
        frame_->MenuW1Click();
        EXPECT_TRUE(ProcessEventsUntil([this] { return frame_->MdiArea()->subWindowList().isEmpty(); }, Wait));
        frame_->close();
        frame_.reset();
    }

    TExComboBox& Box() const { return *frame_->Actions().ItemMasterFileComboBox(); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < Box().count(); ++i)
            items << Box().itemText(i);
        return items;
    }

    fs::path layout_ = Made(root_ / "layout");
    std::unique_ptr<TQzMainFrame> frame_;
    std::shared_ptr<sorvi::editor::EstimateDocumentSlot> slot_;
    std::atomic<int> escapes_{0};
};

TEST_F(MainFrameMasters, TheBoxAndTheOpenWindowFollowTheLayoutFolderAtTheIdleTurn)
{
    const QString chosen = ToQString("建築項目マスター"_sj);
    const QString added = ToQString("新規"_sj);
    EXPECT_EQ(Items(), QStringList{chosen});
    EXPECT_EQ(Box().currentText(), chosen);
    EXPECT_EQ(Box().width(), 201);
    EXPECT_EQ(Box().toolTip(), ToQString("項目マスターファイル"_sj));

    frame_->FileNewClick();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !frame_->Documents().List().Opening(); }, Wait));
    ASSERT_NE(slot_, nullptr);

    // A file copied in is added at the end; the choice stays.
    fs::copy_file(InFolder(layout_, "建築項目マスター.qzItm"_sj), InFolder(layout_, "新規.qzItm"_sj));
    ASSERT_TRUE(ProcessEventsUntil([this] { return Box().count() == 2; }, Wait));
    EXPECT_EQ(Items(), (QStringList{chosen, added}));
    EXPECT_EQ(Box().currentText(), chosen);

    // A choice in the box loads that item master, stores it and gives the
    // typing back to the document.
    QApplication::setActiveWindow(frame_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    Box().setFocus();
    QSignalSpy listClosed(&Box(), &TExComboBox::OnDropDownClose);
    Box().showPopup();
    ASSERT_TRUE(ProcessEventsUntil([this] { return Box().view()->window()->isVisible(); }, Wait));
    QTest::keyClick(Box().view(), Qt::Key_Down);
    QTest::keyClick(Box().view(), Qt::Key_Return);
    ASSERT_TRUE(ProcessEventsUntil([&] { return listClosed.count() == 1; }, Wait));
    EXPECT_EQ(Box().currentText(), added);
    EXPECT_EQ(RegReadString("ItemFileName"), "新規"_sj);
    EXPECT_EQ(QApplication::focusWidget(), frame_->ActiveForm());

    // The folder goes away: everything empties, and the open pick list
    // closes as Esc closes it.
    const fs::path away = root_ / "away";
    fs::rename(layout_, away);
    ASSERT_TRUE(ProcessEventsUntil([this] { return Box().count() == 0 && escapes_.load() == 1; }, Wait));
    EXPECT_EQ(BUGAKARI::Instance()->LineCount(), 0);
    EXPECT_STREQ(KUBUN::Instance()->Snapshot()->Name(0), "");

    // Back again: read again and listed.
    fs::rename(away, layout_);
    ASSERT_TRUE(ProcessEventsUntil([this] { return Box().count() == 2; }, Wait));
    EXPECT_EQ(Box().currentText(), added);
    EXPECT_EQ(BUGAKARI::Instance()->LineCount(), 5);
    EXPECT_STREQ(KUBUN::Instance()->Snapshot()->Name(0), "m");
}

} // namespace
