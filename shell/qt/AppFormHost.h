#pragma once
// The document window's end of its screen's requests. The document thread
// calls it; a sent request runs on the user-interface thread while the
// thread waits, a posted one is queued to the window. Once the window is
// gone (Detach) every request is answered with 0, so that a routine that
// outlives its window never touches it.
//
// The requests to the main window that MainWindowRequests answers are
// routed to it (the search request typed, the others by number through
// DispatchRequest) on the asking thread, so that the requests' own locking
// (SerializedRequests) is done before the jump to the user-interface
// thread; every other number goes to the window's DocumentRequests as
// before.
#include "screen/ScreenHost.h"

#include <deque>
#include <functional>
#include <mutex>

class TAppForm;

namespace sorvi::commands {
class MainWindowRequests;
} // namespace sorvi::commands

namespace sorvi::shellqt {

class AppFormHost final : public sorvi::screen::ScreenHost {
public:
    explicit AppFormHost(TAppForm& form) : form_(&form) {}

    std::intptr_t SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void SendScrollBar(const sorvi::screen::ScrollBarRequest& request) override;
    int FindString(sorvi::screen::FindStringRecord& record) override;
    sorvi::screen::PixelRect ClientRect() override;
    void FuncKeyBarChanged() override;

    // User-interface thread: the window is going away.
    void Detach();
    // The main window's requests, which outlive every document thread
    // that asks them; none sends every number to the window.
    void SetMainWindowRequests(sorvi::commands::MainWindowRequests* requests);

private:
    // The window, or null once detached.
    TAppForm* Form() const;
    // The main window's requests while the window is there, or null.
    sorvi::commands::MainWindowRequests* Requests() const;
    // Queues the call to the window's thread; nothing once detached. The
    // calls wait in a list of this host, handed over under its mutex, which
    // the window drains on its thread in order.
    void Queue(std::function<void(TAppForm&)> call);
    // Runs the call with the window on its thread while this thread waits;
    // a value-initialised result once detached.
    template <typename Result, typename Call>
    Result Ask(Call call);
    void Drain();

    mutable std::mutex mutex_;
    TAppForm* form_;
    sorvi::commands::MainWindowRequests* requests_ = nullptr;
    std::deque<std::function<void(TAppForm&)>> queued_;
    bool drainQueued_ = false;
};

} // namespace sorvi::shellqt
