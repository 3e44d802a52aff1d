#pragma once
// What a document window decides, without the window: it owns the window's
// character-cell screen and the document thread, turns keyboard, mouse,
// wheel, scroll-bar and function-button input into GETKEY records for the
// thread, keeps the caret, scroll bars and input-method request the thread
// asked for, starts the thread after the first paint and runs the close
// protocol. The widget calls it on the user-interface thread for every event
// and timer tick, and paints and places what it holds.
//
// Four timers drive it, each with its own job: the one-time start timer, the
// drag repeat, the key-transfer retry and the close protocol's rounds. Losing
// the focus stops only the drag repeat: a thread whose start is due still
// starts, and records waiting for the screen's mutex are still handed over.
//
// The close protocol never blocks the user-interface thread. A close while
// the routine runs disables the window, asks the routine to end and polls
// for its end on the close timer; the clock tells how long it has waited.
// When the routine has ended, the window is asked to close again and the
// close is allowed; the screen is deleted only after the thread was joined.
#include "platform/Clock.h"
#include "screen/docwindow/ScrollBarModel.h"
#include "screen/FormKeyInput.h"
#include "screen/GetKey.h"
#include "screen/QzAppThread.h"
#include "screen/ScreenHost.h"
#include "screen/ScreenSurface.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

class TAppForm;
class WinManager;

namespace sorvi::docwindow {

// A timer of the window: Start (re)starts it with an interval, Stop stops
// it; its owner calls the logic's handler on each tick while it runs.
using WindowTimer = sorvi::screen::RetryTimer;

struct AppFormTimers {
    WindowTimer& start;    // once, 500 ms after the first paint
    WindowTimer& drag;     // every 20 ms while a drag is held
    WindowTimer& transfer; // every 10 ms while records wait for the screen's mutex
    WindowTimer& close;    // the close protocol's wait and rounds
};

// What the logic asks of its window.
class AppFormWindow {
public:
    virtual ~AppFormWindow() = default;
    // Gives the window the keyboard focus (a left-button press).
    virtual void TakeFocus() = 0;
    // Enables or disables the window's input (the close protocol).
    virtual void SetWindowEnabled(bool enabled) = 0;
    // Whether the document may be closed (an estimate window asks whether to
    // save it); asked before the routine is asked to end.
    virtual bool CloseQuery() = 0;
    // The window is about to close: it leaves the main window's window list.
    virtual void LeaveWindowList() = 0;
    // The routine has ended after a close: the window closes itself now
    // (its close query is then allowed).
    virtual void CloseWindow() = 0;
};

// The modifier keys held, as the window's last keyboard or mouse event
// reported them.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The caret the document thread asked for: a solid box of size x size
// pixels whose top-left corner is at (x, y).
struct CaretState {
    bool made = false;  // made when the window has the focus
    bool shown = false; // the thread shows it while it waits for a key
    int x = 0;
    int y = 0;
    int size = 0;
    bool Visible() const { return made && shown; }
};

// The input method the document thread asked for: open or closed, and
// where its composition window goes.
struct ImeRequest {
    bool wanted = false;
    int x = 0;
    int y = 0;
};

class AppFormLogic {
public:
    static constexpr int StartDelayMs = 500;
    static constexpr int DragRepeatMs = 20;
    static constexpr int ClosePauseMs = 100; // before the close request is queued
    static constexpr int CloseRoundMs = 50;  // between two looks at the routine
    static constexpr int CloseRounds = 50;   // rounds before the window gives up
    static constexpr int LineSpace = 4;      // added to the font height
    static constexpr int ClientMargin = 5;   // client area beyond the screen's pixels

    // Makes the screen (columns x rows cells of a font of twice fontSize
    // pixels) over the surface and host, which it owns from here on. No
    // thread runs until the first paint and the start tick.
    AppFormLogic(AppFormWindow& window, AppFormTimers timers, const sorvi::platform::Clock& clock,
                 std::unique_ptr<sorvi::screen::ScreenSurface> surface, std::unique_ptr<sorvi::screen::ScreenHost> host,
                 DocumentRoutine routine, int columns, int rows, int fontSize, TAppForm* form = nullptr);
    // Deletes the screen after joining the thread. A routine still running
    // here (a window destroyed without its close protocol) is asked to end;
    // its screen is freed on another thread once it has ended, and the
    // surface and host are kept for the rest of the process.
    ~AppFormLogic();
    AppFormLogic(const AppFormLogic&) = delete;
    AppFormLogic& operator=(const AppFormLogic&) = delete;

    // The screen; null once the close protocol has deleted it.
    WinManager* Screen() const { return screen_.get(); }
    // The state of the document routine: not started (also before the first
    // paint), running or finished.
    QzAppThread::ThreadState RoutineState() const;
    // Set once the document thread first waited for input.
    bool ThreadReady() const;
    bool InputEnabled() const { return inputEnabled_; }
    // The client area the window asks for: the screen's pixels and a margin.
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

    // ---- Painting and timers --------------------------------------------
    // The first paint makes the thread (not yet running) and starts the
    // start timer; later paints do nothing here.
    void FirstPaint();
    // The start timer's tick: the routine starts and the mouse is taken
    // (keys typed before wait for the routine).
    void StartTick();
    // The drag timer's tick with the pointer's current client position.
    void DragTick(int pointerX, int pointerY);
    // The transfer timer's tick.
    void TransferTick();
    // The close timer's tick.
    void CloseTick();

    // ---- Focus ------------------------------------------------------------
    // The window got the focus: the modifiers are forgotten and the caret is
    // made (shown where it stood when the thread shows it).
    void FocusGained();
    // The window lost the focus: the drag repeat stops and the caret goes.
    void FocusLost();

    // ---- Input ------------------------------------------------------------
    // Appends a typed key to the window's ring, which grows rather than
    // drop it, and hands it over at once.
    void QueueKey(const GETKEY& key);
    // Queues the command {id, kind 10} unless the screen's ring is full;
    // true when it was queued.
    bool PostCommand(int id);
    // Queues a menu movement as its mapped key unless the ring is full; true
    // when it was queued.
    bool PostMappedKey(int menuId);
    // A key went down / up, with the virtual key and the modifiers held.
    // Keys are never dropped: those typed before the routine started or
    // while it is busy wait in order in the rings.
    void KeyDown(int virtualKey, Modifiers modifiers);
    void KeyUp(int virtualKey, Modifiers modifiers);
    // A character was typed: its CP932 bytes (a double-byte character is
    // two records), carrying the modifiers held; never dropped either.
    void KeyPress(std::string_view cp932, Modifiers modifiers);
    // The wheel turned: delta below 0 is towards the user.
    void Wheel(int delta, Modifiers modifiers);
    // Function button i (0 to 9) was clicked: F(i+1) without modifiers.
    void FuncButtonClick(int index);

    // Left button at a client position; active tells whether this is the
    // active document window. Other buttons only update the modifiers.
    void MousePress(int x, int y, bool active, Modifiers modifiers);
    void MouseMove(int x, int y, Modifiers modifiers);
    void MouseRelease(Modifiers modifiers);
    void OtherButton(Modifiers modifiers) { modifiers_ = modifiers; }

    // The user moved a scroll bar to a position. Returns the position to set
    // the bar back to when the scroll passed its last position (nothing is
    // queued then), else nothing.
    std::optional<int> VerticalScroll(int position);
    std::optional<int> HorizontalScroll(int position);

    // ---- Requests of the document thread --------------------------------
    // UM_CARET: 0 hides, 1 makes and shows, 2 moves to wParam (x << 16 | y).
    void CaretRequest(std::uintptr_t wParam, std::intptr_t lParam);
    // UM_SCROLLBAR with the screen's request.
    void ScrollRequest(const sorvi::screen::ScrollBarRequest& request);
    // UM_IME: lParam 0 opens (wParam 1) or closes (0) the input method,
    // lParam 1 places its composition window at wParam (x << 16 | y).
    void ImeRequestPosted(std::uintptr_t wParam, std::intptr_t lParam);

    const CaretState& Caret() const { return caret_; }
    const ScrollBarModel& VerticalBar() const { return vertical_; }
    const ScrollBarModel& HorizontalBar() const { return horizontal_; }
    const ImeRequest& Ime() const { return ime_; }

    // ---- Closing ----------------------------------------------------------
    // The close query: true allows the close now. A refused close may have
    // started the protocol, which asks the window to close again once the
    // routine has ended. askDocument off: the window's close query (the save
    // question) is not asked, and a document not saved is left unsaved (the
    // program is ending and can ask nothing).
    bool QueryClose(bool askDocument = true);
    // True from the start of the protocol until it ended either way.
    bool Closing() const { return closeState_ != CloseState::Idle; }

private:
    enum class CloseState { Idle, Pausing, Waiting, Ended };

    sorvi::screen::FormKeyInput& Input() { return *input_; }
    bool RingFull() const;
    void QueueCommand(int id, int x, int y);
    void SetCommandPosition(int x, int y);
    std::optional<int> Scroll(ScrollBarModel& bar, int position, int command, int x, int y);
    void DeleteDocument();
    void Abandon();

    AppFormWindow& window_;
    AppFormTimers timers_;
    const sorvi::platform::Clock& clock_;
    DocumentRoutine routine_;
    std::unique_ptr<sorvi::screen::ScreenSurface> surface_;
    std::unique_ptr<sorvi::screen::ScreenHost> host_;
    std::unique_ptr<WinManager> screen_;
    std::unique_ptr<sorvi::screen::FormKeyInput> input_;
    std::unique_ptr<QzAppThread> thread_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;

    bool firstPaint_ = true;
    bool inputEnabled_ = false;
    Modifiers modifiers_;

    // Left button: 0 up, 1 pressed, 2 and more dragging.
    int mouseState_ = 0;
    bool mouseReleased_ = false;
    int downX_ = 0;
    int downY_ = 0;
    int dragX_ = 0;
    int dragY_ = 0;

    CaretState caret_;
    ScrollBarModel vertical_;
    ScrollBarModel horizontal_;
    ImeRequest ime_;

    CloseState closeState_ = CloseState::Idle;
    bool enabled_ = true;
    std::chrono::milliseconds roundsStarted_{0};
};

} // namespace sorvi::docwindow
