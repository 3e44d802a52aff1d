#pragma once
// The time a document window measures its waits by. The window runs on the
// user-interface thread and never sleeps: a wait (the close protocol's rounds)
// is a timer that asks the clock, on each tick, how long it has waited.
// Tests give a clock they move by hand.
#include <chrono>

namespace sorvi::docwindow {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary, fixed start; never goes back.
    virtual std::chrono::milliseconds Now() const = 0;
};

// The monotonic clock of the system.
class SteadyClock final : public Clock {
public:
    std::chrono::milliseconds Now() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

} // namespace sorvi::docwindow
