#include "printing/pdf/PdfPageStore.h"

#include "printing/pdf/PdfOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace sorvi::pdf {

PdfPageStore::PdfPageStore(std::size_t memoryLimit) : memoryLimit_(memoryLimit)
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
    pieces_.clear();
    pieceStarts_.clear();
    memoryBytes_ = 0;
    if (fileEnd_ > 0 && ::ftruncate(fd_.Get(), 0) != 0)
        return Fail(errno);
    fileEnd_ = 0;
    return true;
}

bool PdfPageStore::WriteToFile(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    auto at = static_cast<off_t>(fileEnd_);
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
    fileEnd_ += bytes.size();
    return true;
}

bool PdfPageStore::Spill()
{
    if (pieces_.empty())
        return true;
    std::string all;
    all.reserve(memoryBytes_);
    for (const std::string& piece : pieces_)
        all += piece;
    pieces_.clear();
    pieceStarts_.clear();
    memoryBytes_ = 0;
    return WriteToFile(all);
}

bool PdfPageStore::Append(std::string&& bytes, std::uint64_t& offset)
{
    if (!fd_)
        return false;
    offset = fileEnd_ + memoryBytes_;
    if (bytes.empty())
        return true;
    // Over the limit: what is in memory goes to the file first, then the new
    // bytes join it in memory, or follow it to the file when they alone pass
    // the limit.
    if (memoryBytes_ + bytes.size() > memoryLimit_) {
        if (!Spill())
            return false;
        if (bytes.size() > memoryLimit_) {
            const bool written = WriteToFile(bytes);
            bytes.clear();
            return written;
        }
    }
    pieceStarts_.push_back(offset);
    memoryBytes_ += bytes.size();
    pieces_.push_back(std::move(bytes));
    bytes.clear();
    return true;
}

bool PdfPageStore::Append(std::string_view bytes, std::uint64_t& offset)
{
    return Append(std::string(bytes), offset);
}

bool PdfPageStore::CopyFromFile(PdfOutput& out, std::uint64_t offset, std::uint64_t length)
{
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

bool PdfPageStore::CopyTo(PdfOutput& out, std::uint64_t offset, std::uint64_t length)
{
    if (!fd_)
        return false;
    if (offset + length > fileEnd_ + memoryBytes_)
        return Fail(EIO); // more than was parked
    if (offset < fileEnd_) {
        const std::uint64_t inFile = length < fileEnd_ - offset ? length : fileEnd_ - offset;
        if (!CopyFromFile(out, offset, inFile))
            return false;
        offset += inFile;
        length -= inFile;
    }
    if (length == 0)
        return true;
    // The piece that holds offset, then the ones after it.
    auto at = static_cast<std::size_t>(std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), offset) -
                                       pieceStarts_.begin() - 1);
    while (length > 0) {
        const std::string& piece = pieces_[at];
        const auto from = static_cast<std::size_t>(offset - pieceStarts_[at]);
        const std::size_t take = length < piece.size() - from ? static_cast<std::size_t>(length) : piece.size() - from;
        out.Write(piece.data() + from, take);
        offset += take;
        length -= take;
        ++at;
    }
    return true;
}

} // namespace sorvi::pdf
