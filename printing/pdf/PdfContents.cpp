#include "printing/pdf/PdfContents.h"

#include "printing/pdf/PdfDocument.h"
#include "printing/pdf/PdfImage.h"
#include "printing/pdf/PdfNumbers.h"
#include "printing/pdf/PdfOutput.h"
#include "printing/pdf/PdfPageStore.h"
#include "printing/pdf/PdfStrings.h"

#include <cerrno>

using sorvi::pdf::AppendColourFraction;
using sorvi::pdf::AppendInt;
using sorvi::pdf::AppendPoints;

namespace {

// Control-point factor of the quarter ellipses of rounded corners.
constexpr double kCurve = 0.447;

// Share of the font size between the top of a line and its baseline, and
// between the top and an underline.
constexpr double kBaseline = 0.8;
constexpr double kUnderline = 0.9;
constexpr double kUnderlineWidth = 0.1;

template <typename T>
bool Changed(const std::optional<T>& written, const T& requested)
{
    return !written.has_value() || !(*written == requested);
}

} // namespace

TagPDFContents::TagPDFContents(TagPDFDocument& document)
    : document_(document), node_(document.PageTreeNode()), page_(std::make_unique<TagPDFPage>())
{
    page_->Contents = this;
    page_->Parent = node_;
    if (node_ != nullptr && !node_->Kids.Push(page_.get()))
        document_.NoteFailure(ENOMEM);
}

TagPDFContents::~TagPDFContents() = default;

// Adds a font or image index to the page's resources on its first use.
void TagPDFContents::UseOnce(List<int>& list, int index)
{
    for (int i = 0; i < list.Count; ++i) {
        if (list[i] == index)
            return;
    }
    if (!list.Push(index))
        document_.NoteFailure(ENOMEM); // the page would name a resource it does not list
}

void TagPDFContents::SetFont(int fontIndex)
{
    if (fontIndex >= 0 && fontIndex < document_.FontCount())
        font_ = fontIndex;
}

void TagPDFContents::SetFontSize(double millimetres)
{
    fontSize_ = millimetres;
}

void TagPDFContents::SetLineWidth(double millimetres)
{
    lineWidth_ = millimetres;
}

void TagPDFContents::SetFillColor(std::uint32_t colour)
{
    fillColour_ = colour;
}

void TagPDFContents::SetStrokeColor(std::uint32_t colour)
{
    strokeColour_ = colour;
}

void TagPDFContents::SetDash(int style)
{
    dash_ = style;
}

void TagPDFContents::SetFillMode(int mode)
{
    fillMode_ = mode;
}

void TagPDFContents::SetUnderline(bool on)
{
    underline_ = on;
}

void TagPDFContents::Point(double x, double y)
{
    const double height = node_ != nullptr ? node_->Height : document_.PageHeight;
    AppendPoints(buffer_, x);
    buffer_ += ' ';
    AppendPoints(buffer_, height - y);
}

void TagPDFContents::MoveTo(double x, double y)
{
    Point(x, y);
    buffer_ += " m\n";
}

void TagPDFContents::LineTo(double x, double y)
{
    Point(x, y);
    buffer_ += " l\n";
}

void TagPDFContents::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Point(x1, y1);
    buffer_ += ' ';
    Point(x2, y2);
    buffer_ += ' ';
    Point(x3, y3);
    buffer_ += " c\n";
}

void TagPDFContents::AppendColour(std::uint32_t colour)
{
    AppendColourFraction(buffer_, colour & 0xFF);
    buffer_ += ' ';
    AppendColourFraction(buffer_, (colour >> 8) & 0xFF);
    buffer_ += ' ';
    AppendColourFraction(buffer_, (colour >> 16) & 0xFF);
}

void TagPDFContents::ApplyFont()
{
    const std::pair<int, double> requested{font_, fontSize_};
    if (!Changed(writtenFont_, requested))
        return;
    UseOnce(fontsUsed_, font_);
    buffer_ += '/';
    buffer_ += document_.Font(font_)->ResourceName;
    buffer_ += ' ';
    AppendPoints(buffer_, fontSize_);
    buffer_ += " Tf\n";
    writtenFont_ = requested;
}

void TagPDFContents::ApplyFillColour()
{
    if (!Changed(writtenFillColour_, fillColour_))
        return;
    AppendColour(fillColour_);
    buffer_ += " rg \n";
    writtenFillColour_ = fillColour_;
}

void TagPDFContents::ApplyStrokeColour()
{
    if (!Changed(writtenStrokeColour_, strokeColour_))
        return;
    AppendColour(strokeColour_);
    buffer_ += " RG \n";
    writtenStrokeColour_ = strokeColour_;
}

void TagPDFContents::ApplyLineWidth()
{
    if (!Changed(writtenLineWidth_, lineWidth_))
        return;
    AppendPoints(buffer_, lineWidth_);
    buffer_ += " w\n";
    writtenLineWidth_ = lineWidth_;
}

void TagPDFContents::ApplyDash()
{
    if (!Changed(writtenDash_, dash_))
        return;
    switch (dash_) {
    case 0: buffer_ += "[] 0 d\n"; break;
    case 1: buffer_ += "[5 2] 0 d\n"; break;
    case 2: buffer_ += "[2 2] 0 d\n"; break;
    case 3: buffer_ += "[4 2 1 2] 0 d\n"; break;
    case 4: buffer_ += "[4 2 2 2 2 2] 0 d\n"; break;
    default: break; // recorded, nothing to write
    }
    writtenDash_ = dash_;
}

void TagPDFContents::ApplyTextLeading()
{
    if (!Changed(writtenTextLeading_, textLeading_))
        return;
    AppendPoints(buffer_, textLeading_);
    buffer_ += " TL\n";
    writtenTextLeading_ = textLeading_;
}

void TagPDFContents::DrawLine(double x1, double y1, double x2, double y2)
{
    ApplyStrokeColour();
    ApplyLineWidth();
    ApplyDash();
    MoveTo(x1, y1);
    LineTo(x2, y2);
    buffer_ += "S\nn\n";
}

void TagPDFContents::DrawRect(double x1, double y1, double x2, double y2)
{
    const bool filled = fillMode_ == 0;
    ApplyDash();
    ApplyLineWidth();
    if (filled)
        ApplyFillColour();
    ApplyStrokeColour();
    MoveTo(x1, y1);
    LineTo(x1, y2);
    LineTo(x2, y2);
    LineTo(x2, y1);
    buffer_ += filled ? "b\n" : "s\n";
}

void TagPDFContents::DrawRoundRect(double x1, double y1, double x2, double y2, double rx, double ry)
{
    const bool filled = fillMode_ == 0;
    ApplyDash();
    ApplyStrokeColour();
    if (filled)
        ApplyFillColour();
    ApplyLineWidth();
    MoveTo(x1 + rx, y1);
    LineTo(x2 - rx, y1);
    CurveTo(x2 - kCurve * rx, y1, x2, y1 + kCurve * ry, x2, y1 + ry);
    LineTo(x2, y2 - ry);
    CurveTo(x2, y2 - kCurve * ry, x2 - kCurve * rx, y2, x2 - rx, y2);
    LineTo(x1 + rx, y2);
    CurveTo(x1 + kCurve * rx, y2, x1, y2 - kCurve * ry, x1, y2 - ry);
    LineTo(x1, y1 + ry);
    CurveTo(x1, y1 + kCurve * ry, x1 + kCurve * rx, y1, x1 + rx, y1);
    buffer_ += filled ? "b\n" : "s\n";
}

void TagPDFContents::DrawImage(double x, double y, double width, double height, int imageIndex)
{
    if (imageIndex < 0 || imageIndex >= document_.ImageCount())
        return; // not an image of this document
    buffer_ += "q\n";
    AppendPoints(buffer_, width);
    buffer_ += " 0 0 ";
    AppendPoints(buffer_, height);
    buffer_ += ' ';
    Point(x, y + height);
    buffer_ += " cm\n";
    UseOnce(imagesUsed_, imageIndex);
    buffer_ += '/';
    buffer_ += document_.Image(imageIndex)->Name;
    buffer_ += " Do\nQ\n";
}

void TagPDFContents::DrawBitmap(double x, double y, double width, double height, sorvi::pdf::PdfImageData image)
{
    DrawImage(x, y, width, height, document_.AddImage(std::move(image)));
}

void TagPDFContents::DrawText(double x, double y, std::string_view text)
{
    ApplyFont();
    ApplyFillColour(); // glyphs are painted in the fill colour
    ApplyTextLeading();
    buffer_ += "BT\n";
    Point(x, y + kBaseline * fontSize_);
    buffer_ += " Td\n";
    sorvi::pdf::AppendByteString(buffer_, text);
    buffer_ += "Tj\nET\n";
    if (underline_) {
        const double width = lineWidth_;
        lineWidth_ = kUnderlineWidth;
        const double lineY = y + kUnderline * fontSize_;
        DrawLine(x, lineY, x + static_cast<double>(text.size()) * fontSize_ * 0.5, lineY);
        lineWidth_ = width;
    }
}

bool TagPDFContents::DrawBitmap(double x, double y, double width, double height,
                                std::span<const std::uint8_t> bitmapFile)
{
    auto image = sorvi::pdf::ImageFromBitmapFile(bitmapFile);
    if (!image)
        return false;
    DrawBitmap(x, y, width, height, std::move(*image));
    return true;
}

int TagPDFContents::AddOutline(std::string_view key, std::string_view title)
{
    return document_.AddOutline(key, title, page_.get());
}

bool TagPDFContents::Flush()
{
    if (buffer_.empty())
        return true;
    std::uint64_t offset = 0;
    if (!document_.PageStore().Append(buffer_, offset))
        return false;
    offset_ = offset;
    length_ = buffer_.size();
    buffer_.clear();
    buffer_.shrink_to_fit();
    return true;
}

void TagPDFContents::Write(sorvi::pdf::PdfOutput& out)
{
    // A page with nothing drawn still gets a (zero-length) stream.
    std::string s = "<<\n/Length ";
    AppendInt(s, static_cast<std::int64_t>(length_));
    s += "\n/Filter []\n>>\nstream\n";
    out.Write(s);
    if (length_ > 0 && !document_.PageStore().CopyTo(out, offset_, length_))
        document_.NoteFailure();
    out.Write("\nendstream\n");
}
