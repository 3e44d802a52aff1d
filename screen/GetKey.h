#pragma once
// One input record handed from a document window to its document thread.
#include <cstdint>

struct GETKEY {
    int code = 0;           // character byte, key code or command id, by kind
    std::uint8_t Shift = 0; // 1 when the modifier was held
    std::uint8_t Ctrl = 0;
    std::uint8_t Alt = 0;
    std::uint8_t kind = 0;
    int x = 0; // client pixels of a command, else 0
    int y = 0;
};
static_assert(sizeof(GETKEY) == 16);
