/*
 * Draws one layout object into a PDF content stream. Edges stored in tenths of a millimetre become
 * millimetres, and the object then takes one of three branches. A picture is drawn into its box; a
 * text gets colour, size, face, underline and an estimated alignment offset; a line or box gets
 * pen width, colour, dash and fill set first. Each branch sets the drawing state it uses before it
 * draws.
 */
#include "printing/estimprint/LayoutItemPdf.h"

#include "common/text/SjisLiteral.h"
#include "layout/model/EstimFormData.h"
#include "printing/pdf/PdfContents.h"

#include <string_view>

using namespace sorvi::sjis_literal;

namespace {

// 0.1 mm as millimetres.
double PdfMillimetres(std::int32_t tenths)
{
    return tenths * 0.1;
}

constexpr int kMinchoFace = 0;
constexpr int kGothicFace = 1;
constexpr double kRoundCornerMm = 3.0;
constexpr double kPenStepMm = 0.15;

} // namespace

void DrawLayoutItemPdf(const EstimFormData& object, TagPDFContents& contents)
{
    if (object.live == 0)
        return;
    const double left = PdfMillimetres(object.left);
    const double top = PdfMillimetres(object.top);
    const double right = PdfMillimetres(object.right);
    const double bottom = PdfMillimetres(object.bottom);
    if (object.kind == LayoutObjectKind::Bitmap) {
        if (!object.Picture().empty())
            contents.DrawBitmap(left, top, right - left, bottom - top, object.Picture());
        return;
    }
    if (object.HasText()) {
        const std::string_view text = object.Text();
        if (text.empty())
            return;
        const auto colour = static_cast<std::uint32_t>(object.fontColor);
        contents.SetFillColor(colour);
        contents.SetStrokeColor(colour);
        // Points (0.1 pt stored) as millimetres.
        const double size = object.fontSize * 25.4 / 720;
        // A stored 105 (10.5 pt) gives 105 × 25.4 / 720 ≈ 3.70 mm.
        contents.SetFontSize(size);
        contents.SetFont(object.FontName().find("ゴシック"_sj) != std::string_view::npos ? kGothicFace : kMinchoFace);
        contents.SetUnderline(object.underline != 0);
        double x = left;
        // The width is estimated at half the size per byte, so a CP932 double-byte character
        // counts a full size; six bytes at 4 mm give 12 mm.
        const double width = static_cast<double>(text.size()) * size / 2;
        // Alignment 1 centres the text and 2 right-aligns it within the box; any other value keeps
        // the left edge.
        if (object.alignment == 1)
            x += (right - left - width) / 2;
        else if (object.alignment == 2)
            x += right - left - width;
        contents.DrawText(x, top, text);
        return;
    }
    // Pen widths step by 0.15 mm, so width 2 gives 0.3 mm.
    contents.SetLineWidth(object.PenWidth() * kPenStepMm);
    contents.SetStrokeColor(static_cast<std::uint32_t>(object.lineColor));
    contents.SetDash(static_cast<int>(object.PenStyle()));
    if (object.paint != 0) {
        contents.SetFillColor(static_cast<std::uint32_t>(object.paintColor));
        contents.SetFillMode(0);
    } else {
        contents.SetFillMode(1);
    }
    // A box with no width or no height is drawn as a line between its corners; kinds other than
    // Rectangle get round corners.
    if (object.left == object.right || object.top == object.bottom)
        contents.DrawLine(left, top, right, bottom);
    else if (object.kind == LayoutObjectKind::Rectangle)
        contents.DrawRect(left, top, right, bottom);
    else
        contents.DrawRoundRect(left, top, right, bottom, kRoundCornerMm, kRoundCornerMm);
}
