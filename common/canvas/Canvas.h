#pragma once
// The one drawing surface of layouts and print pages: a line of Shift-JIS
// text by its top-left corner, pens, brushes, lines, polylines, rectangles,
// rounded rectangles and pictures stretched into rectangles, in device
// pixels. The screen, the printer and the preview draw through it, and tests
// record what was drawn.
//
// Colours are 0x00BBGGRR, as layouts store them. A rectangle covers the
// pixels left .. right - 1 and top .. bottom - 1; the outline is drawn with
// the pen, the inside filled with the brush.
#include "common/image/Bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sorvi::canvas {

using Colour = std::uint32_t; // 0x00BBGGRR

constexpr std::uint8_t Red(Colour c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t Green(Colour c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t Blue(Colour c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot };
inline constexpr int kPenStyleCount = 5;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const Rect&) const = default;
};

// The font of the text that follows. The face is the name a layout stores
// (CP932); the font substitution table turns it into an installed family.
struct Font {
    std::string face;
    std::int32_t pixelHeight = 1; // character height in pixels, at least 1
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Colour colour = 0;
    bool operator==(const Font&) const = default;
};

struct Pen {
    std::int32_t width = 1; // pixels; 0 or less draws 1 pixel
    PenStyle style = PenStyle::Solid;
    Colour colour = 0;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    bool solid = false; // false: nothing is filled
    Colour colour = 0xFFFFFF;
    bool operator==(const Brush&) const = default;
};

struct TextExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void SetFont(const Font& font) = 0;
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;

    // One line of text with the font, its top-left corner at `at`; neither
    // clipped nor wrapped. Nothing is filled behind it.
    virtual void Text(Point at, std::string_view cp932) = 0;
    // Width and height of a text in the font.
    virtual TextExtent MeasureText(std::string_view cp932) = 0;

    // A solid line covers both end points.
    virtual void Line(Point from, Point to) = 0;
    virtual void Polyline(std::span<const Point> points) = 0;
    virtual void Rectangle(const Rect& rect) = 0;
    // The corners are quarters of an ellipse ellipseWidth wide and
    // ellipseHeight high.
    virtual void RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight) = 0;
    // The picture stretched to fill the rectangle.
    virtual void StretchBitmap(const Rect& rect, const image::DecodedBitmap& bitmap) = 0;
};

} // namespace sorvi::canvas
