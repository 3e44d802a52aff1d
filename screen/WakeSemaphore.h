#pragma once
// The wake-up of a document thread that waits for input: at most one wake-up
// is pending; release makes it pending, acquire waits for it and takes it,
// try_acquire takes it only when it is there.
//
// The standard library's semaphore spins before it sleeps and on every
// try_acquire, giving its core away several times (sched_yield); on a busy
// machine each of those can cost a whole time slice, on the thread that
// hands a key over as on the one that waits for it. This one only ever
// blocks on its lock or sleeps on its condition.
#include <condition_variable>
#include <mutex>
#include <utility>

namespace sorvi::screen {

class WakeSemaphore {
public:
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            pending_ = true;
        }
        woken_.notify_one();
    }
    void acquire()
    {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [this] { return pending_; });
        pending_ = false;
    }
    bool try_acquire()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(pending_, false);
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool pending_ = false;
};

} // namespace sorvi::screen
