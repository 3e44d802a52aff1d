#include "screen/QzAppThread.h"

#include <utility>

namespace {

std::mutex handlerMutex;
std::function<void(std::exception_ptr)> escapedHandler;

} // namespace

void QzAppThread::SetEscapedExceptionHandler(std::function<void(std::exception_ptr)> handler)
{
    const std::lock_guard lock(handlerMutex);
    escapedHandler = std::move(handler);
}

QzAppThread::QzAppThread(DocumentRoutine routine, WinManager* screen) : Routine(std::move(routine)), TextScreen(screen)
{
}

QzAppThread::~QzAppThread()
{
    Join();
}

void QzAppThread::Resume()
{
    std::lock_guard lock(control_);
    if (closed_ || state_.load() != ThreadState::NotStarted)
        return;
    // Running from here on, before the thread is scheduled: a window that
    // looks at the state right after Resume must not take the routine as
    // not started and delete the screen under it.
    state_.store(ThreadState::Running);
    thread_ = std::thread([this] { Execute(); });
}

void QzAppThread::Join()
{
    std::lock_guard lock(control_);
    closed_ = true;
    if (thread_.joinable())
        thread_.join();
}

std::exception_ptr QzAppThread::Escaped() const
{
    return State() == ThreadState::Finished ? escaped_ : nullptr;
}

void QzAppThread::Execute()
{
    // An exception must not leave the thread: that would end the process
    // without a word.
    try {
        if (Routine)
            Routine(TextScreen);
    } catch (...) {
        escaped_ = std::current_exception();
    }
    std::function<void(std::exception_ptr)> handler;
    if (escaped_) {
        const std::lock_guard lock(handlerMutex);
        handler = escapedHandler;
    }
    state_.store(ThreadState::Finished);
    if (handler)
        handler(escaped_);
}
