#pragma once
// The wake-up of a document thread that waits for input: at most one wake-up
// is pending; release makes it pending, acquire waits for it and takes it,
// try_acquire takes it only when it is there.
//
// The standard library's semaphore spins before it sleeps and on every
// try_acquire, giving its core away several times (sched_yield); on a busy
// machine each of those can cost a whole time slice, on the thread that
// hands a key over as on the one that waits for it. This one never spins:
// the waiting thread sleeps on the state word at once, and release calls on
// the kernel only when a thread sleeps there.
#include "screen/WordWait.h"

#include <atomic>

namespace sorvi::screen {

class WakeSemaphore {
public:
    void release()
    {
        if (state_.exchange(kPending, std::memory_order_acq_rel) == kSleeping)
            WakeSleepers(state_);
    }
    void acquire()
    {
        int state = state_.load(std::memory_order_relaxed);
        for (;;) {
            if (state == kPending) {
                if (state_.compare_exchange_weak(state, kNone, std::memory_order_acquire, std::memory_order_relaxed))
                    return;
                continue;
            }
            // Tells release that a thread sleeps (or is about to) before
            // sleeping; a release in between leaves the word pending, and
            // the sleep does not begin.
            if (state == kNone &&
                !state_.compare_exchange_weak(state, kSleeping, std::memory_order_relaxed, std::memory_order_relaxed))
                continue;
            SleepWhile(state_, kSleeping);
            state = state_.load(std::memory_order_relaxed);
        }
    }
    bool try_acquire()
    {
        int pending = kPending;
        return state_.compare_exchange_strong(pending, kNone, std::memory_order_acquire, std::memory_order_relaxed);
    }

private:
    static constexpr int kNone = 0;
    static constexpr int kPending = 1;
    static constexpr int kSleeping = 2; // nothing pending, and a thread sleeps on it
    std::atomic<int> state_{kNone};
};

} // namespace sorvi::screen
