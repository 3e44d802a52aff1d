#pragma once
// An owned file descriptor: closed when the holder goes, so that no path of
// a function can forget it. Closing through the holder keeps errno, so an
// error path may drop a descriptor and still report the error that led
// there. A writer that must know whether the close succeeded (a close can be
// the first to report a failed write) calls Close.
#include <utility>

namespace sorvi::platform {

class UniqueFd {
public:
    UniqueFd() = default;
    // Takes fd; a negative value holds nothing.
    explicit UniqueFd(int fd) noexcept : fd_(fd < 0 ? -1 : fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (&other != this)
            Reset(other.Release());
        return *this;
    }
    ~UniqueFd() { Reset(); }

    int Get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Gives the descriptor up without closing it.
    int Release() noexcept { return std::exchange(fd_, -1); }
    // Closes the descriptor held, if any (errno is kept), and takes fd.
    void Reset(int fd = -1) noexcept;
    // Closes the descriptor held: 0, or -1 with errno set when the close
    // failed. 0 when nothing was held.
    int Close() noexcept;

private:
    int fd_ = -1;
};

} // namespace sorvi::platform
