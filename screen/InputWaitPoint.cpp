#include "screen/InputWaitPoint.h"

#include "screen/WordWait.h"

namespace sorvi::screen {

void InputWaitPoint::Arrive()
{
    // The count goes up before the waiters are looked at, and a waiter
    // counts itself in before it looks at the count (both in the one order
    // of sequentially consistent operations): either Arrive sees the waiter
    // and wakes it, or the waiter sees the new count and does not sleep.
    count_.fetch_add(1, std::memory_order_seq_cst);
    if (waiting_.load(std::memory_order_seq_cst) != 0)
        WakeSleepers(count_);
}

int InputWaitPoint::Count() const
{
    return count_.load(std::memory_order_acquire);
}

bool InputWaitPoint::WaitBeyond(int count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (count_.load(std::memory_order_acquire) > count)
            return true;
        waiting_.fetch_add(1, std::memory_order_seq_cst);
        const int now = count_.load(std::memory_order_seq_cst);
        const bool inTime = now > count || SleepWhile(count_, now, deadline);
        waiting_.fetch_sub(1, std::memory_order_relaxed);
        if (!inTime)
            return count_.load(std::memory_order_acquire) > count;
    }
}

} // namespace sorvi::screen
