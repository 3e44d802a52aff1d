#include "io/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace sorvi::io {

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open()
{
    Discard();
    failed_ = false;
    error_ = 0;
    const auto folder = target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / ("." + target_.filename().string() + ".XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkstemp(buf.data());
    if (fd_ < 0) {
        failed_ = true;
        error_ = errno;
        return false;
    }
    tempPath_ = buf.data();
    // Keep the target's permissions when it exists; else the usual 0666 & ~umask.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0) {
        (void)::fchmod(fd_, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd_, 0666 & ~mask);
    }
    return true;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0 || failed_)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed_ = true;
            error_ = errno;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::Write(std::string_view bytes)
{
    return Write(bytes.data(), bytes.size());
}

bool AtomicFile::Commit()
{
    if (fd_ < 0 || failed_) {
        Discard();
        return false;
    }
    bool ok = ::fsync(fd_) == 0;
    if (!ok)
        error_ = errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error_ = errno;
    }
    fd_ = -1;
    if (ok && ::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        ok = false;
        error_ = errno;
    }
    if (!ok) {
        failed_ = true;
        ::unlink(tempPath_.c_str());
    }
    tempPath_.clear();
    return ok;
}

void AtomicFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view content)
{
    AtomicFile file(target);
    return file.Open() && file.Write(content) && file.Commit();
}

} // namespace sorvi::io
