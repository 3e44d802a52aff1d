#pragma once
// Wheel support of the main window and the document windows.
//
// The desktop delivers wheel events for every pointer device, so the wheel
// is always present and its scroll lines come from the desktop's settings.
// The registered messages of older wheel drivers do not exist here: their
// identifiers stay -1 and the instance never becomes active, so the windows
// only ever see ordinary wheel events.

class TIntelliMouse {
public:
    constexpr TIntelliMouse() = default;

    // Once, when the main window is created; a second call does nothing.
    void Init();

    bool Initialized = false;
    int RollMessage = -1;        // registered message of an older driver
    int SupportMessage = -1;     // ditto
    int ScrollLinesMessage = -1; // ditto
    int WheelSupport = 0;
    int ScrollLines = 0; // lines scrolled by one notch
    void* DriverWindow = nullptr;
    bool WheelPresent = false;
    bool Active = false; // an older driver's roll message is in use
};

// The process-wide instance (used on the user-interface thread only).
extern TIntelliMouse IntelliMouse;
