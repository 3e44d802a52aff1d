#include "platform/qt/GuiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using sorvi::platform::qt::CallOnGuiThread;
using sorvi::platform::qt::OnGuiThread;
using sorvi::platform::qt::PostToGuiThread;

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

} // namespace
