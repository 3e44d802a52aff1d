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

} // namespace
