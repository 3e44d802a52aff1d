#include "shell/qt/QtMainWindowRequests.h"

#include "shell/qt/SetFindStringForm.h"
#include "common/messages/MessageBox.h"
#include "common/text/SjisLiteral.h"
#include "platform/Services.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>

namespace sorvi::shellqt {

using sorvi::commands::Bar;
using sorvi::commands::FindStringRecord;
using sorvi::platform::qt::CallOnGuiThread;

QtMainWindowRequests::QtMainWindowRequests(QWidget* owner, std::function<QMenu*(Bar)> menus)
    : findForm_(std::make_unique<TSetFindStringForm>(owner)),
      menus_(std::make_shared<std::function<QMenu*(Bar)>>(std::move(menus)))
{
}

QtMainWindowRequests::~QtMainWindowRequests() = default;

int QtMainWindowRequests::FindString(FindStringRecord& record)
{
    return CallOnGuiThread([&] {
        TSetFindStringForm& form = *findForm_;
        form.setWindowTitle(sorvi::platform::qt::ToQString(record.title));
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

// The printing dialogs and windows come with the print engine. Until then
// each request answers as a cancelled dialog (0) and shows nothing, so that
// the asker abandons its print.

int QtMainWindowRequests::ShowPreview(PrinterManager*)
{
    // Answers 0 without a preview window to show the job in.
    return 0;
}

int QtMainWindowRequests::PrintProgress(bool, PrinterManager*)
{
    // No progress window yet: nothing to show or close.
    return 0;
}

int QtMainWindowRequests::SelectPrinter(std::string_view)
{
    // Cancelled: no output-target dialog yet (its caption will be
    // PrintTargetCaption of the title).
    return 0;
}

int QtMainWindowRequests::SelectPrinterLevel(std::string_view)
{
    // Cancelled: no output-target dialog with a total level yet (captioned
    // by PrintTargetCaption as well).
    return 0;
}

int QtMainWindowRequests::PrintConditions(bool, std::string_view)
{
    // Cancelled: no print-conditions dialog yet (its caption will be
    // PrintConditionsCaption of the title).
    return 0;
}

int QtMainWindowRequests::PdfWritten()
{
    // Not confirmed: no notice window yet.
    return 0;
}

void QtMainWindowRequests::PopupMenu(Bar menu)
{
    sorvi::platform::qt::PostToGuiThread([menus = std::weak_ptr(menus_), menu] {
        const auto source = menus.lock();
        if (!source)
            return;
        if (QMenu* popup = (*source)(menu))
            popup->popup(QCursor::pos());
    });
}

int QtMainWindowRequests::BusyCursor(int value)
{
    return CallOnGuiThread([value] {
        if (const auto shape = sorvi::commands::BusyCursorShape(value))
            sorvi::platform::CurrentPointer()->SetShape(*shape);
        return 0;
    });
}

} // namespace sorvi::shellqt
