/*
 * Puts a thread to sleep on an atomic int through the futex system call and wakes every sleeper on
 * it; the timed sleep turns its steady-clock deadline into a relative timeout.
 */
#include "screen/WordWait.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sorvi::screen {

// The kernel reads the int at the atomic's own address, so the atomic must be a bare int with no
// lock beside it.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free,
              "the kernel sleeps on the int itself");

namespace {

// The int inside the atomic, as the kernel reads it.
int* WordOf(const std::atomic<int>& word)
{
    return const_cast<int*>(reinterpret_cast<const int*>(&word));
}

} // namespace

bool SleepWhile(const std::atomic<int>& word, int value, std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return false;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds.count());
    // Whole seconds and the rest in nanoseconds: 1.25 s left gives tv_sec 1 and tv_nsec 250000000.
    timeout.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
    // A relative timeout of FUTEX_WAIT runs on the monotonic clock, as the
    // deadline does.
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAIT_PRIVATE, value, &timeout, nullptr, 0);
    // The call's result is ignored, so the clock alone decides whether the deadline passed.
    return std::chrono::steady_clock::now() < deadline;
}

void SleepWhile(const std::atomic<int>& word, int value)
{
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

// INT_MAX as the count wakes all sleepers at once.
void WakeSleepers(std::atomic<int>& word)
{
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

} // namespace sorvi::screen
