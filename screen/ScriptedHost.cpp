/*
 * Every request to the form or the main window passes through Record, which appends it under one
 * mutex to a list that Requests, RequestsFor and Forget read or clear. A sent request takes its
 * result from the front of the queue that QueueSendResult fills. A posted request, or a sent one
 * when the queue is empty, returns 0. ClientRect returns whatever SetClientRect last stored.
 */
#include "screen/ScriptedHost.h"

#include "screen/WindowMessages.h"

namespace sorvi::screen {

std::intptr_t ScriptedHost::Record(HostRequest request)
{
    std::lock_guard lock(mutex_);
    const bool sent = !request.posted;
    requests_.push_back(request);
    // A posted request never uses up a queued result, so results pair with sent requests only. For
    // example, queue 5, then post and send: the send returns 5.
    if (!sent || sendResults_.empty())
        return 0;
    const std::intptr_t result = sendResults_.front();
    sendResults_.pop_front();
    return result;
}

std::intptr_t ScriptedHost::SendToForm(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return Record({HostRequest::Target::Form, false, message, wParam, lParam, std::nullopt});
}

void ScriptedHost::PostToForm(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    Record({HostRequest::Target::Form, true, message, wParam, lParam, std::nullopt});
}

std::intptr_t ScriptedHost::SendToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return Record({HostRequest::Target::MainWindow, false, message, wParam, lParam, std::nullopt});
}

void ScriptedHost::PostToMainWindow(int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    Record({HostRequest::Target::MainWindow, true, message, wParam, lParam, std::nullopt});
}

void ScriptedHost::SendScrollBar(const ScrollBarRequest& request)
{
    Record({HostRequest::Target::Form, false, UM_SCROLLBAR, 0, 0, request});
}

int ScriptedHost::FindString(FindStringRecord&)
{
    return static_cast<int>(Record({HostRequest::Target::MainWindow, false, UM_FIND_STRING, 0, 0, std::nullopt}));
}

PixelRect ScriptedHost::ClientRect()
{
    std::lock_guard lock(mutex_);
    return clientRect_;
}

void ScriptedHost::QueueSendResult(std::intptr_t result)
{
    std::lock_guard lock(mutex_);
    sendResults_.push_back(result);
}

void ScriptedHost::SetClientRect(PixelRect rect)
{
    std::lock_guard lock(mutex_);
    clientRect_ = rect;
}

std::vector<HostRequest> ScriptedHost::Requests() const
{
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so a test thread can read it while the document thread
    // keeps recording.
    return requests_;
}

std::vector<HostRequest> ScriptedHost::RequestsFor(int message) const
{
    std::lock_guard lock(mutex_);
    std::vector<HostRequest> out;
    for (const HostRequest& r : requests_) {
        if (r.message == message)
            out.push_back(r);
    }
    return out;
}

void ScriptedHost::Forget()
{
    std::lock_guard lock(mutex_);
    // Only the record list is cleared. Queued results and the client rectangle stay.
    requests_.clear();
}

} // namespace sorvi::screen
