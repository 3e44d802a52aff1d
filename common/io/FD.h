#pragma once
// FD: one file handle whose open, read and write keep trying while another
// program holds the file, leaving a line in the log "FD error.txt" (see
// io/FdLog.h) for every retry and failure.
//
// Share modes are kept with advisory open-file-description locks
// (fcntl F_OFD_SETLK) on a few bytes far beyond any real file data, so they
// bind every FD in this and in other processes, but not programs that open
// the file without FD. Opening a file with an access that an open handle
// does not share, or with a share that does not cover an open handle's
// access, fails as a sharing violation (errno EBUSY) and is retried.
#include "platform/UniqueFd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/types.h>

class FD {
public:
    // Access and share bits, and the two dispositions.
    static constexpr std::int32_t AccessRead = 1;
    static constexpr std::int32_t AccessWrite = 2;
    static constexpr std::int32_t ShareRead = 1;
    static constexpr std::int32_t ShareWrite = 2;
    static constexpr std::int32_t CreateOrTruncate = 2;
    static constexpr std::int32_t ExistingOnly = 3;

    // Open attempts after the first failure: sharing conflicts, other errors
    // that may pass (too many open files, an I/O error, ...). An error that
    // cannot go away by waiting (no such file or folder, a folder or other
    // entry that is no file, no permission, a symbolic-link loop) is not
    // retried.
    static constexpr int kSharingRetries = 500;
    static constexpr int kOtherRetries = 10;
    static constexpr std::chrono::milliseconds kRetryPause{200};
    // Attempts of one read or write.
    static constexpr int kTransferAttempts = 10;

    // Nothing is opened.
    explicit FD(std::filesystem::path name);
    ~FD();
    FD(const FD&) = delete;
    FD& operator=(const FD&) = delete;

    // True when the name exists (any kind of entry).
    bool Exists() const;

    // Opens with the given mode. An open handle with exactly this mode is
    // kept; one with another mode is closed first. With retry, a failed open
    // is tried again (see kSharingRetries) with a pause between tries, each
    // logged, and a final failure is logged too. False with errno set to the
    // error of the last attempt.
    bool Open(std::int32_t access, std::int32_t share, std::int32_t disposition, bool retry);
    bool OpenRead(bool retry = true) { return Open(AccessRead, ShareRead, ExistingOnly, retry); }
    bool OpenReadWrite(bool retry = true)
    {
        return Open(AccessRead | AccessWrite, ShareRead | ShareWrite, ExistingOnly, retry);
    }
    bool CreateAlways(bool retry = true)
    {
        return Open(AccessRead | AccessWrite, ShareRead | ShareWrite, CreateOrTruncate, retry);
    }
    // Creates or truncates the file with no access and no sharing and closes
    // it at once. No retries, no log.
    bool CreateEmpty();

    // 1 when a handle was closed, 0 when none was open.
    int Close();

    // Bytes read (fewer than n at the end of the file), 0 on failure. A
    // failed attempt goes back to where the read started and tries again.
    std::size_t Read(void* buffer, std::size_t n);
    // Bytes written (n), 0 on failure; retried like Read.
    std::size_t Write(const void* buffer, std::size_t n);
    // Moves to position from the start of the file. Returns 1.
    int Seek(off_t position);

    bool IsOpen() const { return static_cast<bool>(handle_); }
    int Handle() const { return handle_.Get(); }
    const std::filesystem::path& Name() const { return name_; }
    off_t LastSeekPosition() const { return lastSeekPosition_; }
    std::int32_t Access() const { return access_; }
    std::int32_t Share() const { return share_; }
    std::int32_t Disposition() const { return disposition_; }

private:
    bool TryOpen();
    void ForgetMode();
    void Log(std::string_view event) const;

    sorvi::platform::UniqueFd handle_;
    off_t lastSeekPosition_ = 0;
    std::int32_t access_ = -1;
    std::int32_t share_ = -1;
    std::int32_t disposition_ = -1;
    std::filesystem::path name_;
};

namespace sorvi::io {

// The pause and the transfer calls that FD makes. Tests replace them to run
// the retry loops without waiting and to make a read or write fail.
struct FdSystem {
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<ssize_t(int fd, void* buffer, std::size_t n)> read;
    std::function<ssize_t(int fd, const void* buffer, std::size_t n)> write;
};

// The calls of the real system.
FdSystem DefaultFdSystem();
// Installs calls (empty members fall back to the real ones) and returns
// the set that was installed before. Not meant to be switched while FDs are
// in use on other threads.
FdSystem SetFdSystem(FdSystem calls);

} // namespace sorvi::io
