// The document thread: runs its routine once, tells not started, running and
// finished apart, and is joined before its screen goes.
#include "tests/screen/DocumentFixture.h"

#include <atomic>
#include <exception>
#include <future>
#include <stdexcept>
#include <thread>
#include <mutex>
#include <vector>

namespace sorvi::screen::test {
namespace {

TEST(DocumentThread, ANeverStartedThreadNeverRunsItsRoutine)
{
    std::atomic<int> calls{0};
    {
        QzAppThread thread([&](WinManager*) { return ++calls; }, nullptr);
        EXPECT_EQ(thread.State(), QzAppThread::ThreadState::NotStarted);
        thread.Join(); // the window closed before the start timer fired
        // A Resume that comes after Join must not start the routine. The state stays NotStarted,
        // and the count checked after the block shows that the destructor did not run the routine
        // either.
        thread.Resume();
        EXPECT_EQ(thread.State(), QzAppThread::ThreadState::NotStarted);
    }
    // This is checked outside the block, so the thread object's destructor has already run and had
    // its last chance to call the routine.
    EXPECT_EQ(calls.load(), 0);
}

TEST(DocumentThread, RunsTheRoutineOnceWithTheScreenAndEndsFinished)
{
    std::atomic<int> calls{0};
    WinManager* seen = nullptr;
    // The routine only stores and compares this pointer and never dereferences it, so any distinct
    // address will do.
    auto* screen = reinterpret_cast<WinManager*>(0x1000);
    QzAppThread thread(
        [&](WinManager* s) {
            seen = s;
            return ++calls;
        },
        screen);
    thread.Resume();
    // A second Resume must not start a second run: calls ends at 1.
    thread.Resume();
    thread.Join();
    EXPECT_EQ(thread.State(), QzAppThread::ThreadState::Finished);
    // Resume and Join on a Finished thread are no-ops, so the routine still ran once.
    thread.Resume();
    thread.Join();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(seen, screen);
}

TEST(DocumentThread, IsRunningFromTheMomentItIsResumed)
{
    std::mutex gate;
    // The test thread holds the gate, so the routine blocks in its lock_guard and cannot have
    // returned when Running is checked.
    std::unique_lock held(gate);
    QzAppThread thread(
        [&](WinManager*) {
            std::lock_guard wait(gate);
            return 0;
        },
        nullptr);
    thread.Resume();
    // Whatever the scheduler did, the routine counts as running: a window
    // must not take it for not started and delete the screen under it.
    EXPECT_TRUE(thread.Running());
    // Freeing the gate lets the routine take it and return, so Join can end.
    held.unlock();
    thread.Join();
    EXPECT_EQ(thread.State(), QzAppThread::ThreadState::Finished);
}

TEST(DocumentThread, AnExceptionThatEscapesTheRoutineEndsItAndGoesToTheHandler)
{
    std::exception_ptr handled;
    std::thread::id handledOn;
    QzAppThread::SetEscapedExceptionHandler([&](std::exception_ptr e) {
        handled = e;
        handledOn = std::this_thread::get_id();
    });
    std::thread::id routineOn;
    QzAppThread thread(
        [&](WinManager*) -> int {
            routineOn = std::this_thread::get_id();
            throw std::runtime_error("request not answered");
        },
        nullptr);
    thread.Resume();
    thread.Join(); // the process goes on
    // The handler captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    QzAppThread::SetEscapedExceptionHandler(nullptr);
    EXPECT_EQ(thread.State(), QzAppThread::ThreadState::Finished);
    ASSERT_TRUE(thread.Escaped());
    EXPECT_EQ(handled, thread.Escaped());
    // The handler runs on the routine's own thread, not on the one that joins.
    EXPECT_EQ(handledOn, routineOn);
    EXPECT_THROW(std::rethrow_exception(thread.Escaped()), std::runtime_error);

    // A routine that returns leaves nothing behind.
    QzAppThread plain([](WinManager*) { return 0; }, nullptr);
    plain.Resume();
    plain.Join();
    EXPECT_FALSE(plain.Escaped());
}

using DocumentThreadClose = DocumentTest;

TEST_F(DocumentThreadClose, TheCloseRequestEndsAnEditingRoutine)
{
    StartEditing(1, 1, 10, EditMode::Text, "");
    EXPECT_TRUE(thread->Running());
    input->PostCommand(CMD_CLOSE_REQUEST);
    thread->Join();
    EXPECT_EQ(thread->State(), QzAppThread::ThreadState::Finished);
    // The close request makes the editing loop return before it pushes anything, so no key is
    // recorded.
    EXPECT_TRUE(results.empty());
}

// Whether another thread could take the mutex right now.
bool FreeForOthers(std::mutex& mutex)
{
    // The try runs on a fresh thread, because try_lock on a std::mutex the caller already owns is
    // undefined. get blocks until that thread answers.
    return std::async(std::launch::async,
                      [&mutex] {
                          if (!mutex.try_lock())
                              return false;
                          mutex.unlock();
                          return true;
                      })
        .get();
}

TEST_F(DocumentThreadClose, ALentDocumentMutexIsFreeExactlyWhileTheThreadWaitsForInput)
{
    std::mutex document;
    std::vector<bool> freeWhileWorking;
    Start([&](WinManager& s) {
        // The routine holds the mutex for its whole body and lends it to the screen. EditLine
        // gives it up while waiting and takes it back before it returns, so each check after a
        // return sees it held.
        const std::lock_guard hold(document);
        s.LentDocumentMutex = &document;
        char field[16] = {};
        for (;;) {
            const int key = s.EditLine(1, 1, 10, EditMode::Text, field, nullptr);
            freeWhileWorking.push_back(FreeForOthers(document));
            if (key == ScreenKeyCode::Command && s.Command == CMD_CLOSE_REQUEST)
                break;
        }
        s.LentDocumentMutex = nullptr;
    });
    // Start returns once the thread waits for input, so the lent mutex is free at this point.
    EXPECT_TRUE(FreeForOthers(document));
    Feed(Char(13));
    EXPECT_TRUE(FreeForOthers(document));
    Close();
    // There is one entry for the Enter and one for the close request, because the push comes
    // before the check that breaks the loop.
    EXPECT_EQ(freeWhileWorking, (std::vector<bool>{false, false}));
    // The lock_guard is gone once the routine has returned.
    EXPECT_TRUE(FreeForOthers(document));
}

} // namespace
} // namespace sorvi::screen::test
