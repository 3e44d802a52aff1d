#pragma once
// The canvas on a QPainter: a widget, a QImage or a QPrinter page. Drawing
// is in the painter's device pixels, without antialiasing, so that what the
// designer shows, what prints and what the preview shows are the same
// pixels.
#include "common/canvas/Canvas.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>

#include <string>
#include <vector>

class QPainter;

namespace sorvi::platform::qt {

// The Qt font of a canvas font: the face through the font substitution
// table, the pixel height (at least 1), bold, italic and underline. The
// designer's in-place editor takes its font from here too.
QFont CanvasFont(const canvas::Font& font);

// The faces the designer offers (CP932, as layouts store them): the logical
// names of the substitution table whose font is installed, then the Japanese
// font families without "@" or "$" whose names CP932 holds in 39 bytes.
std::vector<std::string> DesignerFaceNames();

class QPainterCanvas final : public canvas::Canvas {
public:
    // The painter must stay active while the canvas is used.
    explicit QPainterCanvas(QPainter& painter);

    void SetFont(const canvas::Font& font) override;
    void SetPen(const canvas::Pen& pen) override;
    void SetBrush(const canvas::Brush& brush) override;
    // The top of the text at `at`: its baseline lies the font's ascent below.
    void Text(canvas::Point at, std::string_view cp932) override;
    canvas::TextExtent MeasureText(std::string_view cp932) override;
    void Line(canvas::Point from, canvas::Point to) override;
    void Polyline(std::span<const canvas::Point> points) override;
    void Rectangle(const canvas::Rect& rect) override;
    void RoundRect(const canvas::Rect& rect, std::int32_t ellipseWidth, std::int32_t ellipseHeight) override;
    void StretchBitmap(const canvas::Rect& rect, const image::DecodedBitmap& bitmap) override;

private:
    void UseShapeTools();

    QPainter& painter_;
    QFont font_;
    QColor textColour_;
    QPen pen_;
    QBrush brush_;
};

} // namespace sorvi::platform::qt
