#pragma once
// A screen host for tests and headless runs: it records every request and
// answers from a script. Safe to call from the document thread while the
// test thread reads it.
#include "screen/ScreenHost.h"
#include "screen/ScreenRecords.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sorvi::screen {

struct HostRequest {
    enum class Target { Form, MainWindow };
    Target target{};
    bool posted = false;
    int message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::optional<ScrollBarRequest> scroll; // copy of the request of SendScrollBar
};

class ScriptedHost : public ScreenHost {
public:
    std::intptr_t SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam) override;
    // Recorded as UM_SCROLLBAR with a copy of the request, and as
    // UM_FIND_STRING answered from the script (the buffer left as it is).
    void SendScrollBar(const ScrollBarRequest& request) override;
    int FindString(FindStringRecord& record) override;
    PixelRect ClientRect() override;

    // Script: the results of the next sent requests (0 when none is
    // queued) and the client rectangle.
    void QueueSendResult(std::intptr_t result);
    void SetClientRect(PixelRect rect);

    std::vector<HostRequest> Requests() const;
    std::vector<HostRequest> RequestsFor(int message) const;
    void Forget();

private:
    std::intptr_t Record(HostRequest request);

    mutable std::mutex mutex_;
    std::vector<HostRequest> requests_;
    std::deque<std::intptr_t> sendResults_;
    PixelRect clientRect_{};
};

} // namespace sorvi::screen
