#pragma once
// What the screen asks of the user-interface thread: requests to its own
// window (caret, scroll bars, function-key bar layout, input-method state),
// requests to the main window (busy cursor, dialogs of other parts), the
// window's client rectangle and message boxes. A window implementation runs
// a sent request on the user-interface thread and blocks the asking thread
// until it is answered; posted requests do not wait.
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

enum class MessageBoxKind {
    Question, // Yes and No buttons, question icon
    Warning,  // OK, warning icon and beep
    Error,    // OK, error icon and beep
};

enum class MessageBoxAnswer { Ok, Yes, No };

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    virtual std::intptr_t SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual std::intptr_t SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) = 0;

    // The window's client area in pixels.
    virtual PixelRect ClientRect() = 0;

    // A modal message box over the active window; texts are Shift-JIS. An
    // empty caption gets the program's default caption.
    virtual MessageBoxAnswer ShowMessageBox(MessageBoxKind kind, std::string_view text, std::string_view caption) = 0;
};

} // namespace sorvi::screen
