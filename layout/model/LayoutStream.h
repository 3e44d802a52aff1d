#pragma once
// Read position over the bytes of a layout file held in memory. Every read
// is bounded by the bytes at hand.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class LayoutStream {
public:
    explicit LayoutStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    // Positions beyond the end stop at the end.
    void Seek(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }
    void Skip(std::size_t n) { Seek(n < Remaining() ? pos_ + n : bytes_.size()); }

    // The bytes from the position to the end.
    std::span<const std::uint8_t> Rest() const { return bytes_.subspan(pos_); }

    // Copies exactly n bytes and moves past them; false, with nothing read
    // and the position at the end, when fewer are left.
    bool ReadExact(void* out, std::size_t n)
    {
        if (n > Remaining()) {
            pos_ = bytes_.size();
            return false;
        }
        if (n > 0)
            std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
