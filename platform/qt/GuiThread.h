#pragma once
// Running a call on the GUI thread. The Qt implementations of the platform
// interfaces and the windows' request handlers are called from document
// threads; Qt widgets may only be touched on the GUI thread. RunOnGuiThread
// runs the call there and blocks the calling thread until it has returned.
// Called on the GUI thread itself it runs the call directly: queueing to
// oneself and waiting would never return.
//
// An exception that escapes the call on the GUI thread goes back to the
// thread that asked and is thrown there; the GUI thread goes on. When the
// application's event loop ends, a thread that still waits for its call to
// be run is let go with GuiThreadEnded: nothing will run the call any more.
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace sorvi::platform::qt {

// Thrown to a thread whose call the GUI thread will never run: the
// application's event loop has ended (or its application object is gone).
class GuiThreadEnded : public std::runtime_error {
public:
    GuiThreadEnded();
};

// True on the thread that runs the application's event loop (or when there
// is no application object yet, before the program has started it).
bool OnGuiThread();

// Runs `call` on the GUI thread and returns when it has run; an exception
// that escapes the call is thrown here. Without an application object the
// call runs on the calling thread. Throws GuiThreadEnded when the event loop
// has ended before the call could run.
void RunOnGuiThread(const std::function<void()>& call);

// Queues `call` to run on the GUI thread at its next turn and returns at
// once, also on the GUI thread itself (a posted request never runs inside
// its asker). Without an application object the call runs at once on the
// calling thread. After the event loop has ended nothing is queued: no one
// would run it. An exception that escapes a posted call has no asker to go
// back to: it escapes the GUI thread's event.
void PostToGuiThread(std::function<void()> call);

// On the GUI thread: runs the oldest call that waits to be run there (in
// the order they were asked for), ahead of its event. False when none
// waits, or on another thread.
bool RunWaitingGuiCall();

// Installs RunWaitingGuiCall as the wait turn (platform/WaitTurn.h): the GUI
// thread, waiting for a moment for a document thread, runs the calls that
// thread waits for meanwhile.
void InstallGuiWaitTurn();

// Runs the application's event loop (QCoreApplication::exec) and returns its
// exit code. When it has ended, every thread still waiting for a call is let
// go with GuiThreadEnded, and calls made afterwards throw it at once, until
// the event loop runs again.
int RunGuiEventLoop();

// The same for a call with a result.
template <typename Call>
auto CallOnGuiThread(Call&& call) -> std::invoke_result_t<Call>
{
    using Result = std::invoke_result_t<Call>;
    if constexpr (std::is_void_v<Result>) {
        RunOnGuiThread(std::forward<Call>(call));
    } else {
        std::optional<Result> result;
        RunOnGuiThread([&] { result.emplace(call()); });
        return std::move(*result);
    }
}

} // namespace sorvi::platform::qt
