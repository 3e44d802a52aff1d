#pragma once
// The mouse pointer of the desktop: the application's override cursor.
#include "platform/Pointer.h"

#include <atomic>

namespace sorvi::platform::qt {

// One cursor is shown over every window of the program, as one screen cursor
// was in the Windows version: the hourglass, set by SetShape or by the main
// window's busy state, stays until either sets the default cursor again, and
// Shape reports what is shown. However often the hourglass is set, this
// pointer holds at most one entry on Qt's override-cursor stack, so one
// change back to the default always takes it away. Calls from document
// threads run on the GUI thread and wait until the cursor is changed.
class QtPointer final : public Pointer {
public:
    CursorShape Shape() const override;
    void SetShape(CursorShape shape) override;
    void SetMainWindowBusy(bool busy) override;
    int WheelScrollLines() const override;

private:
    void Show(CursorShape shape); // on the GUI thread

    std::atomic<CursorShape> shape_{CursorShape::Default};
    bool overriding_ = false; // GUI thread only
};

} // namespace sorvi::platform::qt
