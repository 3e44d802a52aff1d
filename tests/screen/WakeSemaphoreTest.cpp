#include "screen/WakeSemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using sorvi::screen::WakeSemaphore;

TEST(WakeSemaphore, HoldsAtMostOneWakeUp)
{
    WakeSemaphore wake;
    EXPECT_FALSE(wake.try_acquire());
    wake.release();
    wake.release();
    EXPECT_TRUE(wake.try_acquire());
    EXPECT_FALSE(wake.try_acquire());
    // A wake-up given before the wait is not lost.
    wake.release();
    wake.acquire();
    EXPECT_FALSE(wake.try_acquire());
}

TEST(WakeSemaphore, AWaitingThreadWakesOncePerRelease)
{
    WakeSemaphore wake;
    WakeSemaphore back;
    std::atomic<int> woken{0};
    std::thread waiter([&] {
        for (int k = 0; k < 100; ++k) {
            wake.acquire();
            woken.fetch_add(1);
            back.release();
        }
    });
    for (int k = 0; k < 100; ++k) {
        wake.release();
        back.acquire();
        EXPECT_EQ(woken.load(), k + 1);
    }
    waiter.join();
    EXPECT_FALSE(wake.try_acquire());
}

// Two threads asleep on it: each release lets one of them through, and no
// release is lost while the other sleeps on.
TEST(WakeSemaphore, EveryReleaseReachesOneOfSeveralSleepers)
{
    WakeSemaphore wake;
    WakeSemaphore back;
    constexpr int kRounds = 200;
    std::atomic<int> woken{0};
    const auto sleeper = [&] {
        while (true) {
            wake.acquire();
            if (woken.fetch_add(1) >= kRounds)
                return;
            back.release();
        }
    };
    std::thread first(sleeper);
    std::thread second(sleeper);
    for (int k = 0; k < kRounds; ++k) {
        wake.release();
        back.acquire();
    }
    EXPECT_EQ(woken.load(), kRounds);
    // Each of the two ends on a wake-up of its own.
    wake.release();
    while (woken.load() < kRounds + 1)
        std::this_thread::yield();
    wake.release();
    first.join();
    second.join();
    EXPECT_EQ(woken.load(), kRounds + 2);
}

} // namespace
