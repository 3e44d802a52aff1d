#pragma once
// Everything a print job shows or asks of the user: the dialogs the main
// window shows on request (output target, print conditions, progress window,
// preview, PDF notice), the PDF save dialog and its overwrite question, the
// message boxes, the busy cursor, the clipboard text and the handling of
// pending window events. The job calls it on its own thread; an
// implementation with windows carries each call to the GUI thread and waits
// for the answer.
//
// Texts and captions are CP932.
#include "platform/FileDialogs.h"

#include <filesystem>
#include <optional>
#include <string_view>

class PrinterManager;

namespace sorvi::printing {

// The requests' numbers, as the list prints pass them to BeginJob.
inline constexpr int kSelectPrinter = 2045;      // output target
inline constexpr int kSelectPrinterLevel = 2053; // output target with a total level

enum class BoxKind { Information, Warning, Error };

// The texts of the progress window: its caption and its three lines.
enum class ProgressText { Caption, Line1, Line2, Line3 };

class PrintUi {
public:
    virtual ~PrintUi() = default;

    // The output-target dialog of a list print of job (withLevel: the one
    // with a total level, job.Level). It edits job.Conditions and the
    // paper of job's device. 1 OK, 0 cancelled.
    virtual int SelectPrinter(PrinterManager& job, bool withLevel, std::string_view title) = 0;
    // The estimate print's conditions (pdf: the output is a PDF file).
    // 1 go on, 0 cancelled.
    virtual int PrintConditions(bool pdf, std::string_view title) = 0;
    // Shows (show true) or closes the progress window of the job; showing
    // does not wait for the window to close.
    virtual void PrintProgress(bool show, PrinterManager& job) = 0;
    // One text of the progress window.
    virtual void SetProgressText(ProgressText which, std::string_view text) = 0;
    // Shows the finished preview job modally, then deletes its page files
    // (PrinterManager::DeletePageFiles).
    virtual void ShowPreview(PrinterManager& job, int helpContext) = 0;
    // The notice after a PDF file was written: 1 OK, 0 otherwise.
    virtual int PdfWritten(PrinterManager& job) = 0;

    // The PDF save dialog; the name as chosen, nothing when cancelled.
    virtual std::optional<std::filesystem::path> AskPdfPath(const platform::FileDialogRequest& request) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(std::string_view text, std::string_view caption) = 0;
    // A message box; an empty caption shows the program's title.
    virtual void ShowMessage(BoxKind kind, std::string_view text, std::string_view caption) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Replaces the clipboard with the text; false when it was not taken.
    virtual bool SetClipboardText(std::string_view cp932) = 0;
    // Lets the windows handle what is pending (the progress window's abort
    // button); nothing when called from a thread without windows.
    virtual void ProcessPendingEvents() = 0;
};

// The print requests of a program without windows: every dialog of the main
// window answers cancelled (0) and the progress window and preview are not
// shown; the PDF dialog, questions, boxes, cursor and clipboard go to the
// installed platform services.
class HeadlessPrintUi final : public PrintUi {
public:
    int SelectPrinter(PrinterManager& job, bool withLevel, std::string_view title) override;
    int PrintConditions(bool pdf, std::string_view title) override;
    void PrintProgress(bool show, PrinterManager& job) override;
    void SetProgressText(ProgressText which, std::string_view text) override;
    void ShowPreview(PrinterManager& job, int helpContext) override;
    int PdfWritten(PrinterManager& job) override;
    std::optional<std::filesystem::path> AskPdfPath(const platform::FileDialogRequest& request) override;
    bool Confirm(std::string_view text, std::string_view caption) override;
    void ShowMessage(BoxKind kind, std::string_view text, std::string_view caption) override;
    void SetBusyCursor(bool busy) override;
    bool SetClipboardText(std::string_view cp932) override;
    void ProcessPendingEvents() override;
};

} // namespace sorvi::printing
