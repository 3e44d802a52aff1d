#include "platform/Shell.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace sorvi::platform {

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program's path: as given when it holds a '/', else the first
// executable of that name in $PATH. Empty when there is none.
std::string ResolveProgram(const std::string& program)
{
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string();
    const char* env = std::getenv("PATH");
    const std::string_view path = (env && *env) ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view dir = path.substr(start, end - start);
        const std::string candidate =
            (std::filesystem::path(dir.empty() ? std::string_view(".") : dir) / program).string();
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

void WriteErrno(int fd, int error)
{
    const char* p = reinterpret_cast<const char*>(&error);
    std::size_t left = sizeof error;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// The program's name and arguments as execv takes them, made before fork:
// between fork and exec only async-signal-safe calls are made.
class ExecArguments {
public:
    ExecArguments(const std::string& program, const std::vector<std::string>& arguments)
    {
        storage_.reserve(arguments.size() + 1);
        storage_.push_back(program);
        storage_.insert(storage_.end(), arguments.begin(), arguments.end());
        argv_.reserve(storage_.size() + 1);
        for (std::string& s : storage_)
            argv_.push_back(s.data());
        argv_.push_back(nullptr);
    }
    char* const* Argv() const { return argv_.data(); }

private:
    std::vector<std::string> storage_;
    std::vector<char*> argv_;
};

// In a forked child: the signal state a program expects (nothing blocked;
// SIGXFSZ, which this program ignores, back to its default action), then
// the program. An exec failure is written to reportFd as errno.
[[noreturn]] void ExecProgram(const std::string& resolved, const ExecArguments& arguments, int reportFd)
{
    sigset_t noSignals;
    sigemptyset(&noSignals);
    ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    ::sigaction(SIGXFSZ, &defaultAction, nullptr);
    ::execv(resolved.c_str(), arguments.Argv());
    WriteErrno(reportFd, errno);
    ::_exit(127);
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    const auto startsWith = [&text](std::string_view prefix) {
        if (text.size() <= prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

bool MayOpen(const std::string& target)
{
    if (target.empty())
        return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(target), ec) || IsWebAddress(target);
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments)
{
    const std::string resolved = ResolveProgram(program);
    if (resolved.empty())
        return false;

    const ExecArguments argv(program, arguments);

    // The write end reports an exec failure (errno); on success exec closes
    // it and the parent reads end-of-file.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    UniqueFd reportRead(ends[0]);
    UniqueFd reportWrite(ends[1]);

    const pid_t middle = ::fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        // _exit runs no destructors: the holders here only close by Reset,
        // which, like write, is async-signal-safe.
        reportRead.Reset();
        const pid_t child = ::fork();
        if (child < 0) {
            WriteErrno(reportWrite.Get(), errno);
            ::_exit(1);
        }
        if (child == 0)
            ExecProgram(resolved, argv, reportWrite.Get());
        ::_exit(0);
    }

    reportWrite.Reset();
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    std::size_t got = 0;
    char* p = reinterpret_cast<char*>(&error);
    while (got < sizeof error) {
        const ssize_t n = ::read(reportRead.Get(), p + got, sizeof error - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got == 0;
}

namespace {

// Reads an int written whole to fd; false when the pipe ended before it.
bool ReadWholeInt(int fd, int& value)
{
    std::size_t got = 0;
    char* p = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, p + got, sizeof value - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds watch)
{
    const std::string resolved = ResolveProgram(program);
    if (resolved.empty())
        return false;

    const ExecArguments argv(program, arguments);

    // The report pipe carries an exec failure (errno) and reaches end of
    // file when the program runs; the status pipe carries the program's
    // wait status when it ends.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    UniqueFd reportRead(ends[0]);
    UniqueFd reportWrite(ends[1]);
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    UniqueFd statusRead(ends[0]);
    UniqueFd statusWrite(ends[1]);

    // The middle process leaves at once, so that the watcher below belongs
    // to the init process and leaves no zombie behind; the watcher starts
    // the program and waits for it.
    const pid_t middle = ::fork();
    if (middle < 0)
        return false;
    if (middle == 0) {
        reportRead.Reset();
        statusRead.Reset();
        const pid_t watcher = ::fork();
        if (watcher < 0) {
            WriteErrno(reportWrite.Get(), errno);
            ::_exit(1);
        }
        if (watcher == 0) {
            const pid_t child = ::fork();
            if (child < 0) {
                WriteErrno(reportWrite.Get(), errno);
                ::_exit(1);
            }
            if (child == 0)
                ExecProgram(resolved, argv, reportWrite.Get());
            // The watcher may outlive the caller: it keeps none of its files
            // (a listening socket or a lock held on would outlive it too).
            const int keep = statusWrite.Get();
            if (keep > 0)
                ::close_range(0, static_cast<unsigned>(keep) - 1, 0);
            ::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
            ::signal(SIGPIPE, SIG_IGN); // the caller may have stopped listening
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            WriteErrno(keep, status);
            ::_exit(0);
        }
        ::_exit(0);
    }

    reportWrite.Reset();
    statusWrite.Reset();
    int middleStatus = 0;
    while (::waitpid(middle, &middleStatus, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    if (ReadWholeInt(reportRead.Get(), error))
        return false; // not started

    const auto deadline = std::chrono::steady_clock::now() + watch;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{statusRead.Get(), POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true; // still running after the watch
        int status = 0;
        if (!ReadWholeInt(statusRead.Get(), status))
            return true; // the watcher is gone: nothing was seen to fail
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
}

XdgOpenShell::XdgOpenShell(std::string program, ProgramStarter starter, ProgramStarter watchedStarter)
    : program_(std::move(program)), starter_(std::move(starter)), watchedStarter_(std::move(watchedStarter))
{
}

ProgramStarter XdgOpenShell::WatchedStarter()
{
    return [](const std::string& program, const std::vector<std::string>& arguments) {
        return StartWatched(program, arguments);
    };
}

bool XdgOpenShell::Open(const std::string& target)
{
    return OpenWith(starter_, target);
}

bool XdgOpenShell::OpenWatched(const std::string& target)
{
    return OpenWith(watchedStarter_, target);
}

bool XdgOpenShell::OpenWith(const ProgramStarter& starter, const std::string& target)
{
    if (!MayOpen(target) || !starter)
        return false;
    std::error_code ec;
    const std::filesystem::path asPath(target);
    if (std::filesystem::exists(asPath, ec)) {
        const std::filesystem::path absolute = std::filesystem::absolute(asPath, ec);
        if (ec)
            return false;
        return starter(program_, {absolute.string()});
    }
    return starter(program_, {target});
}

bool RecordingShell::Open(const std::string& target)
{
    std::lock_guard lock(mutex_);
    opened_.push_back(target);
    return result_;
}

void RecordingShell::SetResult(bool result)
{
    std::lock_guard lock(mutex_);
    result_ = result;
}

std::vector<std::string> RecordingShell::Opened() const
{
    std::lock_guard lock(mutex_);
    return opened_;
}

} // namespace sorvi::platform
