#pragma once
// The document window's end of its screen's requests. The document thread
// calls it; a sent request runs on the user-interface thread while the
// thread waits, a posted one is queued to the window. Once the window is
// gone (Detach) every request is answered with 0, so that a routine that
// outlives its window never touches it.
#include "shell/screen/ScreenHost.h"

#include <deque>
#include <functional>
#include <mutex>

class TAppForm;

namespace sorvi::shellqt {

class AppFormHost final : public sorvi::screen::ScreenHost {
public:
    explicit AppFormHost(TAppForm& form) : form_(&form) {}

    std::intptr_t SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    sorvi::screen::PixelRect ClientRect() override;
    void FuncKeyBarChanged() override;

    // User-interface thread: the window is going away.
    void Detach();

private:
    // The window, or null once detached.
    TAppForm* Form() const;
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
    std::deque<std::function<void(TAppForm&)>> queued_;
    bool drainQueued_ = false;
};

} // namespace sorvi::shellqt
