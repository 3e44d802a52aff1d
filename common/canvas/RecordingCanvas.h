#pragma once
// A canvas that keeps what is drawn on it as a display list: the oracle of
// the drawing tests (as a text dump), the form in which print preview pages
// are stored (serialised and read back), and a source that replays onto any
// other canvas.
#include "common/canvas/Canvas.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvi::canvas {

struct SetFontItem {
    Font font;
};
struct SetPenItem {
    Pen pen;
};
struct SetBrushItem {
    Brush brush;
};
struct TextItem {
    Point at;
    std::string text; // CP932
};
struct LineItem {
    Point from;
    Point to;
};
struct PolylineItem {
    std::vector<Point> points;
};
struct RectangleItem {
    Rect rect;
};
struct RoundRectItem {
    Rect rect;
    std::int32_t ellipseWidth = 0;
    std::int32_t ellipseHeight = 0;
};
struct BitmapItem {
    Rect rect;
    // Shared by the copies of a list; never changed once recorded.
    std::shared_ptr<const image::DecodedBitmap> bitmap;
};

using DisplayItem = std::variant<SetFontItem, SetPenItem, SetBrushItem, TextItem, LineItem, PolylineItem, RectangleItem,
                                 RoundRectItem, BitmapItem>;
using DisplayList = std::vector<DisplayItem>;

class RecordingCanvas final : public Canvas {
public:
    void SetFont(const Font& font) override;
    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void Text(Point at, std::string_view cp932) override;
    // Bytes x half the pixel height wide (truncated) and the pixel height
    // high: a fixed metric, so that what depends on it is tested exactly.
    TextExtent MeasureText(std::string_view cp932) override;
    void Line(Point from, Point to) override;
    void Polyline(std::span<const Point> points) override;
    void Rectangle(const Rect& rect) override;
    void RoundRect(const Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight) override;
    void StretchBitmap(const Rect& rect, const image::DecodedBitmap& bitmap) override;

    const DisplayList& Items() const { return items_; }
    DisplayList TakeItems();
    // The dump of the items (DumpDisplayList).
    std::string Dump() const;

private:
    DisplayList items_;
    Font font_;
};

// One line per item:
//   font "<face>" <height>[ bold][ italic][ underline] #<colour>
//   pen <width> solid|dash|dot|dashdot|dashdotdot #<colour>
//   brush none | brush #<colour>
//   text <x> <y> "<text>"            (the CP932 bytes as they are)
//   line <x1> <y1> <x2> <y2>
//   polyline <x> <y> <x> <y> ...
//   rect <left> <top> <right> <bottom>
//   roundrect <left> <top> <right> <bottom> <ellipse width> <ellipse height>
//   bitmap <left> <top> <right> <bottom> <width>x<height>
// Colours are six hexadecimal digits BBGGRR.
std::string DumpDisplayList(const DisplayList& items);

// Draws the items onto a canvas in their order.
void ReplayDisplayList(const DisplayList& items, Canvas& canvas);

// The bytes of a display list, and the list read back from them. Reading
// treats the bytes as hostile: every count and size is checked against the
// bytes at hand and the limits of the bitmap decoder before anything is
// allocated; false, with the list empty, for bytes that are not a whole
// list.
std::string SerialiseDisplayList(const DisplayList& items);
bool DeserialiseDisplayList(std::span<const std::uint8_t> bytes, DisplayList& items);

} // namespace sorvi::canvas
