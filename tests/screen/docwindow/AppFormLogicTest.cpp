// The decisions of a document window: the start of its thread, the records
// its input becomes, the mouse drag, the scroll bars, the caret and the
// input method, and the close protocol, on a clock moved by hand.
#include "tests/screen/docwindow/AppFormFixture.h"

#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace sorvi::docwindow::test {
namespace {

using sorvi::screen::KindChar;
using sorvi::screen::KindCommand;
using sorvi::screen::KindMapped;
using sorvi::screen::KindModifiers;
using sorvi::screen::KindSpecial;
using sorvi::screen::ScrollBarRequest;
using State = QzAppThread::ThreadState;

constexpr Modifiers None{};
constexpr Modifiers Shift{true, false, false};
constexpr Modifiers Ctrl{false, true, false};

// ---- Start ------------------------------------------------------------------

TEST_F(AppFormTest, TheRoutineStartsHalfASecondAfterTheFirstPaint)
{
    MakeIdle();
    EXPECT_EQ(logic->ClientWidth(), 805);  // 100 columns of 8 pixels and a margin
    EXPECT_EQ(logic->ClientHeight(), 605); // 30 rows of 20 pixels and a margin
    logic->FirstPaint();
    logic->FirstPaint();
    EXPECT_EQ(startTimer.Starts(), 1);
    line.Advance(499ms);
    EXPECT_EQ(logic->RoutineState(), State::NotStarted);
    EXPECT_FALSE(logic->InputEnabled());
    // Keys typed before the start wait for the routine, as does the wheel;
    // clicks are dropped.
    logic->KeyDown(VK_F1, None);
    logic->KeyPress("a", None);
    logic->MousePress(10, 10, true, None);
    logic->Wheel(-120, None);
    line.Advance(1ms);
    EXPECT_EQ(logic->RoutineState(), State::Running);
    EXPECT_TRUE(logic->InputEnabled());
    EXPECT_FALSE(startTimer.Running());
    EXPECT_EQ(Recs(Queued()), (std::vector<Rec>{{VK_F1, KindSpecial}, {'a', KindChar}, {26, KindChar}}));
}

TEST_F(AppFormTest, LosingTheFocusBeforeTheStartTickStillStartsTheRoutine)
{
    MakeIdle();
    logic->FirstPaint();
    line.Advance(100ms);
    logic->FocusLost();
    line.Advance(400ms);
    EXPECT_EQ(logic->RoutineState(), State::Running);
    EXPECT_TRUE(logic->InputEnabled());
}

TEST_F(AppFormTest, RecordsWaitingForTheMutexAreHandedOverAfterTheFocusIsLost)
{
    MakeIdle();
    Open();
    {
        MutexHolder held(logic->Screen()->ScreenMutex);
        logic->KeyPress("ab", None); // waits 20 ms for the mutex, twice
        EXPECT_TRUE(transferTimer.Running());
        EXPECT_EQ(transferTimer.Interval(), 10ms);
        logic->FocusLost();
        EXPECT_TRUE(transferTimer.Running());
        line.Advance(10ms); // still held: the records wait on
    }
    EXPECT_TRUE(Queued().empty());
    line.Advance(10ms);
    EXPECT_EQ(Recs(Queued()), (std::vector<Rec>{{'a', KindChar}, {'b', KindChar}}));
    EXPECT_FALSE(transferTimer.Running());
}

// ---- Keys, wheel and buttons --------------------------------------------------

TEST_F(AppFormTest, KeyboardWheelAndButtonsBecomeRecords)
{
    MakeIdle();
    Open();
    struct Case {
        const char* what;
        std::function<void(AppFormLogic&)> act;
        std::vector<Rec> queued;
    };
    const std::vector<Case> cases = {
        {"F4 is a special key", [](AppFormLogic& l) { l.KeyDown(VK_F1 + 3, None); }, {{115, KindSpecial}}},
        {"Alt+F4 and F10 reach the routine",
         [](AppFormLogic& l) {
             l.KeyDown(VK_F1 + 3, {false, false, true});
             l.KeyDown(VK_F10, None);
         },
         {{115, KindSpecial, 0, 0, 0, 0, 1}, {121, KindSpecial}}},
        {"Esc is only its typed character",
         [](AppFormLogic& l) {
             l.KeyDown(VK_ESCAPE, None);
             l.KeyPress("\x1b", None);
         },
         {{27, KindChar}}},
        {"a letter gives only its character",
         [](AppFormLogic& l) {
             l.KeyDown('A', None);
             l.KeyPress("a", None);
         },
         {{'a', KindChar}}},
        {"Ctrl with a letter gives the modifier state",
         [](AppFormLogic& l) { l.KeyDown('C', Ctrl); },
         {{'C', KindModifiers, 0, 0, 0, 1, 0}}},
        {"Shift pressed and released alone",
         [](AppFormLogic& l) {
             l.KeyDown(16, Shift);
             l.KeyUp('A', Shift); // the Shift state did not change
             l.KeyUp(16, None);
         },
         {{16, KindModifiers, 0, 0, 1, 0, 0}, {16, KindModifiers}}},
        {"Shift+Tab carries the Shift state",
         [](AppFormLogic& l) {
             l.KeyDown(9, Shift);
             l.KeyPress("\t", Shift);
         },
         {{9, KindModifiers, 0, 0, 1, 0, 0}, {9, KindChar, 0, 0, 1, 0, 0}}},
        {"a double-byte character is two records",
         [](AppFormLogic& l) { l.KeyPress("漢"_sj, None); },
         {{0x8A, KindChar}, {0xBF, KindChar}}},
        {"the wheel", [](AppFormLogic& l) { l.Wheel(120, None); }, {{23, KindChar}}},
        {"the fourth function button is F4", [](AppFormLogic& l) { l.FuncButtonClick(3); }, {{115, KindSpecial}}},
        {"menu movements",
         [](AppFormLogic& l) {
             l.PostMappedKey(1057);
             l.PostMappedKey(1061);
             l.PostMappedKey(1099);
             l.PostCommand(1030);
         },
         {{280, KindMapped}, {22, KindMapped}, {1030, KindCommand}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(*logic);
        EXPECT_EQ(Recs(Queued()), c.queued);
    }
}

TEST_F(AppFormTest, KeysBeyondAFullRingWaitWhileButtonsAndClicksAreDropped)
{
    MakeIdle();
    Open();
    for (int i = 0; i < 128; ++i)
        logic->KeyPress("x", None);
    logic->KeyDown(VK_F1, None);
    logic->FuncButtonClick(0);
    logic->KeyPress("y", None);
    logic->MousePress(30, 30, true, None);
    EXPECT_EQ(window.focusTaken, 1); // the press still takes the focus
    const std::vector<GETKEY> queued = Queued();
    ASSERT_EQ(queued.size(), 128u);
    EXPECT_EQ(queued.back().code, 'x');
    // The keys behind follow on the transfer timer's next tick.
    EXPECT_TRUE(transferTimer.Running());
    line.Advance(10ms);
    EXPECT_EQ(Recs(Queued()), (std::vector<Rec>{{VK_F1, KindSpecial}, {'y', KindChar}}));
    EXPECT_FALSE(transferTimer.Running());
}

TEST_F(AppFormTest, ABurstOfRowsTypedAheadOfABusyRoutineArrivesWhole)
{
    // The routine is busy when the burst comes (as while it loads or
    // recalculates), then reads lines of text up to Enter, as a row's fields
    // are typed.
    constexpr int Rows = 40;
    std::atomic<bool> busy{true};
    std::atomic<int> linesRead{0};
    std::vector<std::string> lines;
    Make([&](WinManager& s) {
        while (busy.load())
            std::this_thread::sleep_for(1ms);
        const int keys[] = {ScreenKeyCode::Enter, -1};
        while (linesRead.load() < Rows) {
            std::string field(21, '\0');
            s.InputText(1, 1, 20, keys, field.data(), "", 0, nullptr);
            lines.emplace_back(field.c_str());
            ++linesRead;
        }
    });
    Open();
    std::vector<std::string> typed;
    for (int i = 1; i <= Rows; ++i) {
        typed.push_back("ROW" + std::to_string(i) + " 18");
        logic->KeyDown(16, Shift);
        logic->KeyPress("ROW", Shift);
        logic->KeyUp(16, None);
        logic->KeyPress(std::to_string(i) + " 18\r", None);
    }
    busy.store(false);
    // The transfer timer hands the keys over as the routine makes room.
    ASSERT_TRUE(WaitFor([&] {
        line.Advance(10ms);
        return linesRead.load() == Rows;
    }));
    WaitUntilEnded();
    EXPECT_EQ(lines, typed);
}

// ---- Mouse ------------------------------------------------------------------

TEST_F(AppFormTest, ADragStartsHalfARowFromThePressAndRepeatsWhileHeld)
{
    MakeIdle();
    Open();
    logic->MousePress(50, 50, true, None);
    EXPECT_EQ(Recs(Queued()), (std::vector<Rec>{{CMD_MOUSE_CLICK, KindCommand, 50, 50}}));
    EXPECT_EQ(window.focusTaken, 1);
    logic->MouseMove(50, 59, None);
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(dragTimer.Running());
    logic->MouseMove(50, 60, None);
    // The first drag carries the press position.
    EXPECT_EQ(Recs(Queued()), (std::vector<Rec>{{CMD_MOUSE_DRAG, KindCommand, 50, 50}}));
    EXPECT_EQ(logic->Screen()->CommandY.load(), 50);
    EXPECT_EQ(dragTimer.Interval(), 20ms);
    pointerX = 52;
    pointerY = 61;
    line.Advance(60ms);
    EXPECT_EQ(Recs(Queued()), std::vector<Rec>(3, Rec{CMD_MOUSE_DRAG, KindCommand, 52, 61}));
    logic->MouseRelease(None);
    line.Advance(100ms);
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(dragTimer.Running());
    // The routine hears of the end of the drag at the next press.
    logic->MousePress(10, 20, true, None);
    EXPECT_EQ(Recs(Queued()),
              (std::vector<Rec>{{CMD_MOUSE_DRAG_END, KindCommand}, {CMD_MOUSE_CLICK, KindCommand, 10, 20}}));
}

TEST_F(AppFormTest, LaterDragsWaitForTheThreadAndIgnoreSmallMoves)
{
    MakeIdle();
    Open();
    logic->MousePress(50, 50, true, None);
    logic->MouseMove(50, 70, None);
    // The second drag waits while the thread has not taken the first.
    logic->MouseMove(50, 90, None);
    ASSERT_EQ(Queued().size(), 2u);
    logic->MouseMove(50, 90, None);
    logic->MouseMove(50, 94, None); // a quarter row from the last drag is 5 pixels
    logic->MouseMove(50, 60, None); // later drags do not wait
    EXPECT_EQ(Recs(Queued()),
              (std::vector<Rec>{{CMD_MOUSE_DRAG, KindCommand, 50, 90}, {CMD_MOUSE_DRAG, KindCommand, 50, 60}}));
    EXPECT_EQ(logic->Screen()->CommandX.load(), 50);
    EXPECT_EQ(logic->Screen()->CommandY.load(), 60);
}

TEST_F(AppFormTest, APressIsTakenOnlyByTheActiveStartedWindow)
{
    MakeIdle();
    logic->FirstPaint();
    logic->MousePress(5, 5, true, None);
    line.Advance(500ms);
    logic->MousePress(5, 5, false, None);
    logic->MouseMove(5, 50, None);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(window.focusTaken, 0);
}

// ---- Scroll bars --------------------------------------------------------------

TEST(ScrollBarModelTest, RequestsSetUpMoveReRangeAndHide)
{
    ScrollBarModel bar;
    auto apply = [&](int kind, int range, int page, int position) {
        ScrollBarRequest r;
        r.kind = kind;
        r.range = range;
        r.page = page;
        r.position = position;
        r.left = 1;
        r.top = 2;
        r.right = 300;
        r.bottom = 18;
        ApplyScrollRequest(bar, r);
    };
    apply(0, 50, 10, 7);
    EXPECT_TRUE(bar.visible);
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.maximum, 60); // the maximum includes the page
    EXPECT_EQ(bar.page, 10);
    EXPECT_EQ(bar.largeChange, 3);
    EXPECT_EQ(bar.position, 0); // a set-up does not move the bar
    EXPECT_EQ(bar.LastPosition(), 51);
    apply(1, 0, 0, 12);
    EXPECT_EQ(bar.position, 12);
    apply(2, 20, 99, 4); // keeps the page it was set up with
    EXPECT_EQ(bar.maximum, 30);
    EXPECT_EQ(bar.position, 4);
    apply(2, -1, 0, 9);
    EXPECT_FALSE(bar.enabled);
    EXPECT_EQ(bar.position, 4);
    apply(1, 0, 0, 9); // a disabled bar does not move
    EXPECT_EQ(bar.position, 4);
    const ScrollBarModel before = bar;
    apply(5, 1, 1, 1);
    EXPECT_EQ(bar, before);
    apply(3, 0, 0, 0);
    EXPECT_FALSE(bar.visible);

    ScrollBarModel horizontal;
    ScrollBarRequest place;
    place.kind = 14;
    place.range = 40;
    place.page = 60;
    place.left = 16;
    place.top = 580;
    place.right = 400;
    place.bottom = 596;
    ApplyScrollRequest(horizontal, place);
    EXPECT_TRUE(horizontal.visible);
    EXPECT_EQ(horizontal.maximum, 100);
    EXPECT_EQ(horizontal.bounds, (sorvi::screen::PixelRect{16, 580, 400, 596}));
}

TEST_F(AppFormTest, ScrollsAreQueuedUpToTheLastPosition)
{
    MakeIdle();
    Open();
    ScrollBarRequest setUp;
    setUp.kind = 0;
    setUp.range = 50;
    setUp.page = 10;
    logic->ScrollRequest(setUp);
    setUp.kind = 10;
    setUp.range = 20;
    setUp.page = 80;
    logic->ScrollRequest(setUp);
    EXPECT_EQ(logic->VerticalBar().maximum, 60);
    EXPECT_EQ(logic->HorizontalBar().maximum, 100);

    EXPECT_EQ(logic->VerticalScroll(51), std::nullopt);
    EXPECT_EQ(logic->Screen()->CommandY.load(), 51);
    EXPECT_EQ(logic->VerticalScroll(60), 51); // the maximum stops at maximum - page + 1
    EXPECT_EQ(logic->HorizontalScroll(21), std::nullopt);
    EXPECT_EQ(logic->Screen()->CommandX.load(), 21);
    EXPECT_EQ(logic->HorizontalScroll(22), 21);
    EXPECT_EQ(Recs(Queued()), (std::vector<Rec>{{CMD_VSCROLL, KindCommand, 0, 51}, {CMD_HSCROLL, KindCommand, 21, 0}}));
}

// ---- Caret and input method -----------------------------------------------------

TEST_F(AppFormTest, TheCaretAndInputMethodFollowTheThreadsRequests)
{
    MakeIdle();
    logic->FocusGained();
    EXPECT_TRUE(logic->Caret().made);
    EXPECT_FALSE(logic->Caret().Visible());
    logic->CaretRequest(std::uintptr_t{24} << 16 | 50, 2);
    logic->CaretRequest(0, 1);
    EXPECT_TRUE(logic->Caret().Visible());
    EXPECT_EQ(logic->Caret().x, 24);
    EXPECT_EQ(logic->Caret().y, 50);
    EXPECT_EQ(logic->Caret().size, 8);
    logic->FocusLost();
    EXPECT_FALSE(logic->Caret().Visible());
    logic->FocusGained(); // shown again where it stood
    EXPECT_TRUE(logic->Caret().Visible());
    logic->CaretRequest(0, 0);
    EXPECT_FALSE(logic->Caret().Visible());

    logic->ImeRequestPosted(1, 0);
    logic->ImeRequestPosted(std::uintptr_t{80} << 16 | 42, 1);
    EXPECT_TRUE(logic->Ime().wanted);
    EXPECT_EQ(logic->Ime().x, 80);
    EXPECT_EQ(logic->Ime().y, 42);
    logic->ImeRequestPosted(0, 0);
    EXPECT_FALSE(logic->Ime().wanted);
}

// ---- Closing ------------------------------------------------------------------

TEST_F(AppFormTest, AWindowWhoseRoutineDidNotStartClosesAtOnce)
{
    MakeIdle();
    EXPECT_TRUE(logic->QueryClose()); // before the first paint
    EXPECT_EQ(logic->Screen(), nullptr);

    logic.reset();
    MakeIdle();
    logic->FirstPaint();
    line.Advance(300ms);
    EXPECT_TRUE(logic->QueryClose());
    EXPECT_EQ(logic->Screen(), nullptr);
    EXPECT_EQ(window.leftList, 2);
    EXPECT_TRUE(window.enabled.empty());
    line.Advance(1000ms); // the start tick never comes
    EXPECT_EQ(routineCalls.load(), 0);
    EXPECT_EQ(logic->RoutineState(), State::NotStarted);
}

TEST_F(AppFormTest, ARoutineThatEndsOnTheCloseRequestClosesAfter150ms)
{
    MakeReader();
    Open(true);
    window.onCloseWindow = [this] { EXPECT_TRUE(logic->QueryClose()); };
    EXPECT_FALSE(logic->QueryClose());
    EXPECT_EQ(window.enabled, std::vector<bool>{false});
    EXPECT_EQ(services.help->Calls(), (std::vector<sorvi::platform::RecordingHelpViewer::Call>{{HH_CLOSE_ALL, -1}}));
    line.Advance(99ms);
    EXPECT_EQ(closeRequestsRead.load(), 0);
    line.Advance(1ms); // the request is queued after a pause of 100 ms
    WaitUntilEnded();
    EXPECT_EQ(closeRequestsRead.load(), 1);
    line.Advance(49ms);
    EXPECT_EQ(window.closeAsked, 0);
    EXPECT_NE(logic->Screen(), nullptr);
    line.Advance(1ms);
    EXPECT_EQ(window.closeAsked, 1);
    EXPECT_EQ(window.leftList, 1);
    EXPECT_EQ(logic->Screen(), nullptr);
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(AppFormTest, ARoutineThatIgnoresTheCloseRequestGetsTheWarningAndTheWindowStaysUsable)
{
    MakeReader();
    Open(true);
    ignoreClose.store(true);
    EXPECT_FALSE(logic->QueryClose());
    // A second close while the protocol runs is refused and changes nothing.
    EXPECT_FALSE(logic->QueryClose());
    EXPECT_EQ(window.enabled, std::vector<bool>{false});
    line.Advance(100ms);
    EXPECT_TRUE(WaitFor([this] { return closeRequestsRead.load() >= 1; }));
    line.Advance(2499ms);
    EXPECT_EQ(services.boxes->Count(), 0u);
    line.Advance(1ms);
    ASSERT_EQ(services.boxes->Count(), 1u);
    const sorvi::platform::MessageBoxRequest box = services.boxes->Shown()[0];
    EXPECT_EQ(box.text, "現在の作業を中止しないと閉じられません."_sj);
    EXPECT_EQ(box.caption, "Sorvimax フォームを閉じる"_sj);
    EXPECT_EQ(box.icon, sorvi::platform::MessageIcon::Warning);
    // Enabled again: the window takes input and can be closed later.
    EXPECT_EQ(window.enabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(closeTimer.Running());
    EXPECT_NE(logic->Screen(), nullptr);
    logic->PostCommand(1030);
    EXPECT_TRUE(WaitFor([this] { return lastCommand.load() == 1030; }));
    line.Advance(1000ms);
    EXPECT_EQ(window.closeAsked, 0);

    ignoreClose.store(false);
    window.onCloseWindow = [this] { EXPECT_TRUE(logic->QueryClose()); };
    EXPECT_FALSE(logic->QueryClose());
    EXPECT_EQ(window.enabled, (std::vector<bool>{false, true, false}));
    line.Advance(100ms);
    WaitUntilEnded();
    line.Advance(50ms);
    EXPECT_EQ(window.closeAsked, 1);
    EXPECT_EQ(logic->Screen(), nullptr);
}

TEST_F(AppFormTest, ACloseRefusedByTheDocumentOrAFullRingAsksNothing)
{
    MakeIdle();
    Open();
    window.mayClose = false;
    EXPECT_FALSE(logic->QueryClose());
    window.mayClose = true;
    for (int i = 0; i < 128; ++i)
        logic->PostCommand(1030);
    EXPECT_FALSE(logic->QueryClose());
    EXPECT_TRUE(window.enabled.empty());
    EXPECT_FALSE(closeTimer.Running());
    EXPECT_TRUE(services.help->Calls().empty());
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(AppFormTest, ACloseThatAsksNothingPassesOverTheDocumentsRefusalAndEndsTheRoutine)
{
    // The program ends: the document's question (which would refuse here)
    // is not asked; the routine is asked to end as in every close.
    MakeReader();
    Open(true);
    window.mayClose = false;
    window.onCloseWindow = [this] { EXPECT_TRUE(logic->QueryClose(false)); };
    EXPECT_FALSE(logic->QueryClose(false));
    EXPECT_EQ(window.enabled, std::vector<bool>{false});
    line.Advance(100ms);
    WaitUntilEnded();
    EXPECT_EQ(closeRequestsRead.load(), 1);
    line.Advance(50ms);
    EXPECT_EQ(window.closeAsked, 1);
    EXPECT_EQ(logic->Screen(), nullptr);
}

TEST_F(AppFormTest, ACloseRightAfterTheStartWaitsForTheRoutine)
{
    // The routine has not begun when the close comes: the window must take
    // it as running and keep the screen for it. (A window that took it as not
    // started would join it at once; the routine then gives up waiting and
    // leaves the screen alone.)
    std::atomic<bool> begin{false};
    Make([&](WinManager& s) {
        if (!WaitFor([&] { return begin.load(); }))
            return;
        s.PutText(1, 1, "started");
        ReadUntilClose(s);
    });
    logic->FirstPaint();
    line.Advance(500ms);
    window.onCloseWindow = [this] { EXPECT_TRUE(logic->QueryClose()); };
    EXPECT_FALSE(logic->QueryClose());
    ASSERT_NE(logic->Screen(), nullptr);
    begin.store(true);
    line.Advance(100ms);
    WaitUntilEnded();
    EXPECT_EQ(std::string(logic->Screen()->CellText(0, 0), 7), "started");
    line.Advance(50ms);
    EXPECT_EQ(window.closeAsked, 1);
    EXPECT_EQ(logic->Screen(), nullptr);
}

TEST_F(AppFormTest, AWindowDestroyedWhileItsRoutineRunsAsksTheRoutineToEnd)
{
    // The routine outlives the window: what it touches at its end is its own.
    struct Ending {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    auto ending = std::make_shared<Ending>();
    Make([ending](WinManager& s) {
        ReadUntilClose(s);
        std::lock_guard lock(ending->mutex);
        ending->done = true;
        ending->ended.notify_all();
    });
    Open(true);
    logic.reset();
    std::unique_lock lock(ending->mutex);
    EXPECT_TRUE(ending->ended.wait_for(lock, Patience, [&] { return ending->done; }));
}

} // namespace
} // namespace sorvi::docwindow::test
