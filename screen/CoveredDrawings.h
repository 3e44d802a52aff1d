#pragma once
// Which of a screen's drawing calls still show. A surface that keeps the
// calls, to draw the screen again from them whenever its window needs it,
// forgets those whose every pixel later calls draw over: drawn again in
// their order, the calls left give the same pixels as all of them did.
#include "screen/ScreenSurface.h"

#include <span>
#include <vector>

namespace sorvi::screen {

// Where one drawing call lays its pixels.
struct DrawingFootprint {
    enum class Kind {
        // Every pixel of [left, right) x [top, bottom), whatever lay below:
        // a filled rectangle, or text with its opaque background.
        Area,
        // A line one pixel wide through the points (one point: that pixel).
        Lines,
    };
    Kind kind = Kind::Area;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::span<const PixelPoint> points; // Lines
};

// For each call, in the order drawn, whether any of its pixels on the
// width x height screen is still its own: inside the screen and not drawn
// over by a later call. Of a line only this much is known: one point lays
// its pixel; a line whose segments all run level or upright lays pixels of
// its segments only, and surely those between each segment's ends (where
// its ends are drawn depends on the way the segments turn); any other line
// lays pixels within its points' bounding box only. A line is drawn over,
// too, by a later line through the same points, which lays the same pixels.
std::vector<bool> StillShowing(std::span<const DrawingFootprint> drawings, int width, int height);

} // namespace sorvi::screen
