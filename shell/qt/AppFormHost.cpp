#include "shell/qt/AppFormHost.h"

#include "platform/qt/GuiThread.h"
#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/AppForm.h"

#include <QMetaObject>

namespace sorvi::shellqt {

using sorvi::platform::qt::CallOnGuiThread;

namespace {

// Held while a drain is queued to a window, and taken first by the queued
// drain before it reads anything (even its own captures): Qt's queue is
// invisible to ThreadSanitizer, as Qt is not instrumented, and this mutex
// orders what the queueing thread wrote before the drain.
std::mutex queueMutex;

} // namespace

TAppForm* AppFormHost::Form() const
{
    std::lock_guard lock(mutex_);
    return form_;
}

void AppFormHost::Detach()
{
    std::lock_guard lock(mutex_);
    form_ = nullptr;
}

void AppFormHost::SetMainWindowRequests(sorvi::commands::MainWindowRequests* requests)
{
    std::lock_guard lock(mutex_);
    requests_ = requests;
}

sorvi::commands::MainWindowRequests* AppFormHost::Requests() const
{
    std::lock_guard lock(mutex_);
    return form_ != nullptr ? requests_ : nullptr;
}

void AppFormHost::Queue(std::function<void(TAppForm&)> call)
{
    std::lock_guard lock(mutex_);
    if (form_ == nullptr)
        return;
    queued_.push_back(std::move(call));
    if (drainQueued_)
        return;
    // Queued under the lock: the window cannot be detached and destroyed
    // meanwhile, and a drain still queued dies with the window.
    drainQueued_ = true;
    const std::lock_guard queueing(queueMutex);
    QMetaObject::invokeMethod(
        form_,
        [this] {
            {
                const std::lock_guard queued(queueMutex);
            }
            Drain();
        },
        Qt::QueuedConnection);
}

void AppFormHost::Drain()
{
    std::deque<std::function<void(TAppForm&)>> calls;
    TAppForm* form = nullptr;
    {
        std::lock_guard lock(mutex_);
        calls.swap(queued_);
        drainQueued_ = false;
        form = form_;
    }
    for (const auto& call : calls) {
        if (form != nullptr)
            call(*form);
    }
}

template <typename Result, typename Call>
Result AppFormHost::Ask(Call call)
{
    // The window is read on the user-interface thread, the only one that
    // detaches it.
    return CallOnGuiThread([&]() -> Result {
        TAppForm* form = Form();
        return form != nullptr ? call(*form) : Result{};
    });
}

std::intptr_t AppFormHost::SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return Ask<std::intptr_t>([&](TAppForm& form) { return form.SentRequest(message, wParam, lParam); });
}

void AppFormHost::PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    Queue([message, wParam, lParam](TAppForm& form) { form.PostedRequest(message, wParam, lParam); });
}

std::intptr_t AppFormHost::SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Here, on the asking thread: a dialog request waits for its turn before
    // it is carried to the user-interface thread, which never waits on it.
    if (sorvi::commands::MainWindowRequests* requests = Requests()) {
        if (const auto result = sorvi::commands::DispatchRequest(*requests, message, wParam, lParam))
            return *result;
    }
    return Ask<std::intptr_t>([&](TAppForm& form) { return form.SendToMainWindow(message, wParam, lParam); });
}

void AppFormHost::PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Runs on the user-interface thread at its turn, as a posted message is
    // handled by the window.
    Queue([this, message, wParam, lParam](TAppForm& form) {
        sorvi::commands::MainWindowRequests* requests = Requests();
        if (requests == nullptr || !sorvi::commands::DispatchRequest(*requests, message, wParam, lParam))
            form.PostToMainWindow(message, wParam, lParam);
    });
}

void AppFormHost::SendScrollBar(const sorvi::screen::ScrollBarRequest& request)
{
    Ask<int>([&](TAppForm& form) {
        form.ScrollBarRequested(request);
        return 0;
    });
}

int AppFormHost::FindString(sorvi::screen::FindStringRecord& record)
{
    // On the asking thread, as the numbered requests: the search dialog
    // waits for its turn before it is carried to the user-interface thread.
    sorvi::commands::MainWindowRequests* requests = Requests();
    return requests != nullptr ? requests->FindString(record) : 0;
}

sorvi::screen::PixelRect AppFormHost::ClientRect()
{
    return Ask<sorvi::screen::PixelRect>([](TAppForm& form) {
        return sorvi::screen::PixelRect{0, 0, form.width(), form.height()};
    });
}

void AppFormHost::FuncKeyBarChanged()
{
    Queue([](TAppForm& form) { form.ShowFuncKeys(); });
}

} // namespace sorvi::shellqt
