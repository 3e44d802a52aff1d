#pragma once
// What an estimate window's document thread must not let the user see
// before the window itself is shown. A window may be made out of sight (the
// file named on the command line is read while the splash shows); its
// routine then works as usual, but holds back what would come out of order:
// a message box waits until the window is shown, and the end-to-end tests'
// "ready" line is written only then.
//
// A gate is open unless held before the routine starts; once opened it
// stays open. The user-interface thread opens it; the document thread waits
// on it or leaves work for the opening.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace sorvi::editor {

class ShownGate {
public:
    // The window is out of sight: from here until Open. Before the routine
    // starts.
    void Hold();
    // The window is shown, or closes without ever being shown: a routine
    // that waits goes on, and what was left for the opening runs here, in
    // the order it was left.
    void Open();
    // The window closes without ever having been shown: opens the gate as
    // Open does, but nobody is there to read a box (Seen stays false).
    void Dismiss();
    bool IsOpen() const;
    // The gate is open and the window was shown (it was never held, or
    // opened by Open). A routine past WaitUntilOpen shows its boxes only
    // then.
    bool Seen() const;
    // Document thread: returns once the gate is open.
    void WaitUntilOpen() const;
    // Runs call now when the gate is open, else at its opening on the
    // opening thread.
    void WhenOpen(std::function<void()> call);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    bool held_ = false;
    bool dismissed_ = false;
    bool draining_ = false; // Open runs what was left
    std::vector<std::function<void()>> pending_;
};

} // namespace sorvi::editor
