#include "screen/InputWaitPoint.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using sorvi::screen::InputWaitPoint;

TEST(InputWaitPoint, AWaitEndsAtTheArrivalBeyondTheCountOrAtTheTimeout)
{
    InputWaitPoint point;
    EXPECT_EQ(point.Count(), 0);
    EXPECT_FALSE(point.WaitBeyond(0, 5ms));
    point.Arrive();
    EXPECT_EQ(point.Count(), 1);
    EXPECT_TRUE(point.WaitBeyond(0, 0ms)); // already beyond: no sleep
    EXPECT_FALSE(point.WaitBeyond(1, 0ms));
}

// The document thread arrives while the other thread is about to sleep or
// sleeps: no arrival is missed, and what was written before it is seen.
TEST(InputWaitPoint, AWaiterSeesEveryArrivalAndWhatCameBeforeIt)
{
    InputWaitPoint point;
    InputWaitPoint back;
    int written = 0;
    constexpr int kRounds = 500;
    std::thread document([&] {
        for (int k = 1; k <= kRounds; ++k) {
            ASSERT_TRUE(back.WaitBeyond(k - 1, 60s));
            written = k;
            point.Arrive();
        }
    });
    for (int k = 1; k <= kRounds; ++k) {
        back.Arrive();
        ASSERT_TRUE(point.WaitBeyond(k - 1, 60s));
        EXPECT_EQ(written, k);
    }
    document.join();
    EXPECT_EQ(point.Count(), kRounds);
}

} // namespace
