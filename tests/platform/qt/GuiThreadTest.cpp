#include "platform/qt/GuiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using sorvi::platform::qt::CallOnGuiThread;
using sorvi::platform::qt::OnGuiThread;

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

} // namespace
