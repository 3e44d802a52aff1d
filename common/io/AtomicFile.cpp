#include "common/io/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>

namespace sorvi::io {

namespace {

using platform::UniqueFd;

constexpr std::string_view kTempMarker = ".sorvi-";
constexpr std::string_view kTempLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 6;
constexpr int kCreateAttempts = 100;
static_assert(1 + kTempMarker.size() + kTempRandomLength == kTempNameExtra);
// Links followed before a chain is taken for a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

// "." + the target's name + the marker: every temporary name of the target
// begins with it.
std::string TempPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + std::string(kTempMarker);
}

bool IsTempName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kTempRandomLength || name.substr(0, prefix.size()) != prefix)
        return false;
    return name.substr(prefix.size()).find_first_not_of(kTempLetters) == std::string_view::npos;
}

std::string RandomLetters()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits))
        bits = std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32);
    std::string letters;
    for (std::size_t i = 0; i < kTempRandomLength; ++i) {
        letters += kTempLetters[bits % kTempLetters.size()];
        bits /= kTempLetters.size();
    }
    return letters;
}

// True when the user may not write the existing target: no write permission
// for the effective user, or no write bit at all (which even root, who may
// write anything, takes as a file marked read-only).
bool WriteForbidden(const std::filesystem::path& target, const struct stat& st)
{
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

struct FolderCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

// Removes the temporary files of the target that no save holds locked: those
// of saves that were killed. A live save locks its file before anyone can
// take it for stale (see CreateLockedTemp).
void RemoveStaleTemps(const std::filesystem::path& target)
{
    const std::filesystem::path folder = FolderOf(target);
    const std::string prefix = TempPrefix(target);
    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd)
        return;
    const std::unique_ptr<DIR, FolderCloser> dir(::fdopendir(folderFd.Get()));
    if (dir == nullptr)
        return;
    const int dirFd = folderFd.Release(); // the listing closes it now
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTempName(entry->d_name, prefix))
            continue;
        const UniqueFd fd(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!fd)
            continue;
        struct stat opened {};
        struct stat named {};
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && ::fstat(fd.Get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
}

// Creates a new temporary file beside the target with the mode of a normal
// create and locks it. A file that a cleaning save removed between the
// create and the lock is given up for another name. The descriptor, or none
// with errno set.
UniqueFd CreateLockedTemp(const std::filesystem::path& target, std::string& path)
{
    const std::string base = (FolderOf(target) / TempPrefix(target)).string();
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        path = base + RandomLetters();
        UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!fd) {
            if (errno == EEXIST)
                continue;
            return fd;
        }
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue; // a cleaning save holds it and removes it
        // Any other flock failure: a file system without flock, where nobody
        // can take the file for stale.
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) {
            const int error = errno;
            ::unlink(path.c_str());
            errno = error;
            return {};
        }
        if (st.st_nlink == 0)
            continue; // removed by a cleaning save before we held the lock
        return fd;
    }
    errno = EEXIST;
    return {};
}

// The file that a save of the path replaces: the path itself, or, when it is
// a symbolic link, the end of its chain, so that the save changes the linked
// file and the link stays. A relative link is read from the link's folder;
// the path is joined as it stands (not tidied), so that ".." steps out of
// the folder the link really is in, as the system reads it. A link whose
// end is missing gives that missing path: the save creates the file there.
// Nothing, with errno set, for a chain that loops or a link that cannot be
// read.
std::optional<std::filesystem::path> ResolveLinks(const std::filesystem::path& path)
{
    std::filesystem::path current = path;
    for (int followed = 0;; ++followed) {
        struct stat st {};
        // A path that cannot be looked at is written as it is: creating the
        // temporary file or the rename reports why.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (followed == kMaxLinks) {
            errno = ELOOP;
            return std::nullopt;
        }
        // A link's size is the length of its text; a link changed meanwhile
        // may have grown, so the buffer holds one byte more to notice it.
        std::string text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t length = 0;
        for (;;) {
            length = ::readlink(current.c_str(), text.data(), text.size());
            if (length < 0)
                return std::nullopt;
            if (static_cast<std::size_t>(length) < text.size())
                break;
            text.resize(text.size() * 2);
        }
        text.resize(static_cast<std::size_t>(length));
        const std::filesystem::path link(text);
        current = link.is_absolute() || !current.has_parent_path() ? link : current.parent_path() / link;
    }
}

} // namespace

void FlushFolder(const std::filesystem::path& folder)
{
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        (void)::fsync(fd.Get());
}

AtomicFile::AtomicFile(std::filesystem::path target, Durability durability)
    : target_(std::move(target)), durability_(durability)
{
}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Fail(int error)
{
    failed_ = true;
    if (error_ == 0)
        error_ = error;
    return false;
}

bool AtomicFile::Open()
{
    Discard();
    failed_ = false;
    error_ = 0;
    const std::optional<std::filesystem::path> resolved = ResolveLinks(target_);
    if (!resolved)
        return Fail(errno);
    file_ = *resolved;
    struct stat st {};
    const bool exists = ::stat(file_.c_str(), &st) == 0;
    if (exists && S_ISREG(st.st_mode) && WriteForbidden(file_, st))
        return Fail(EACCES);
    if (durability_ != Durability::Scratch)
        RemoveStaleTemps(file_);
    std::string path;
    fd_ = CreateLockedTemp(file_, path);
    if (!fd_)
        return Fail(errno);
    tempPath_ = std::move(path);
    // Keep the target's permissions when it exists; a new file has those of
    // a normal create.
    if (exists)
        (void)::fchmod(fd_.Get(), st.st_mode & 07777);
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (!fd_ || failed_)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_.Get(), p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::Write(std::span<const std::string_view> pieces)
{
    if (!fd_ || failed_)
        return false;
    constexpr std::size_t kPiecesPerCall = 1024; // what every system takes
    iovec vectors[kPiecesPerCall];
    std::size_t next = 0; // the first piece not yet in vectors
    std::size_t skip = 0; // bytes of that piece already written
    while (next < pieces.size()) {
        std::size_t count = 0;
        std::size_t bytes = 0;
        for (std::size_t i = next; i < pieces.size() && count < kPiecesPerCall; ++i, ++count) {
            const std::size_t from = i == next ? skip : 0;
            vectors[count].iov_base = const_cast<char*>(pieces[i].data() + from);
            vectors[count].iov_len = pieces[i].size() - from;
            bytes += vectors[count].iov_len;
        }
        const ssize_t n = ::writev(fd_.Get(), vectors, static_cast<int>(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (n == 0 && bytes > 0)
            return Fail(EIO); // no progress
        // Past the pieces written whole, into the one written in part.
        auto written = static_cast<std::size_t>(n);
        while (next < pieces.size() && written >= pieces[next].size() - skip) {
            written -= pieces[next].size() - skip;
            skip = 0;
            ++next;
        }
        skip += written;
    }
    return true;
}

bool AtomicFile::Write(std::string_view bytes)
{
    return Write(bytes.data(), bytes.size());
}

bool AtomicFile::Commit()
{
    if (!fd_ || failed_) {
        Discard();
        return false;
    }
    // The lock belongs to the open file, so a second descriptor of it keeps
    // the lock after the close, until the rename is done.
    lockFd_.Reset(::fcntl(fd_.Get(), F_DUPFD_CLOEXEC, 0));
    bool ok = lockFd_ || Fail(errno);
    const bool durable = durability_ != Durability::Scratch;
    if (ok && durable && ::fsync(fd_.Get()) != 0)
        ok = Fail(errno);
    // The close can be the first to report a failed write.
    if (fd_.Close() != 0 && ok)
        ok = Fail(errno);
    if (ok && ::rename(tempPath_.c_str(), file_.c_str()) != 0)
        ok = Fail(errno);
    if (ok) {
        tempPath_.clear();
        if (durability_ == Durability::Durable)
            FlushFolder(FolderOf(file_));
    }
    Discard();
    return ok;
}

void AtomicFile::Discard()
{
    // The name goes while the lock is held, so no other save takes it for a
    // stale file meanwhile.
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    fd_.Reset();
    lockFd_.Reset();
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view content, Durability durability)
{
    AtomicFile file(target, durability);
    return file.Open() && file.Write(content) && file.Commit();
}

} // namespace sorvi::io
