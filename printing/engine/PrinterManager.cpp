/*
 * Runs one print job at a time on a printer, preview pages, the clipboard or a PDF file, on a
 * character grid derived from the device's metrics. BeginJob, BeginJobTo or BeginPdfJob picks one
 * of the four outputs made in the constructor, opens it and resets the page state. The text and
 * line calls then open pages lazily through BeginPage and draw in margin-relative pixels on the
 * canvas that output supplies. EndJob or Abort closes the job, and the closed flag turns every
 * later drawing call into a no-op until the next job starts.
 */
#include "printing/engine/PrinterManager.h"

#include "common/settings/StartupOptions.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "printing/engine/PrintOutputs.h"
#include "printing/pdf/PdfDocument.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

using namespace sorvi::sjis_literal;
using sorvi::canvas::Point;
using sorvi::printing::BoxKind;
using sorvi::printing::ProgressText;

namespace sorvi::printing {

std::string PageProgressText(std::string_view label, int page)
{
    // The label, two blanks, the page number and a fixed page suffix, e.g. label and page 3 give
    // the label followed by "  3" and the suffix.
    return std::string(label) + "  " + std::to_string(page) + " ﾍﾟｰｼﾞ"_sj;
}

LocalDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When localtime_r fails the result is the all-zero date.
    if (::localtime_r(&now, &local) == nullptr)
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int EraYear(const LocalDate& date)
{
    // Year 2019 from month 5 on, and any later year, counts in the newer era: 2019 with month 5
    // gives 1, while 2019 with month 4 gives 31.
    const bool reiwa = date.year > 2019 || (date.year == 2019 && date.month >= 5);
    return reiwa ? date.year - 2018 : date.year - 1988;
}

} // namespace sorvi::printing

namespace {

// What a list print keeps clear at one side of the printable area so that
// its text and rules stand at least a tenth of an inch off the paper's edge,
// given how far the printable area stands off it there (gap; unknown when
// negative). A printer leaves more than that unprinted anyway; a PDF
// printer, or the page without a printer, prints to the edge, where the
// title would touch the paper's top and the first column be cut at its left.
int EdgeClearance(int gap, int pixelsPerInch)
{
    if (gap < 0 || pixelsPerInch <= 0)
        return 0;
    // E.g. 600 pixels per inch gives a tenth of 60; a gap of 20 leaves 40 to keep clear, and a gap
    // of 100 or more leaves 0.
    return std::max(pixelsPerInch / 10 - gap, 0);
}

// The glyphs of a text: a lead byte and its trail byte are one.
int GlyphCount(std::string_view text)
{
    int n = 0;
    // CharLength steps over a whole double-byte character, so the count is of glyphs, not bytes.
    for (std::size_t i = 0; i < text.size(); i += sorvi::sjis::CharLength(text, i))
        ++n;
    return n;
}

} // namespace

int sorvi::printing::LeadingBlanks(std::string_view text)
{
    const std::size_t n = text.find_first_not_of(' ');
    // A text of blanks only, or an empty one, gives its whole length.
    return static_cast<int>(n == std::string_view::npos ? text.size() : n);
}

namespace {

// An integer as "%2d" prints it.
std::string Pad2(int value)
{
    char text[16];
    // Width 2 pads with a blank: 5 gives " 5", while 123 stays "123".
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

} // namespace

// The job starts out on the printer output, and the footer date comes from Today until SetClock
// replaces it.
PrinterManager::PrinterManager(std::shared_ptr<sorvi::printing::PrintUi> ui,
                               std::shared_ptr<sorvi::canvas::PrintDevice> device)
    : ui_(std::move(ui)), device_(std::move(device)), clock_(sorvi::printing::Today),
      printer_(std::make_unique<sorvi::printing::PrinterOutput>(*this)),
      preview_(std::make_unique<sorvi::printing::PreviewOutput>(*this)),
      clipboard_(std::make_unique<sorvi::printing::ClipboardOutput>(*this)),
      pdf_(std::make_unique<sorvi::printing::PdfFileOutput>(*this)), output_(printer_.get())
{
    font_.face = sorvi::printing::kPrintFace;
}

PrinterManager::~PrinterManager() = default;

bool PrinterManager::TryReserve()
{
    bool expected = false;
    // Only one caller can turn false into true, so a second TryReserve fails until Release.
    return reserved_.compare_exchange_strong(expected, true);
}

void PrinterManager::Release()
{
    reserved_.store(false);
}

void PrinterManager::ShowBox(BoxKind kind, std::string_view text, std::string_view caption)
{
    ui_->ShowMessage(kind, text, caption);
}

// ---------------------------------------------------------------- jobs

bool PrinterManager::ReadMetrics(bool needPrinter)
{
    const std::optional<sorvi::canvas::DeviceMetrics> metrics = device_->Metrics();
    // The busy cursor was switched on by the caller before Open, so it is switched off here on
    // failure.
    if (!metrics || (needPrinter && !device_->HasPrinter())) {
        ShowBox(BoxKind::Error, sorvi::printing::kNoPrinter, title_);
        ui_->SetBusyCursor(false);
        return false;
    }
    Metrics = *metrics;
    device_->SetDocumentTitle(title_);
    return true;
}

void PrinterManager::ResetPageState()
{
    // A pending first page makes the first drawing call begin the document; the canvas is dropped
    // so that nothing draws on an earlier job's page.
    pagePending_ = true;
    firstPage_ = true;
    x_ = 0;
    Y = 0;
    SavedSuppress = false;
    underline_ = false;
    font_.bold = false;
    pageHasContent_ = false;
    tenths_ = 0;
    LineCounter = 0;
    pages_ = 0;
    preview_->ForgetLoadedPage();
    // Cleared so that the progress window opens again for this job.
    progressShown_ = false;
    canvas_ = nullptr;
    penSet_ = false;
}

void PrinterManager::StartOn(sorvi::printing::PrintOutput& output)
{
    output_ = &output;
    OutputMode = output.Mode();
    // Clearing the request keeps a cancel left over from an earlier job from aborting this one.
    cancelRequested_.store(0);
    closed_ = false;
    canvas_ = nullptr;
}

int PrinterManager::BeginJob(std::string_view title, int charactersPerLine, int dialogMessage)
{
    title_ = title;
    // A result of 0 from the dialog is the user's cancel; the busy cursor has not been set yet.
    if (ui_->SelectPrinter(*this, dialogMessage == sorvi::printing::kSelectPrinterLevel, title_) == 0)
        return 0;
    ui_->SetBusyCursor(true);
    switch (Conditions.OutputTarget) {
    case sorvi::printing::kPreviewMode: StartOn(*preview_); break;
    case sorvi::printing::kClipboardMode: StartOn(*clipboard_); break;
    default: StartOn(*printer_); break;
    }
    // Integer division keeps whole millimetres only, e.g. 1550 gives 15.
    const int topMm = Conditions.TopMargin / 100;
    const int leftMm = Conditions.LeftMargin / 100;
    charactersPerLine_ = charactersPerLine;
    if (!output_->Open())
        return 0;
    // The clipboard reads no device: its grid comes from what the engine
    // holds of earlier jobs, and nothing is drawn on it.
    if (!output_->CollectsText()) {
        // The margins chosen, but never nearer the paper's edge than the
        // clearance.
        const sorvi::canvas::DeviceMetrics& m = Metrics;
        // E.g. 15 mm at 600 pixels per inch gives 15 * 600 / 25.4 = 354 pixels.
        topMargin_ =
            std::max(static_cast<int>(topMm * m.logPixelsX / 25.4), EdgeClearance(m.physicalOffsetY, m.logPixelsY));
        leftMargin_ =
            std::max(static_cast<int>(leftMm * m.logPixelsX / 25.4), EdgeClearance(m.physicalOffsetX, m.logPixelsX));
        // The right and bottom gaps are whatever the physical page leaves beyond the printable
        // area's offset and size; an unknown physical size passes -1, which gives no clearance.
        rightClearance_ =
            EdgeClearance(m.physicalWidth > 0 ? m.physicalWidth - m.physicalOffsetX - m.horzRes : -1, m.logPixelsX);
        bottomClearance_ =
            EdgeClearance(m.physicalHeight > 0 ? m.physicalHeight - m.physicalOffsetY - m.vertRes : -1, m.logPixelsY);
    }

    // The grid. A printable width narrower than the characters per line
    // (or a left margin wider than the page) would give a pitch of 0 or
    // less, so pitch and line height are kept at 1 pixel at least.
    const int columns = std::max(charactersPerLine, 1);
    // E.g. a printable width of 4800, left margin 200 and 136 columns give 4600 / 136 = 33 pixels
    // a column; line widths are then 1, 3 and 6, the line height 69 and the underline drop 66.
    pitch_ = std::max((Metrics.horzRes - leftMargin_ - rightClearance_) / columns, 1);
    thinLine_ = pitch_ / 20;
    mediumLine_ = pitch_ / 10;
    thickLine_ = pitch_ / 5;
    ColumnPitch = pitch_;
    baseLineHeight_ = std::max(static_cast<int>(pitch_ * 2.1), 1);
    lineHeight_ = baseLineHeight_;
    underlineDrop_ = 2 * pitch_;

    ResetPageState();
    ResetLineSpacing();
    return 1;
}

int PrinterManager::BeginJobTo(std::string_view title, int mode)
{
    if (mode == sorvi::printing::kPdfMode)
        return BeginPdfJob(title);
    title_ = title;
    ui_->SetBusyCursor(true);
    StartOn(mode == sorvi::printing::kPreviewMode ? static_cast<sorvi::printing::PrintOutput&>(*preview_)
                                                  : static_cast<sorvi::printing::PrintOutput&>(*printer_));
    if (!output_->Open())
        return 0;
    ResetPageState();
    return 1;
}

int PrinterManager::BeginPdfJob(std::string_view title)
{
    title_ = title;
    if (!pdf_->Open())
        return 0;
    StartOn(*pdf_);
    ResetPageState();
    return 1;
}

void PrinterManager::CloseProgressWindow()
{
    ui_->PrintProgress(false, *this);
    progressShown_ = false;
}

int PrinterManager::EndJob()
{
    bool written = true;
    // A job that was aborted writes nothing; its UI is still cleaned up below, and it returns 1.
    if (!closed_)
        written = output_->Write();
    CloseProgressWindow();
    ui_->SetBusyCursor(false);
    ui_->ProcessPendingEvents();
    if (closed_)
        return 1;

    FinishPage();
    if (!output_->Finish(written))
        return 0;
    // Only outputs that count pages warn when no page got content.
    if (output_->CountsPages() && pages_ == 0)
        ShowBox(BoxKind::Warning, "印刷ﾃﾞｰﾀがありませんでした."_sj, title_);
    return 1;
}

void PrinterManager::Abort()
{
    ui_->SetBusyCursor(false);
    // A second Abort, or one on a closed job, only resets the cursor.
    if (closed_)
        return;
    output_->Abort();
    closed_ = true;
    pages_ = 0;
    x_ = 0;
    Y = 0;
}

void PrinterManager::CancelAndAbort()
{
    cancelRequested_.store(1);
    Abort();
}

int PrinterManager::CheckCancel()
{
    ui_->ProcessPendingEvents();
    const int cancel = cancelRequested_.load();
    // The job is aborted once; later calls still return the request so the caller can stop its
    // loop.
    if (cancel != 0 && !closed_)
        Abort();
    return cancel;
}

void PrinterManager::ShowPrintPreview(int helpContext)
{
    if (output_ != preview_.get())
        return;
    // A preview job with no kept page is aborted, so no empty preview window is shown.
    if (pages_ > 0)
        ui_->ShowPreview(*this, helpContext);
    else
        Abort();
}

// ---------------------------------------------------------------- progress

void PrinterManager::ShowProgressWindow()
{
    // Shown once a job, so that its texts are set only at the first page.
    if (progressShown_)
        return;
    ui_->SetProgressText(ProgressText::Caption, title_);
    ui_->SetProgressText(ProgressText::Line1, title_);
    ui_->SetProgressText(ProgressText::Line2, {});
    ui_->SetProgressText(ProgressText::Line3, {});
    ui_->PrintProgress(true, *this);
    progressShown_ = true;
    ui_->ProcessPendingEvents();
}

void PrinterManager::ShowPageProgress()
{
    // pages_ counts only finished pages, so the page being begun is pages_ + 1.
    ui_->SetProgressText(ProgressText::Line2, sorvi::printing::PageProgressText(output_->ProgressLabel(), pages_ + 1));
}

void PrinterManager::ShowProgress(std::string_view text)
{
    ShowProgressWindow();
    ui_->SetProgressText(ProgressText::Line2, text);
}

// ---------------------------------------------------------------- pages

int PrinterManager::LinesPerPage() const
{
    // Text collected for the clipboard never breaks into pages.
    if (output_->CollectsText())
        return INT_MAX;
    // Three lines are held back for the footer; e.g. 7000 - 354 = 6646 / 69 gives 96, less 3 gives
    // 93.
    return (Metrics.vertRes - topMargin_ - bottomClearance_) / std::max(baseLineHeight_, 1) - 3;
}

void PrinterManager::SetCanvas(sorvi::canvas::Canvas* canvas)
{
    // The font follows from SetGlyphWidth, which every page begins with.
    canvas_ = canvas;
    // Forgetting the pen makes the next UsePen set it on the new canvas.
    penSet_ = false;
}

void PrinterManager::ApplyFont()
{
    if (canvas_ != nullptr)
        canvas_->SetFont(font_);
}

void PrinterManager::UsePen(const sorvi::canvas::Pen& pen)
{
    // Setting the same pen again on the same canvas is skipped.
    if (canvas_ == nullptr || (penSet_ && pen == pen_))
        return;
    pen_ = pen;
    penSet_ = true;
    canvas_->SetPen(pen);
}

void PrinterManager::BeginPage()
{
    if (closed_)
        return;
    // The first page begins the document as well; an output that cannot begin it leaves the page
    // pending.
    if (firstPage_) {
        if (!output_->BeginDocument())
            return;
        pagePending_ = true;
        ShowProgressWindow();
    }
    if (pagePending_) {
        if (!output_->NewPage(firstPage_))
            return;
        pageHasContent_ = false;
        ShowPageProgress();
        // Sets the font on the new page's canvas at the grid's width.
        if (output_->DrawsOnCanvas())
            SetGlyphWidth(pitch_);
    }
    // A suppression saved across pages is restored on each new page.
    if (SavedSuppress)
        Suppress = true;
    pagePending_ = false;
    firstPage_ = false;
}

void PrinterManager::FinishPage()
{
    // A page with nothing drawn on it is neither kept nor counted.
    if (closed_ || !pageHasContent_)
        return;
    if (!output_->KeepPage())
        return;
    pageHasContent_ = false;
    ++pages_;
}

sorvi::canvas::Canvas* PrinterManager::BeginPageCanvas()
{
    // Forces a fresh page even when one is open, for callers that draw on the canvas themselves.
    pagePending_ = true;
    BeginPage();
    return closed_ ? nullptr : canvas_;
}

TagPDFContents* PrinterManager::BeginPagePdf()
{
    pagePending_ = true;
    BeginPage();
    return closed_ ? nullptr : output_->PdfPage();
}

void PrinterManager::EndPageNow()
{
    pageHasContent_ = true;
    FinishPage();
}

void PrinterManager::EndPage()
{
    if (closed_)
        return;
    // While suppressed the open page stays open and its content is kept for the next lines; only
    // the position goes back to the top.
    if (!Suppress) {
        if (!pagePending_)
            FinishPage();
        pagePending_ = true;
    }
    x_ = 0;
    Y = 0;
    tenths_ = 0;
    LineCounter = 0;
    output_->EndLine();
}

// ---------------------------------------------------------------- lines

void PrinterManager::NewLine()
{
    if (closed_)
        return;
    Y += lineHeight_;
    x_ = 0;
    tenths_ += lineSpacing_;
    // The line count rounds tenths to the nearest line: 14 tenths gives 1, 15 gives 2.
    LineCounter = tenths_ / 10 + (tenths_ % 10 > 4 ? 1 : 0);
    output_->EndLine();
}

int PrinterManager::SetLineSpacing(int tenths)
{
    lineSpacing_ = tenths;
    // E.g. 15 tenths with a base height of 69 gives 103 pixels.
    lineHeight_ = tenths * baseLineHeight_ / 10;
    return lineHeight_;
}

void PrinterManager::MoveToColumn(int column)
{
    // Columns count from 1; column 0 or less leaves the position as it is.
    if (column > 0)
        x_ = (column - 1) * ColumnPitch;
}

void PrinterManager::SetX(int pixels)
{
    if (pixels > 0)
        x_ = pixels;
}

void PrinterManager::SetGlyphWidth(int pixels)
{
    if (closed_ || output_->CollectsText())
        return;
    glyphWidth_ = pixels;
    // The font is twice as high as a glyph is wide, and at least 1 pixel.
    font_.pixelHeight = std::max(2 * pixels, 1);
    ApplyFont();
}

void PrinterManager::ScaleFont(int percent)
{
    if (closed_ || output_->CollectsText())
        return;
    BeginPage();
    // E.g. 200 percent of a pitch of 33 gives glyphs 66 pixels wide.
    SetGlyphWidth(pitch_ * percent / 100);
}

int PrinterManager::TextWidth(std::string_view text) const
{
    // Each byte counts as one glyph width, so a double-byte character counts twice.
    return static_cast<int>(text.size()) * glyphWidth_;
}

void PrinterManager::SetUnderline(bool on)
{
    if (closed_ || output_->CollectsText())
        return;
    underline_ = on;
    // Underlined text is drawn bold as well.
    font_.bold = on;
    ApplyFont();
}

// ---------------------------------------------------------------- text

void PrinterManager::OutputText(Point at, std::string_view text)
{
    if (canvas_ != nullptr)
        canvas_->Text({leftMargin_ + at.x, topMargin_ + at.y}, text);
}

void PrinterManager::PrintText(int column, int width, std::string_view text)
{
    if (closed_ || Suppress)
        return;
    if (output_->CollectsText()) {
        clipboard_->AddField(text);
        return;
    }
    BeginPage();
    if (closed_)
        return;
    const int n = GlyphCount(text);
    const int w = TextWidth(text);
    // The room the text leaves in its width is shared out between glyphs: width 10 at pitch 33 is
    // 330; four double-byte glyphs at 33 a byte take 264, so each of the three gaps gets 22. One
    // glyph, no width or text wider than its room gets no spacing.
    int spacing = n != 1 ? (width * ColumnPitch - w) / (n - 1) : 0;
    if (width <= 0 || spacing < 0)
        spacing = 0;
    MoveToColumn(column);

    bool hasStart = false;
    int start = 0;
    if (spacing > 0) {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t len = sorvi::sjis::CharLength(text, i);
            const std::string_view glyph = text.substr(i, len);
            // The underline starts at the first glyph that is not a blank.
            if (!hasStart && glyph != " ") {
                hasStart = true;
                start = x_;
            }
            OutputText({x_, Y}, glyph);
            x_ += glyphWidth_ * static_cast<int>(len);
            i += len;
            if (i < text.size())
                x_ += spacing;
        }
    } else {
        hasStart = true;
        // Without spacing the underline skips the leading blanks.
        start = x_ + sorvi::printing::LeadingBlanks(text) * glyphWidth_;
        OutputText({x_, Y}, text);
        x_ += w;
    }
    if (underline_ && hasStart)
        DrawLine(start, Y + underlineDrop_, x_, Y + underlineDrop_, 0);
    pageHasContent_ = true;
}

void PrinterManager::PrintRight(int column, int width, std::string_view text)
{
    // Right-aligns by byte count, so that the text ends at column + width, and prints it without
    // spacing.
    if (!Suppress)
        PrintText(column + width - static_cast<int>(text.size()), 0, text);
}

void PrinterManager::PrintTitle(int width, std::string_view text)
{
    if (closed_)
        return;
    BeginPage();
    // Doubled before measuring, so that the title is centred across the width at its printed size.
    ScaleFont(200);
    SetX((width * ColumnPitch - TextWidth(text)) / 2);
    PrintText(0, 0, text);
    ScaleFont(100);
}

void PrinterManager::PrintNumber(int column, int width, double value)
{
    const char* text = FormatDouble(value, 0, 0);
    if (DigitGrouping)
        text = InsertThousands(text);
    PrintRight(column, width, text);
}

void PrinterManager::PrintPercent(int column, int width, double a, double b)
{
    PrintRight(column, width, FormatPercent(a, b));
}

void PrinterManager::PrintFooter(int endColumn, int page)
{
    // While preview pages are kept as Windows metafiles the date is fixed,
    // so that the pages compare equal from day to day.
    const sorvi::printing::LocalDate date = UseWmf.load() ? sorvi::printing::LocalDate{1998, 8, 20} : clock_();
    const std::string text = Pad2(sorvi::printing::EraYear(date)) + "年"_sj + Pad2(date.month) + "月"_sj +
                             Pad2(date.day) + "日作成   Page "_sj + Pad2(page);
    // The footer ends at endColumn, counted in bytes.
    PrintText(endColumn - static_cast<int>(text.size()), 0, text);
}

int PrinterManager::DrawLine(int x1, int y1, int x2, int y2, int type)
{
    if (closed_ || output_->CollectsText() || Suppress)
        return 1;
    BeginPage();
    if (canvas_ == nullptr)
        return 1;
    sorvi::canvas::Pen pen;
    // Type 0 and any unknown type draw thin, 1 medium and 2 thick; 3 is a dotted one-pixel line.
    switch (type) {
    case 1: pen.width = mediumLine_; break;
    case 2: pen.width = thickLine_; break;
    case 3:
        pen.width = 1;
        pen.style = sorvi::canvas::PenStyle::Dot;
        break;
    default: pen.width = thinLine_; break;
    }
    UsePen(pen);
    x1 += leftMargin_;
    x2 += leftMargin_;
    y1 += topMargin_;
    y2 += topMargin_;
    // A horizontal or vertical pair is a line; any other pair is taken as opposite corners of a
    // frame.
    if (x1 == x2 || y1 == y2) {
        canvas_->Line({x1, y1}, {x2, y2});
    } else {
        const Point outline[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        canvas_->Polyline(outline);
    }
    // Always 1, drawn or not.
    return 1;
}

// ---------------------------------------------------------------- outputs

void PrinterManager::ClearClipboardLine()
{
    clipboard_->ClearLine();
}

int PrinterManager::AddClipboardField(std::string_view text)
{
    clipboard_->AddField(text);
    return 1;
}

int PrinterManager::FlushClipboardLine()
{
    clipboard_->FlushLine();
    return 1;
}

const std::string& PrinterManager::ClipboardText() const
{
    return clipboard_->Text();
}

TagPDFDocument* PrinterManager::PdfDocument() const
{
    return pdf_->Document();
}

const std::filesystem::path& PrinterManager::PageFolder() const
{
    return preview_->Folder();
}

std::filesystem::path PrinterManager::PreviewPagePath(int page) const
{
    return preview_->PagePath(page);
}

void PrinterManager::PaintPreviewPage(sorvi::canvas::Canvas& box, int boxWidth, int boxHeight, int page)
{
    preview_->Paint(box, boxWidth, boxHeight, page);
}

void PrinterManager::PrintPreviewPages(int first, int last)
{
    preview_->PrintPages(first, last);
}

void PrinterManager::DeletePageFiles()
{
    preview_->DeletePageFiles();
    if (output_ == preview_.get())
        canvas_ = nullptr;
}
