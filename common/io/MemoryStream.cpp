/*
 * Keeps the position at or below the size: Seek and SetSize clamp it, Write grows the bytes to
 * reach it, and Read stops at the end.
 */
#include "common/io/MemoryStream.h"

#include <cstring>

namespace sorvi::io {

void MemoryStream::SetSize(std::size_t size)
{
    bytes_.resize(size, '\0');
    if (position_ > size)
        position_ = size;
}

void MemoryStream::Seek(std::size_t position)
{
    position_ = position < bytes_.size() ? position : bytes_.size();
}

void MemoryStream::Write(const void* data, std::size_t count)
{
    if (count == 0)
        return;
    // For example, position 4, size 6 and count 5 grow the stream to 9 bytes.
    if (position_ + count > bytes_.size())
        bytes_.resize(position_ + count, '\0');
    std::memcpy(bytes_.data() + position_, data, count);
    position_ += count;
}

std::size_t MemoryStream::Read(void* data, std::size_t count)
{
    // This cannot underflow, since the position never passes the size.
    const std::size_t available = bytes_.size() - position_;
    const std::size_t n = count < available ? count : available;
    if (n > 0)
        std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}

} // namespace sorvi::io
