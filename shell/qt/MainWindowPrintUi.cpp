/*
 * Forwards each print job request either to the main window's attached objects or to headless_.
 * Attach stores both pointers under the mutex, and every call reads the pointer it needs again
 * under that lock. So once both are set to null, later calls fall back to headless_. The pointer
 * is used after the lock is released, which is why the attached objects must outlive their
 * attachment. Progress texts go through windows_, and the dialogs go through requests_.
 */
#include "shell/qt/MainWindowPrintUi.h"

#include "platform/qt/GuiThread.h"
#include "shell/qt/QtMainWindowRequests.h"

#include <QCoreApplication>

namespace sorvi::shellqt {

void MainWindowPrintUi::Attach(sorvi::commands::MainWindowRequests* requests, QtMainWindowRequests* windows)
{
    const std::lock_guard lock(mutex_);
    requests_ = requests;
    windows_ = windows;
}

sorvi::commands::MainWindowRequests* MainWindowPrintUi::Requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

QtMainWindowRequests* MainWindowPrintUi::Windows() const
{
    const std::lock_guard lock(mutex_);
    return windows_;
}

// withLevel chooses between the two main-window requests, while the headless fallback receives the
// flag itself.
int MainWindowPrintUi::SelectPrinter(PrinterManager& job, bool withLevel, std::string_view title)
{
    sorvi::commands::MainWindowRequests* requests = Requests();
    if (requests == nullptr)
        return headless_.SelectPrinter(job, withLevel, title);
    return withLevel ? requests->SelectPrinterLevel(job, title) : requests->SelectPrinter(job, title);
}

int MainWindowPrintUi::PrintConditions(bool pdf, std::string_view title)
{
    sorvi::commands::MainWindowRequests* requests = Requests();
    return requests != nullptr ? requests->PrintConditions(pdf, title) : headless_.PrintConditions(pdf, title);
}

void MainWindowPrintUi::PrintProgress(bool show, PrinterManager& job)
{
    if (sorvi::commands::MainWindowRequests* requests = Requests())
        requests->PrintProgress(show, job);
    else
        headless_.PrintProgress(show, job);
}

// This is the one forwarding call that uses windows_ instead of requests_.
void MainWindowPrintUi::SetProgressText(sorvi::printing::ProgressText which, std::string_view text)
{
    if (QtMainWindowRequests* windows = Windows())
        windows->SetProgressText(which, text);
    else
        headless_.SetProgressText(which, text);
}

// The help context reaches only the headless preview; the main window's request takes the job
// alone.
void MainWindowPrintUi::ShowPreview(PrinterManager& job, int helpContext)
{
    if (sorvi::commands::MainWindowRequests* requests = Requests())
        requests->ShowPreview(job);
    else
        headless_.ShowPreview(job, helpContext);
}

int MainWindowPrintUi::PdfWritten(PrinterManager& job)
{
    sorvi::commands::MainWindowRequests* requests = Requests();
    return requests != nullptr ? requests->PdfWritten(job) : headless_.PdfWritten(job);
}

// This and the next four requests always go to headless_, whether the main window is attached or
// not.
std::optional<std::filesystem::path> MainWindowPrintUi::AskPdfPath(const platform::FileDialogRequest& request)
{
    return headless_.AskPdfPath(request);
}

bool MainWindowPrintUi::Confirm(std::string_view text, std::string_view caption)
{
    return headless_.Confirm(text, caption);
}

void MainWindowPrintUi::ShowMessage(sorvi::printing::BoxKind kind, std::string_view text, std::string_view caption)
{
    headless_.ShowMessage(kind, text, caption);
}

void MainWindowPrintUi::SetBusyCursor(bool busy)
{
    headless_.SetBusyCursor(busy);
}

bool MainWindowPrintUi::SetClipboardText(std::string_view cp932)
{
    return headless_.SetClipboardText(cp932);
}

// Also does nothing before a QCoreApplication exists.
void MainWindowPrintUi::ProcessPendingEvents()
{
    // A job's own thread has no windows: its texts reach the GUI thread,
    // whose event loop runs meanwhile.
    if (QCoreApplication::instance() != nullptr && sorvi::platform::qt::OnGuiThread())
        QCoreApplication::processEvents();
}

} // namespace sorvi::shellqt
