#pragma once
// What the screen asks of the user-interface thread: requests to its own
// window (caret, scroll bars, function-key bar layout, input-method state),
// requests to the main window (the dialogs of other parts) and the window's
// client rectangle. Message boxes and the busy cursor go through the common
// library's services. A window implementation runs
// a sent request on the user-interface thread and blocks the asking thread
// until it is answered; posted requests do not wait.
#include "screen/ScreenRecords.h"

#include <cstdint>
#include <string_view>

namespace sorvi::screen {

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    virtual std::intptr_t SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual std::intptr_t SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;

    // The requests that hand over a record of the asker's, which is valid
    // only during the call; both are sent and wait for the answer.
    // UM_SCROLLBAR to the own window: sets up, moves, re-ranges or hides a
    // scroll bar.
    virtual void SendScrollBar(const ScrollBarRequest& request) = 0;
    // UM_FIND_STRING to the main window: asks for a search text into
    // record.buffer; 1 when a text was given, 0 when cancelled.
    virtual int FindString(FindStringRecord& record) = 0;

    // The window's client area in pixels.
    virtual PixelRect ClientRect() = 0;

    // The captions or enabled buttons of the screen's function-key bar
    // changed (WinManager::FuncBar): the window updates its buttons from
    // them on its own thread. Called by the document thread; must not wait
    // for the window.
    virtual void FuncKeyBarChanged() {}
};

} // namespace sorvi::screen
