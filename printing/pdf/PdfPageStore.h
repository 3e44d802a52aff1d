#pragma once
// Where the content of finished pages waits until the document is written.
// Pages are kept in memory (their buffers taken over, not copied) up to a
// limit and go to a scratch file in one write whenever the next page would
// pass it, so memory stays bounded however many pages a document has, and a
// document that fits under the limit never touches the disk. The scratch file is a private file of this
// process: created with mode 0600 in the temporary folder and unlinked at
// once, so no other program can open it and nothing is left behind,
// whatever happens to the process.
#include "platform/UniqueFd.h"

#include <cstddef>
#include <cstdint>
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
    // The same taking over the string's buffer; bytes is left empty.
    bool Append(std::string&& bytes, std::uint64_t& offset);
    // Copies length bytes from offset to the output.
    bool CopyTo(PdfOutput& out, std::uint64_t offset, std::uint64_t length);

    // Bytes written to the scratch file so far.
    std::uint64_t BytesInFile() const { return fileEnd_; }

private:
    bool Fail(int error);
    // Moves the pieces in memory to the scratch file.
    bool Spill();
    bool WriteToFile(std::string_view bytes);
    bool CopyFromFile(PdfOutput& out, std::uint64_t offset, std::uint64_t length);

    sorvi::platform::UniqueFd fd_;
    std::size_t memoryLimit_;
    // The pieces in memory, in order; together the bytes from fileEnd_ on.
    std::vector<std::string> pieces_;
    std::vector<std::uint64_t> pieceStarts_; // the offset of each piece
    std::size_t memoryBytes_ = 0;
    std::uint64_t fileEnd_ = 0; // bytes in the scratch file
    int error_ = 0;
};

} // namespace sorvi::pdf
