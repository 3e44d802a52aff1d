#include "platform/UniqueFd.h"

#include <cerrno>
#include <unistd.h>

namespace sorvi::platform {

void UniqueFd::Reset(int fd) noexcept
{
    const int error = errno;
    Close();
    errno = error;
    fd_ = fd < 0 ? -1 : fd;
}

int UniqueFd::Close() noexcept
{
    const int fd = Release();
    // Linux frees the descriptor even when close reports an error (EINTR
    // included), so it is never closed twice.
    return fd < 0 ? 0 : ::close(fd);
}

} // namespace sorvi::platform
