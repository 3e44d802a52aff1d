// The main window on the screen it is shown on (offscreen): the two
// toolbars in one row or two so that every button shows, the document
// windows and the main window's kept placement inside the room they open
// in, and the checked menu items' marks beside their icons. A scale of 1.5
// lays the window out in pixels two thirds as many as the screen's: a
// 1280-pixel screen at 1.5 gives the window 853 of them.
#include "tests/shell/startup/StartupTestSupport.h"
#include "tests/support/qt/ModalWidgets.h"
#include "tests/support/qt/LayoutSettle.h"
#include "tests/support/qt/QtWait.h"
#include "tests/shell/qt/StartedMainFrame.h"

#include "shell/qt/AppForm.h"
#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/MainFrame.h"
#include "platform/qt/ToolBarRows.h"
#include "shell/startup/Placement.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <QAction>
#include <QImage>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::startup;
using enum sorvi::commands::Action;
using sorvi::shellqt::HiddenItems;
using sorvi::test::Joined;
using sorvi::test::ProcessEventsUntil;
using sorvi::test::Wait;

namespace {

// Runs the event loop until the main window's layout and its toolbars'
// stand still over one more round of events.
void SettleLayout(TQzMainFrame& frame)
{
    auto state = [&] {
        return std::make_tuple(frame.ToolBar1()->geometry(), frame.ToolBar2()->geometry(),
                               frame.toolBarBreak(frame.ToolBar2()), HiddenItems(*frame.ToolBar1()),
                               HiddenItems(*frame.ToolBar2()));
    };
    if (!sorvi::test::Settled(state))
        ADD_FAILURE() << "the main window's layout did not settle";
}

class ScreenFitWidget : public sorvi::test::StartupTest {
protected:
    void SetUp() override { frame_ = sorvi::test::StartedMainFrame(Environment(1280)); }

    void TearDown() override
    {
        if (!frame_)
            return;
        // The windows close once their threads wait for input.
        frame_->MenuW1Click();
        EXPECT_TRUE(ProcessEventsUntil([this] { return Area().subWindowList().isEmpty(); }, Wait));
        frame_->close();
        frame_.reset();
    }

    QMdiArea& Area() const { return *frame_->MdiArea(); }

    void Lay(int width, int height)
    {
        frame_->resize(width, height);
        SettleLayout(*frame_);
    }

    // A window opened for path ("" a new estimate), once its thread waits
    // for input.
    QMdiSubWindow* Open(const fs::path& path = {})
    {
        const qsizetype before = Area().subWindowList().size();
        if (path.empty())
            frame_->FileNewClick();
        else
            frame_->OpenFiles({path});
        EXPECT_TRUE(ProcessEventsUntil([this] { return !frame_->Documents().List().Opening(); }, Wait));
        EXPECT_EQ(Area().subWindowList().size(), before + 1);
        return Area().subWindowList().isEmpty() ? nullptr : Area().subWindowList().last();
    }

    // The shipped item master, copied into the test's folder.
    fs::path ItemMaster() const
    {
        const fs::path name = *sorvi::sjis::PathFromSjis("建築項目マスター.qzItm"_sj);
        const fs::path copy = root_ / name;
        if (!fs::exists(copy))
            fs::copy_file(fs::path(SORVI_SOURCE_DIR) / "data" / "defaults" / name, copy);
        return copy;
    }

    // The MDI area's view in its sub-windows' coordinates.
    QRect View() const { return QRect(QPoint(0, 0), Area().viewport()->size()); }

    std::unique_ptr<TQzMainFrame> frame_;
};

TEST_F(ScreenFitWidget, EveryToolbarButtonShowsAndTheSecondToolbarTakesARowOfItsOwnOnlyWhenBothDoNotFit)
{
    struct Case {
        int width;
        bool ownRow;
        const char* what;
    };
    // Narrow first, then wide and back: the row is worked out again each
    // time the width changes.
    const Case cases[] = {
        {1024, true, "a 1024-pixel screen, maximised"},
        {974, true, "a 1024-pixel screen, the first start's window"},
        {1920, false, "a wide screen: both fit in one row"},
        {1280, true, "a 1280-pixel screen"},
        {853, true, "a 1280-pixel screen at a scale of 1.5"},
        {1600, false, "wide again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.width, 700);
        QToolBar& first = *frame_->ToolBar1();
        QToolBar& second = *frame_->ToolBar2();
        EXPECT_EQ(frame_->toolBarBreak(&second), c.ownRow);
        EXPECT_EQ(Joined(HiddenItems(first)), "");
        EXPECT_EQ(Joined(HiddenItems(second)), "");
        // Every action of both toolbars has its button on the screen.
        for (QToolBar* toolBar : {&first, &second}) {
            for (QAction* action : toolBar->actions()) {
                if (!action->isSeparator()) {
                    EXPECT_TRUE(toolBar->widgetForAction(action)->isVisible()) << action->objectName().toStdString();
                }
            }
        }
        if (c.ownRow)
            EXPECT_GE(second.geometry().top(), first.geometry().bottom());
        else
            EXPECT_EQ(second.geometry().top(), first.geometry().top());
    }
}

TEST_F(ScreenFitWidget, AToolbarHiddenOrFloatingByItsRecordLeavesTheOtherAloneAndTakesItsRowWhenShownAgain)
{
    frame_->close();
    frame_.reset();
    SaveToolBarPlacement("ToolBar2", ToolBarPlacement{0, 0, 0, 0, 0, 0});
    frame_ = sorvi::test::StartedMainFrame(Environment(1280));
    Lay(1024, 700);
    QToolBar& second = *frame_->ToolBar2();
    EXPECT_TRUE(second.isHidden());
    EXPECT_FALSE(frame_->toolBarBreak(&second));
    EXPECT_EQ(Joined(HiddenItems(*frame_->ToolBar1())), "");

    second.show();
    SettleLayout(*frame_);
    EXPECT_TRUE(frame_->toolBarBreak(&second));
    EXPECT_EQ(Joined(HiddenItems(*frame_->ToolBar1())), "");
    EXPECT_EQ(Joined(HiddenItems(second)), "");
    // What the close stores of it brings it back as it is.
    const ToolBarPlacement shown = ToolBarPlacementOf(second);
    EXPECT_EQ(shown.visible, 1);
    EXPECT_EQ(shown.floating, 0);

    // Floating, it leaves the first alone in the top row.
    ApplyToolBarPlacement(second, ToolBarPlacement{1, 1, 150, 200, 600, 40});
    SettleLayout(*frame_);
    EXPECT_TRUE(second.isFloating());
    EXPECT_EQ(second.geometry(), QRect(150, 200, 600, 40));
    EXPECT_FALSE(frame_->toolBarBreak(&second));
    EXPECT_EQ(Joined(HiddenItems(*frame_->ToolBar1())), "");
    EXPECT_EQ(ToolBarPlacementOf(second), (ToolBarPlacement{1, 1, 150, 200, 600, 40}));
}

TEST_F(ScreenFitWidget, NewWindowsAndTheItemMasterOpenWhollyInsideTheDocumentArea)
{
    struct Case {
        int width;
        int height;
        const char* what;
    };
    const Case cases[] = {
        {974, 718, "a 1024x768 screen"},
        {853, 683, "a 1280x1024 screen at a scale of 1.5"},
        {600, 420, "a window narrower than a document window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.width, c.height);
        const QMdiSubWindow* first = Open();
        const QMdiSubWindow* second = Open();
        const QMdiSubWindow* master = Open(ItemMaster());
        ASSERT_TRUE(first && second && master);
        for (const QMdiSubWindow* window : {first, second, master}) {
            SCOPED_TRACE(window->windowTitle().toStdString());
            EXPECT_TRUE(View().contains(window->geometry()))
                << window->geometry().x() << ' ' << window->geometry().y() << ' ' << window->geometry().width() << 'x'
                << window->geometry().height() << " in " << View().width() << 'x' << View().height();
            // Shrunk only where the area is smaller.
            const QSize full = window->sizeHint();
            EXPECT_EQ(window->width(), std::min(full.width(), View().width()));
            EXPECT_EQ(window->height(), std::min(full.height(), View().height()));
        }
        frame_->MenuW1Click();
        ASSERT_TRUE(ProcessEventsUntil([this] { return Area().subWindowList().isEmpty(); }, Wait));
    }
}

TEST_F(ScreenFitWidget, AWindowRestoredFromMinimisedAfterTheAreaShrankComesBackInsideIt)
{
    Lay(1280, 1000);
    QMdiSubWindow* window = Open();
    ASSERT_TRUE(window);
    window->move(300, 250);
    window->showMinimized();
    Lay(800, 600);
    // The window menu's item restores it.
    frame_->WindowSelectClick(0);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window->isMinimized(); }, Wait));
    EXPECT_TRUE(View().contains(window->geometry()))
        << window->geometry().x() << ' ' << window->geometry().y() << ' ' << window->geometry().width() << 'x'
        << window->geometry().height() << " in " << View().width() << 'x' << View().height();
}

class MainPlacementFit : public sorvi::test::StartupTest {};

TEST_F(MainPlacementFit, AKeptPlacementOffTheScreenIsMovedOntoItsWorkAreaAndShrunkOnlyWhereLarger)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QRect stored;
        QRect expected;
        const char* what;
    };
    const Case cases[] = {
        {QRect(work.left() + 10, work.top() + 20, 300, 200), QRect(work.left() + 10, work.top() + 20, 300, 200),
         "inside: as kept"},
        {QRect(work.right() + 500, work.bottom() + 400, 300, 200),
         QRect(work.right() + 1 - 300, work.bottom() + 1 - 200, 300, 200), "on a screen that is gone"},
        {QRect(work.left() - 100, work.top() - 50, 300, 200), QRect(work.left(), work.top(), 300, 200),
         "above and left of the screen"},
        {QRect(work.left() + 25, work.top() + 25, work.width() + 150, work.height() + 100), work,
         "kept on a larger screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement stored;
        stored.left = c.stored.left();
        stored.top = c.stored.top();
        stored.right = c.stored.left() + c.stored.width();
        stored.bottom = c.stored.top() + c.stored.height();
        SaveWindowPlacement("QzMainFrame", stored);
        TQzMainFrame frame({}, Environment(1280));
        frame.Show();
        EXPECT_EQ(frame.geometry().size(), c.expected.size());
        // At the work area's edge a platform may put the window's frame
        // where the window was asked to stand.
        const bool placed = frame.geometry().topLeft() == c.expected.topLeft() ||
                            frame.frameGeometry().topLeft() == c.expected.topLeft();
        EXPECT_TRUE(placed) << frame.geometry().x() << ' ' << frame.geometry().y();
        frame.close();
    }
}

TEST_F(MainPlacementFit, HostileStoredCornersAndToolbarsStillOpenWhollyOnTheWorkArea)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Inside the work area; a platform may put the frame where the window
    // was asked to stand.
    const auto onTheWorkArea = [&work](const QWidget& window) {
        const QRect asked =
            window.geometry().translated(window.frameGeometry().topLeft() - window.geometry().topLeft());
        return work.contains(window.geometry()) || work.contains(asked);
    };
    struct Case {
        std::int32_t left, top, right, bottom;
        const char* what;
    };
    const Case cases[] = {
        {30000, 30000, 30800, 30600, "far off every screen"}, {-129, 0, kMax, 700, "right at the largest int"},
        {kMin, kMin, kMax, kMax, "the widest corners"},       {kMax, kMax, kMin, kMin, "corners the wrong way round"},
        {kMax - 10, kMax - 10, kMax, kMax, "at the far end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement stored;
        stored.left = c.left;
        stored.top = c.top;
        stored.right = c.right;
        stored.bottom = c.bottom;
        SaveWindowPlacement("QzMainFrame", stored);
        TQzMainFrame frame({}, Environment(1280));
        frame.Show();
        EXPECT_TRUE(onTheWorkArea(frame))
            << frame.geometry().x() << ' ' << frame.geometry().y() << ' ' << frame.width() << 'x' << frame.height();

        // A floating toolbar of the same record floats on the work area.
        QToolBar& second = *frame.ToolBar2();
        ApplyToolBarPlacement(second, ToolBarPlacement{1, 1, c.left, c.top, c.right, c.bottom});
        EXPECT_TRUE(second.isFloating());
        EXPECT_TRUE(onTheWorkArea(second))
            << second.geometry().x() << ' ' << second.geometry().y() << ' ' << second.width() << 'x' << second.height();
        frame.close();
    }
}

// The item of action in menu as drawn, and as drawn with the action's
// check taken off; the check is put back.
std::pair<QImage, QImage> CheckedAndNot(QMenu& menu, QAction& action)
{
    const QImage checked = menu.grab().toImage();
    action.setChecked(false);
    const QImage unchecked = menu.grab().toImage();
    action.setChecked(true);
    return {checked, unchecked};
}

TEST_F(ScreenFitWidget, ACheckedMenuItemShowsItsMarkBesideItsIcon)
{
    // An estimate, so that the items are enabled: its current input screen
    // is the checked item of the View menu's group.
    Open();
    sorvi::shellqt::QtMainActions& actions = frame_->Actions();
    QAction* screen = nullptr;
    ASSERT_TRUE(ProcessEventsUntil(
        [&] {
            for (auto a : {ShowInputYosan, ShowInput_Estim, ShowInputEstim, ShowInputBunrui, ShowInputYosan4,
                           ShowInputBugakari, ShowInputTekiyo})
                if (actions.Get(a)->isChecked() && actions.Get(a)->isEnabled())
                    screen = actions.Get(a);
            return screen != nullptr;
        },
        Wait));
    // A check item with an icon, as the Settings menu's cursor direction,
    // in a menu of the same style.
    QMenu settings;
    settings.setStyle(actions.MenuStyle());
    settings.addAction(sorvi::shellqt::ActionIcon(SetKojiInformation), QStringLiteral("plain"));
    QAction* cursorDown =
        settings.addAction(sorvi::shellqt::ActionIcon(SetCursorMoveVertiacal), QStringLiteral("check"));
    cursorDown->setCheckable(true);
    cursorDown->setChecked(true);

    struct Case {
        QMenu* menu;
        QAction* action;
        QRgb iconColour; // the icon's tile
        const char* what;
    };
    const Case cases[] = {{actions.SubMenu("MenuView"), screen, 0x5d4037, "the checked input screen"},
                          {&settings, cursorDown, 0x37474f, "a checked item"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMenu& menu = *c.menu;
        menu.popup(QPoint(0, 0));
        ASSERT_TRUE(ProcessEventsUntil([&] { return menu.isVisible(); }, Wait));
        const auto [checked, unchecked] = CheckedAndNot(menu, *c.action);
        menu.hide();
        const QRect item = menu.actionGeometry(c.action);
        ASSERT_FALSE(item.isEmpty());
        // The icon where its tile's colour is; the mark what the check adds
        // in the text's dark colour.
        int iconLeft = item.right();
        int markPixels = 0;
        int markRight = item.left();
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const QColor on = checked.pixelColor(x, y);
                if (qAbs(on.red() - qRed(c.iconColour)) < 12 && qAbs(on.green() - qGreen(c.iconColour)) < 12 &&
                    qAbs(on.blue() - qBlue(c.iconColour)) < 12)
                    iconLeft = std::min(iconLeft, x);
                if (on != unchecked.pixelColor(x, y) && on.lightness() < 100) {
                    ++markPixels;
                    markRight = std::max(markRight, x);
                }
            }
        EXPECT_LT(iconLeft, item.right()) << "no icon";
        EXPECT_GE(markPixels, 12) << "the check shows no plain mark";
        EXPECT_LT(markRight, iconLeft) << "the mark is not beside the icon";
    }
}

} // namespace
