#pragma once
// A millisecond clock for windows that measure waits without sleeping: the
// document window's close rounds, the explorer's hover and edge-scroll times
// during a drag. A timer asks the clock, on each tick, how long it has
// waited. Tests give a clock they move by hand.
#include <chrono>

namespace sorvi::platform {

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

} // namespace sorvi::platform
