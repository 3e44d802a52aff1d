// The main window's answers to its document threads: the Qt requests, asked
// one dialog at a time, handed to every new document window.
#include "shell/qt/MainFrame.h"

#include "shell/qt/DocumentWindowsHost.h"
#include "shell/qt/QtMainActions.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "printing/engine/PrintEngine.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "platform/qt/GuiThread.h"

void TQzMainFrame::CreateRequests()
{
    // The bar comes from the asker's message: a number that is no bar pops
    // nothing up.
    requests_ = std::make_unique<sorvi::shellqt::QtMainWindowRequests>(this, [this](sorvi::commands::Bar bar) {
        return bar < sorvi::commands::Bar::Count ? actions_->Popup(bar) : nullptr;
    });
    serializedRequests_ =
        std::make_unique<sorvi::commands::SerializedRequests>(*requests_, sorvi::platform::qt::OnGuiThread);
    documents_->SetMainWindowRequests(serializedRequests_.get());
    // The print jobs' windows are this window's from now on, when the
    // program installed the print requests of the windows.
    printUi_ = std::dynamic_pointer_cast<sorvi::shellqt::MainWindowPrintUi>(sorvi::printing::CurrentPrintUi());
    if (printUi_)
        printUi_->Attach(serializedRequests_.get(), requests_.get());
}
