#include "shell/screen/QzAppThread.h"

#include <utility>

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

void QzAppThread::Execute()
{
    if (Routine)
        Routine(TextScreen);
    state_.store(ThreadState::Finished);
}
