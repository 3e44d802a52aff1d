#pragma once
// Where the content of finished pages waits until the document is written.
// Pages are copied end to end into blocks of memory up to a limit (4 MiB,
// some 1,400 pages of an estimate) and go to a scratch file in one write
// whenever the next page would pass it, so memory stays bounded however many
// pages a document has, and a document that fits under the limit never
// touches the disk. The scratch file is a private file of this process:
// created with mode 0600 in the temporary folder and unlinked at once, so
// no other program can open it and nothing is left behind, whatever happens
// to the process.
#include "platform/UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::pdf {

class PdfOutput;

class PdfPageStore {
public:
    // Bytes kept in memory before they are written to the scratch file.
    static constexpr std::size_t kDefaultMemoryLimit = std::size_t{4} << 20;

    // Creates the scratch file; see IsOpen.
    explicit PdfPageStore(std::size_t memoryLimit = kDefaultMemoryLimit);
    PdfPageStore(const PdfPageStore&) = delete;
    PdfPageStore& operator=(const PdfPageStore&) = delete;

    bool IsOpen() const { return static_cast<bool>(fd_); }
    // errno of the first failure, 0 when none.
    int Error() const { return error_; }

    // Empties the store.
    bool Clear();
    // Appends bytes at the end; offset receives where they start. False
    // when bytes had to go to the scratch file and that write failed.
    bool Append(std::string_view bytes, std::uint64_t& offset);
    // Copies length bytes from offset to the output. Bytes held in memory
    // are passed on in place: they stay valid while the store lives and
    // nothing is appended to it.
    bool CopyTo(PdfOutput& out, std::uint64_t offset, std::uint64_t length);

    // Bytes written to the scratch file so far.
    std::uint64_t BytesInFile() const { return fileEnd_; }

private:
    static constexpr std::size_t kBlockSize = std::size_t{64} << 10;

    bool Fail(int error);
    // Moves what is in memory to the scratch file.
    bool Spill();
    bool WriteToFile(std::string_view bytes);
    bool CopyFromFile(PdfOutput& out, std::uint64_t offset, std::uint64_t length);
    // Block size, or the limit when that is smaller.
    std::size_t BlockSize() const { return memoryLimit_ < kBlockSize ? memoryLimit_ : kBlockSize; }

    sorvi::platform::UniqueFd fd_;
    std::size_t memoryLimit_;
    // The bytes from fileEnd_ on, block after block; blocks are kept for
    // reuse after a spill.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t memoryBytes_ = 0;
    std::uint64_t fileEnd_ = 0; // bytes in the scratch file
    int error_ = 0;
};

} // namespace sorvi::pdf
