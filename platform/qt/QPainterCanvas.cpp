/*
 * Implements the canvas interface by turning each call into QPainter calls in device pixels.
 * SetFont, SetPen and SetBrush only record Qt objects in members. The shape calls install the pen
 * and brush through UseShapeTools just before drawing, and the text calls install the font and
 * text colour. That lets text and shapes alternate on one painter without one's settings leaking
 * into the other. Rectangles are mapped so that outlines and images cover the canvas rectangle's
 * exclusive right and bottom edges.
 */
#include "platform/qt/QPainterCanvas.h"

#include "common/canvas/FontSubstitution.h"
#include "platform/qt/InstalledFontFamily.h"
#include "platform/qt/QtText.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace sorvi::platform::qt {

namespace {

// Larger fonts than this are drawn at this height: a layout read from a
// hostile file may ask for any size.
constexpr std::int32_t kMaxPixelHeight = 16384;

QColor ToQColor(canvas::Colour c)
{
    return QColor(canvas::Red(c), canvas::Green(c), canvas::Blue(c));
}

Qt::PenStyle ToQtStyle(canvas::PenStyle style)
{
    switch (style) {
    case canvas::PenStyle::Dash: return Qt::DashLine;
    case canvas::PenStyle::Dot: return Qt::DotLine;
    case canvas::PenStyle::DashDot: return Qt::DashDotLine;
    case canvas::PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case canvas::PenStyle::Solid: break;
    }
    return Qt::SolidLine;
}

// The outline of a rectangle that covers the pixels left .. right - 1 and
// top .. bottom - 1: Qt's outline of QRect(x, y, w, h) runs through x + w.
QRect OutlineRect(const canvas::Rect& r)
{
    // Example: left 10, right 20 gives a QRect from 10 to 18, width 9; its outline runs through 10
    // + 9 = 19, the last pixel before right. normalized() swaps the corners of an inverted
    // rectangle.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 2, r.bottom - 2)).normalized();
}

} // namespace

QFont CanvasFont(const canvas::Font& font)
{
    QFont f(QString::fromStdString(canvas::FontFamilyFor(font.face)));
    // Example: a height of 0 or below becomes 1, and 100000 becomes 16384.
    f.setPixelSize(std::clamp(font.pixelHeight, 1, kMaxPixelHeight));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

std::vector<std::string> DesignerFaceNames()
{
    std::vector<std::string> names;
    for (const canvas::FontSubstitute& s : canvas::FontSubstitutes())
        if (FontFamilyInstalled(QString::fromLatin1(s.family)))
            names.emplace_back(s.logicalName);
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (family.contains(u'@') || family.contains(u'$'))
            continue;
        // FromQString gives nothing for a name it cannot convert, which drops that family along
        // with empty and over-long names.
        const std::optional<std::string> cp932 = FromQString(family);
        if (cp932 && !cp932->empty() && cp932->size() <= 39)
            names.push_back(*cp932);
    }
    return names;
}

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter), pen_(Qt::black), brush_(Qt::NoBrush)
{
    // Set once for the canvas's lifetime; none of the drawing calls change it, so every shape
    // lands on whole pixels.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    pen_.setWidth(1);
    // The default pen is black and 1 pixel wide, with square caps, the same as SetPen's solid
    // case.
    pen_.setCapStyle(Qt::SquareCap);
    pen_.setJoinStyle(Qt::MiterJoin);
}

void QPainterCanvas::SetFont(const canvas::Font& font)
{
    font_ = CanvasFont(font);
    textColour_ = ToQColor(font.colour);
}

void QPainterCanvas::SetPen(const canvas::Pen& pen)
{
    pen_.setColor(ToQColor(pen.colour));
    // Example: a width of 0 or -3 becomes 1, so every pen draws at least one pixel.
    pen_.setWidth(std::max(pen.width, 1));
    // Qt's dash patterns are in units of the pen width, so a dashed pen keeps
    // its dashes at every width; flat ends keep the gaps as wide as the
    // pattern says. A solid line covers both its end points.
    pen_.setStyle(ToQtStyle(pen.style));
    pen_.setCapStyle(pen.style == canvas::PenStyle::Solid ? Qt::SquareCap : Qt::FlatCap);
}

void QPainterCanvas::SetBrush(const canvas::Brush& brush)
{
    // A hollow brush is Qt::NoBrush, so Rectangle and RoundRect draw only outlines and the colour
    // is ignored.
    brush_ = brush.solid ? QBrush(ToQColor(brush.colour)) : QBrush(Qt::NoBrush);
}

void QPainterCanvas::UseShapeTools()
{
    painter_.setPen(pen_);
    painter_.setBrush(brush_);
}

void QPainterCanvas::Text(canvas::Point at, std::string_view cp932)
{
    painter_.setFont(font_);
    painter_.setPen(textColour_);
    painter_.setBrush(Qt::NoBrush);
    // Read from the painter after setFont, so the metrics are those of the font on the painter's
    // own device.
    const QFontMetrics metrics = painter_.fontMetrics();
    // Example: at (5, 10) with an ascent of 12 puts the baseline at y 22.
    painter_.drawText(QPoint(at.x, at.y + metrics.ascent()), ToQString(cp932));
}

canvas::TextExtent QPainterCanvas::MeasureText(std::string_view cp932)
{
    painter_.setFont(font_);
    const QFontMetrics metrics = painter_.fontMetrics();
    // The width is the horizontal advance, and the height is the font's line height, independent
    // of the text given.
    return {metrics.horizontalAdvance(ToQString(cp932)), metrics.height()};
}

void QPainterCanvas::Line(canvas::Point from, canvas::Point to)
{
    UseShapeTools();
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void QPainterCanvas::Polyline(std::span<const canvas::Point> points)
{
    UseShapeTools();
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const canvas::Point& p : points)
        polygon << QPoint(p.x, p.y);
    painter_.drawPolyline(polygon);
}

void QPainterCanvas::Rectangle(const canvas::Rect& rect)
{
    UseShapeTools();
    painter_.drawRect(OutlineRect(rect));
}

void QPainterCanvas::RoundRect(const canvas::Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight)
{
    UseShapeTools();
    // The canvas gives the corner ellipse's full width and height while Qt takes radii, hence the
    // halving; AbsoluteSize makes them pixels rather than percentages.
    painter_.drawRoundedRect(OutlineRect(rect), ellipseWidth / 2.0, ellipseHeight / 2.0, Qt::AbsoluteSize);
}

void QPainterCanvas::StretchBitmap(const canvas::Rect& rect, const image::DecodedBitmap& bitmap)
{
    // Nothing is drawn for an empty bitmap, or for one whose buffer is shorter than the width ×
    // height × 4 bytes the QImage below reads.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4)
        return;
    // This QImage constructor uses the bitmap's bytes without copying them, and the image lives
    // only for this call; RGBX ignores the fourth byte of a bitmap without alpha.
    const QImage image(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                       bitmap.hasAlpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    // The target QRect's corners are inclusive, so right - 1 and bottom - 1 fill exactly the
    // canvas rectangle; for example, left 0 and right 100 give width 100.
    painter_.drawImage(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)), image);
}

} // namespace sorvi::platform::qt
