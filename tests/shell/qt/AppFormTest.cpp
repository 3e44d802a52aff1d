// The document window as a person sees and uses it (offscreen): the screen
// in its cells, the client area, the mouse drag, keys and the input method,
// the function-key bar, the scroll bar, the caret and the close protocol,
// with a scripted routine on a real document thread.
#include "shell/qt/AppForm.h"

#include "common/text/SjisLiteral.h"
#include "platform/Services.h"
#include "screen/program/ItemPickerFlag.h"
#include "screen/DispFuncKeyManager.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"
#include "tests/screen/docwindow/AppFormFixture.h"
#include "tests/support/qt/QtWait.h"
#include "tests/support/qt/ModalWidgets.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QWheelEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using sorvi::docwindow::test::Rec;
using sorvi::screen::KindCommand;

using sorvi::test::Wait;

// What a scripted routine received, shared between the test and the
// routine (which may outlive a failed test).
struct Script {
    std::mutex mutex;
    std::vector<Rec> commands; // id, x, y
    std::vector<int> keys;     // other keys the line editor returned
    std::string field;         // the edited field after the last key
    std::atomic<bool> ignoreClose{false};
    std::atomic<bool> called{false};
    std::function<void(WinManager&)> prologue; // what the routine does first
    sorvi::screen::EditMode mode = sorvi::screen::EditMode::Text;

    std::vector<Rec> Commands()
    {
        std::lock_guard lock(mutex);
        return commands;
    }
    std::vector<int> Keys()
    {
        std::lock_guard lock(mutex);
        return keys;
    }
    std::string Field()
    {
        std::lock_guard lock(mutex);
        return field;
    }
};

// Runs the prologue, then edits a text field of 20 cells at (1, 1) and
// keeps every key and command the line editor returns; ends at the close
// request unless told to ignore it.
DocumentRoutine Scripted(std::shared_ptr<Script> script)
{
    return [script](WinManager* s) {
        script->called.store(true);
        if (script->prologue)
            script->prologue(*s);
        std::string text(64, '\0');
        for (;;) {
            const int key = s->EditLine(1, 1, 20, script->mode, text.data(), nullptr);
            std::lock_guard lock(script->mutex);
            script->field = text.c_str();
            if (key != ScreenKeyCode::Command) {
                script->keys.push_back(key);
                continue;
            }
            script->commands.push_back({s->Command, KindCommand, s->CommandX.load(), s->CommandY.load()});
            if (s->Command == CMD_CLOSE_REQUEST && !script->ignoreClose.load())
                return 0;
        }
    };
}

class AppFormWidget : public testing::Test {
protected:
    void TearDown() override
    {
        if (form.isNull())
            return;
        script->ignoreClose.store(false);
        form->RequestClose();
        EXPECT_TRUE(QTest::qWaitFor([this] { return form.isNull(); }, Wait));
    }

    // A 100 x 30 window of 8-pixel cells and 20-pixel rows, shown and
    // active; with wait set, the routine has started and waits for input.
    void Open(bool wait = true, QWidget* owner = nullptr)
    {
        form = new TAppForm(owner, Scripted(script), 100, 30, 8);
        QWidget* window = owner != nullptr ? owner->window() : form.data();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        form->setFocus();
        if (wait) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return form->ThreadReady(); }, Wait));
        }
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, form->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(form, &event);
    }

    // Waits until the routine has received count commands.
    bool CommandsReach(std::size_t count)
    {
        return QTest::qWaitFor([&] { return script->Commands().size() >= count; }, Wait);
    }

    QImage Shot() { return form->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    sorvi::platform::ScopedRecordingServices services;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    QPointer<TAppForm> form;
};

// The pixels of cells (column, row) of a screen of 8 x 16 characters in rows
// of 20 (text 2 pixels below the top of its row).
QImage Cells(const QImage& shot, int column, int row, int count = 1)
{
    return shot.copy((column - 1) * 8, (row - 1) * 20 + 2, 8 * count, 16);
}

// The text drawn in black on white in the font, as it should stand in its
// cells.
QImage Drawn(const QFont& font, const QString& text, int cells)
{
    QImage image(8 * cells, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), text);
    return image;
}

bool Blank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

TEST_F(AppFormWidget, ShowsTheScreenInItsCells)
{
    script->prologue = [](WinManager& s) {
        s.PutText(1, 2, "A");
        s.PutText(3, 2, "漢"_sj);
        s.PutText(6, 2, "\\");
    };
    Open();
    EXPECT_EQ(form->size(), QSize(805, 605)); // 100 columns of 8 pixels, 30 rows of 20, and a margin
    const QImage shot = Shot();
    ASSERT_EQ(shot.size(), QSize(805, 605));
    const QFont font = form->ScreenFont();
    EXPECT_EQ(Cells(shot, 1, 2), Drawn(font, "A", 1));
    // A full-width character takes exactly two cells.
    EXPECT_EQ(Cells(shot, 3, 2, 2), Drawn(font, QString::fromUtf16(u"漢"), 2));
    EXPECT_FALSE(Blank(Cells(shot, 4, 2)));
    EXPECT_TRUE(Blank(Cells(shot, 5, 2)));
    // 0x5C is the yen sign, whole in its one cell: the font's yen sign is
    // full-width, so drawn as it comes only its left half would show, its
    // stem at the cell's right edge.
    const QImage yen = Cells(shot, 6, 2);
    EXPECT_NE(yen, Drawn(font, "\\", 1));
    EXPECT_FALSE(Blank(yen));
    EXPECT_TRUE(Blank(Cells(shot, 7, 2)));
    int stem = 0;
    int most = -1;
    for (int x = 0; x < yen.width(); ++x) {
        int ink = 0;
        for (int y = 0; y < yen.height(); ++y)
            ink += yen.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        if (ink > most) {
            most = ink;
            stem = x;
        }
    }
    EXPECT_GE(stem, 2);
    EXPECT_LE(stem, 5);
}

TEST_F(AppFormWidget, AnMdiOwnerGetsTheWindowAsASubWindow)
{
    QMdiArea area;
    area.resize(1000, 800);
    Open(true, &area);
    ASSERT_NE(form->SubWindow(), nullptr);
    EXPECT_EQ(form->SubWindow()->mdiArea(), &area);
    EXPECT_TRUE(form->SubWindow()->isVisible());
    EXPECT_EQ(form->size(), QSize(805, 605));
    EXPECT_EQ(area.activeSubWindow(), form->SubWindow());
    QSignalSpy closing(form.data(), &TAppForm::closing);
    EXPECT_FALSE(form->RequestClose()); // the routine is asked to end first
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.isNull(); }, Wait));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(AppFormWidget, ADragStartsHalfARowFromThePressAndRepeatsWhileHeld)
{
    Open();
    Mouse(QEvent::MouseButtonPress, {50, 50});
    ASSERT_TRUE(CommandsReach(1));
    // Nine pixels down is less than half a row: no drag. A menu command
    // queued after the move comes right after the click.
    Mouse(QEvent::MouseMove, {50, 59});
    form->PostCommand(CMD_MENU_FIRST);
    ASSERT_TRUE(CommandsReach(2));
    EXPECT_EQ(script->Commands()[1].code, CMD_MENU_FIRST);
    QElapsedTimer held;
    held.start();
    Mouse(QEvent::MouseMove, {50, 60});
    ASSERT_TRUE(CommandsReach(3));
    std::vector<Rec> got = script->Commands();
    EXPECT_EQ(got[0], (Rec{CMD_MOUSE_CLICK, KindCommand, 50, 50}));
    EXPECT_EQ(got[2], (Rec{CMD_MOUSE_DRAG, KindCommand, 50, 50})); // the press position
    // Held still, the drag repeats every 20 ms with the pointer's position:
    // the fifth repeat comes no sooner than 100 ms after the drag began.
    ASSERT_TRUE(CommandsReach(8));
    EXPECT_GE(held.elapsed(), 100);
    got = script->Commands();
    for (std::size_t i = 3; i < 8; ++i)
        EXPECT_EQ(got[i], (Rec{CMD_MOUSE_DRAG, KindCommand, 50, 60}));
    Mouse(QEvent::MouseButtonRelease, {50, 60});
    // A command posted now comes after everything queued before the
    // release, however late the document thread takes them.
    form->PostCommand(CMD_MENU_FIRST);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const std::vector<Rec> all = script->Commands();
            return all.size() > 8 && all.back().code == CMD_MENU_FIRST;
        },
        Wait));
    const std::size_t released = script->Commands().size();
    // Three repeat intervals: a drag that still repeated would come in them.
    QTest::qWait(60);
    EXPECT_EQ(script->Commands().size(), released);
    Mouse(QEvent::MouseButtonPress, {10, 12});
    ASSERT_TRUE(CommandsReach(released + 2));
    got = script->Commands();
    EXPECT_EQ(got[released], (Rec{CMD_MOUSE_DRAG_END, KindCommand}));
    EXPECT_EQ(got[released + 1], (Rec{CMD_MOUSE_CLICK, KindCommand, 10, 12}));
    Mouse(QEvent::MouseButtonRelease, {10, 12});
}

TEST_F(AppFormWidget, KeysAndTheInputMethodTypeIntoTheRoutinesField)
{
    Open();
    QTest::keyClicks(form, "ab");
    QTest::keyClick(form, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !script->Keys().empty(); }, Wait));
    EXPECT_EQ(script->Field(), "ab");
    EXPECT_EQ(script->Keys(), std::vector<int>{130});

    sorvi::test::CommitInputMethodText(form, QString::fromUtf16(u"漢字"));
    // A character CP932 cannot hold is refused with a beep.
    sorvi::test::CommitInputMethodText(form, QString::fromUtf16(u"x\U0001F600"));
    QTest::keyClick(form, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return script->Keys().size() == 2; }, Wait));
    EXPECT_EQ(script->Field(), std::string("ab") + "漢字"_sj);
    EXPECT_EQ(script->Keys()[1], 265); // Shift+Tab
    EXPECT_EQ(services.beeper->Beeps().size(), 1u);
}

TEST_F(AppFormWidget, TheInputMethodIsOpenAtTheCursorWhereTheRoutineAsksForIt)
{
    script->mode = sorvi::screen::EditMode::TextWithIme;
    Open();
    QWidget* widget = form;
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->inputMethodQuery(Qt::ImEnabled).toBool(); }, Wait));
    EXPECT_TRUE(form->testAttribute(Qt::WA_InputMethodEnabled));
    // The composition window stands on the cursor's cell, at the text's top.
    EXPECT_EQ(widget->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(0, 2, 8, 16));
    EXPECT_EQ(widget->inputMethodQuery(Qt::ImFont).value<QFont>(), form->ScreenFont());
    QTest::keyClicks(form, "ab");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return widget->inputMethodQuery(Qt::ImCursorRectangle).toRect() == QRect(16, 2, 8, 16); }, Wait));
    // The wheel gives one key for each notch.
    QWheelEvent wheel(QPointF(40, 40), form->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form, &wheel);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !script->Keys().empty(); }, Wait));
    EXPECT_EQ(script->Keys(), std::vector<int>{26});
}

TEST_F(AppFormWidget, TheFunctionKeyBarShowsTheRoutinesKeysAndClicksAsThem)
{
    script->prologue = [](WinManager& s) {
        static const int keys[] = {129, 131, -1};
        static const char* const labels[] = {"Help", "Copy", "検索"_sj, "", "", "", "", "", "", ""};
        s.PushFuncKeys(keys, labels, nullptr);
        s.LayoutFuncKeys();
    };
    Open();
    const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return buttons[0]->text() == "1 Help"; }, Wait));
    EXPECT_TRUE(buttons[0]->parentWidget()->isVisible());
    EXPECT_EQ(buttons[0]->parentWidget()->geometry(), QRect(2, 580, 800, 23));
    EXPECT_EQ(buttons[0]->geometry(), QRect(2, 1, 78, 22));
    EXPECT_EQ(buttons[4]->geometry().left(), 2 + 4 * 78 + 8); // a cell after F4
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_EQ(buttons[1]->text(), "2       ");
    EXPECT_EQ(buttons[2]->text(), QString::fromUtf16(u"3 検索"));
    EXPECT_TRUE(buttons[2]->isEnabled());
    EXPECT_FALSE(buttons[10]->isVisible());
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !script->Keys().empty(); }, Wait));
    EXPECT_EQ(script->Keys(), std::vector<int>{131}); // F3
}

TEST_F(AppFormWidget, TheScrollBarStopsAtItsLastPosition)
{
    script->prologue = [](WinManager& s) { s.SetScrollBar(0, 20, 50, 10); };
    Open();
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : form->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical)
            bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 51); // 10 + 50 less the page, plus one
    EXPECT_EQ(bar->pageStep(), 10);
    EXPECT_EQ(bar->geometry().right(), form->width() - 1);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    ASSERT_TRUE(CommandsReach(2));
    EXPECT_EQ(script->Commands(),
              (std::vector<Rec>{{CMD_VSCROLL, KindCommand, 0, 51}, {CMD_VSCROLL, KindCommand, 0, 48}}));
}

TEST_F(AppFormWidget, TheCaretStandsHalfARowBelowTheCursor)
{
    Open();
    // The field at (1, 1): the caret's box of 8 x 8 pixels at (0, 10).
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixel(3, 13), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(3, 8), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(9, 13), qRgb(255, 255, 255));
    QTest::keyClicks(form, "ab");
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->grab().toImage().pixel(19, 13) == qRgb(0, 0, 0); }, Wait));
}

TEST_F(AppFormWidget, ACloseBeforeTheRoutineStartedClosesAtOnce)
{
    Open(false);
    QSignalSpy closing(form.data(), &TAppForm::closing);
    EXPECT_TRUE(form->RequestClose());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.isNull(); }, Wait));
    QTest::qWait(600);
    EXPECT_FALSE(script->called.load());
}

TEST_F(AppFormWidget, ARoutineThatEndsOnTheCloseRequestClosesAfterAPause)
{
    Open();
    QSignalSpy closing(form.data(), &TAppForm::closing);
    QElapsedTimer closed;
    closed.start();
    EXPECT_FALSE(form->RequestClose());
    EXPECT_FALSE(form->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.isNull(); }, Wait));
    // The request is queued after a pause of 100 ms; the window closes at
    // the next look (about 150 ms), long before it would give up (2.6 s).
    EXPECT_GE(closed.elapsed(), 100);
    EXPECT_LT(closed.elapsed(), 2600);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(script->Commands(), (std::vector<Rec>{{CMD_CLOSE_REQUEST, KindCommand}}));
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(AppFormWidget, ARoutineThatIgnoresTheCloseGetsTheWarningAndTheWindowStaysUsable)
{
    script->ignoreClose.store(true);
    Open();
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(form->RequestClose());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_FALSE(form->RequestClose()); // a second close while the first runs
    ASSERT_TRUE(QTest::qWaitFor([this] { return services.boxes->Count() == 1; }, Wait));
    // After a pause of 100 ms and 50 rounds of 50 ms (the clock counts whole
    // milliseconds).
    EXPECT_GE(waited.elapsed(), 2590);
    const sorvi::platform::MessageBoxRequest box = services.boxes->Shown()[0];
    EXPECT_EQ(box.text, "現在の作業を中止しないと閉じられません."_sj);
    EXPECT_EQ(box.caption, "Sorvimax フォームを閉じる"_sj);
    EXPECT_TRUE(form->isEnabled());
    QTest::keyClick(form, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !script->Keys().empty(); }, Wait));
    EXPECT_EQ(script->Keys(), std::vector<int>{133});
    // Later, with the routine willing, the close goes through.
    script->ignoreClose.store(false);
    EXPECT_FALSE(form->RequestClose());
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.isNull(); }, Wait));
}

// Another document window becoming the active one ends an item-master
// picker that is open in the window left behind (it reads command 1088 as
// Esc), so that the other window can open one; with no picker open, and in
// the window that becomes active, nothing is queued. A marker command shows
// what each window's routine had received before it.
TEST_F(AppFormWidget, ThePickersWindowLeftForAnotherGetsTheDeactivateCommand)
{
    QMdiArea area;
    area.resize(1000, 800);
    Open(true, &area);
    auto otherScript = std::make_shared<Script>();
    QPointer<TAppForm> other = new TAppForm(&area, Scripted(otherScript), 100, 30, 8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->ThreadReady(); }, Wait));
    ASSERT_EQ(area.activeSubWindow(), other->SubWindow());
    const auto codes = [](Script& from) {
        std::vector<int> received;
        for (const Rec& command : from.Commands())
            received.push_back(command.code);
        return received;
    };
    // Both routines have received the next marker and what came before it.
    int marks = 0;
    const auto mark = [&] {
        form->PostCommand(CMD_MENU_FIRST);
        other->PostCommand(CMD_MENU_FIRST);
        ++marks;
        const auto reached = [&](Script& from) {
            const std::vector<int> received = codes(from);
            return std::count(received.begin(), received.end(), CMD_MENU_FIRST) == marks;
        };
        return QTest::qWaitFor([&] { return reached(*script) && reached(*otherScript); }, Wait);
    };

    area.setActiveSubWindow(form->SubWindow());
    area.setActiveSubWindow(other->SubWindow());
    ASSERT_TRUE(mark());
    EXPECT_EQ(codes(*script), std::vector<int>{CMD_MENU_FIRST});
    EXPECT_EQ(codes(*otherScript), std::vector<int>{CMD_MENU_FIRST});

    sorvi::commands::ItemPickerOpen = true;
    area.setActiveSubWindow(form->SubWindow()); // the other window is left
    area.setActiveSubWindow(form->SubWindow()); // no change
    sorvi::commands::ItemPickerOpen = false;
    ASSERT_TRUE(mark());
    EXPECT_EQ(codes(*script), (std::vector<int>{CMD_MENU_FIRST, CMD_MENU_FIRST}));
    EXPECT_EQ(codes(*otherScript), (std::vector<int>{CMD_MENU_FIRST, CMD_DEACTIVATE, CMD_MENU_FIRST}));

    // Closed before the area goes.
    other->RequestClose();
    form->RequestClose();
    EXPECT_TRUE(QTest::qWaitFor([&] { return other.isNull() && form.isNull(); }, Wait));
}

} // namespace
