#pragma once
// A growable block of bytes in memory with a read/write position.
#include <cstddef>
#include <string>
#include <string_view>

namespace sorvi::io {

class MemoryStream {
public:
    // The bytes, from the start, and their count.
    const char* Data() const { return bytes_.data(); }
    std::size_t Size() const { return bytes_.size(); }
    std::string_view View() const { return bytes_; }

    // Sets the size; new bytes are zero. The position is kept, or moved back
    // to the new end when it lay beyond it.
    void SetSize(std::size_t size);

    std::size_t Position() const { return position_; }
    // Moves the position; a position beyond the end moves to the end.
    void Seek(std::size_t position);

    // Writes bytes at the position, growing the stream as needed; the position
    // moves past them.
    void Write(const void* data, std::size_t count);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }

    // Reads up to count bytes from the position; returns how many were read.
    std::size_t Read(void* data, std::size_t count);

    // Size and position 0.
    void Clear();

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

} // namespace sorvi::io
