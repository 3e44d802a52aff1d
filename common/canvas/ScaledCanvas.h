#pragma once
// A canvas that draws onto another one moved and scaled: a point (x, y)
// lands at (left + x * scaleX, top + y * scaleY), truncated; font heights
// scale with scaleY and pen widths with scaleX, each at least 1 pixel. The
// preview paints a recorded page into the box it is shown in through it.
#include "common/canvas/Canvas.h"

namespace sorvi::canvas {

class ScaledCanvas final : public Canvas {
public:
    ScaledCanvas(Canvas& target, Point origin, double scaleX, double scaleY);

    void SetFont(const Font& font) override;
    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void Text(Point at, std::string_view cp932) override;
    // The extent on the target, in the unscaled units.
    TextExtent MeasureText(std::string_view cp932) override;
    void Line(Point from, Point to) override;
    void Polyline(std::span<const Point> points) override;
    void Rectangle(const Rect& rect) override;
    void RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight) override;
    void StretchBitmap(const Rect& rect, const image::DecodedBitmap& bitmap) override;

private:
    Point Map(Point p) const;
    Rect Map(const Rect& r) const;
    std::int32_t ScaleX(std::int32_t v) const;
    std::int32_t ScaleY(std::int32_t v) const;

    Canvas& target_;
    Point origin_;
    double scaleX_;
    double scaleY_;
};

} // namespace sorvi::canvas
