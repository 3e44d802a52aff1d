/*
 * Callers pass a pointer to at least 2, 4 or 8 readable or writable bytes; nothing is checked.
 * Loads take p[0] as the lowest byte; the signed loads reinterpret the unsigned value of the same
 * width. Stores and appends write the lowest byte first, and each append grows the string by four
 * bytes.
 */
#pragma once
// Little-endian integers in file bytes, taken and put byte by byte so that
// neither the host's byte order nor its alignment matters.
#include <cstdint>
#include <string>

namespace sorvi::io {

inline std::uint16_t LoadU16LE(const std::uint8_t* p)
{
    // For example, bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LoadU32LE(const std::uint8_t* p)
{
    // Each byte is widened to 32 bits before shifting, so a p[3] of 0x80 or more does not overflow
    // int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::int32_t LoadI32LE(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(LoadU32LE(p)); // two's complement, defined since C++20
}

inline std::int16_t LoadI16LE(const std::uint8_t* p)
{
    // Values of 0x8000 or more become negative; 0xFFFF gives -1.
    return static_cast<std::int16_t>(LoadU16LE(p));
}

inline std::uint64_t LoadU64LE(const std::uint8_t* p)
{
    // The low four bytes come first.
    return static_cast<std::uint64_t>(LoadU32LE(p)) | (static_cast<std::uint64_t>(LoadU32LE(p + 4)) << 32);
}

inline void StoreU32LE(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline void StoreI32LE(std::uint8_t* p, std::int32_t v)
{
    StoreU32LE(p, static_cast<std::uint32_t>(v));
}

inline void AppendU32LE(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>((v >> 16) & 0xFF));
    out.push_back(static_cast<char>((v >> 24) & 0xFF));
}

inline void AppendI32LE(std::string& out, std::int32_t v)
{
    AppendU32LE(out, static_cast<std::uint32_t>(v));
}

} // namespace sorvi::io
