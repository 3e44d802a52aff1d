#pragma once
// The print requests of the program with windows: what a print job shows
// or asks goes to the main window's windows. The dialogs (output target,
// print conditions, preview, PDF notice) go through the main window's
// one-at-a-time requests, which a job on the GUI thread (the explorer's
// list print) calls directly; the progress window is shown without waiting
// for it and its texts are handed over without waiting; pending events are
// handled on the GUI thread only. The PDF save dialog, questions, boxes,
// busy cursor and clipboard go to the installed platform services, as
// HeadlessPrintUi sends them.
//
// The program installs it before the print engine is made; until the main
// window attaches its requests, and after it detached them, every request
// is answered as HeadlessPrintUi answers it.
#include "printing/engine/PrintUi.h"

#include <mutex>

namespace sorvi::commands {
class MainWindowRequests;
}

namespace sorvi::shellqt {

class QtMainWindowRequests;

class MainWindowPrintUi final : public sorvi::printing::PrintUi {
public:
    // requests: the main window's one-at-a-time requests over windows, its
    // windows (both null: detached). Both outlive the attachment.
    void Attach(sorvi::commands::MainWindowRequests* requests, QtMainWindowRequests* windows);

    int SelectPrinter(PrinterManager& job, bool withLevel, std::string_view title) override;
    int PrintConditions(bool pdf, std::string_view title) override;
    void PrintProgress(bool show, PrinterManager& job) override;
    void SetProgressText(sorvi::printing::ProgressText which, std::string_view text) override;
    void ShowPreview(PrinterManager& job, int helpContext) override;
    int PdfWritten(PrinterManager& job) override;
    std::optional<std::filesystem::path> AskPdfPath(const platform::FileDialogRequest& request) override;
    bool Confirm(std::string_view text, std::string_view caption) override;
    void ShowMessage(sorvi::printing::BoxKind kind, std::string_view text, std::string_view caption) override;
    void SetBusyCursor(bool busy) override;
    bool SetClipboardText(std::string_view cp932) override;
    void ProcessPendingEvents() override;

private:
    sorvi::commands::MainWindowRequests* Requests() const;
    QtMainWindowRequests* Windows() const;

    mutable std::mutex mutex_;
    sorvi::commands::MainWindowRequests* requests_ = nullptr;
    QtMainWindowRequests* windows_ = nullptr;
    sorvi::printing::HeadlessPrintUi headless_;
};

} // namespace sorvi::shellqt
