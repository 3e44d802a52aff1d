#include "screen/CoveredDrawings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace sorvi::screen {

namespace {

// Pixels [left, right) x [top, bottom); wide enough that a point's pixel
// right of the largest int does not overflow.
struct Box {
    long long left = 0;
    long long top = 0;
    long long right = 0;
    long long bottom = 0;
};

Box PixelOf(PixelPoint p)
{
    return {p.x, p.y, static_cast<long long>(p.x) + 1, static_cast<long long>(p.y) + 1};
}

// The pixels of the segment from a to b, which runs level or upright: all
// of them, or those between its ends only.
Box SegmentBox(PixelPoint a, PixelPoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), static_cast<long long>(std::max(a.x, b.x)) + 1,
            static_cast<long long>(std::max(a.y, b.y)) + 1};
}

Box SegmentInnerBox(PixelPoint a, PixelPoint b)
{
    Box box = SegmentBox(a, b);
    if (a.y == b.y) {
        ++box.left;
        --box.right;
    } else {
        ++box.top;
        --box.bottom;
    }
    return box;
}

Box BoundingBox(std::span<const PixelPoint> points)
{
    Box box = PixelOf(points.front());
    for (const PixelPoint p : points) {
        const Box pixel = PixelOf(p);
        box = {std::min(box.left, pixel.left), std::min(box.top, pixel.top), std::max(box.right, pixel.right),
               std::max(box.bottom, pixel.bottom)};
    }
    return box;
}

bool LevelOrUpright(std::span<const PixelPoint> points)
{
    return std::adjacent_find(points.begin(), points.end(),
                              [](PixelPoint a, PixelPoint b) { return a.x != b.x && a.y != b.y; }) == points.end();
}

// One bit a pixel of the screen: set once a call looked at (a later one
// than those still to come) drew it.
class Coverage {
public:
    Coverage(int width, int height)
        : width_(std::max(width, 0)), height_(std::max(height, 0)), words_((width_ + 63) / 64),
          bits_(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height_), 0)
    {
    }

    // Whether every pixel of the box within the screen is drawn (an empty
    // box, or one wholly outside the screen: yes).
    bool Covered(const Box& box)
    {
        return VisitRows(box, [](std::uint64_t& word, std::uint64_t mask) { return (word & mask) == mask; });
    }

    void Cover(const Box& box)
    {
        VisitRows(box, [](std::uint64_t& word, std::uint64_t mask) {
            word |= mask;
            return true;
        });
    }

private:
    // Calls visit(word, mask) for the bits of the box's pixels within the
    // screen, word by word; stops at the first visit that returns false and
    // returns false then.
    template <typename Visit>
    bool VisitRows(const Box& box, Visit visit)
    {
        const int left = static_cast<int>(std::clamp<long long>(box.left, 0, width_));
        const int right = static_cast<int>(std::clamp<long long>(box.right, 0, width_));
        const int top = static_cast<int>(std::clamp<long long>(box.top, 0, height_));
        const int bottom = static_cast<int>(std::clamp<long long>(box.bottom, 0, height_));
        if (left >= right || top >= bottom)
            return true;
        const int first = left / 64;
        const int last = (right - 1) / 64;
        const std::uint64_t firstMask = ~std::uint64_t{0} << (left % 64);
        const std::uint64_t lastMask = ~std::uint64_t{0} >> (63 - (right - 1) % 64);
        for (int y = top; y < bottom; ++y) {
            std::uint64_t* row = bits_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words_);
            for (int w = first; w <= last; ++w) {
                std::uint64_t mask = ~std::uint64_t{0};
                if (w == first)
                    mask &= firstMask;
                if (w == last)
                    mask &= lastMask;
                if (!visit(row[w], mask))
                    return false;
            }
        }
        return true;
    }

    int width_;
    int height_;
    int words_;
    std::vector<std::uint64_t> bits_;
};

std::uint64_t HashPoints(std::span<const PixelPoint> points)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const PixelPoint p : points) {
        for (const int v : {p.x, p.y}) {
            hash ^= static_cast<std::uint32_t>(v);
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

// The points of the lines already looked at: a line draws the same pixels
// whenever it is drawn through the same points.
class SeenLines {
public:
    // Whether a line through the same points was seen; remembers these.
    bool SeenElseRemember(std::span<const PixelPoint> points)
    {
        std::vector<std::span<const PixelPoint>>& same = byHash_[HashPoints(points)];
        for (const std::span<const PixelPoint> seen : same) {
            if (std::ranges::equal(seen, points))
                return true;
        }
        same.push_back(points);
        return false;
    }

private:
    std::unordered_map<std::uint64_t, std::vector<std::span<const PixelPoint>>> byHash_;
};

// Whether the call shows, given what the later calls drew (coverage);
// marks the pixels it draws for the calls before it.
bool Shows(const DrawingFootprint& drawing, Coverage& coverage, SeenLines& seenLines)
{
    if (drawing.kind == DrawingFootprint::Kind::Area) {
        const Box box{std::min(drawing.left, drawing.right), std::min(drawing.top, drawing.bottom),
                      std::max(drawing.left, drawing.right), std::max(drawing.top, drawing.bottom)};
        if (box.left == box.right || box.top == box.bottom || coverage.Covered(box))
            return false;
        coverage.Cover(box);
        return true;
    }
    const std::span<const PixelPoint> points = drawing.points;
    if (points.empty() || seenLines.SeenElseRemember(points))
        return false;
    if (points.size() == 1) {
        const Box pixel = PixelOf(points.front());
        if (coverage.Covered(pixel))
            return false;
        coverage.Cover(pixel);
        return true;
    }
    if (!LevelOrUpright(points))
        return !coverage.Covered(BoundingBox(points));
    bool shows = false;
    for (std::size_t i = 1; !shows && i < points.size(); ++i)
        shows = !coverage.Covered(SegmentBox(points[i - 1], points[i]));
    if (!shows)
        return false;
    for (std::size_t i = 1; i < points.size(); ++i)
        coverage.Cover(SegmentInnerBox(points[i - 1], points[i]));
    return true;
}

} // namespace

std::vector<bool> StillShowing(std::span<const DrawingFootprint> drawings, int width, int height)
{
    std::vector<bool> showing(drawings.size(), false);
    Coverage coverage(width, height);
    SeenLines seenLines;
    for (std::size_t i = drawings.size(); i-- > 0;)
        showing[i] = Shows(drawings[i], coverage, seenLines);
    return showing;
}

} // namespace sorvi::screen
