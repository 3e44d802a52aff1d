#pragma once
// Where a document thread tells that it is about to wait for input: the line
// editor arrives here each time it finds its key ring empty, just before it
// blocks on the screen's semaphore. The window reads the first arrival as
// "the document is ready"; tests wait here until the thread has taken and
// handled what they fed it, which also makes what the thread wrote before
// visible to them.
//
// An arrival costs a call on the kernel only while some thread waits here.
#include <atomic>
#include <chrono>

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
    std::atomic<int> count_{0};
    mutable std::atomic<int> waiting_{0}; // threads in WaitBeyond
};

} // namespace sorvi::screen
