#pragma once
// A string of the given bytes, for texts spelled out byte by byte.
#include <initializer_list>
#include <string>

namespace sorvi::test {

inline std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace sorvi::test
