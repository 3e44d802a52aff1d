/*
 * Turns layout objects, stored in 0.1 mm, into device pixels and draws them on a canvas through a
 * LayoutDrawContext. ScreenDrawContext fills that context for the designer's zoom and
 * PrinterDrawContext for a printer. Draw scales an object's rectangle, adds the page offset if
 * asked, and then draws a picture, a text or a line, rectangle or rounded rectangle. The decoded
 * picture is cached until SetPicture replaces the bytes. FitToText measures on the screen context
 * and resizes the object in stored units. Every integer result is kept inside the 32-bit range by
 * the helpers below.
 */
#include "layout/model/LayoutDraw.h"

#include "layout/model/EstimFormData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using sorvi::canvas::Brush;
using sorvi::canvas::Font;
using sorvi::canvas::Pen;
using sorvi::canvas::Point;
using sorvi::canvas::Rect;

namespace {

// Device values from real numbers are truncated toward zero; values of a
// hostile file beyond the 32-bit range stop at its ends.
std::int32_t Truncate(double v)
{
    // NaN has no integer value and would pass through std::clamp unchanged, so it maps to 0 first.
    if (std::isnan(v))
        return 0;
    // The clamp must come before the cast, because converting a double outside the int32 range is
    // undefined behaviour. The cast then drops the fraction, so 12.9 gives 12 and -12.9 gives -12.
    v = std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(v);
}

std::int32_t Clamp(std::int64_t v)
{
    // Saturates a 64-bit sum or quotient into 32 bits instead of letting it wrap.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t Divide(std::int64_t v, std::int32_t divisor)
{
    // Integer division truncates toward zero: 1005 / 2 is 502 and -7 / 2 is -3. A divisor of 0
    // leaves the value undivided.
    return divisor == 0 ? Clamp(v) : Clamp(v / divisor);
}

} // namespace

LayoutDrawContext ScreenDrawContext(sorvi::canvas::Canvas* canvas, std::int32_t divisor, const LayoutHeader& header)
{
    LayoutDrawContext c;
    c.canvas = canvas;
    // Example: divisor 2 gives 127 pixels per inch and a scale of 0.5, so 300 units of 0.1 mm
    // become 150 pixels.
    c.pixelsPerInchX = c.pixelsPerInchY = 254 / divisor;
    c.scaleX = c.scaleY = 1.0 / divisor;
    // The margins stay in 0.1 mm; Draw scales them together with the positions.
    c.pageOffsetX = header.leftMargin;
    c.pageOffsetY = header.topMargin;
    return c;
}

LayoutDrawContext PrinterDrawContext(sorvi::canvas::Canvas* canvas, std::int32_t pixelsPerInchX,
                                     std::int32_t pixelsPerInchY, std::int32_t physicalOffsetX,
                                     std::int32_t physicalOffsetY, const LayoutHeader& header)
{
    LayoutDrawContext c;
    c.canvas = canvas;
    c.pixelsPerInchX = pixelsPerInchX;
    c.pixelsPerInchY = pixelsPerInchY;
    // Example: at 600 ppi the scale is 600 / 254, about 2.362 pixels per 0.1 mm.
    c.scaleX = pixelsPerInchX / 254.0;
    c.scaleY = pixelsPerInchY / 254.0;
    // The physical offset is in device pixels, so it is divided by the scale to get 0.1 mm before
    // it is taken from the margin. With a left margin of 200, 600 ppi and an offset of 100 pixels,
    // 200 - 42.33 truncates to 157.
    c.pageOffsetX = Truncate(header.leftMargin - physicalOffsetX / c.scaleX);
    c.pageOffsetY = Truncate(header.topMargin - physicalOffsetY / c.scaleY);
    return c;
}

LayoutRect EstimFormData::ScreenBounds(std::int32_t divisor) const
{
    // Scales the stored edges to designer pixels with Divide's truncation; no page offset is
    // added.
    return {Divide(left, divisor), Divide(top, divisor), Divide(right, divisor), Divide(bottom, divisor)};
}

LayoutRect EstimFormData::RepaintBounds(std::int32_t divisor) const
{
    // Each edge is widened by 8 units before the division, in 64 bits so that edges near the int32
    // limits cannot overflow. For example, left 100 at divisor 2 gives 46.
    return {Divide(std::int64_t{left} - 8, divisor), Divide(std::int64_t{top} - 8, divisor),
            Divide(std::int64_t{right} + 8, divisor), Divide(std::int64_t{bottom} + 8, divisor)};
}

void EstimFormData::SetPicture(std::vector<std::uint8_t> bytes)
{
    picture_ = std::move(bytes);
    // Dropping the cached bitmap makes the next DecodedPicture decode the new bytes.
    decodedPicture_.reset();
}

const sorvi::image::DecodedBitmap* EstimFormData::DecodedPicture() const
{
    if (picture_.empty())
        return nullptr;
    // The picture is decoded once, on first use, and kept. A failed decode caches nothing, so each
    // later call decodes again and returns null.
    if (!decodedPicture_) {
        auto decoded = std::make_shared<sorvi::image::DecodedBitmap>();
        if (sorvi::image::DecodeBitmap(picture_, *decoded) != sorvi::image::BitmapStatus::Ok)
            return nullptr;
        decodedPicture_ = std::move(decoded);
    }
    return decodedPicture_.get();
}

sorvi::canvas::Font EstimFormData::CanvasFont(const LayoutDrawContext& context) const
{
    Font font;
    font.colour = static_cast<sorvi::canvas::Colour>(fontColor);
    // The size is in 0.1 point. A size of 0 or below (from files or older
    // designers) still gives a height the font system accepts.
    const std::int64_t height = std::int64_t{fontSize} * context.pixelsPerInchY / 720;
    // 720 is 72 points per inch counted in 0.1 pt, so size 100 at 600 ppi gives 60000 / 720,
    // truncated to 83 pixels. A negative height is made positive, and 0 becomes 1.
    font.pixelHeight = std::max<std::int32_t>(1, Clamp(std::llabs(height)));
    font.face = std::string(FontName());
    // Any weight other than 400 is drawn bold.
    font.bold = FontWeight() != 400;
    font.italic = italic != 0;
    font.underline = underline != 0;
    return font;
}

void EstimFormData::SelectFont(const LayoutDrawContext& context) const
{
    // Only text objects set a font; for others the canvas keeps the font it had.
    if (!HasText() || context.canvas == nullptr)
        return;
    context.canvas->SetFont(CanvasFont(context));
}

void EstimFormData::Draw(const LayoutDrawContext& context, bool applyOffset) const
{
    if (live == 0 || context.canvas == nullptr)
        return;
    sorvi::canvas::Canvas& canvas = *context.canvas;
    Rect r{Truncate(left * context.scaleX), Truncate(top * context.scaleY), Truncate(right * context.scaleX),
           Truncate(bottom * context.scaleY)};
    // The offset is scaled and truncated apart from the positions, then added in 64 bits and
    // clamped. A margin of 200 at scale 0.5 adds 100 pixels.
    if (applyOffset) {
        const std::int64_t dx = Truncate(context.pageOffsetX * context.scaleX);
        const std::int64_t dy = Truncate(context.pageOffsetY * context.scaleY);
        r = {Clamp(r.left + dx), Clamp(r.top + dy), Clamp(r.right + dx), Clamp(r.bottom + dy)};
    }

    // A picture object returns here even when decoding fails, so a broken picture draws nothing
    // rather than a shape.
    if (kind == LayoutObjectKind::Bitmap && !picture_.empty()) {
        if (const sorvi::image::DecodedBitmap* bitmap = DecodedPicture())
            canvas.StretchBitmap(r, *bitmap);
        return;
    }

    if (HasText()) {
        const std::string_view value = Text();
        // An empty text draws nothing, and no font is selected for it.
        if (value.empty())
            return;
        SelectFont(context);
        const std::int64_t width = canvas.MeasureText(value).width;
        std::int64_t shift = 0;
        // Alignment 1 centres and any other nonzero value right-aligns. In a box 200 pixels wide,
        // a text 120 wide shifts by 40 or by 80; a text wider than the box gets a negative shift.
        if (alignment == 1)
            shift = (std::int64_t{r.right} - r.left - width) / 2;
        else if (alignment != 0)
            shift = std::int64_t{r.right} - r.left - width;
        canvas.SetBrush(Brush{});
        // The text starts at the box's top edge; its height is not fitted to the box.
        canvas.Text({Clamp(r.left + shift), r.top}, value);
        return;
    }

    // A pen value of 1 is one pixel at any resolution; other values scale, so 3 at 600 ppi gives 9
    // pixels.
    const std::int32_t value = PenWidth();
    // v x ppi x 0.005 in integers: the same truncation without rounding
    // surprises of the floating point.
    const std::int32_t width = value == 1 ? 1 : Clamp(std::int64_t{value} * context.pixelsPerInchX / 200);
    canvas.SetPen(Pen{width, PenStyle(), static_cast<sorvi::canvas::Colour>(lineColor)});
    // Unpainted shapes get an empty brush, so their inside is left unfilled.
    canvas.SetBrush(paint != 0 ? Brush{true, static_cast<sorvi::canvas::Colour>(paintColor)} : Brush{});
    // A zero width or height in stored units draws a line from the scaled top-left corner to the
    // bottom-right corner.
    if (left == right || top == bottom)
        canvas.Line(Point{r.left, r.top}, Point{r.right, r.bottom});
    else if (kind == LayoutObjectKind::Rectangle)
        canvas.Rectangle(r);
    else {
        // Objects other than rectangles get corners of 30 units scaled by x, which is 15 pixels at
        // divisor 2.
        const std::int32_t ellipse = Truncate(30 * context.scaleX);
        canvas.RoundRect(r, ellipse, ellipse);
    }
}

void EstimFormData::FitToText(const LayoutDrawContext& screen, std::int32_t divisor)
{
    // Only text objects are fitted, and only when there is a canvas to measure on.
    if (!HasText() || screen.canvas == nullptr)
        return;
    SelectFont(screen);
    const sorvi::canvas::TextExtent extent = screen.canvas->MeasureText(Text());
    // The measured pixels are turned back into 0.1 mm by multiplying by the divisor, plus 10%, so
    // the screen context must be made for that same divisor. A text 60 pixels wide at divisor 3
    // sets right to left + 198.
    right = Clamp(left + std::int64_t{Truncate(static_cast<double>(extent.width) * divisor * 1.1)});
    bottom = Clamp(top + std::int64_t{Truncate(static_cast<double>(extent.height) * divisor * 1.1)});
}
