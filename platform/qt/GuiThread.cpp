#include "platform/qt/GuiThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace sorvi::platform::qt {

namespace {

// A call handed to the GUI thread whose caller waits, and whether it has
// run.
struct Task {
    const std::function<void()>* call;
    bool done = false;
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

// Runs the oldest entry on the GUI thread, once for each event posted to it.
// Qt makes, delivers and frees the event inside its own library; this object
// receives nothing else of a user type and reads nothing of it.
class Runner final : public QObject {
protected:
    void customEvent(QEvent*) override
    {
        Entry entry;
        {
            const std::lock_guard lock(handoverMutex);
            entry = std::move(tasks.front());
            tasks.pop_front();
        }
        if (entry.task == nullptr) {
            entry.posted();
            return;
        }
        Task* task = entry.task;
        (*task->call)();
        {
            const std::lock_guard lock(handoverMutex);
            task->done = true;
        }
        answered.notify_all();
    }
};

// The runner lives on the GUI thread: it is made there with the application
// object, before any document thread can ask for it, and deleted with it.
std::unique_ptr<Runner> runner;

void MakeRunner()
{
    runner = std::make_unique<Runner>();
    qAddPostRoutine([] { runner.reset(); });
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
    Task task{&call};
    // The event is posted while the hand-over is locked, so that its memory,
    // taken here and freed on the GUI thread, is ordered too.
    std::unique_lock lock(handoverMutex);
    tasks.push_back({&task, {}});
    QCoreApplication::postEvent(runner.get(), new QEvent(QEvent::User));
    answered.wait(lock, [&task] { return task.done; });
}

void PostToGuiThread(std::function<void()> call)
{
    if (QCoreApplication::instance() == nullptr) {
        call();
        return;
    }
    const std::lock_guard lock(handoverMutex);
    tasks.push_back({nullptr, std::move(call)});
    QCoreApplication::postEvent(runner.get(), new QEvent(QEvent::User));
}

} // namespace sorvi::platform::qt
