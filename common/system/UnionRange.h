#pragma once
// Ranges of 32-bit integers held as the pair {minimum, maximum}.
#include <algorithm>
#include <cstdint>

// Widens range to cover other as well.
inline void UnionRange(std::int32_t range[2], const std::int32_t other[2])
{
    range[0] = std::min(range[0], other[0]);
    range[1] = std::max(range[1], other[1]);
}
