#pragma once
// The thread of a document window: it runs the window's document routine
// once with the window's screen, so that the routine can be written as a
// plain sequential program that blocks while it waits for keys.
//
// It is made suspended and started later by the window. It tells three
// states apart: not started, running and finished; a window may delete its
// screen only when the thread is not running. Whoever deletes the screen
// calls Join first: a thread that never started is then kept from starting,
// and a running routine is waited for (the window asks it to end with the
// close request beforehand).
//
// An exception that escapes the routine (a request that the user-interface
// thread could not answer, or the program ending while the routine waited
// for one) ends the routine as a return does; the thread then hands it to
// the process's handler of escaped exceptions, when one is installed.
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class WinManager;

// A document routine: takes the window's screen, returns an int nobody reads.
using DocumentRoutine = std::function<int(WinManager*)>;

class QzAppThread {
public:
    enum class ThreadState { NotStarted, Running, Finished };

    // Made suspended: the routine does not run until Resume.
    QzAppThread(DocumentRoutine routine, WinManager* screen);
    // Joins (see Join).
    ~QzAppThread();
    QzAppThread(const QzAppThread&) = delete;
    QzAppThread& operator=(const QzAppThread&) = delete;

    // Starts the routine; only the first call after construction does, and
    // none after Join.
    void Resume();

    // Waits until a started routine has returned; a thread not started yet
    // will never start. Safe to call more than once.
    void Join();

    ThreadState State() const { return state_.load(); }
    // The exception that ended the routine; none when it returned.
    std::exception_ptr Escaped() const;

    // What the program does with an exception that escaped a routine (the
    // program reports it as it reports one that escapes an event of its
    // windows). Called on the routine's thread; none installed: nothing.
    static void SetEscapedExceptionHandler(std::function<void(std::exception_ptr)> handler);
    bool Running() const { return State() == ThreadState::Running; }

    DocumentRoutine Routine;
    WinManager* TextScreen;

private:
    void Execute();

    std::mutex control_; // Resume and Join
    bool closed_ = false;
    std::atomic<ThreadState> state_{ThreadState::NotStarted};
    std::exception_ptr escaped_; // written before the state is Finished
    std::thread thread_;
};
