#pragma once
// The print job engine: one per process, one job at a time. A job prints to
// the printer, to preview pages (one page file each, kept until the preview
// has closed), to the clipboard as TAB-separated text, or to a PDF file.
//
// The list prints use its character grid: the printable width less the left
// margin is divided into a number of character columns; text is placed by
// column, lines advance by a height derived from the column width, and
// frames are drawn in pixels from the margins. The estimate print uses only
// the job and the page frame and draws on the canvas or PDF page it is
// handed.
//
// Each output is a class of its own (PrintOutputs.h); the engine hands the
// steps that differ by output to the one the job was started on.
//
// A job runs on the thread that starts it. Every window it needs comes
// through its PrintUi; the device it prints on is a PrintDevice. Only the
// cancel request may come from another thread.
#include "common/canvas/PrintDevice.h"
#include "common/canvas/Canvas.h"
#include "printing/engine/PrintOutCondition.h"
#include "printing/engine/PrintUi.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TagPDFDocument;
class TagPDFContents;

namespace sorvi::printing {

class PrintOutput;
class PrinterOutput;
class PreviewOutput;
class ClipboardOutput;
class PdfFileOutput;

// The output modes of a job.
enum OutputMode : int { kPrinterMode = 0, kPreviewMode = 1, kClipboardMode = 2, kPdfMode = 3 };

struct LocalDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Today's date in the local time zone.
LocalDate Today();

// The footer's year of the Japanese era of a date: Heisei up to 30 April
// 2019, Reiwa from 1 May 2019.
int EraYear(const LocalDate& date);

// The creator text of the PDF files.
inline constexpr const char* kPdfCreator = "Sorvi 3.50";

} // namespace sorvi::printing

class PrinterManager {
public:
    PrinterManager(std::shared_ptr<sorvi::printing::PrintUi> ui, std::shared_ptr<sorvi::canvas::PrintDevice> device);
    // Removes the job's page files and their private folder.
    ~PrinterManager();
    PrinterManager(const PrinterManager&) = delete;
    PrinterManager& operator=(const PrinterManager&) = delete;

    // Jobs. The results are 1 for started and 0 for cancelled or failed.
    // A list print: asks for the output target (dialogMessage 2045, or 2053
    // with a total level), then starts on the target of Conditions.
    int BeginJob(std::string_view title, int charactersPerLine, int dialogMessage);
    // The estimate print: mode 0 printer, 1 preview, 3 PDF (BeginPdfJob).
    int BeginJobTo(std::string_view title, int mode);
    // The PDF save dialog, the overwrite question and a new document on the
    // chosen file; the file appears only when EndJob has written it whole.
    int BeginPdfJob(std::string_view title);
    // Finishes the job for its mode; 0 when the PDF file could not be
    // written (the error was shown, no new file is left) or the clipboard
    // refused the text (the error was shown), else 1.
    int EndJob();
    void Abort();
    // Handles pending events; when a cancel was requested, aborts the open
    // job. The cancel request.
    int CheckCancel();
    // The cancel request of the progress window; callable from any thread.
    void RequestCancel() { cancelRequested_.store(1); }
    bool CancelRequested() const { return cancelRequested_.load() != 0; }
    // In preview mode: shows the preview of a job with pages, aborts one
    // without.
    void ShowPrintPreview(int helpContext = 0);

    // Progress window.
    void ShowProgressWindow();
    void ShowPageProgress();
    void ShowProgress(std::string_view text);

    // Page frame.
    int LinesPerPage() const;
    void BeginPage();
    void FinishPage();
    // A new page and its canvas (printer and preview jobs; null in others).
    sorvi::canvas::Canvas* BeginPageCanvas();
    // A new page and its contents (PDF jobs; null in others).
    TagPDFContents* BeginPagePdf();
    void EndPageNow();
    void EndPage();

    // Lines and the grid.
    void NewLine();
    int SetLineSpacing(int tenths);
    int ResetLineSpacing() { return SetLineSpacing(10); }
    void MoveToColumn(int column);
    void SetX(int pixels);
    void SetGlyphWidth(int pixels);
    void ScaleFont(int percent);
    int TextWidth(std::string_view text) const;

    // Text.
    void PrintText(int column, int width, std::string_view text);
    void PrintRight(int column, int width, std::string_view text);
    void PrintTitle(int width, std::string_view text);
    void PrintNumber(int column, int width, double value);
    void PrintPercent(int column, int width, double a, double b);
    void PrintFooter(int endColumn, int page);
    int DrawLine(int x1, int y1, int x2, int y2, int type);
    void SetUnderline(bool on);

    // Clipboard text.
    void ClearClipboardLine();
    int AddClipboardField(std::string_view text);
    int FlushClipboardLine();

    // Preview pages.
    std::filesystem::path PreviewPagePath(int page) const;
    // Paints page `page` scaled into a box of the size on the canvas.
    void PaintPreviewPage(sorvi::canvas::Canvas& box, int boxWidth, int boxHeight, int page);
    // Prints pages first .. last of the preview on the device.
    void PrintPreviewPages(int first, int last);
    void DeletePageFiles();
    // The private folder of the page files (empty before the first preview).
    const std::filesystem::path& PageFolder() const;

    // The date of the footer.
    void SetClock(std::function<sorvi::printing::LocalDate()> clock) { clock_ = std::move(clock); }

    sorvi::printing::PrintUi& Ui() const { return *ui_; }
    sorvi::canvas::PrintDevice& Device() const { return *device_; }
    const std::string& Title() const { return title_; }
    int Pages() const { return pages_; }
    bool Closed() const { return closed_; }
    int Pitch() const { return pitch_; }
    int GlyphWidth() const { return glyphWidth_; }
    int ThinLine() const { return thinLine_; }
    int MediumLine() const { return mediumLine_; }
    int ThickLine() const { return thickLine_; }
    int UnderlineDrop() const { return underlineDrop_; }
    int LineHeight() const { return lineHeight_; }
    int BaseLineHeight() const { return baseLineHeight_; }
    int X() const { return x_; }
    int LeftMargin() const { return leftMargin_; }
    int TopMargin() const { return topMargin_; }
    // The clipboard text collected so far (CR LF line ends).
    const std::string& ClipboardText() const;
    TagPDFDocument* PdfDocument() const;

    // Try-lock of the one job of the process (see PrintJobGuard).
    bool TryReserve();
    void Release();

    // Fields the reports, the column printer and the estimate print read
    // or write directly.
    int OutputMode = sorvi::printing::kPrinterMode;
    int ColumnPitch = 72;
    int Y = 0;
    int LineCounter = 0;
    bool Suppress = false;
    bool SavedSuppress = false;
    bool DigitGrouping = false;
    sorvi::canvas::DeviceMetrics Metrics{};
    std::filesystem::path PdfPath;
    // The estimate a PDF job prints, which the save dialog starts from
    // (PdfSaveDialogStart): its file (empty: never saved) and its project
    // name (CP932).
    std::filesystem::path PdfSourceFile;
    std::string PdfSourceProject;
    // The list prints' output conditions.
    PrintOutCondition Conditions;
    // The total level of a list print whose output-target dialog asks for
    // one.
    PrintLevel Level;

private:
    friend class sorvi::printing::PrinterOutput;
    friend class sorvi::printing::PreviewOutput;
    friend class sorvi::printing::ClipboardOutput;
    friend class sorvi::printing::PdfFileOutput;

    // Makes the output the job's and clears the cancel request, the closed
    // flag and the canvas.
    void StartOn(sorvi::printing::PrintOutput& output);
    // The device's metrics and the job's title on the device; false when the
    // device gives none, or no printer where needPrinter (the error was shown).
    bool ReadMetrics(bool needPrinter);
    void ResetPageState();
    void SetCanvas(sorvi::canvas::Canvas* canvas);
    void ApplyFont();
    void UsePen(const sorvi::canvas::Pen& pen);
    void CloseProgressWindow();
    void ShowBox(sorvi::printing::BoxKind kind, std::string_view text, std::string_view caption);
    // An output that cannot go on: the cancel request, then Abort.
    void CancelAndAbort();
    void OutputText(sorvi::canvas::Point at, std::string_view text);

    std::shared_ptr<sorvi::printing::PrintUi> ui_;
    std::shared_ptr<sorvi::canvas::PrintDevice> device_;
    std::function<sorvi::printing::LocalDate()> clock_;

    // The outputs, made with the engine, and the one of the current job.
    std::unique_ptr<sorvi::printing::PrinterOutput> printer_;
    std::unique_ptr<sorvi::printing::PreviewOutput> preview_;
    std::unique_ptr<sorvi::printing::ClipboardOutput> clipboard_;
    std::unique_ptr<sorvi::printing::PdfFileOutput> pdf_;
    sorvi::printing::PrintOutput* output_ = nullptr;

    std::string title_;
    sorvi::canvas::Canvas* canvas_ = nullptr;
    sorvi::canvas::Font font_;
    sorvi::canvas::Pen pen_;
    bool penSet_ = false;
    bool progressShown_ = false;

    int pages_ = 0;
    int charactersPerLine_ = 0;
    bool closed_ = false;
    int pitch_ = 0;
    int glyphWidth_ = 0;
    int thinLine_ = 0;
    int mediumLine_ = 0;
    int thickLine_ = 0;
    int underlineDrop_ = 0;
    int lineHeight_ = 0;
    int baseLineHeight_ = 0;
    int x_ = 0;
    int leftMargin_ = 0;
    int topMargin_ = 0;
    // What the list print's grid keeps clear at the right and the bottom of
    // the printable area, so that it stays off the paper's edge.
    int rightClearance_ = 0;
    int bottomClearance_ = 0;
    bool pagePending_ = true;
    bool pageHasContent_ = false;
    bool firstPage_ = true;
    bool underline_ = false;
    int tenths_ = 0;
    int lineSpacing_ = 0;
    std::atomic<int> cancelRequested_{0};
    std::atomic<bool> reserved_{false};
};
