/*
 * Converts a placement record to and from its 44-byte form: eleven little-endian 32-bit fields,
 * written and read in the same member order.
 */
#include "common/settings/WindowPlacement.h"

#include "common/io/LittleEndian.h"

namespace sorvi::settings {

std::string WindowPlacement::ToBytes() const
{
    std::string bytes;
    bytes.reserve(kSize);
    for (const std::int32_t v :
         {length, flags, showState, minimisedX, minimisedY, maximisedX, maximisedY, left, top, right, bottom})
        io::AppendI32LE(bytes, v);
    return bytes;
}

std::optional<WindowPlacement> WindowPlacement::FromBytes(std::string_view bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    // kSize / 4 gives 11 slots, and field i comes from bytes 4i to 4i+3, so left is read from
    // offset 28.
    std::int32_t f[kSize / 4];
    for (std::size_t i = 0; i < kSize / 4; ++i)
        f[i] = io::LoadI32LE(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * 4);
    return WindowPlacement{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]};
}

} // namespace sorvi::settings
