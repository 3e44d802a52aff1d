#pragma once
// The hourglass while the program works.
#include "platform/Pointer.h"

#include <memory>

// Turns the main window's hourglass on / off. Callable from any thread (a
// document thread's call is carried to the GUI thread and waits until it is
// done); document threads use them around long work. Return 1.
int BeginBusyCursor();
int EndBusyCursor();

// Shows a cursor for the length of an operation: remembers the cursor shown
// over the program, shows the given one at once, and shows the remembered
// one again on Restore and when destroyed.
class TSetCursor {
public:
    explicit TSetCursor(sorvi::platform::CursorShape cursor = sorvi::platform::CursorShape::Hourglass);
    ~TSetCursor();
    TSetCursor(const TSetCursor&) = delete;
    TSetCursor& operator=(const TSetCursor&) = delete;

    void Restore();

private:
    std::shared_ptr<sorvi::platform::Pointer> pointer_;
    sorvi::platform::CursorShape saved_;
};
