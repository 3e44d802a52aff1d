#pragma once
// One page of a PDF document: drawing calls in millimetres from the top-left
// corner of the page become the operators of the page's content stream. A
// small cache writes a colour, width, dash or font operator only when the
// value changes; every page starts with an empty cache.
#include "printing/pdf/PdfObjects.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class TagPDFContents : public TagPDFObject {
public:
    // Created by TagPDFDocument::NewPage: makes its page and adds it to the
    // document's page tree node.
    explicit TagPDFContents(TagPDFDocument& document);
    ~TagPDFContents() override;

    // Requests; nothing is written until a drawing operation needs them.
    void SetFont(int fontIndex); // 0 "Mincyo", 1 "Gothic"
    void SetFontSize(double millimetres);
    void SetLineWidth(double millimetres);
    void SetFillColor(std::uint32_t colour);   // 0x00BBGGRR
    void SetStrokeColor(std::uint32_t colour); // 0x00BBGGRR
    void SetDash(int style);                   // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot
    void SetFillMode(int mode);                // 0 filled, 1 outline only
    void SetUnderline(bool on);

    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRect(double x1, double y1, double x2, double y2);
    void DrawRoundRect(double x1, double y1, double x2, double y2, double rx, double ry);
    // An image of the document, filling the rectangle, its top row at the top.
    void DrawImage(double x, double y, double width, double height, int imageIndex);
    // Adds the image to the document (always as a new object) and draws it.
    void DrawBitmap(double x, double y, double width, double height, sorvi::pdf::PdfImageData image);
    // The same from a bitmap file image; false (nothing drawn) when the
    // bitmap is refused.
    bool DrawBitmap(double x, double y, double width, double height, std::span<const std::uint8_t> bitmapFile);
    // One line of Shift-JIS text with its top-left corner at (x, y).
    void DrawText(double x, double y, std::string_view text);
    // A bookmark to the top of this page; 1 added, 0 not (a key without digits).
    int AddOutline(std::string_view key, std::string_view title);

    // Moves the page's content to the document's page store. False when
    // that failed.
    bool Flush();
    // Takes over the memory of a flushed page's buffer, so that pages do
    // not each grow a buffer of their own.
    void TakeBufferRoom(TagPDFContents& finished);
    // The content stream object.
    void Write(sorvi::pdf::PdfOutput& out) override;

    TagPDFPage* Page() const { return page_.get(); }
    TagPDFDocument& Document() const { return document_; }
    const List<int>& FontsUsed() const { return fontsUsed_; }
    const List<int>& ImagesUsed() const { return imagesUsed_; }
    // The operators not yet flushed.
    const std::string& Buffer() const { return buffer_; }

private:
    double Height() const;
    void AppendColour(std::uint32_t colour);
    void UseOnce(List<int>& list, int index);

    void ApplyFont();
    void ApplyFillColour();
    void ApplyStrokeColour();
    void ApplyLineWidth();
    void ApplyDash();
    void ApplyTextLeading();
    void DrawTextInRuns(double x, double y, std::string_view text);

    TagPDFDocument& document_;
    TagPDFPages* node_;
    std::unique_ptr<TagPDFPage> page_;
    std::uint64_t offset_ = 0;
    std::uint64_t length_ = 0;
    List<int> fontsUsed_;
    List<int> imagesUsed_;
    std::string buffer_;

    int font_ = 1;
    double fontSize_ = 10;
    std::optional<std::pair<int, double>> writtenFont_;
    double lineWidth_ = 1;
    std::optional<double> writtenLineWidth_;
    std::uint32_t fillColour_ = 0;
    std::optional<std::uint32_t> writtenFillColour_;
    std::uint32_t strokeColour_ = 0;
    std::optional<std::uint32_t> writtenStrokeColour_;
    int dash_ = 0;
    std::optional<int> writtenDash_;
    int fillMode_ = 1;
    double textLeading_ = 0;
    std::optional<double> writtenTextLeading_;
    bool underline_ = false;
};
