#pragma once
// The placement records of the main window and its toolbars, kept as binary
// settings of a fixed size so that a restart finds the windows where they
// were left.
//
// The main window's record is stored under the window's name followed by
// "Placement": 44 bytes, eleven little-endian 32-bit integers (record
// length, flags, show state, minimised and maximised positions, and the
// normal rectangle). A toolbar's record is stored under the toolbar's name:
// 24 bytes, six integers (visible, floating, left, top, width, height). A
// stored value of another size reads as missing and changes nothing.
#include "common/settings/WindowPlacement.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sorvi::startup {

// The main window's record (common/settings/WindowPlacement.h).
using WindowPlacement = sorvi::settings::WindowPlacement;

// The setting name of a window's placement: its name + "Placement".
std::string WindowPlacementName(std::string_view windowName);
std::optional<WindowPlacement> LoadWindowPlacement(std::string_view windowName);
bool SaveWindowPlacement(std::string_view windowName, const WindowPlacement& placement);

// Where the main window opens.
struct StartGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximised = false;

    bool operator==(const StartGeometry&) const = default;
};

// From the stored placement (a stored minimised window opens normal), or,
// without one, 25 pixels in from the screen's top left corner, 50 pixels
// smaller than the screen, maximised on screens 1024 pixels wide or less.
StartGeometry StartGeometryFor(const std::optional<WindowPlacement>& stored, int screenWidth, int screenHeight);

// A window's rectangle: on the screen, or in the window that holds it.
struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowRect&) const = default;
};

// The rectangle moved, and shrunk only where it is larger than the area, so
// that it lies wholly inside the area: a window whose placement was kept on
// a larger or another screen, or that came up wider than the room it
// opens in, shows its title bar and its edges.
WindowRect FitInside(WindowRect rect, const WindowRect& area);
// The same for a rectangle as it was stored, of any values: worked out in
// 64 bits, so that no corner or size overflows. A rectangle without area
// (a width or height of 0 or less) takes the area's size.
WindowRect FitStoredInside(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height,
                           const WindowRect& area);
// The point in the middle of a stored rectangle, held to int: where to
// look for the screen it was on.
std::pair<int, int> StoredCentre(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);

struct ToolBarPlacement {
    static constexpr std::size_t kSize = 24;

    std::int32_t visible = 1;
    std::int32_t floating = 0;
    // Of the floating window when floating, else of the toolbar in its dock.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    std::string ToBytes() const;
    // Nothing when the bytes are not exactly kSize long.
    static std::optional<ToolBarPlacement> FromBytes(std::string_view bytes);

    bool operator==(const ToolBarPlacement&) const = default;
};

// Nothing when the value is missing or of another size: the toolbar stays
// as designed.
std::optional<ToolBarPlacement> LoadToolBarPlacement(std::string_view toolBarName);
bool SaveToolBarPlacement(std::string_view toolBarName, const ToolBarPlacement& placement);

} // namespace sorvi::startup
