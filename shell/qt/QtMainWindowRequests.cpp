/*
 * Every modal request runs its work inside CallOnGuiThread and returns the lambda's int. The
 * dialogs are made lazily by MadeOnce on first use, so their getters belong on the GUI thread.
 * SelectPrinter and SelectPrinterLevel share RunPrintSetUp and differ only in which dialog they
 * use. The two requests that do not wait, SetProgressText and PopupMenu, post lambdas holding weak
 * pointers to self_ or menus_, so a post that runs after this object is gone does nothing.
 */
#include "shell/qt/QtMainWindowRequests.h"

#include "shell/qt/SetFindStringForm.h"
#include "common/messages/MessageBox.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrinterManager.h"
#include "printing/ui/EstimPrintSetUpForm.h"
#include "printing/ui/PDFWriteEndForm.h"
#include "printing/ui/PreviewForm.h"
#include "printing/ui/PrintSetUpForm.h"
#include "printing/ui/PrintingInformationForm.h"
#include "printing/ui/SetPrintPageForm.h"
#include "common/text/SjisLiteral.h"
#include "platform/Services.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>

#include <exception>
#include <string>

namespace sorvi::shellqt {

using sorvi::commands::Bar;
using sorvi::commands::FindStringRecord;
using sorvi::platform::qt::CallOnGuiThread;
using sorvi::platform::qt::ToQString;

namespace {

// The window in holder, made with the arguments the first time.
template <typename Form, typename... Arguments>
Form& MadeOnce(std::unique_ptr<Form>& holder, Arguments&&... arguments)
{
    // Arguments are used only for the first construction; later calls ignore them.
    if (!holder)
        holder = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
    return *holder;
}

} // namespace

// self_ holds the only strong pointer to this object's address. Posted progress texts lock a weak
// copy, which fails once the destructor releases it.
QtMainWindowRequests::QtMainWindowRequests(QWidget* owner, std::function<QMenu*(Bar)> menus)
    : owner_(owner), pdfWriteEnd_(std::make_unique<TPDFWriteEndForm>(owner)),
      menus_(std::make_shared<std::function<QMenu*(Bar)>>(std::move(menus))),
      self_(std::make_shared<const QtMainWindowRequests*>(this))
{
}

QtMainWindowRequests::~QtMainWindowRequests() = default;

TSetFindStringForm& QtMainWindowRequests::FindStringForm() const
{
    return MadeOnce(findForm_, owner_);
}

TSetPrintPageForm& QtMainWindowRequests::SetPrintPageForm() const
{
    return MadeOnce(printPageForm_, owner_);
}

TPreviewForm& QtMainWindowRequests::PreviewForm() const
{
    // The preview is made with the page-choice form, so asking for the preview first also makes
    // that form.
    return MadeOnce(previewForm_, SetPrintPageForm(), owner_);
}

TPrintingInformationForm& QtMainWindowRequests::ProgressForm() const
{
    return MadeOnce(progressForm_, owner_);
}

TPrintSetUp& QtMainWindowRequests::PrintSetUp() const
{
    return MadeOnce(printSetUp_, owner_);
}

TPrintSetUp2& QtMainWindowRequests::PrintSetUp2() const
{
    return MadeOnce(printSetUp2_, owner_);
}

TEstimPrintSetUpForm& QtMainWindowRequests::EstimPrintSetUpForm() const
{
    return MadeOnce(estimPrintSetUp_, owner_);
}

int QtMainWindowRequests::FindString(FindStringRecord& record)
{
    // Capturing by reference works only because the caller waits for CallOnGuiThread to return.
    return CallOnGuiThread([&] {
        TSetFindStringForm& form = FindStringForm();
        form.setWindowTitle(sorvi::platform::qt::ToQString(record.title));
        // Cancelling returns 0, and accepted text that CopySearchText takes returns 1. Otherwise
        // the user is warned, the focus goes back to the combo box and the dialog is shown again.
        for (;;) {
            if (form.exec() != QDialog::Accepted)
                return 0;
            if (const std::optional<std::string> text = form.ConfirmText();
                text && sorvi::commands::CopySearchText(record, *text))
                return 1;
            MsgWarning("検索する文字列を入力してください."_sj, sorvi::messages::kApplicationTitle);
            form.ComboBox1->setFocus();
        }
    });
}

// Where a set-up dialog cannot be readied for another reason than the
// printer's answers (which the dialog reports itself).
constexpr const char* kNoPrinterInformation = "ﾌﾟﾘﾝﾀｰの情報が取得できません.処理を中止します."_sj;

int QtMainWindowRequests::RunPrintSetUp(bool withLevel, PrinterManager& job, std::string_view title)
{
    return CallOnGuiThread([&] {
        // TPrintSetUp2 is bound through a TPrintSetUp reference, so both dialogs are driven by the
        // same Execute and exec calls.
        TPrintSetUp& dialog = withLevel ? PrintSetUp2() : PrintSetUp();
        try {
            // When Execute answers 0, the dialog is never shown. Only an exception leads to the
            // generic no-printer message.
            if (dialog.Execute(job) == 0)
                return 0;
            dialog.setWindowTitle(ToQString(sorvi::commands::PrintTargetCaption(title)));
            return dialog.exec() == QDialog::Accepted ? 1 : 0;
        } catch (const std::exception&) {
            MsgErrorBox(kNoPrinterInformation);
            return 0;
        }
    });
}

int QtMainWindowRequests::SelectPrinter(PrinterManager& job, std::string_view title)
{
    return RunPrintSetUp(false, job, title);
}

int QtMainWindowRequests::SelectPrinterLevel(PrinterManager& job, std::string_view title)
{
    return RunPrintSetUp(true, job, title);
}

int QtMainWindowRequests::PrintProgress(bool show, PrinterManager& job)
{
    return CallOnGuiThread([&] {
        TPrintingInformationForm& form = ProgressForm();
        // The job is attached on every call, including when the window is hidden.
        form.SetJob(&job);
        if (show)
            form.ShowProgress();
        else
            form.hide();
        return 0;
    });
}

void QtMainWindowRequests::SetProgressText(sorvi::printing::ProgressText which, std::string_view text)
{
    // The text is copied into a std::string because a posted lambda may run after the caller's
    // string_view has gone.
    auto set = [self = std::weak_ptr(self_), which, text = std::string(text)] {
        const auto alive = self.lock();
        if (!alive)
            return;
        TPrintingInformationForm& form = (*alive)->ProgressForm();
        switch (which) {
        case sorvi::printing::ProgressText::Caption: form.SetCaption(text); break;
        case sorvi::printing::ProgressText::Line1: form.SetTitle(text); break;
        case sorvi::printing::ProgressText::Line2: form.SetText(text); break;
        case sorvi::printing::ProgressText::Line3: form.SetText3(text); break;
        }
    };
    // On the GUI thread the text is set at once; from any other thread it is posted.
    if (sorvi::platform::qt::OnGuiThread())
        set();
    else
        sorvi::platform::qt::PostToGuiThread(std::move(set));
}

int QtMainWindowRequests::ShowPreview(PrinterManager& job)
{
    return CallOnGuiThread([&] {
        TPreviewForm& form = PreviewForm();
        form.setWindowTitle(ToQString(job.Title() + " 印刷ﾌﾟﾚﾋﾞｭｰ"_sj));
        form.SetJob(&job);
        form.ShowModal();
        // The job is detached after the modal preview closes and before its page files are
        // deleted.
        form.SetJob(nullptr);
        job.DeletePageFiles();
        return 0;
    });
}

int QtMainWindowRequests::PrintConditions(bool pdf, std::string_view title)
{
    return CallOnGuiThread([&] {
        TEstimPrintSetUpForm& form = EstimPrintSetUpForm();
        form.setWindowTitle(ToQString(sorvi::commands::PrintConditionsCaption(title)));
        form.SetPdfOnly(pdf);
        // The paper of the layout goes to the printer the jobs print on.
        const std::shared_ptr<PrinterManager> engine = sorvi::screen::CurrentPrinterManager();
        // When there is a current printer manager, its device is prepared; otherwise the current
        // print device is used. If Prepare fails, the form is never shown and the answer is 0.
        const std::shared_ptr<sorvi::canvas::PrintDevice> device =
            engine != nullptr ? nullptr : sorvi::printing::CurrentPrintDevice();
        if (!form.Prepare(engine != nullptr ? engine->Device() : *device))
            return 0;
        // Only Rejected gives 0; any other result counts as 1.
        return form.exec() == QDialog::Rejected ? 0 : 1;
    });
}

int QtMainWindowRequests::PdfWritten(PrinterManager& job)
{
    return CallOnGuiThread([&] { return pdfWriteEnd_->ShowNotice(job.PdfPath); });
}

void QtMainWindowRequests::PopupMenu(Bar menu)
{
    // The call returns at once. If this object is destroyed first, the weak menus_ lets the posted
    // call find nothing and stop.
    sorvi::platform::qt::PostToGuiThread([menus = std::weak_ptr(menus_), menu] {
        const auto source = menus.lock();
        if (!source)
            return;
        // A null menu shows nothing. Otherwise the menu pops up at the cursor position as it is
        // when the post runs.
        if (QMenu* popup = (*source)(menu))
            popup->popup(QCursor::pos());
    });
}

int QtMainWindowRequests::BusyCursor(int value)
{
    return CallOnGuiThread([value] {
        // An empty shape leaves the cursor unchanged; the answer is 0 either way.
        if (const auto shape = sorvi::commands::BusyCursorShape(value))
            sorvi::platform::CurrentPointer()->SetShape(*shape);
        return 0;
    });
}

} // namespace sorvi::shellqt
