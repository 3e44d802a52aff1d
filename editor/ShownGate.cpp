/*
 * Implements the gate with one mutex over all its flags and the queue: Hold sets held_, Open
 * clears it, wakes waiters and runs pending_ in batches, and WhenOpen runs a call at once or
 * queues it. Dismiss marks the gate dismissed before opening it, so Seen stays false.
 */
#include "editor/ShownGate.h"

#include <utility>

namespace sorvi::editor {

void ShownGate::Hold()
{
    const std::lock_guard lock(mutex_);
    held_ = true;
}

void ShownGate::Open()
{
    std::unique_lock lock(mutex_);
    if (!held_)
        return;
    held_ = false;
    draining_ = true;
    opened_.notify_all();
    // Outside the lock: a call may ask the gate again. What is left
    // meanwhile still runs after what was left before it.
    while (!pending_.empty()) {
        std::vector<std::function<void()>> pending;
        pending.swap(pending_);
        lock.unlock();
        for (const auto& call : pending)
            call();
        lock.lock();
    }
    draining_ = false;
}

void ShownGate::Dismiss()
{
    {
        const std::lock_guard lock(mutex_);
        if (!held_)
            return;
        dismissed_ = true;
    }
    Open();
}

bool ShownGate::IsOpen() const
{
    const std::lock_guard lock(mutex_);
    return !held_;
}

bool ShownGate::Seen() const
{
    const std::lock_guard lock(mutex_);
    return !held_ && !dismissed_;
}

void ShownGate::WaitUntilOpen() const
{
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return !held_; });
}

void ShownGate::WhenOpen(std::function<void()> call)
{
    {
        const std::lock_guard lock(mutex_);
        // While draining_ is set a new call is queued, not run at once, so it runs after the batch
        // Open is running.
        if (held_ || draining_) {
            pending_.push_back(std::move(call));
            return;
        }
    }
    call();
}

} // namespace sorvi::editor
