#include "platform/qt/GuiThread.h"

#include "platform/WaitTurn.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using sorvi::platform::qt::CallOnGuiThread;
using sorvi::platform::qt::GuiThreadEnded;
using sorvi::platform::qt::OnGuiThread;
using sorvi::platform::qt::PostToGuiThread;
using sorvi::platform::qt::RunGuiEventLoop;
using sorvi::platform::qt::RunWaitingGuiCall;

TEST(GuiThread, OnTheGuiThreadACallRunsDirectly)
{
    ASSERT_TRUE(OnGuiThread());
    // No event loop runs here: a queued call would never come back.
    EXPECT_EQ(CallOnGuiThread([] { return 7; }), 7);
}

TEST(GuiThread, ACallFromAnotherThreadRunsOnTheGuiThreadAndBlocksUntilItAnswers)
{
    std::atomic<bool> done{false};
    bool ranOnGui = false;
    int answer = 0;
    std::thread worker([&] {
        EXPECT_FALSE(OnGuiThread());
        answer = CallOnGuiThread([&] {
            ranOnGui = QThread::currentThread() == QCoreApplication::instance()->thread();
            return 42;
        });
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(ranOnGui);
    EXPECT_EQ(answer, 42);
}

TEST(GuiThread, APostedCallRunsLaterOnTheGuiThreadInTurnWithTheWaitedOnes)
{
    // Posted on the GUI thread itself: not inside the poster.
    bool ran = false;
    PostToGuiThread([&] { ran = true; });
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);

    // Posted by another thread, which goes on at once: the call runs on the
    // GUI thread before a call the thread then waits for.
    std::vector<int> order; // GUI thread only
    std::atomic<bool> postedOnGui{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        PostToGuiThread([&] {
            postedOnGui = OnGuiThread();
            order.push_back(1);
        });
        CallOnGuiThread([&] { order.push_back(2); });
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_TRUE(postedOnGui);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The GUI thread waiting for a document thread runs the calls that thread
// waits for in its wait turns, ahead of their events and in order; the
// events that come later find nothing left to run twice.
TEST(GuiThread, AWaitTurnRunsTheWaitingCallsInOrderAheadOfTheirEvents)
{
    EXPECT_FALSE(RunWaitingGuiCall());
    sorvi::platform::qt::InstallGuiWaitTurn();
    std::vector<int> order; // GUI thread only
    std::atomic<bool> done{false};
    std::thread worker([&] {
        EXPECT_FALSE(RunWaitingGuiCall()); // not the GUI thread
        PostToGuiThread([&] { order.push_back(1); });
        CallOnGuiThread([&] { order.push_back(2); });
        CallOnGuiThread([&] { order.push_back(3); });
        done = true;
    });
    // No event is handled here, as while a command of a window waits.
    while (!done) {
        if (!sorvi::platform::TakeWaitTurn())
            std::this_thread::yield();
    }
    worker.join();
    sorvi::platform::InstallWaitTurn(nullptr);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(RunWaitingGuiCall());
}

TEST(GuiThread, AnExceptionOfTheCallIsThrownToTheThreadThatAskedAndTheGuiThreadGoesOn)
{
    std::atomic<bool> done{false};
    std::string caught;
    int after = 0;
    std::thread worker([&] {
        try {
            CallOnGuiThread([]() -> int { throw std::runtime_error("no printer"); });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        // The next call is served as usual.
        after = CallOnGuiThread([] { return 5; });
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(caught, "no printer");
    EXPECT_EQ(after, 5);
}

TEST(GuiThread, WhenTheEventLoopEndsAWaitingThreadIsLetGoWithAnErrorAndLaterCallsFailAtOnce)
{
    // A document thread asks for a call while the event loop runs; the loop
    // ends before (or while) it is served. The thread either had its call
    // run or is let go with GuiThreadEnded: it never waits for ever, and is
    // never answered with a silent default.
    enum Outcome { Waiting, Ran, Released };
    std::atomic<int> outcome{Waiting};
    std::atomic<bool> asking{false};
    std::thread worker;
    QTimer::singleShot(0, [&] {
        worker = std::thread([&] {
            asking = true;
            try {
                CallOnGuiThread([&] { outcome = Ran; });
            } catch (const GuiThreadEnded&) {
                outcome = Released;
            }
        });
        while (!asking)
            std::this_thread::yield();
        QCoreApplication::exit(3);
    });
    EXPECT_EQ(RunGuiEventLoop(), 3);
    worker.join();
    EXPECT_NE(outcome.load(), Waiting);

    // Nothing serves calls now: one made from another thread fails at once
    // instead of waiting; a posted one is dropped.
    bool threw = false;
    bool ran = false;
    std::thread late([&] {
        PostToGuiThread([&] { ran = true; });
        try {
            CallOnGuiThread([&] { ran = true; });
        } catch (const GuiThreadEnded&) {
            threw = true;
        }
    });
    late.join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(threw);
    EXPECT_FALSE(ran);

    // The event loop runs again: calls are served again.
    std::atomic<int> answer{0};
    QTimer::singleShot(0, [&] { worker = std::thread([&] { answer = CallOnGuiThread([] { return 9; }); }); });
    QTimer::singleShot(0, [&] {
        // Ends once the worker has had its answer.
        auto* look = new QTimer(QCoreApplication::instance());
        QObject::connect(look, &QTimer::timeout, [&, look] {
            if (answer == 0)
                return;
            look->deleteLater();
            QCoreApplication::exit(0);
        });
        look->start(5);
    });
    EXPECT_EQ(RunGuiEventLoop(), 0);
    worker.join();
    EXPECT_EQ(answer.load(), 9);
}

} // namespace
