#include "printing/pdf/PdfContents.h"

#include "printing/pdf/PdfDocument.h"
#include "printing/pdf/PdfImage.h"
#include "printing/pdf/PdfNumbers.h"
#include "printing/pdf/PdfOutput.h"
#include "printing/pdf/PdfPageStore.h"
#include "printing/pdf/PdfStrings.h"

#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

using sorvi::pdf::AppendColourFraction;
using sorvi::pdf::AppendInt;
using sorvi::pdf::AppendPoints;
using namespace sorvi::sjis_literal;

namespace {

// Control-point factor of the quarter ellipses of rounded corners.
constexpr double kCurve = 0.447;

// Share of the font size between the top of a line and its baseline, and
// between the top and an underline.
constexpr double kBaseline = 0.8;
constexpr double kUnderline = 0.9;
constexpr double kUnderlineWidth = 0.1;

// The text of one drawing operation, gathered on the stack and appended to
// the page's buffer in one piece: a path of many numbers costs one append.
class OperatorText {
public:
    explicit OperatorText(double pageHeight) : height_(pageHeight) {}

    OperatorText& operator<<(std::string_view text)
    {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
        return *this;
    }
    // A length in points.
    void Length(double millimetres)
    {
        end_ = sorvi::pdf::WriteHundredths(end_, sorvi::pdf::PointsHundredths(millimetres));
    }
    // x and the flipped y in points, separated by a blank.
    void Point(double x, double y)
    {
        Length(x);
        *end_++ = ' ';
        Length(height_ - y);
    }
    void MoveTo(double x, double y)
    {
        Point(x, y);
        *this << " m\n";
    }
    void LineTo(double x, double y)
    {
        Point(x, y);
        *this << " l\n";
    }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        Point(x1, y1);
        *end_++ = ' ';
        Point(x2, y2);
        *end_++ = ' ';
        Point(x3, y3);
        *this << " c\n";
    }
    // The shown text when it fits in the room left; false when it does not.
    bool ByteString(std::string_view text)
    {
        if (sorvi::pdf::ByteStringSize(text.size()) + kTail > static_cast<std::size_t>(text_ + sizeof text_ - end_))
            return false;
        end_ = sorvi::pdf::FormatByteString(end_, text);
        return true;
    }
    void AppendTo(std::string& out) const { out.append(text_, static_cast<std::size_t>(end_ - text_)); }

private:
    static constexpr std::size_t kTail = 8; // what follows a text: its operators
    double height_;
    // Room for the longest operation, a rounded rectangle: 17 points of at
    // most 2 x 23 characters and a blank, and its operators.
    char text_[1024];
    char* end_ = text_;
};

// Characters that a common desktop renderer draws as a crossed box over
// their neighbours: it takes the fonts' glyphs through a character mapping
// that gives the half-width blank as a no-break space and the bar and the
// sigma as characters the Japanese fonts substituted for ours lack. Such
// characters are still written, so that text extraction finds them where
// they were, but invisibly (text render mode 3), and the text after them is
// placed by its own offset, as not every renderer advances by the width of
// an invisible glyph. The bar and the sigma are drawn as strokes instead.

// A stroke figure in units of the font size: x from the left of the
// character's cell, y upwards from the baseline.
struct FigurePoint {
    double x;
    double y;
};
struct Figure {
    std::string_view code;
    double lineWidth;
    std::array<FigurePoint, 5> points;
    int count;
};
constexpr Figure kFigures[] = {
    {"|", 0.05, {{{0.25, 0.80}, {0.25, -0.12}}}, 2},
    {"∑"_sj, 0.06, {{{0.80, 0.74}, {0.20, 0.74}, {0.52, 0.32}, {0.20, -0.08}, {0.80, -0.08}}}, 5},
};

const Figure* FigureOf(std::string_view character)
{
    for (const Figure& figure : kFigures)
        if (character == figure.code)
            return &figure;
    return nullptr;
}

// True when the character is written invisibly.
bool Invisible(std::string_view character)
{
    return character == " " || FigureOf(character) != nullptr;
}

// The bytes such characters begin with.
constexpr std::string_view kInvisibleBytes = " |\x87";

// True when the text has a character that is written invisibly; a quick
// look for their bytes first, as most texts have none.
bool HasInvisible(std::string_view text)
{
    if (text.find_first_of(kInvisibleBytes) == std::string_view::npos)
        return false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = sorvi::sjis::CharLength(text, i);
        if (Invisible(text.substr(i, length)))
            return true;
        i += length;
    }
    return false;
}

template <typename T>
bool Changed(const std::optional<T>& written, const T& requested)
{
    return !written.has_value() || !(*written == requested);
}

} // namespace

TagPDFContents::TagPDFContents(TagPDFDocument& document)
    : document_(document), node_(document.PageTreeNode()), page_(std::make_unique<TagPDFPage>()),
      // Room for every font of the document: a list grows in steps of 4 KB.
      fontsUsed_(std::max(1, document.FontCount()))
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

double TagPDFContents::Height() const
{
    return node_ != nullptr ? node_->Height : document_.PageHeight;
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
    OperatorText op(Height());
    op.MoveTo(x1, y1);
    op.LineTo(x2, y2);
    op << "S\nn\n";
    op.AppendTo(buffer_);
}

void TagPDFContents::DrawRect(double x1, double y1, double x2, double y2)
{
    const bool filled = fillMode_ == 0;
    ApplyDash();
    ApplyLineWidth();
    if (filled)
        ApplyFillColour();
    ApplyStrokeColour();
    OperatorText op(Height());
    op.MoveTo(x1, y1);
    op.LineTo(x1, y2);
    op.LineTo(x2, y2);
    op.LineTo(x2, y1);
    op << (filled ? "b\n" : "s\n");
    op.AppendTo(buffer_);
}

void TagPDFContents::DrawRoundRect(double x1, double y1, double x2, double y2, double rx, double ry)
{
    const bool filled = fillMode_ == 0;
    ApplyDash();
    ApplyStrokeColour();
    if (filled)
        ApplyFillColour();
    ApplyLineWidth();
    OperatorText op(Height());
    op.MoveTo(x1 + rx, y1);
    op.LineTo(x2 - rx, y1);
    op.CurveTo(x2 - kCurve * rx, y1, x2, y1 + kCurve * ry, x2, y1 + ry);
    op.LineTo(x2, y2 - ry);
    op.CurveTo(x2, y2 - kCurve * ry, x2 - kCurve * rx, y2, x2 - rx, y2);
    op.LineTo(x1 + rx, y2);
    op.CurveTo(x1 + kCurve * rx, y2, x1, y2 - kCurve * ry, x1, y2 - ry);
    op.LineTo(x1, y1 + ry);
    op.CurveTo(x1, y1 + kCurve * ry, x1 + kCurve * rx, y1, x1 + rx, y1);
    op << (filled ? "b\n" : "s\n");
    op.AppendTo(buffer_);
}

void TagPDFContents::DrawImage(double x, double y, double width, double height, int imageIndex)
{
    if (imageIndex < 0 || imageIndex >= document_.ImageCount())
        return; // not an image of this document
    UseOnce(imagesUsed_, imageIndex);
    OperatorText op(Height());
    op << "q\n";
    op.Length(width);
    op << " 0 0 ";
    op.Length(height);
    op << " ";
    op.Point(x, y + height);
    op << " cm\n/" << document_.Image(imageIndex)->Name << " Do\nQ\n";
    op.AppendTo(buffer_);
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
    if (HasInvisible(text)) {
        DrawTextInRuns(x, y, text);
    } else {
        OperatorText op(Height());
        op << "BT\n";
        op.Point(x, y + kBaseline * fontSize_);
        op << " Td\n";
        if (op.ByteString(text)) {
            op << "Tj\nET\n";
            op.AppendTo(buffer_);
        } else { // longer than the operation's room
            op.AppendTo(buffer_);
            sorvi::pdf::AppendByteString(buffer_, text);
            buffer_ += "Tj\nET\n";
        }
    }
    if (underline_) {
        const double width = lineWidth_;
        lineWidth_ = kUnderlineWidth;
        const double lineY = y + kUnderline * fontSize_;
        DrawLine(x, lineY, x + static_cast<double>(text.size()) * fontSize_ * 0.5, lineY);
        lineWidth_ = width;
    }
}

// The text as runs of visible and invisible characters, each run placed at
// its offset from the start of the line, then the figures of the characters
// drawn as strokes.
void TagPDFContents::DrawTextInRuns(double x, double y, std::string_view text)
{
    const double baseline = y + kBaseline * fontSize_;
    const double byteWidth = fontSize_ * 0.5;
    {
        OperatorText op(Height());
        op << "BT\n";
        op.Point(x, baseline);
        op << " Td\n";
        op.AppendTo(buffer_);
    }
    // A byte advances half the font size the page names (its points in
    // hundredths, rounded as written), so the offsets are those of the text
    // as a renderer lays it out.
    const std::int64_t sizeHundredths = std::max<std::int64_t>(sorvi::pdf::PointsHundredths(fontSize_), 0);
    std::int64_t placed = 0; // hundredths of a point from the start of the line
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        std::size_t length = sorvi::sjis::CharLength(text, i);
        const bool invisible = Invisible(text.substr(i, length));
        i += length;
        while (i < text.size()) {
            length = sorvi::sjis::CharLength(text, i);
            if (Invisible(text.substr(i, length)) != invisible)
                break;
            i += length;
        }
        const std::int64_t offset = (static_cast<std::int64_t>(start) * sizeHundredths + 1) / 2;
        if (offset != placed) {
            sorvi::pdf::AppendHundredths(buffer_, offset - placed);
            buffer_ += " 0 Td\n";
            placed = offset;
        }
        if (invisible)
            buffer_ += "3 Tr\n";
        sorvi::pdf::AppendByteString(buffer_, text.substr(start, i - start));
        buffer_ += "Tj\n";
        if (invisible)
            buffer_ += "0 Tr\n";
    }
    buffer_ += "ET\n";

    for (i = 0; i < text.size();) {
        const std::size_t length = sorvi::sjis::CharLength(text, i);
        if (const Figure* figure = FigureOf(text.substr(i, length))) {
            // In a saved graphics state, so that the page's cached stroke
            // colour, width and dash stay what they were.
            const double left = x + static_cast<double>(i) * byteWidth;
            buffer_ += "q\n";
            AppendColour(fillColour_);
            buffer_ += " RG \n";
            AppendPoints(buffer_, figure->lineWidth * fontSize_);
            buffer_ += " w\n[] 0 d\n1 J\n1 j\n";
            OperatorText op(Height());
            op.MoveTo(left + figure->points[0].x * fontSize_, baseline - figure->points[0].y * fontSize_);
            for (int k = 1; k < figure->count; ++k)
                op.LineTo(left + figure->points[static_cast<std::size_t>(k)].x * fontSize_,
                          baseline - figure->points[static_cast<std::size_t>(k)].y * fontSize_);
            op << "S\nQ\n";
            op.AppendTo(buffer_);
        }
        i += length;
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

void TagPDFContents::TakeBufferRoom(TagPDFContents& finished)
{
    if (buffer_.empty() && finished.buffer_.empty())
        buffer_.swap(finished.buffer_);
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
    buffer_.clear(); // the next page takes its room (TakeBufferRoom)
    return true;
}

void TagPDFContents::Write(sorvi::pdf::PdfOutput& out)
{
    // A page with nothing drawn still gets a (zero-length) stream.
    std::string& s = out.Buffer();
    s += "<<\n/Length ";
    AppendInt(s, static_cast<std::int64_t>(length_));
    s += "\n/Filter []\n>>\nstream\n";
    out.Written();
    if (length_ > 0 && !document_.PageStore().CopyTo(out, offset_, length_))
        document_.NoteFailure();
    out.Write("\nendstream\n");
}
