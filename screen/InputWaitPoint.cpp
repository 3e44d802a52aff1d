#include "screen/InputWaitPoint.h"

namespace sorvi::screen {

void InputWaitPoint::Arrive()
{
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    arrived_.notify_all();
}

int InputWaitPoint::Count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

bool InputWaitPoint::WaitBeyond(int count, std::chrono::milliseconds timeout) const
{
    // A deadline on the system clock: ThreadSanitizer sees the timed wait
    // behind it (not the steady-clock one).
    const auto deadline = std::chrono::system_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    return arrived_.wait_until(lock, deadline, [&] { return count_ > count; });
}

} // namespace sorvi::screen
