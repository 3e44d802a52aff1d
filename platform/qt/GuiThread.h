#pragma once
// Running a call on the GUI thread. The Qt implementations of the platform
// interfaces and the windows' request handlers are called from document
// threads; Qt widgets may only be touched on the GUI thread. RunOnGuiThread
// runs the call there and blocks the calling thread until it has returned.
// Called on the GUI thread itself it runs the call directly: queueing to
// oneself and waiting would never return.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace sorvi::platform::qt {

// True on the thread that runs the application's event loop (or when there
// is no application object yet, before the program has started it).
bool OnGuiThread();

// Runs `call` on the GUI thread and returns when it has run. Without an
// application object the call runs on the calling thread.
void RunOnGuiThread(const std::function<void()>& call);

// Queues `call` to run on the GUI thread at its next turn and returns at
// once, also on the GUI thread itself (a posted request never runs inside
// its asker). Without an application object the call runs at once on the
// calling thread.
void PostToGuiThread(std::function<void()> call);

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
