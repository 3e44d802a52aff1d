#pragma once
// The scratch file that holds the content of finished pages until the
// document is written, so that only the page being drawn stays in memory.
// It is a private file of this process: created with mode 0600 in the
// temporary folder and unlinked at once, so no other program can open it
// and nothing is left behind, whatever happens to the process.
#include "platform/UniqueFd.h"

#include <cstdint>
#include <string_view>

namespace sorvi::pdf {

class PdfOutput;

class PdfPageStore {
public:
    PdfPageStore(); // creates the file; see IsOpen
    PdfPageStore(const PdfPageStore&) = delete;
    PdfPageStore& operator=(const PdfPageStore&) = delete;

    bool IsOpen() const { return static_cast<bool>(fd_); }
    // errno of the first failure, 0 when none.
    int Error() const { return error_; }

    // Empties the file.
    bool Clear();
    // Appends bytes at the end; offset receives where they start.
    bool Append(std::string_view bytes, std::uint64_t& offset);
    // Copies length bytes from offset to the output.
    bool CopyTo(PdfOutput& out, std::uint64_t offset, std::uint64_t length);

private:
    bool Fail(int error);

    sorvi::platform::UniqueFd fd_;
    std::uint64_t end_ = 0;
    int error_ = 0;
};

} // namespace sorvi::pdf
