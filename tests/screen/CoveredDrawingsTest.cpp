// Which drawing calls still show: a call is forgotten only when later calls
// draw over every pixel it drew on the screen, and then it is.
#include "screen/CoveredDrawings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace sorvi::screen {
namespace {

using Kind = DrawingFootprint::Kind;

// Right and bottom are exclusive edges, as PixelsOf reads them: Area(0, 0, 10, 4) covers columns 0
// to 9 and rows 0 to 3.
DrawingFootprint Area(int left, int top, int right, int bottom)
{
    return {Kind::Area, left, top, right, bottom, {}};
}

// Only the points matter for a line; the four edges stay zero.
DrawingFootprint Lines(const std::vector<PixelPoint>& points)
{
    return {Kind::Lines, 0, 0, 0, 0, points};
}

TEST(CoveredDrawings, ACallIsForgottenOnlyWhenLaterCallsDrawOverAllItsPixels)
{
    // The frame is closed by repeating its first point, so all four sides are axis-aligned
    // segments and its corners are segment ends.
    const std::vector<PixelPoint> frame{{2, 2}, {10, 2}, {10, 6}, {2, 6}, {2, 2}};
    // The diagonal is slanted, so only its bounding box is known: columns 0 to 7, rows 0 to 5.
    const std::vector<PixelPoint> diagonal{{0, 0}, {7, 5}};
    // The level line spans the whole 20-pixel width at row 3.
    const std::vector<PixelPoint> level{{0, 3}, {19, 3}};
    const std::vector<PixelPoint> point{{5, 5}};
    const std::vector<PixelPoint> none;
    // Example, "a run one pixel of which stays": the first call covers x 0..9, y 0..3; the second
    // covers x 0..8, the third y 1..3, so (9, 0) is left and the first still shows.
    const struct {
        const char* what;
        std::vector<DrawingFootprint> drawings;
        // One flag per drawing, in call order; 1 means it still shows.
        std::vector<bool> showing;
    } cases[] = {
        {"a run drawn over by two halves", {Area(0, 0, 10, 4), Area(0, 0, 5, 4), Area(5, 0, 10, 4)}, {0, 1, 1}},
        {"a run one pixel of which stays", {Area(0, 0, 10, 4), Area(0, 0, 9, 4), Area(0, 1, 10, 4)}, {1, 1, 1}},
        {"a frame drawn again", {Lines(frame), Area(3, 3, 10, 6), Lines(frame)}, {0, 1, 1}},
        {"a frame whose corner stays", {Lines(frame), Area(2, 2, 10, 7), Area(10, 3, 11, 7)}, {1, 1, 1}},
        {"a level line under a fill wider than it", {Lines(level), Area(0, 3, 20, 4)}, {0, 1}},
        {"a fill under a line longer than it", {Area(1, 3, 19, 4), Lines(level)}, {0, 1}},
        {"a fill under a line as long as it, whose ends may not be drawn", {Area(0, 3, 20, 4), Lines(level)}, {1, 1}},
        {"a point", {Lines(point), Area(5, 5, 6, 6), Lines(point)}, {0, 0, 1}},
        {"a slanted line whose box is covered", {Lines(diagonal), Area(0, 0, 8, 6)}, {0, 1}},
        {"a slanted line whose box is covered but one pixel", {Lines(diagonal), Area(0, 0, 8, 5)}, {1, 1}},
        {"a slanted line drawn again through the same points", {Lines(diagonal), Lines(diagonal)}, {0, 1}},
        {"a slanted line crossed by a level one", {Lines(diagonal), Lines(level)}, {1, 1}},
        {"calls outside the screen or empty",
         {Area(-5, 0, 0, 4), Area(20, 0, 30, 4), Area(3, 3, 3, 9), Lines(none)},
         {0, 0, 0, 0}},
        {"a fill partly outside the screen, drawn over within it", {Area(-5, -5, 8, 8), Area(0, 0, 8, 8)}, {0, 1}},
        {"a fill given with its corners swapped", {Area(0, 0, 4, 4), Area(4, 4, 0, 0)}, {0, 1}},
    };
    for (const auto& c : cases) {
        // The screen is 20 by 12, so pixels run from (0, 0) to (19, 11).
        const std::vector<bool> showing = StillShowing(c.drawings, 20, 12);
        EXPECT_EQ(showing, c.showing) << c.what;
    }
}

// The pixels a footprint surely draws on the screen, and those it may draw
// (a line's segments with their ends; a slanted line: its bounding box),
// each as a set of (x, y).
struct Pixels {
    // A call counts as showing by its reached pixels but hides others only by its drawn ones, so
    // an uncertain pixel never hides anything.
    std::set<std::pair<int, int>> drawn;
    std::set<std::pair<int, int>> reached;
};

Pixels PixelsOf(const DrawingFootprint& d, int width, int height)
{
    Pixels pixels;
    // Fills the inclusive rectangle between two corners given in either order, clipped to the
    // screen; a rectangle wholly outside adds nothing.
    const auto add = [&](std::set<std::pair<int, int>>& set, int x1, int y1, int x2, int y2) {
        for (int y = std::max(std::min(y1, y2), 0); y <= std::min(std::max(y1, y2), height - 1); ++y)
            for (int x = std::max(std::min(x1, x2), 0); x <= std::min(std::max(x1, x2), width - 1); ++x)
                set.insert({x, y});
    };
    if (d.kind == Kind::Area) {
        // A fill with zero width or height draws nothing; Area(4, 4, 0, 0) covers columns and rows
        // 0 to 3, the same as Area(0, 0, 4, 4).
        if (d.left != d.right && d.top != d.bottom) {
            add(pixels.drawn, std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right) - 1,
                std::max(d.top, d.bottom) - 1);
        }
        pixels.reached = pixels.drawn;
        return pixels;
    }
    if (d.points.empty())
        return pixels;
    // A single point surely draws its own pixel.
    if (d.points.size() == 1) {
        add(pixels.drawn, d.points[0].x, d.points[0].y, d.points[0].x, d.points[0].y);
        pixels.reached = pixels.drawn;
        return pixels;
    }
    // One slanted segment makes the whole call slanted.
    bool straight = true;
    for (std::size_t i = 1; i < d.points.size(); ++i)
        straight = straight && (d.points[i].x == d.points[i - 1].x || d.points[i].y == d.points[i - 1].y);
    if (straight) {
        for (std::size_t i = 1; i < d.points.size(); ++i) {
            const PixelPoint a = d.points[i - 1];
            const PixelPoint b = d.points[i];
            add(pixels.reached, a.x, a.y, b.x, b.y);
            // Each segment's two ends are left out of drawn, so shared corners never count as
            // surely drawn; the level line surely draws only x 1..18.
            std::set<std::pair<int, int>> inner;
            add(inner, a.x, a.y, b.x, b.y);
            inner.erase({a.x, a.y});
            inner.erase({b.x, b.y});
            pixels.drawn.insert(inner.begin(), inner.end());
        }
    } else {
        // A slanted call surely draws nothing and may reach its whole bounding box, which Area(0,
        // 0, 8, 6) covers but Area(0, 0, 8, 5) misses by row 5.
        int x1 = d.points[0].x, y1 = d.points[0].y, x2 = x1, y2 = y1;
        for (const PixelPoint p : d.points) {
            x1 = std::min(x1, p.x);
            y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x);
            y2 = std::max(y2, p.y);
        }
        add(pixels.reached, x1, y1, x2, y2);
    }
    return pixels;
}

// The same question answered pixel by pixel.
std::vector<bool> StillShowingByPixel(const std::vector<DrawingFootprint>& drawings, int width, int height)
{
    std::vector<bool> showing(drawings.size(), false);
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        // Starts from every pixel the call may reach and removes what each later call surely
        // draws.
        std::set<std::pair<int, int>> own = PixelsOf(drawings[i], width, height).reached;
        for (std::size_t j = i + 1; j < drawings.size(); ++j) {
            // The same points drawn again give the same pixels, so the earlier line is hidden
            // whole, even a slanted one whose pixels are not known here.
            const bool sameLine = drawings[i].kind == Kind::Lines && drawings[j].kind == Kind::Lines &&
                                  std::ranges::equal(drawings[i].points, drawings[j].points);
            if (sameLine)
                own.clear();
            for (const auto& pixel : PixelsOf(drawings[j], width, height).drawn)
                own.erase(pixel);
        }
        showing[i] = !own.empty();
    }
    return showing;
}

TEST(CoveredDrawings, RandomCallsAreForgottenExactlyWhenNoPixelOfThemShows)
{
    constexpr int width = 24;
    constexpr int height = 16;
    // A fixed seed makes every round reproducible from its number.
    std::mt19937 random(54);
    // Coordinates run from -4 to size + 3 (width 24 gives -4..27), so calls spill past every edge.
    const auto coordinate = [&](int size) { return static_cast<int>(random() % (size + 8)) - 4; };
    for (int round = 0; round < 1500; ++round) {
        const int count = 1 + static_cast<int>(random() % 24);
        std::vector<std::vector<PixelPoint>> points(static_cast<std::size_t>(count));
        std::vector<DrawingFootprint> drawings;
        for (int i = 0; i < count; ++i) {
            // Kinds 0 and 1 give a fill, 2 an axis-aligned polyline, 3 free points, and 4 a repeat
            // of the line before or else free points.
            const unsigned kind = random() % 5;
            std::vector<PixelPoint>& own = points[static_cast<std::size_t>(i)];
            if (kind <= 1) {
                drawings.push_back(Area(coordinate(width), coordinate(height), coordinate(width), coordinate(height)));
                continue;
            }
            // Repeats feed the same-line rule of StillShowingByPixel.
            if (kind == 4 && i > 0 && drawings[static_cast<std::size_t>(i - 1)].kind == Kind::Lines) {
                own = points[static_cast<std::size_t>(i - 1)]; // the line before drawn again
            } else {
                own.push_back({coordinate(width), coordinate(height)});
                const int more = static_cast<int>(random() % 5);
                for (int k = 0; k < more; ++k) {
                    PixelPoint next = own.back();
                    // Kind 2 changes one coordinate per step; the new value may equal the old one,
                    // giving zero-length segments.
                    if (kind != 2)
                        next = {coordinate(width), coordinate(height)};
                    else if (random() % 2 != 0)
                        next.x = coordinate(width);
                    else
                        next.y = coordinate(height);
                    own.push_back(next);
                }
            }
            drawings.push_back(Lines(own));
        }
        // The test stops at the first round where the two answers differ and reports that round.
        ASSERT_EQ(StillShowing(drawings, width, height), StillShowingByPixel(drawings, width, height))
            << "round " << round;
    }
}

} // namespace
} // namespace sorvi::screen
