#include "printing/pdf/PdfPageStore.h"

#include "printing/pdf/PdfOutput.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace sorvi::pdf {

PdfPageStore::PdfPageStore()
{
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : folder) / "sorvi-pdf-pages.XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_.Reset(::mkstemp(name.data()));
    if (!fd_) {
        error_ = errno;
        return;
    }
    ::unlink(name.data());
}

bool PdfPageStore::Fail(int error)
{
    if (error_ == 0)
        error_ = error;
    return false;
}

bool PdfPageStore::Clear()
{
    if (!fd_)
        return false;
    if (::ftruncate(fd_.Get(), 0) != 0)
        return Fail(errno);
    end_ = 0;
    return true;
}

bool PdfPageStore::Append(std::string_view bytes, std::uint64_t& offset)
{
    if (!fd_)
        return false;
    offset = end_;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    auto at = static_cast<off_t>(end_);
    while (left > 0) {
        const ssize_t n = ::pwrite(fd_.Get(), p, left, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        at += n;
    }
    end_ += bytes.size();
    return true;
}

bool PdfPageStore::CopyTo(PdfOutput& out, std::uint64_t offset, std::uint64_t length)
{
    if (!fd_)
        return false;
    std::vector<char> chunk(static_cast<std::size_t>(length < (1u << 16) ? length : (1u << 16)));
    while (length > 0) {
        const std::size_t want = length < chunk.size() ? static_cast<std::size_t>(length) : chunk.size();
        const ssize_t n = ::pread(fd_.Get(), chunk.data(), want, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Fail(errno);
        }
        if (n == 0)
            return Fail(EIO); // the file is shorter than what was parked in it
        out.Write(chunk.data(), static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
        length -= static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace sorvi::pdf
