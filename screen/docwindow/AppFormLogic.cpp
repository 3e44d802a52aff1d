#include "screen/docwindow/AppFormLogic.h"

#include "common/messages/MessageBox.h"
#include "common/system/Help.h"
#include "common/text/SjisLiteral.h"
#include "screen/KeyCodes.h"
#include "screen/WinManager.h"

#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace sorvi::docwindow {

using sorvi::screen::KindChar;
using sorvi::screen::KindCommand;
using sorvi::screen::KindModifiers;
using sorvi::screen::KindSpecial;

namespace {

GETKEY Record(int code, std::uint8_t kind, Modifiers modifiers)
{
    GETKEY key{};
    key.code = code;
    key.kind = kind;
    key.Shift = modifiers.shift ? 1 : 0;
    key.Ctrl = modifiers.ctrl ? 1 : 0;
    key.Alt = modifiers.alt ? 1 : 0;
    return key;
}

bool AnyHeld(Modifiers modifiers)
{
    return modifiers.shift || modifiers.ctrl || modifiers.alt;
}

// The surface and host of a document whose window went away while its
// routine still ran. They may be objects of the user-interface thread, which
// another thread must not free, so they are kept for the rest of the process.
void KeepAbandoned(std::unique_ptr<sorvi::screen::ScreenHost> host,
                   std::unique_ptr<sorvi::screen::ScreenSurface> surface)
{
    struct Kept {
        std::unique_ptr<sorvi::screen::ScreenHost> host;
        std::unique_ptr<sorvi::screen::ScreenSurface> surface;
    };
    static std::mutex mutex;
    static auto* kept = new std::vector<Kept>;
    std::lock_guard lock(mutex);
    kept->push_back({std::move(host), std::move(surface)});
}

} // namespace

AppFormLogic::AppFormLogic(AppFormWindow& window, AppFormTimers timers, const sorvi::platform::Clock& clock,
                           std::unique_ptr<sorvi::screen::ScreenSurface> surface,
                           std::unique_ptr<sorvi::screen::ScreenHost> host, DocumentRoutine routine, int columns,
                           int rows, int fontSize, TAppForm* form)
    : window_(window), timers_(timers), clock_(clock), routine_(std::move(routine)), surface_(std::move(surface)),
      host_(std::move(host))
{
    screen_ = std::make_unique<WinManager>(form, *surface_, *host_, columns, rows, fontSize, LineSpace);
    input_ = std::make_unique<sorvi::screen::FormKeyInput>(*screen_, timers_.transfer);
    clientWidth_ = screen_->PixelWidth + ClientMargin;
    clientHeight_ = screen_->PixelHeight + ClientMargin;
}

AppFormLogic::~AppFormLogic()
{
    if (thread_ && thread_->Running())
        Abandon();
    else
        DeleteDocument();
}

void AppFormLogic::DeleteDocument()
{
    timers_.start.Stop();
    timers_.drag.Stop();
    timers_.transfer.Stop();
    timers_.close.Stop();
    input_.reset();
    if (thread_) {
        // A thread that never started is kept from starting; one that ran
        // has returned from its routine but is joined before its screen goes.
        thread_->Join();
        thread_.reset();
    }
    screen_.reset();
}

void AppFormLogic::Abandon()
{
    timers_.start.Stop();
    timers_.drag.Stop();
    timers_.transfer.Stop();
    timers_.close.Stop();
    input_.reset();
    // Ask the routine to end; past this point nothing hands it input.
    if (screen_->ScreenMutex.try_lock_until(std::chrono::system_clock::now() +
                                            std::chrono::milliseconds(sorvi::screen::FormKeyInput::MutexWaitMs))) {
        GETKEY close{};
        close.code = CMD_CLOSE_REQUEST;
        close.kind = KindCommand;
        screen_->KeyRing.Put(close);
        screen_->ScreenMutex.unlock();
        (void)screen_->ScreenSemaphore.try_acquire();
        screen_->ScreenSemaphore.release();
    }
    // The routine may still use its screen: a thread of its own waits for
    // it to end, then joins it and frees the screen.
    std::thread([thread = std::move(thread_), screen = std::move(screen_)]() mutable {
        thread->Join();
        thread.reset();
        screen.reset();
    }).detach();
    KeepAbandoned(std::move(host_), std::move(surface_));
}

QzAppThread::ThreadState AppFormLogic::RoutineState() const
{
    return thread_ ? thread_->State() : QzAppThread::ThreadState::NotStarted;
}

bool AppFormLogic::ThreadReady() const
{
    return input_ && input_->ThreadReady();
}

bool AppFormLogic::RingFull() const
{
    return screen_->KeyRing.Full();
}

void AppFormLogic::SetCommandPosition(int x, int y)
{
    screen_->CommandX.store(x);
    screen_->CommandY.store(y);
}

void AppFormLogic::QueueCommand(int id, int x, int y)
{
    GETKEY key = Record(id, KindCommand, {});
    key.x = x;
    key.y = y;
    Input().QueueInput(key);
}

// ---- Painting and timers ----------------------------------------------------

void AppFormLogic::FirstPaint()
{
    if (!firstPaint_ || !screen_)
        return;
    firstPaint_ = false;
    inputEnabled_ = false;
    thread_ = std::make_unique<QzAppThread>(routine_, screen_.get());
    timers_.start.Start(StartDelayMs);
}

void AppFormLogic::StartTick()
{
    timers_.start.Stop();
    if (!thread_ || inputEnabled_)
        return;
    thread_->Resume();
    inputEnabled_ = true;
}

void AppFormLogic::DragTick(int pointerX, int pointerY)
{
    if (!screen_ || mouseState_ == 0 || mouseReleased_) {
        timers_.drag.Stop();
        return;
    }
    // While the button is held the drag repeats, so that the routine keeps
    // scrolling a selection past the edge of the window.
    QueueCommand(CMD_MOUSE_DRAG, pointerX, pointerY);
}

void AppFormLogic::TransferTick()
{
    if (input_)
        input_->Timer2Timer();
    else
        timers_.transfer.Stop();
}

void AppFormLogic::CloseTick()
{
    if (!screen_) {
        timers_.close.Stop();
        return;
    }
    switch (closeState_) {
    case CloseState::Pausing:
        QueueCommand(CMD_CLOSE_REQUEST, 0, 0);
        closeState_ = CloseState::Waiting;
        roundsStarted_ = clock_.Now();
        timers_.close.Start(CloseRoundMs);
        return;
    case CloseState::Waiting:
        if (RoutineState() != QzAppThread::ThreadState::Running) {
            timers_.close.Stop();
            closeState_ = CloseState::Ended;
            window_.CloseWindow();
            return;
        }
        if (clock_.Now() - roundsStarted_ >= std::chrono::milliseconds(CloseRounds * CloseRoundMs)) {
            timers_.close.Stop();
            closeState_ = CloseState::Idle;
            MsgWarningBox("現在の作業を中止しないと閉じられません."_sj, "Sorvimax フォームを閉じる"_sj);
            // Enabled again, or the window could never be closed and would
            // keep the program from ending; a later close starts over.
            enabled_ = true;
            window_.SetWindowEnabled(true);
            return;
        }
        // The routine took the request and went on: ask again.
        if (screen_->KeyRing.Empty())
            QueueCommand(CMD_CLOSE_REQUEST, 0, 0);
        return;
    case CloseState::Idle:
    case CloseState::Ended: timers_.close.Stop(); return;
    }
}

// ---- Focus ------------------------------------------------------------------

void AppFormLogic::FocusGained()
{
    modifiers_ = {};
    if (!screen_)
        return;
    caret_.made = true;
    caret_.size = screen_->CharWidth;
}

void AppFormLogic::FocusLost()
{
    // Only the drag repeat ends with the focus. The start timer is a timer of
    // its own, so the thread still starts; the transfer timer stops itself
    // once the window's ring is empty.
    timers_.drag.Stop();
    caret_.made = false;
}

// ---- Input --------------------------------------------------------------------

void AppFormLogic::QueueKey(const GETKEY& key)
{
    if (input_)
        Input().QueueKey(key);
}

bool AppFormLogic::PostCommand(int id)
{
    return input_ && Input().PostCommand(id);
}

bool AppFormLogic::PostMappedKey(int menuId)
{
    return input_ && Input().PostMappedKey(menuId);
}

void AppFormLogic::KeyDown(int virtualKey, Modifiers modifiers)
{
    // Keys typed before the routine has started wait for it in the rings,
    // as keys typed while it is busy do.
    if (!screen_)
        return;
    modifiers_ = modifiers;
    // Esc arrives as the typed character 27 only.
    if (virtualKey == VK_ESCAPE)
        return;
    std::uint8_t kind = 0;
    if (sorvi::screen::IsSpecialKey(virtualKey))
        kind = KindSpecial;
    else if (AnyHeld(modifiers))
        kind = KindModifiers;
    else
        return;
    Input().QueueKey(Record(virtualKey, kind, modifiers));
}

void AppFormLogic::KeyUp(int virtualKey, Modifiers modifiers)
{
    if (!screen_ || modifiers.shift == modifiers_.shift)
        return;
    modifiers_ = modifiers;
    Input().QueueKey(Record(virtualKey, KindModifiers, modifiers));
}

void AppFormLogic::KeyPress(std::string_view cp932, Modifiers modifiers)
{
    if (!screen_)
        return;
    // Typed ahead of a busy document thread, the keys wait in the window's
    // ring, which grows: none is lost.
    for (const char byte : cp932)
        Input().QueueKey(Record(static_cast<unsigned char>(byte), KindChar, modifiers));
}

void AppFormLogic::Wheel(int delta, Modifiers modifiers)
{
    modifiers_ = modifiers;
    if (!screen_)
        return;
    Input().QueueInput(Record(delta < 0 ? ScreenKeyCode::WheelDown : ScreenKeyCode::WheelUp, KindChar, modifiers));
}

void AppFormLogic::FuncButtonClick(int index)
{
    if (!screen_ || index < 0 || index > 9 || RingFull())
        return;
    Input().QueueInput(Record(VK_F1 + index, KindSpecial, {}));
}

void AppFormLogic::MousePress(int x, int y, bool active, Modifiers modifiers)
{
    modifiers_ = modifiers;
    if (!screen_ || !active || !inputEnabled_)
        return;
    // The routine hears of the end of the last click or drag only now.
    if (mouseReleased_) {
        mouseReleased_ = false;
        QueueCommand(CMD_MOUSE_DRAG_END, 0, 0);
    }
    window_.TakeFocus();
    mouseState_ = 1;
    downX_ = dragX_ = x;
    downY_ = dragY_ = y;
    if (RingFull())
        return;
    SetCommandPosition(x, y);
    QueueCommand(CMD_MOUSE_CLICK, x, y);
}

void AppFormLogic::MouseMove(int x, int y, Modifiers modifiers)
{
    modifiers_ = modifiers;
    if (!screen_ || !inputEnabled_ || mouseState_ == 0)
        return;
    const int lineHeight = screen_->LineHeight;
    int carriedX = x;
    int carriedY = y;
    if (mouseState_ == 1) {
        // A drag begins half a row above or below the press, and its first
        // command carries the press position.
        if (std::abs(y - downY_) < lineHeight / 2)
            return;
        mouseReleased_ = false;
        timers_.drag.Start(DragRepeatMs);
        carriedX = downX_;
        carriedY = downY_;
    } else {
        if (std::abs(y - dragY_) < lineHeight / 4)
            return;
        // The second drag command waits until the thread took the first.
        if (mouseState_ == 2 && !screen_->KeyRing.Empty())
            return;
    }
    SetCommandPosition(carriedX, carriedY);
    ++mouseState_;
    dragX_ = carriedX;
    dragY_ = carriedY;
    QueueCommand(CMD_MOUSE_DRAG, carriedX, carriedY);
}

void AppFormLogic::MouseRelease(Modifiers modifiers)
{
    modifiers_ = modifiers;
    if (!inputEnabled_)
        return;
    if (mouseState_ != 0)
        mouseReleased_ = true;
    mouseState_ = 0;
    timers_.drag.Stop();
}

std::optional<int> AppFormLogic::Scroll(ScrollBarModel& bar, int position, int command, int x, int y)
{
    if (!screen_)
        return std::nullopt;
    if (const std::optional<int> last = ClampScroll(bar, position)) {
        bar.position = *last;
        return last;
    }
    bar.position = position;
    SetCommandPosition(x, y);
    QueueCommand(command, x, y);
    return std::nullopt;
}

std::optional<int> AppFormLogic::VerticalScroll(int position)
{
    return Scroll(vertical_, position, CMD_VSCROLL, 0, position);
}

std::optional<int> AppFormLogic::HorizontalScroll(int position)
{
    return Scroll(horizontal_, position, CMD_HSCROLL, position, 0);
}

// ---- Requests of the document thread ----------------------------------------

void AppFormLogic::CaretRequest(std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (lParam) {
    case 0: caret_.shown = false; break;
    case 1:
        caret_.made = true;
        caret_.shown = true;
        if (screen_)
            caret_.size = screen_->CharWidth;
        break;
    case 2:
        caret_.x = static_cast<int>((wParam >> 16) & 0xFFFF);
        caret_.y = static_cast<int>(wParam & 0xFFFF);
        break;
    default: break;
    }
}

void AppFormLogic::ScrollRequest(const sorvi::screen::ScrollBarRequest& request)
{
    ApplyScrollRequest(IsVerticalRequest(request.kind) ? vertical_ : horizontal_, request);
}

void AppFormLogic::ImeRequestPosted(std::uintptr_t wParam, std::intptr_t lParam)
{
    if (lParam == 0) {
        ime_.wanted = wParam != 0;
    } else {
        ime_.x = static_cast<int>((wParam >> 16) & 0xFFFF);
        ime_.y = static_cast<int>(wParam & 0xFFFF);
    }
}

// ---- Closing ------------------------------------------------------------------

bool AppFormLogic::QueryClose(bool askDocument)
{
    if (!screen_)
        return true; // closed before
    // A window whose protocol runs refuses every other close; only the close
    // it asks for itself once the routine has ended gets through.
    if (!enabled_ && closeState_ != CloseState::Ended)
        return false;
    if (RoutineState() != QzAppThread::ThreadState::Running) {
        window_.LeaveWindowList();
        DeleteDocument();
        closeState_ = CloseState::Idle;
        return true;
    }
    if (askDocument && !window_.CloseQuery())
        return false;
    if (RingFull())
        return false;
    ShowHelp(HH_CLOSE_ALL, -1);
    enabled_ = false;
    window_.SetWindowEnabled(false);
    closeState_ = CloseState::Pausing;
    timers_.close.Start(ClosePauseMs);
    return false;
}

} // namespace sorvi::docwindow
