/*
 * Keeps finished page bytes as one stream addressed by offset. The first fileEnd_ bytes live in
 * the scratch file and the rest in fixed-size memory blocks filled from the first. Append hands
 * out the offset and spills memory to the file when the limit would be passed. CopyTo reads the
 * file part in chunks and passes the memory part on in place. The errno of the first failure is
 * kept, and after a failed spill nothing more is held in memory.
 */
#include "printing/pdf/PdfPageStore.h"

#include "printing/pdf/PdfOutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace sorvi::pdf {

PdfPageStore::PdfPageStore(std::size_t memoryLimit) : memoryLimit_(memoryLimit)
{
    std::error_code ec;
    const auto folder = std::filesystem::temp_directory_path(ec);
    // Falls back to /tmp when the temporary folder cannot be found; mkstemp replaces the six X
    // characters, so it needs a writable, NUL-terminated copy of the pattern.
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
    memoryBytes_ = 0;
    // Memory blocks are kept for reuse and only counted empty; the file is truncated only when it
    // holds bytes.
    if (fileEnd_ > 0 && ::ftruncate(fd_.Get(), 0) != 0)
        return Fail(errno);
    fileEnd_ = 0;
    return true;
}

bool PdfPageStore::WriteToFile(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // pwrite at an explicit offset, so the descriptor's own position never matters; short writes
    // loop on and EINTR retries.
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
    const std::size_t blockSize = BlockSize();
    for (std::size_t block = 0; memoryBytes_ > 0; ++block) {
        const std::size_t size = memoryBytes_ < blockSize ? memoryBytes_ : blockSize;
        if (!WriteToFile(std::string_view(blocks_[block].get(), size))) {
            memoryBytes_ = 0; // the store is broken: nothing more is kept
            return false;
        }
        memoryBytes_ -= size;
    }
    return true;
}

bool PdfPageStore::Append(std::string_view bytes, std::uint64_t& offset)
{
    if (!fd_)
        return false;
    // The offset is the store's logical end, file bytes plus memory bytes: 8 MiB spilled and 10
    // bytes in memory give 8,388,618.
    offset = fileEnd_ + memoryBytes_;
    // Over the limit: what is in memory goes to the file first, then the new
    // bytes are kept in memory, or follow it to the file when they alone pass
    // the limit.
    if (memoryBytes_ + bytes.size() > memoryLimit_) {
        if (!Spill())
            return false;
        // With the 4 MiB default, a 5 MiB page follows the spill straight to the file and memory
        // stays empty.
        if (bytes.size() > memoryLimit_)
            return WriteToFile(bytes);
    }
    const std::size_t blockSize = BlockSize();
    while (!bytes.empty()) {
        // With 64 KiB blocks, memoryBytes_ of 70,000 gives block 1 at position 4,464.
        const std::size_t block = memoryBytes_ / blockSize;
        const std::size_t at = memoryBytes_ % blockSize;
        if (block == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        const std::size_t take = bytes.size() < blockSize - at ? bytes.size() : blockSize - at;
        std::memcpy(blocks_[block].get() + at, bytes.data(), take);
        memoryBytes_ += take;
        bytes.remove_prefix(take);
    }
    return true;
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
    // A range past the logical end fails with EIO before any byte is written.
    if (offset + length > fileEnd_ + memoryBytes_)
        return Fail(EIO); // more than was parked
    // A range may straddle the boundary: its front comes from the file, the rest from the blocks.
    if (offset < fileEnd_) {
        const std::uint64_t inFile = length < fileEnd_ - offset ? length : fileEnd_ - offset;
        if (!CopyFromFile(out, offset, inFile))
            return false;
        offset += inFile;
        length -= inFile;
    }
    const std::size_t blockSize = BlockSize();
    while (length > 0) {
        // Past the file part, offset is at or after fileEnd_, so this is its position within
        // memory.
        const auto inMemory = static_cast<std::size_t>(offset - fileEnd_);
        const std::size_t at = inMemory % blockSize;
        const std::size_t take = length < blockSize - at ? static_cast<std::size_t>(length) : blockSize - at;
        // The pieces point into blocks_, so the blocks must stay unchanged until out flushes.
        out.WriteInPlace(std::string_view(blocks_[inMemory / blockSize].get() + at, take));
        offset += take;
        length -= take;
    }
    return true;
}

} // namespace sorvi::pdf
