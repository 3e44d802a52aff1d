/*
 * Creates, accepts and connects Unix-domain stream sockets and moves text over them within
 * deadlines. The listener and the clients it accepts are non-blocking, but a connecting client's
 * socket is blocking. WriteWithin and ReadLineWithin therefore pass MSG_DONTWAIT on each call and
 * fall back to poll through WaitFor, up to a deadline fixed when they start.
 */
#include "platform/LocalSocket.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sorvi::platform {
namespace {

using LocalClock = std::chrono::steady_clock;

bool AddressOf(const std::filesystem::path& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string& native = path.native();
    // The path plus its terminating zero must fit in sun_path, so the longest path accepted is one
    // byte shorter than the field. An empty path is refused.
    if (native.empty() || native.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.c_str(), native.size() + 1);
    return true;
}

int MillisecondsLeft(LocalClock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - LocalClock::now()).count();
    // Clamped at zero, because a negative timeout would make poll wait without limit.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the events on fd until the deadline: true when they came.
bool WaitFor(int fd, short events, LocalClock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        if (ready > 0)
            return true;
        // An interrupted poll is retried with the time left worked out again, so signals do not
        // stretch the deadline.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

UniqueFd ListenOnLocalSocket(const std::filesystem::path& path)
{
    sockaddr_un address;
    if (!AddressOf(path, address))
        return {};
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket)
        return {};
    // Only a socket file may be replaced, never a file of another kind.
    struct stat existing;
    if (::lstat(path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode))
        ::unlink(path.c_str());
    // Made with no access for anyone, then opened to the user alone, so
    // that no other user can connect in between.
    const mode_t mask = ::umask(0777);
    const int bound = ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::umask(mask);
    // A backlog of 16 bounds the clients waiting to be accepted. Any failed step returns empty,
    // which closes the socket.
    if (bound != 0 || ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.Get(), 16) != 0)
        return {};
    return socket;
}

UniqueFd AcceptLocalClient(int listening)
{
    for (;;) {
        const int client = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // Only EINTR is retried. When no client waits, accept4 fails with EAGAIN, and the -1
        // becomes an empty descriptor.
        if (client >= 0 || errno != EINTR)
            return UniqueFd(client);
    }
}

UniqueFd ConnectToLocalSocket(const std::filesystem::path& path)
{
    sockaddr_un address;
    if (!AddressOf(path, address))
        return {};
    UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return {};
    int connected;
    do
        connected = ::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (connected != 0 && errno == EINTR);
    if (connected != 0)
        return {};
    return socket;
}

bool WriteWithin(int fd, std::string_view text, int milliseconds)
{
    const auto deadline = LocalClock::now() + std::chrono::milliseconds(milliseconds);
    while (!text.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE failure instead of a SIGPIPE that would
        // end the process.
        const ssize_t written = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline))
            continue;
        // A zero-byte send, any other error, or a deadline passed while waiting makes the call
        // fail; whatever was already sent stays sent.
        return false;
    }
    return true;
}

std::optional<std::string> ReadLineWithin(int fd, int milliseconds)
{
    const auto deadline = LocalClock::now() + std::chrono::milliseconds(milliseconds);
    std::string line;
    char c = 0;
    for (;;) {
        // Reads one byte at a time, so nothing past the line end is taken from the socket and the
        // next read starts at the next line.
        const ssize_t got = ::recv(fd, &c, 1, MSG_DONTWAIT);
        if (got == 1) {
            line.push_back(c);
            if (c == '\n')
                return line;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLIN, deadline))
            continue;
        // A zero return (the peer closed) or a deadline that ran out drops any partial line.
        return std::nullopt;
    }
}

} // namespace sorvi::platform
