#pragma once
// Where a document thread tells that it is about to wait for input: the line
// editor arrives here each time it finds its key ring empty, just before it
// blocks on the screen's semaphore. The window reads the first arrival as
// "the document is ready"; tests wait here until the thread has taken and
// handled what they fed it, which also makes what the thread wrote before
// visible to them.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace sorvi::screen {

class InputWaitPoint {
public:
    // Called by the document thread before it waits for input.
    void Arrive();

    // How often the document thread arrived so far.
    int Count() const;

    // Waits until the count is above count; false when the timeout passed
    // first.
    bool WaitBeyond(int count, std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    int count_ = 0;
};

} // namespace sorvi::screen
