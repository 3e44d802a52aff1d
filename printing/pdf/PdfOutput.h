#pragma once
// Where the PDF writer's bytes go: a buffer that is passed on to the output
// file in large pieces and knows the position of every byte written, or,
// without a file, kept in memory (object bodies built alone).
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvi::io {
class AtomicFile;
}

namespace sorvi::pdf {

class PdfOutput {
public:
    PdfOutput() = default; // in memory
    explicit PdfOutput(sorvi::io::AtomicFile* file) : file_(file) {}
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    void Write(std::string_view bytes);
    void Write(const void* data, std::size_t size) { Write(std::string_view(static_cast<const char*>(data), size)); }

    // The buffer itself, for object bodies appended in place without a
    // string of their own; call Written after appending.
    std::string& Buffer() { return buffer_; }
    void Written()
    {
        if (file_ != nullptr && buffer_.size() >= kChunk)
            Flush();
    }

    // Bytes written so far (buffered ones included).
    std::uint64_t Position() const { return passedOn_ + buffer_.size(); }

    // Passes the buffer on to the file. False once any write failed.
    bool Flush();
    bool Failed() const { return failed_; }

    // In memory: everything written.
    const std::string& Text() const { return buffer_; }

private:
    static constexpr std::size_t kChunk = 1 << 20;

    sorvi::io::AtomicFile* file_ = nullptr;
    std::string buffer_;
    std::uint64_t passedOn_ = 0;
    bool failed_ = false;
};

} // namespace sorvi::pdf
