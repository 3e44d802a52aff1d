#pragma once
// The four outputs of a print job, one class each: the printer, the preview
// pages, the clipboard text and the PDF file. The engine (PrinterManager)
// keeps the job, its page frame and its character grid, and hands every step
// that differs by output to the output the job was started on. The outputs
// are the engine's own parts: they work on its state and are made with it.
#include "common/canvas/RecordingCanvas.h"
#include "common/text/SjisLiteral.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class PrinterManager;
class TagPDFDocument;
class TagPDFContents;

namespace sorvi::canvas {
class Canvas;
}

namespace sorvi::printing {

// The face of the list prints' text.
inline constexpr const char* kPrintFace = "ＭＳ 明朝"_sj;
// The error of a printer that gives no metrics, canvas or page.
inline constexpr const char* kNoPrinter = "プリンターの情報が取得できません.処理を中止します."_sj;

// "label  n ﾍﾟｰｼﾞ", the progress window's page line.
std::string PageProgressText(std::string_view label, int page);
// The single-byte blanks a text begins with.
int LeadingBlanks(std::string_view text);

class PrintOutput {
public:
    explicit PrintOutput(PrinterManager& job) : job_(job) {}
    virtual ~PrintOutput() = default;
    PrintOutput(const PrintOutput&) = delete;
    PrintOutput& operator=(const PrintOutput&) = delete;

    // The output mode of the jobs on this output.
    virtual int Mode() const = 0;
    // The progress window's label while pages are made.
    virtual const char* ProgressLabel() const = 0;
    // True for the clipboard: texts become fields of the text, and nothing is
    // drawn, scaled or underlined.
    virtual bool CollectsText() const { return false; }
    // True where the grid's text is drawn on a canvas page (printer,
    // preview): each page begins with the grid's glyph width.
    virtual bool DrawsOnCanvas() const { return false; }
    // True where an ended job with no page warns of it.
    virtual bool CountsPages() const { return true; }

    // Readies a list print or an estimate print on the output; false when it
    // cannot be (the error was shown).
    virtual bool Open() = 0;
    // The first page of a job begins the output's document; false when the
    // job was aborted.
    virtual bool BeginDocument() { return true; }
    // A pending page begins (first: the job's first page); false when the
    // job was aborted.
    virtual bool NewPage(bool first) = 0;
    // A page with content is done; false when it could not be kept and the
    // job was aborted.
    virtual bool KeepPage() { return true; }
    // The PDF page being drawn; null on the other outputs.
    virtual TagPDFContents* PdfPage() const { return nullptr; }
    // A line or page of the grid ends.
    virtual void EndLine() {}
    // At the end of a job that was not cancelled, before the progress
    // window closes; false when what was made could not be written.
    virtual bool Write() { return true; }
    // Delivers the ended job after its last page (written: what Write
    // answered); false when it failed (the error was shown).
    virtual bool Finish(bool written) = 0;
    // Drops what the cancelled job made.
    virtual void Abort() = 0;

protected:
    PrinterManager& job_;
};

class PrinterOutput final : public PrintOutput {
public:
    using PrintOutput::PrintOutput;
    int Mode() const override;
    const char* ProgressLabel() const override;
    bool DrawsOnCanvas() const override { return true; }
    bool Open() override;
    bool BeginDocument() override;
    bool NewPage(bool first) override;
    bool Finish(bool written) override;
    void Abort() override;

private:
    void EndDocument();
    bool UseCanvas(sorvi::canvas::Canvas* canvas);

    bool documentBegun_ = false;
};

// Preview pages: each page is recorded and stored as a page file in a
// private folder of the process, kept until the preview has closed.
class PreviewOutput final : public PrintOutput {
public:
    explicit PreviewOutput(PrinterManager& job);
    // Removes the page files and their folder.
    ~PreviewOutput() override;
    int Mode() const override;
    const char* ProgressLabel() const override;
    bool DrawsOnCanvas() const override { return true; }
    bool Open() override;
    bool NewPage(bool first) override;
    bool KeepPage() override;
    bool Finish(bool) override { return true; }
    void Abort() override;

    std::filesystem::path PagePath(int page) const;
    void Paint(sorvi::canvas::Canvas& box, int boxWidth, int boxHeight, int page);
    void PrintPages(int first, int last);
    void DeletePageFiles();
    void ForgetLoadedPage() { loadedPage_ = -1; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    bool LoadPage(int page);

    // The recorder of the page being drawn, the page loaded for painting
    // and printing, and the private folder of the page files.
    std::unique_ptr<sorvi::canvas::RecordingCanvas> recorder_;
    sorvi::canvas::DisplayList loadedList_;
    int loadedPage_ = -1;
    std::filesystem::path folder_;
    std::size_t nameMax_ = 255; // the longest file name the folder takes (found when it is made)
};

// TAB-separated text, a line per grid line, put on the clipboard at the end.
class ClipboardOutput final : public PrintOutput {
public:
    using PrintOutput::PrintOutput;
    int Mode() const override;
    const char* ProgressLabel() const override;
    bool CollectsText() const override { return true; }
    bool CountsPages() const override { return false; }
    bool Open() override;
    bool NewPage(bool) override { return true; }
    void EndLine() override;
    bool Finish(bool written) override;
    void Abort() override;

    void ClearLine();
    void AddField(std::string_view text);
    void FlushLine();
    const std::string& Text() const { return collector_; }

private:
    std::string collector_;
    std::string line_;
    int fieldCount_ = 0;
    int linesWritten_ = 0;
    int collectorLines_ = 0;
};

// A PDF file written by the PDF writer; the file appears only when the job
// has written it whole.
class PdfFileOutput final : public PrintOutput {
public:
    explicit PdfFileOutput(PrinterManager& job);
    ~PdfFileOutput() override;
    int Mode() const override;
    const char* ProgressLabel() const override;
    // The save dialog, the overwrite question and the document on the
    // chosen file.
    bool Open() override;
    bool NewPage(bool first) override;
    TagPDFContents* PdfPage() const override { return contents_; }
    bool Write() override;
    bool Finish(bool written) override;
    void Abort() override;

    TagPDFDocument* Document() const { return document_.get(); }

private:
    std::unique_ptr<TagPDFDocument> document_;
    TagPDFContents* contents_ = nullptr;
};

} // namespace sorvi::printing
