#pragma once
// The placement record of a window, as the windows store it in their binary
// settings: 44 bytes, eleven little-endian 32-bit integers (record length,
// flags, show state, minimised and maximised positions, and the normal
// rectangle).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvi::settings {

struct WindowPlacement {
    static constexpr std::size_t kSize = 44;
    static constexpr std::int32_t kShowNormal = 1;
    static constexpr std::int32_t kShowMinimised = 2;
    static constexpr std::int32_t kShowMaximised = 3;

    std::int32_t length = static_cast<std::int32_t>(kSize);
    std::int32_t flags = 0;
    std::int32_t showState = kShowNormal;
    std::int32_t minimisedX = -1;
    std::int32_t minimisedY = -1;
    std::int32_t maximisedX = -1;
    std::int32_t maximisedY = -1;
    // The window's rectangle when it is neither minimised nor maximised.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::string ToBytes() const;
    // Nothing when the bytes are not exactly kSize long.
    static std::optional<WindowPlacement> FromBytes(std::string_view bytes);

    bool operator==(const WindowPlacement&) const = default;
};

} // namespace sorvi::settings
