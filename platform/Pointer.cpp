/*
 * Implements the in-memory pointer. Every call holds mutex_, so the state can be read and changed
 * from any thread. Each setter stores the new state and also appends an Event to events_ in call
 * order.
 */
#include "platform/Pointer.h"

namespace sorvi::platform {

CursorShape RecordingPointer::Shape() const
{
    std::lock_guard lock(mutex_);
    return shape_;
}

void RecordingPointer::SetShape(CursorShape shape)
{
    std::lock_guard lock(mutex_);
    shape_ = shape;
    events_.push_back({Event::Shape, shape, false});
}

void RecordingPointer::SetMainWindowBusy(bool busy)
{
    std::lock_guard lock(mutex_);
    busy_ = busy;
    // Busy events carry CursorShape::Default in their unused shape field, so they compare equal to
    // expected events built the same way.
    events_.push_back({Event::MainWindowBusy, CursorShape::Default, busy});
}

int RecordingPointer::WheelScrollLines() const
{
    std::lock_guard lock(mutex_);
    return wheelScrollLines_;
}

bool RecordingPointer::MainWindowBusy() const
{
    std::lock_guard lock(mutex_);
    return busy_;
}

std::vector<RecordingPointer::Event> RecordingPointer::Events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

} // namespace sorvi::platform
