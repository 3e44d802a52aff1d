#include "platform/ProcessSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace sorvi::platform {

namespace {

// The program's end of the signal (read by its event loop) and the watch's
// (read by the thread that ends the process after the grace). Written only
// by the handler; never closed.
int notifyWrite = -1;
int watchWrite = -1;

extern "C" void OnTerminate(int)
{
    const int saved = errno;
    const char byte = 1;
    // Full pipes (many signals) drop the byte: one is enough.
    [[maybe_unused]] const auto toProgram = ::write(notifyWrite, &byte, 1);
    [[maybe_unused]] const auto toWatch = ::write(watchWrite, &byte, 1);
    errno = saved;
}

// The program's ordered end has begun.
std::atomic<bool> underWay{false};

// Waits for the first SIGTERM, then gives the program the grace to begin its
// ordered end and the limit to end, and ends the process should it still
// run.
void Watch(int watchRead, std::chrono::milliseconds grace, std::chrono::milliseconds limit)
{
    char byte = 0;
    for (;;) {
        const ssize_t n = ::read(watchRead, &byte, 1);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        return; // cannot happen: the write end stays open
    }
    std::this_thread::sleep_for(grace);
    if (underWay.load())
        std::this_thread::sleep_for(limit > grace ? limit - grace : std::chrono::milliseconds(0));
    ::_exit(128 + SIGTERM);
}

} // namespace

void IgnoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

int WatchTermination(std::chrono::milliseconds grace, std::chrono::milliseconds limit)
{
    int notify[2];
    int watch[2];
    if (::pipe2(notify, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    // The watch's read end blocks: its thread sleeps in it.
    if (::pipe2(watch, O_CLOEXEC) != 0) {
        ::close(notify[0]);
        ::close(notify[1]);
        return -1;
    }
    ::fcntl(watch[1], F_SETFL, O_NONBLOCK);
    notifyWrite = notify[1];
    watchWrite = watch[1];
    // The thread lives as long as the process; the process's end ends it.
    std::thread(Watch, watch[0], grace, limit).detach();
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    return notify[0];
}

void TerminationUnderWay()
{
    underWay.store(true);
}

} // namespace sorvi::platform
