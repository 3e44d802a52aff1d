#pragma once
// The 16 colours of every character-cell screen and the process-wide pens
// drawn with them.
#include <array>
#include <cstdint>

namespace sorvi::screen {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour as one value: red + green x 256 + blue x 65536.
constexpr std::uint32_t ColourValue(Rgb c)
{
    return static_cast<std::uint32_t>(c.red) | static_cast<std::uint32_t>(c.green) << 8 |
           static_cast<std::uint32_t>(c.blue) << 16;
}

constexpr Rgb FromColourValue(std::uint32_t v)
{
    return Rgb{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>(v >> 8 & 0xFF),
               static_cast<std::uint8_t>(v >> 16 & 0xFF)};
}

// One pen of the screens: a solid line one pixel wide.
struct ScreenPen {
    std::uint32_t colour = 0;
    bool live = false; // made by CreateScreenPens, not yet deleted
};

} // namespace sorvi::screen

// Palette index -> colour. 7 (white) is the screen background, 1 (blue) the
// message-line text. Colour 12 has a blue part of 6.
inline constexpr std::array<sorvi::screen::Rgb, 16> ScreenPalette = {{
    {0, 0, 0},       // 0 black
    {0, 0, 255},     // 1 blue
    {255, 0, 0},     // 2 red
    {255, 0, 255},   // 3 magenta
    {0, 255, 0},     // 4 green
    {0, 255, 255},   // 5 cyan
    {255, 255, 0},   // 6 yellow
    {255, 255, 255}, // 7 white
    {192, 192, 192}, // 8 silver
    {128, 128, 128}, // 9 grey
    {0, 128, 128},   // 10 teal
    {0, 0, 128},     // 11 navy
    {0, 128, 6},     // 12 dark green
    {128, 0, 0},     // 13 maroon
    {0, 255, 128},   // 14 spring green
    {255, 128, 0},   // 15 orange
}};

// One pen per palette colour, shared by every screen of the process. Made
// once at start-up, before the first screen draws, and deleted when the
// main window closes; document threads only read them.
extern std::array<sorvi::screen::ScreenPen, 16> ScreenPens;

// Makes ScreenPens from ScreenPalette.
void CreateScreenPens();
// Deletes every pen of ScreenPens.
void DeleteScreenPens();

// The start-up pair of the main window: the pens, then the process-wide print
// job engine; and on close the pens, then the engine.
void CreateSharedResources();
void FreeSharedResources();
