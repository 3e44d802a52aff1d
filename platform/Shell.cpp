#include "platform/Shell.h"

#include "platform/UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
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

    // Everything the children need is prepared before fork: between fork and
    // exec only async-signal-safe calls are made.
    std::vector<std::string> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(program);
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(storage.size() + 1);
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    // The program ignores SIGXFSZ for itself (ProcessSignals.h); the
    // programs it starts get the default.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);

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
        if (child == 0) {
            ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
            ::sigaction(SIGXFSZ, &defaultAction, nullptr);
            ::execv(resolved.c_str(), argv.data());
            WriteErrno(reportWrite.Get(), errno);
            ::_exit(127);
        }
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

XdgOpenShell::XdgOpenShell(std::string program, ProgramStarter starter)
    : program_(std::move(program)), starter_(std::move(starter))
{
}

bool XdgOpenShell::Open(const std::string& target)
{
    if (!MayOpen(target))
        return false;
    std::error_code ec;
    const std::filesystem::path asPath(target);
    if (std::filesystem::exists(asPath, ec)) {
        const std::filesystem::path absolute = std::filesystem::absolute(asPath, ec);
        if (ec)
            return false;
        return starter_(program_, {absolute.string()});
    }
    return starter_(program_, {target});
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
