#pragma once
// The rulers above and left of the designer's canvas as data: the tick
// length at each pixel and the centimetre labels, for one zoom divisor. The
// window paints them under the canvas, shifted by the scroll position.
#include "common/canvas/Canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Pixel positions 0 .. kRulerLength - 1 carry ticks and labels.
inline constexpr int kRulerLength = 1550;

// One text of a ruler: its top-left corner in ruler pixels (x along the
// horizontal ruler, y down the vertical one) and its digits.
struct RulerText {
    sorvi::canvas::Point at;
    std::string text;
    bool operator==(const RulerText&) const = default;
};

struct RulerData {
    std::int32_t divisor = 2;
    // Tick length (0, 5, 10 or 15 pixels) at each position, the same on
    // both rulers, drawn from the ruler's edge.
    std::array<std::uint8_t, kRulerLength> ticks{};
    std::vector<RulerText> horizontal;
    // A one-digit label sits below its position; a longer one has its first
    // digit above and the others below.
    std::vector<RulerText> vertical;
};

// The tick length at a pixel position for zoom divisor d (2 to 5): the
// longest tick whose period divides the position.
int RulerTick(std::int32_t divisor, int position);

// The label period in pixels for zoom divisor d (100 or 50).
int RulerLabelPeriod(std::int32_t divisor);

// Ticks and labels (position x d / 100 centimetres) of both rulers.
RulerData BuildRulers(std::int32_t divisor);
