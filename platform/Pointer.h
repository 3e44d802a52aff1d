#pragma once
// The mouse pointer: the cursor shape shown over the program's windows, the
// main window's busy state and the desktop's wheel setting. The Qt
// implementation uses the application's override cursor and carries calls
// from document threads over to the GUI thread, waiting until they are done.
//
// Every implementation must be safe to call from any thread.
#include <mutex>
#include <vector>

namespace sorvi::platform {

enum class CursorShape { Default, Hourglass };

class Pointer {
public:
    virtual ~Pointer() = default;
    // The cursor shown over every window of the program, and a change of it
    // that shows at once (not only at the next mouse move).
    virtual CursorShape Shape() const = 0;
    virtual void SetShape(CursorShape shape) = 0;
    // The main window's busy state: the hourglass while true.
    virtual void SetMainWindowBusy(bool busy) = 0;
    // Lines scrolled by one notch of the wheel, from the desktop's settings.
    virtual int WheelScrollLines() const = 0;
};

// Keeps the state in memory and records every change.
class RecordingPointer final : public Pointer {
public:
    struct Event {
        enum Kind { Shape, MainWindowBusy } kind;
        CursorShape shape; // Shape events
        bool busy;         // MainWindowBusy events

        friend bool operator==(const Event&, const Event&) = default;
    };

    explicit RecordingPointer(int wheelScrollLines = 3) : wheelScrollLines_(wheelScrollLines) {}

    CursorShape Shape() const override;
    void SetShape(CursorShape shape) override;
    void SetMainWindowBusy(bool busy) override;
    int WheelScrollLines() const override;

    bool MainWindowBusy() const;
    std::vector<Event> Events() const;

private:
    mutable std::mutex mutex_;
    CursorShape shape_ = CursorShape::Default;
    bool busy_ = false;
    int wheelScrollLines_;
    std::vector<Event> events_;
};

} // namespace sorvi::platform
