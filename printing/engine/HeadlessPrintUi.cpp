/*
 * A print UI with no windows of its own: the printer and condition dialogs and the PDF-written
 * step answer 0, progress calls and event processing do nothing, and the preview only deletes its
 * page files. The PDF file dialog, confirmations, message boxes, the busy cursor and the clipboard
 * go to the platform's services.
 */
#include "common/messages/MessageBox.h"
#include "common/system/BusyCursor.h"
#include "platform/Clipboard.h"
#include "platform/Services.h"
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"

#include <string>

namespace sorvi::printing {

int HeadlessPrintUi::SelectPrinter(PrinterManager&, bool, std::string_view)
{
    return 0;
}

int HeadlessPrintUi::PrintConditions(bool, std::string_view)
{
    return 0;
}

void HeadlessPrintUi::PrintProgress(bool, PrinterManager&)
{
}

void HeadlessPrintUi::SetProgressText(ProgressText, std::string_view)
{
}

void HeadlessPrintUi::ShowPreview(PrinterManager& job, int)
{
    // No preview is shown, so the page files it would read are deleted at once.
    job.DeletePageFiles();
}

int HeadlessPrintUi::PdfWritten(PrinterManager&)
{
    return 0;
}

std::optional<std::filesystem::path> HeadlessPrintUi::AskPdfPath(const platform::FileDialogRequest& request)
{
    // A dialog left without a choice gives nullopt, which makes the PDF output stop.
    const std::optional<platform::SaveFileChoice> choice = platform::CurrentFileDialogs()->SaveFile(request);
    if (!choice)
        return std::nullopt;
    return choice->path;
}

bool HeadlessPrintUi::Confirm(std::string_view text, std::string_view caption)
{
    return ConfirmMessage(std::string(text), std::string(caption));
}

void HeadlessPrintUi::ShowMessage(BoxKind kind, std::string_view text, std::string_view caption)
{
    const std::string t(text);
    const std::string c(caption);
    // An empty caption is passed as null.
    const char* shownCaption = c.empty() ? nullptr : c.c_str();
    switch (kind) {
    case BoxKind::Information: MsgInfo(t.c_str(), shownCaption); break;
    case BoxKind::Warning: MsgWarning(t.c_str(), shownCaption); break;
    case BoxKind::Error: MsgErrorBox(t.c_str(), shownCaption); break;
    }
}

void HeadlessPrintUi::SetBusyCursor(bool busy)
{
    if (busy)
        BeginBusyCursor();
    else
        EndBusyCursor();
}

bool HeadlessPrintUi::SetClipboardText(std::string_view cp932)
{
    platform::Clipboard& clipboard = platform::CurrentClipboard();
    if (!clipboard.Open())
        return false;
    // SetData runs only once BeginCopy succeeds, and the clipboard is closed either way.
    const bool ok = clipboard.BeginCopy() && clipboard.SetData(platform::Clipboard::kTextFormat, cp932);
    clipboard.Close();
    return ok;
}

void HeadlessPrintUi::ProcessPendingEvents()
{
}

} // namespace sorvi::printing
