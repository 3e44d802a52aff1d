#pragma once
// Where the PDF writer's bytes go: gathered and passed on to the output file
// in large pieces, knowing the position of every byte written, or, without a
// file, kept in memory (object bodies built alone). Small texts are copied
// into a buffer; large runs that stay in place until the next Flush (page
// contents) are passed on from where they lie, with the buffered texts
// around them, in one vectored write.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
    // Bytes that stay valid and unchanged until the next Flush: written
    // from where they lie instead of being copied.
    void WriteInPlace(std::string_view bytes);

    // The buffer itself, for object bodies appended in place without a
    // string of their own; call Written after appending.
    std::string& Buffer() { return buffer_; }
    void Written()
    {
        if (file_ != nullptr && Waiting() >= kChunk)
            Flush();
    }

    // Bytes written so far (buffered ones included).
    std::uint64_t Position() const { return passedOn_ + Waiting(); }

    // Passes everything on to the file. False once any write failed.
    bool Flush();
    bool Failed() const { return failed_; }

    // In memory: everything written.
    const std::string& Text() const { return buffer_; }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    static constexpr std::size_t kMostPieces = 4096;

    // A run waiting to be passed on: bytes in place, or (data null) bytes of
    // the buffer from an offset.
    struct Piece {
        const char* data;
        std::size_t offset;
        std::size_t size;
    };

    std::size_t Waiting() const { return waitingInPlace_ + buffer_.size(); }
    // Makes the buffer's bytes since the last piece a piece of their own.
    void CloseBufferRun();

    sorvi::io::AtomicFile* file_ = nullptr;
    std::string buffer_;
    std::vector<Piece> pieces_;
    std::size_t buffered_ = 0;       // bytes of the buffer already in pieces
    std::size_t waitingInPlace_ = 0; // bytes of the pieces in place
    std::uint64_t passedOn_ = 0;
    bool failed_ = false;
};

} // namespace sorvi::pdf
