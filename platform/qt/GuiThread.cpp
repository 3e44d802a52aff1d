#include "platform/qt/GuiThread.h"

#include "platform/WaitTurn.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace sorvi::platform::qt {

GuiThreadEnded::GuiThreadEnded() : std::runtime_error("the application's event loop has ended")
{
}

namespace {

// A call handed to the GUI thread whose caller waits: whether it has run (or
// will never run), and the exception it ended with.
struct Task {
    const std::function<void()>* call;
    bool done = false;
    std::exception_ptr error;
};

// What one event runs: a waited-for task, or a posted call owned here.
struct Entry {
    Task* task = nullptr;
    std::function<void()> posted;
};

// The hand-over between the calling threads and the GUI thread goes through
// the standard library's mutex and condition, not through data carried by a
// Qt event or a blocking connection: the thread sanitizer cannot see into
// Qt's own locks, and would take everything handed over through them for a
// race. The Qt event only wakes the GUI thread.
std::mutex handoverMutex;
std::condition_variable answered;
std::deque<Entry> tasks;
// The event loop has ended: no call is queued, waiting ones are let go.
bool ended = false;

// Lets go every thread that waits for a call not yet run, and refuses the
// calls that come later. The events already posted find fewer entries than
// there are events; each takes the oldest left, if any.
void EndCalls()
{
    {
        const std::lock_guard lock(handoverMutex);
        ended = true;
        for (auto it = tasks.begin(); it != tasks.end();) {
            if (it->task == nullptr) {
                ++it;
                continue;
            }
            it->task->error = std::make_exception_ptr(GuiThreadEnded());
            it->task->done = true;
            it = tasks.erase(it);
        }
    }
    answered.notify_all();
}

// Runs the oldest entry on the GUI thread; false when none is left (its
// entry was let go when the event loop ended, or a wait turn ran it).
bool RunOldestEntry()
{
    Entry entry;
    {
        const std::lock_guard lock(handoverMutex);
        if (tasks.empty())
            return false;
        entry = std::move(tasks.front());
        tasks.pop_front();
    }
    if (entry.task == nullptr) {
        entry.posted();
        return true;
    }
    Task* task = entry.task;
    std::exception_ptr error;
    try {
        (*task->call)();
    } catch (...) {
        // The asker's, not the GUI thread's: it is thrown there.
        error = std::current_exception();
    }
    {
        const std::lock_guard lock(handoverMutex);
        task->error = std::move(error);
        task->done = true;
    }
    answered.notify_all();
    return true;
}

// Runs the oldest entry on the GUI thread, once for each event posted to it:
// an event whose entry ran earlier takes the next one, so that the entries
// still run in order. Qt makes, delivers and frees the event inside its own
// library; this object receives nothing else of a user type and reads
// nothing of it.
class Runner final : public QObject {
protected:
    void customEvent(QEvent*) override { (void)RunOldestEntry(); }
};

// The runner lives on the GUI thread: it is made there with the application
// object, before any document thread can ask for it, and deleted with it.
std::unique_ptr<Runner> runner;

void MakeRunner()
{
    {
        const std::lock_guard lock(handoverMutex);
        ended = false;
    }
    runner = std::make_unique<Runner>();
    qAddPostRoutine([] {
        EndCalls();
        runner.reset();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(MakeRunner)

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void RunOnGuiThread(const std::function<void()>& call)
{
    if (OnGuiThread()) {
        call();
        return;
    }
    Task task{&call, false, nullptr};
    {
        // The event is posted while the hand-over is locked, so that its
        // memory, taken here and freed on the GUI thread, is ordered too.
        std::unique_lock lock(handoverMutex);
        if (ended)
            throw GuiThreadEnded();
        tasks.push_back({&task, {}});
        QCoreApplication::postEvent(runner.get(), new QEvent(QEvent::User));
        answered.wait(lock, [&task] { return task.done; });
    }
    if (task.error)
        std::rethrow_exception(task.error);
}

void PostToGuiThread(std::function<void()> call)
{
    if (QCoreApplication::instance() == nullptr) {
        call();
        return;
    }
    const std::lock_guard lock(handoverMutex);
    if (ended)
        return;
    tasks.push_back({nullptr, std::move(call)});
    QCoreApplication::postEvent(runner.get(), new QEvent(QEvent::User));
}

bool RunWaitingGuiCall()
{
    return OnGuiThread() && QCoreApplication::instance() != nullptr && RunOldestEntry();
}

void InstallGuiWaitTurn()
{
    sorvi::platform::InstallWaitTurn(RunWaitingGuiCall);
}

int RunGuiEventLoop()
{
    {
        const std::lock_guard lock(handoverMutex);
        ended = false;
    }
    const int code = QCoreApplication::exec();
    EndCalls();
    return code;
}

} // namespace sorvi::platform::qt
