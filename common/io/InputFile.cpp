#include "common/io/InputFile.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorvi::io {

platform::UniqueFd OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode)
{
    // Without O_NONBLOCK the open of a FIFO would wait for a writer. The kind
    // of entry is checked on the opened handle, so it cannot change between
    // the check and the use. On a failure the handle is closed with errno
    // kept.
    platform::UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
    if (!fd)
        return fd;
    const auto fail = [](int error) {
        errno = error;
        return platform::UniqueFd();
    };
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        return fail(ENXIO);
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return fail(errno);
    return fd;
}

namespace {

std::mutex g_openerMutex;
InputFileOpener g_opener;
std::atomic<bool> g_openerInstalled{false};

} // namespace

InputFileOpener SetInputFileOpener(InputFileOpener opener)
{
    std::lock_guard lock(g_openerMutex);
    g_openerInstalled.store(static_cast<bool>(opener));
    return std::exchange(g_opener, std::move(opener));
}

InputFile OpenInputFile(const std::filesystem::path& path)
{
    if (g_openerInstalled.load()) {
        InputFileOpener opener;
        {
            std::lock_guard lock(g_openerMutex);
            opener = g_opener;
        }
        if (opener)
            return opener(path);
    }
    platform::UniqueFd fd = OpenRegularFile(path, O_RDONLY);
    if (!fd)
        return nullptr;
    InputFile file(::fdopen(fd.Get(), "r"));
    if (file != nullptr)
        fd.Release(); // the stream closes it now
    return file;
}

std::optional<std::string> ReadWholeFileBounded(const std::filesystem::path& path, std::size_t maxBytes)
{
    InputFile file = OpenInputFile(path);
    if (!file)
        return std::nullopt;
    // The error is kept across the close, so that a caller can tell a file
    // that is not there from one that could not be read.
    const auto fail = [&file](int error) -> std::optional<std::string> {
        file.reset();
        errno = error;
        return std::nullopt;
    };
    std::string text;
    char buffer[16384];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, got);
        if (text.size() > maxBytes)
            return fail(EFBIG);
    }
    if (std::ferror(file.get()))
        return fail(errno != 0 ? errno : EIO);
    return text;
}

} // namespace sorvi::io
