/*
 * Forwards each drawing call to a target canvas after mapping coordinates through an origin and
 * two scale factors. Positions get origin plus scaled value; sizes such as font height, pen width
 * and round-rect ellipses are scaled without the origin. Every result passes through Truncate,
 * which clamps to the int32 range. MeasureText goes the other way, dividing the target's extent by
 * the scale.
 */
#include "common/canvas/ScaledCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sorvi::canvas {

namespace {

// A scaled coordinate as a device integer, truncated and kept in range: a
// page file may hold any number.
std::int32_t Truncate(double v)
{
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // Written as a negated comparison so that NaN, which fails every comparison, also clamps to
    // the minimum.
    if (!(v >= kMin))
        return std::numeric_limits<std::int32_t>::min();
    if (v >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    // In range, the cast truncates toward zero: 3.9 gives 3 and -2.7 gives -2.
    return static_cast<std::int32_t>(v);
}

} // namespace

ScaledCanvas::ScaledCanvas(Canvas& target, Point origin, double scaleX, double scaleY)
    : target_(target), origin_(origin), scaleX_(scaleX), scaleY_(scaleY)
{
}

std::int32_t ScaledCanvas::ScaleX(std::int32_t v) const
{
    return Truncate(v * scaleX_);
}

std::int32_t ScaledCanvas::ScaleY(std::int32_t v) const
{
    return Truncate(v * scaleY_);
}

Point ScaledCanvas::Map(Point p) const
{
    // Origin (100, 50), scale 0.5 and point (7, 3) map to 103.5 and 51.5, truncated to (103, 51).
    return {Truncate(origin_.x + p.x * scaleX_), Truncate(origin_.y + p.y * scaleY_)};
}

Rect ScaledCanvas::Map(const Rect& r) const
{
    const Point lt = Map(Point{r.left, r.top});
    const Point rb = Map(Point{r.right, r.bottom});
    return {lt.x, lt.y, rb.x, rb.y};
}

void ScaledCanvas::SetFont(const Font& font)
{
    Font scaled = font;
    // A small height at a small scale would truncate to 0, so the result is held at 1 pixel.
    scaled.pixelHeight = std::max(ScaleY(font.pixelHeight), 1);
    target_.SetFont(scaled);
}

void ScaledCanvas::SetPen(const Pen& pen)
{
    Pen scaled = pen;
    scaled.width = std::max(ScaleX(pen.width), 1);
    target_.SetPen(scaled);
}

void ScaledCanvas::SetBrush(const Brush& brush)
{
    // Brushes have no size, so they pass through unchanged.
    target_.SetBrush(brush);
}

void ScaledCanvas::Text(Point at, std::string_view cp932)
{
    target_.Text(Map(at), cp932);
}

TextExtent ScaledCanvas::MeasureText(std::string_view cp932)
{
    const TextExtent e = target_.MeasureText(cp932);
    // Divides the target's extent by the scale; a scale of zero or below gives 0 instead of
    // dividing by it.
    const auto unscale = [](std::int32_t v, double s) { return s > 0 ? Truncate(v / s) : 0; };
    return {unscale(e.width, scaleX_), unscale(e.height, scaleY_)};
}

void ScaledCanvas::Line(Point from, Point to)
{
    target_.Line(Map(from), Map(to));
}

void ScaledCanvas::Polyline(std::span<const Point> points)
{
    std::vector<Point> mapped;
    mapped.reserve(points.size());
    for (const Point& p : points)
        mapped.push_back(Map(p));
    target_.Polyline(mapped);
}

void ScaledCanvas::Rectangle(const Rect& rect)
{
    target_.Rectangle(Map(rect));
}

void ScaledCanvas::RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight)
{
    target_.RoundRect(Map(rect), ScaleX(ellipseWidth), ScaleY(ellipseHeight));
}

void ScaledCanvas::StretchBitmap(const Rect& rect, const image::DecodedBitmap& bitmap)
{
    // Only the destination rectangle is mapped; the target stretches the unchanged bitmap into it.
    target_.StretchBitmap(Map(rect), bitmap);
}

} // namespace sorvi::canvas
