#pragma once
// The main window's answers to the requests of document threads on Qt. Each
// request runs on the GUI thread; a document thread that asks waits there
// until the answer, while the dialog's own modal loop keeps serving the other
// windows. The pop-up menu is posted: the asker goes on at once, and the
// menu's choice reaches the active document later as an ordinary command.
//
// Document threads reach these through sorvi::commands::SerializedRequests,
// which takes one dialog request at a time on the asking side before the
// jump to the GUI thread.
#include "printing/engine/PrintUi.h"
#include "shell/commands/MainWindowRequests.h"

#include <functional>
#include <memory>
#include <string_view>

class QMenu;
class QWidget;
class TEstimPrintSetUpForm;
class TPDFWriteEndForm;
class TPreviewForm;
class TPrintSetUp;
class TPrintSetUp2;
class TPrintingInformationForm;
class TSetFindStringForm;
class TSetPrintPageForm;

namespace sorvi::shellqt {

class QtMainWindowRequests final : public sorvi::commands::MainWindowRequests {
public:
    // owner: the main window, the dialogs' parent, which outlives this
    // object; menus: its pop-up menu of a Bar (null: none). Made on the GUI
    // thread with the search-text dialog and the PDF notice (both read
    // their settings when made); the print windows (the preview with its
    // page choice, the progress window, the two output-target dialogs and
    // the estimate print's set-up dialog) are made once, on the GUI thread,
    // when first asked for, so that the program's start does not wait for
    // them.
    QtMainWindowRequests(QWidget* owner, std::function<QMenu*(sorvi::commands::Bar)> menus);
    ~QtMainWindowRequests() override;

    int FindString(sorvi::commands::FindStringRecord& record) override;
    // Captions the preview "<title> 印刷ﾌﾟﾚﾋﾞｭｰ", shows the job in it
    // modally and then deletes the job's page files.
    int ShowPreview(PrinterManager& job) override;
    // Attaches the job to the progress window and shows it without waiting
    // for it, or closes it.
    int PrintProgress(bool show, PrinterManager& job) override;
    // Readies the dialog for the job, captions it "<title> 印刷先の指定" and
    // shows it modally: 1 for OK. 0 when it was cancelled or could not be
    // readied (the error was shown).
    int SelectPrinter(PrinterManager& job, std::string_view title) override;
    int SelectPrinterLevel(PrinterManager& job, std::string_view title) override;
    int PrintConditions(bool pdf, std::string_view title) override;
    void PopupMenu(sorvi::commands::Bar menu) override;
    int BusyCursor(int value) override;
    // Shows the PDF notice with the path of the file the job wrote: 1 for
    // OK, 0 for Esc.
    int PdfWritten(PrinterManager& job) override;

    // One text of the progress window, set without waiting: from a job's
    // thread it is handed to the GUI thread, which sets it at its next turn,
    // in the order the texts were given.
    void SetProgressText(sorvi::printing::ProgressText which, std::string_view text);

    // The windows, each made once (on the GUI thread only).
    TSetFindStringForm& FindStringForm() const;
    TPreviewForm& PreviewForm() const;
    TSetPrintPageForm& SetPrintPageForm() const;
    TPrintingInformationForm& ProgressForm() const;
    TPrintSetUp& PrintSetUp() const;
    TPrintSetUp2& PrintSetUp2() const;
    TEstimPrintSetUpForm& EstimPrintSetUpForm() const;
    // The PDF notice is made with the window: its settings are written at
    // the close even when it was never shown.
    TPDFWriteEndForm& PdfWriteEndForm() const { return *pdfWriteEnd_; }

private:
    // The output-target dialog, with the level choice or without.
    int RunPrintSetUp(bool withLevel, PrinterManager& job, std::string_view title);

    QWidget* owner_;
    mutable std::unique_ptr<TSetFindStringForm> findForm_;
    mutable std::unique_ptr<TSetPrintPageForm> printPageForm_;
    mutable std::unique_ptr<TPreviewForm> previewForm_;
    mutable std::unique_ptr<TPrintingInformationForm> progressForm_;
    mutable std::unique_ptr<TPrintSetUp2> printSetUp2_;
    mutable std::unique_ptr<TPrintSetUp> printSetUp_;
    mutable std::unique_ptr<TEstimPrintSetUpForm> estimPrintSetUp_;
    std::unique_ptr<TPDFWriteEndForm> pdfWriteEnd_;
    // Shared with the pop-ups still posted, which find it gone once this
    // object is.
    std::shared_ptr<std::function<QMenu*(sorvi::commands::Bar)>> menus_;
    // Shared with the progress texts still posted, likewise.
    std::shared_ptr<const QtMainWindowRequests*> self_;
};

} // namespace sorvi::shellqt
