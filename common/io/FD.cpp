#include "common/io/FD.h"

#include "common/io/FdLog.h"
#include "common/io/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace sorvi::io {

namespace {

FdSystem& Installed()
{
    static FdSystem calls = DefaultFdSystem();
    return calls;
}

} // namespace

FdSystem DefaultFdSystem()
{
    FdSystem calls;
    calls.sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    calls.read = [](int fd, void* buffer, std::size_t n) { return ::read(fd, buffer, n); };
    calls.write = [](int fd, const void* buffer, std::size_t n) { return ::write(fd, buffer, n); };
    return calls;
}

FdSystem SetFdSystem(FdSystem calls)
{
    const FdSystem real = DefaultFdSystem();
    if (!calls.sleep)
        calls.sleep = real.sleep;
    if (!calls.read)
        calls.read = real.read;
    if (!calls.write)
        calls.write = real.write;
    return std::exchange(Installed(), std::move(calls));
}

} // namespace sorvi::io

namespace {

// Share modes as advisory locks. Every handle holds a read lock on the
// "has" byte of each access it has and on the "denies" byte of each access
// it does not share; a new handle conflicts with another one that denies an
// access it asks for or that has an access it does not share. Locks are taken
// before the check, so of two handles opened at the same moment at least one
// sees the other (both may fail and retry; never both succeed wrongly).
constexpr off_t kLockBase = static_cast<off_t>(0x7FFFFFFFFFFFFF00LL);
constexpr off_t kHasRead = kLockBase + 0;
constexpr off_t kHasWrite = kLockBase + 1;
constexpr off_t kDeniesRead = kLockBase + 2;
constexpr off_t kDeniesWrite = kLockBase + 3;

enum class LockResult { Held, Conflict, Unsupported };

LockResult HoldByte(int fd, off_t byte)
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return LockResult::Held;
    return (errno == EAGAIN || errno == EACCES) ? LockResult::Conflict : LockResult::Unsupported;
}

// True when a handle other than fd's holds a lock on the byte.
bool OthersHold(int fd, off_t byte)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

// Takes fd's share locks and checks them against the other handles. False
// with errno EBUSY on a conflict. A file system without these locks keeps
// no share modes.
bool TakeShareLocks(int fd, std::int32_t access, std::int32_t share)
{
    const bool hasRead = (access & FD::AccessRead) != 0;
    const bool hasWrite = (access & FD::AccessWrite) != 0;
    const bool deniesRead = (share & FD::ShareRead) == 0;
    const bool deniesWrite = (share & FD::ShareWrite) == 0;
    const std::pair<bool, off_t> held[] = {
        {hasRead, kHasRead}, {hasWrite, kHasWrite}, {deniesRead, kDeniesRead}, {deniesWrite, kDeniesWrite}};
    for (const auto& [wanted, byte] : held) {
        if (!wanted)
            continue;
        switch (HoldByte(fd, byte)) {
        case LockResult::Held: break;
        case LockResult::Conflict: errno = EBUSY; return false;
        case LockResult::Unsupported: return true;
        }
    }
    const std::pair<bool, off_t> checked[] = {
        {hasRead, kDeniesRead}, {hasWrite, kDeniesWrite}, {deniesRead, kHasRead}, {deniesWrite, kHasWrite}};
    for (const auto& [wanted, byte] : checked) {
        if (wanted && OthersHold(fd, byte)) {
            errno = EBUSY;
            return false;
        }
    }
    return true;
}

// Opens the path with the mode: a regular file only; truncated only after
// the share check passed. None with errno set on failure.
sorvi::platform::UniqueFd OpenWithMode(const std::filesystem::path& path, std::int32_t access, std::int32_t share,
                                       std::int32_t disposition)
{
    if (access < 0 || share < 0 || (disposition != FD::CreateOrTruncate && disposition != FD::ExistingOnly)) {
        errno = EINVAL;
        return {};
    }
    // Read locks need a readable handle, so every handle can read; a
    // truncating one must also be able to write.
    const bool writes = (access & FD::AccessWrite) != 0 || disposition == FD::CreateOrTruncate;
    int flags = writes ? O_RDWR : O_RDONLY;
    if (disposition == FD::CreateOrTruncate)
        flags |= O_CREAT;
    sorvi::platform::UniqueFd fd = sorvi::io::OpenRegularFile(path, flags, 0666);
    if (fd && TakeShareLocks(fd.Get(), access, share) &&
        (disposition != FD::CreateOrTruncate || ::ftruncate(fd.Get(), 0) == 0))
        return fd;
    return {}; // fd is closed with errno kept
}

// True for an open error that waiting cannot mend: the path names nothing,
// no file, or a file the user may not open.
bool Lasting(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ENXIO:
    case ELOOP:
    case ENAMETOOLONG:
    case EACCES:
    case EPERM:
    case EROFS:
    case EINVAL: return true;
    default: return false;
    }
}

} // namespace

FD::FD(std::filesystem::path name) : name_(std::move(name))
{
}

FD::~FD()
{
    Close();
}

bool FD::Exists() const
{
    struct stat st {};
    return ::stat(name_.c_str(), &st) == 0;
}

void FD::ForgetMode()
{
    access_ = -1;
    share_ = -1;
    disposition_ = -1;
}

bool FD::TryOpen()
{
    handle_ = OpenWithMode(name_, access_, share_, disposition_);
    return IsOpen();
}

void FD::Log(std::string_view event) const
{
    std::string line = TimeStamp();
    line += ' ';
    line += sorvi::io::PathForLog(name_);
    line += ' ';
    line += event;
    AppendLog(kFdLogFileName, line);
}

bool FD::Open(std::int32_t access, std::int32_t share, std::int32_t disposition, bool retry)
{
    if (IsOpen() && access == access_ && share == share_ && disposition == disposition_)
        return true;
    if (IsOpen())
        Close();
    access_ = access;
    share_ = share;
    disposition_ = disposition;
    int error = 0; // of the last attempt
    if (!TryOpen()) {
        error = errno;
        const int tries = !retry ? 0 : error == EBUSY ? kSharingRetries : Lasting(error) ? 0 : kOtherRetries;
        auto& calls = sorvi::io::Installed();
        for (int cnt = 0; cnt < tries; ++cnt) {
            if (TryOpen()) {
                if (cnt > 0)
                    Log("FD.open success");
                break;
            }
            error = errno;
            Log("FD.open reTry  error=" + FormatLastError(error) + " cnt=" + std::to_string(cnt));
            calls.sleep(kRetryPause);
        }
    }
    lastSeekPosition_ = 0;
    if (retry && !IsOpen())
        Log("FD.open error  can not open!!");
    if (!IsOpen()) {
        ForgetMode();
        errno = error;
    }
    return IsOpen();
}

bool FD::CreateEmpty()
{
    sorvi::platform::UniqueFd fd = OpenWithMode(name_, 0, 0, CreateOrTruncate);
    return fd && fd.Close() == 0;
}

int FD::Close()
{
    ForgetMode();
    if (!IsOpen())
        return 0;
    handle_.Reset();
    return 1;
}

std::size_t FD::Read(void* buffer, std::size_t n)
{
    if (!IsOpen()) {
        Log("FD.Read error INVALID_HANDLE_VALUE");
        return 0;
    }
    lastSeekPosition_ = ::lseek(handle_.Get(), 0, SEEK_CUR);
    auto& calls = sorvi::io::Installed();
    char* bytes = static_cast<char*>(buffer);
    for (int cnt = 0; cnt < kTransferAttempts; ++cnt) {
        std::size_t done = 0;
        bool ok = true;
        while (done < n) {
            const ssize_t got = calls.read(handle_.Get(), bytes + done, n - done);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            if (got == 0)
                break; // end of the file
            done += static_cast<std::size_t>(got);
        }
        if (ok) {
            if (cnt > 0)
                Log("FD.Read success cnt=" + std::to_string(cnt));
            return done;
        }
        const int error = errno;
        Log("FD.Read !result error=" + FormatLastError(error) + " cnt=" + std::to_string(cnt));
        ::lseek(handle_.Get(), lastSeekPosition_, SEEK_SET);
    }
    return 0;
}

std::size_t FD::Write(const void* buffer, std::size_t n)
{
    if (!IsOpen()) {
        Log("FD.Write error INVALID_HANDLE_VALUE");
        return 0;
    }
    lastSeekPosition_ = ::lseek(handle_.Get(), 0, SEEK_CUR);
    auto& calls = sorvi::io::Installed();
    const char* bytes = static_cast<const char*>(buffer);
    for (int cnt = 0; cnt < kTransferAttempts; ++cnt) {
        std::size_t done = 0;
        bool ok = true;
        while (done < n) {
            const ssize_t put = calls.write(handle_.Get(), bytes + done, n - done);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            if (put == 0) {
                errno = EIO;
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(put);
        }
        if (ok) {
            if (cnt > 0)
                Log("FD.Write success cnt=" + std::to_string(cnt));
            return done;
        }
        const int error = errno;
        Log("FD.Write !result error=" + FormatLastError(error) + " cnt=" + std::to_string(cnt));
        ::lseek(handle_.Get(), lastSeekPosition_, SEEK_SET);
    }
    return 0;
}

int FD::Seek(off_t position)
{
    if (IsOpen())
        ::lseek(handle_.Get(), position, SEEK_SET);
    lastSeekPosition_ = position;
    return 1;
}
