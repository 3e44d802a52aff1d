#include "common/io/InputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvi::io {

int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode)
{
    // Without O_NONBLOCK the open of a FIFO would wait for a writer. The kind
    // of entry is checked on the opened handle, so it cannot change between
    // the check and the use.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0)
        return -1;
    const auto fail = [fd](int error) {
        ::close(fd);
        errno = error;
        return -1;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        return fail(ENXIO);
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return fail(errno);
    return fd;
}

InputFile OpenInputFile(const std::filesystem::path& path)
{
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "r");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return InputFile(file);
}

} // namespace sorvi::io
