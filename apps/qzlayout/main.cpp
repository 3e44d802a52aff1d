// The layout designer: one main window over one layout. Several copies may
// run at once; they share only the settings. The first argument is the path
// of the layout to open (the estimating program passes it as one argument;
// there are no quotes to take off); a missing path starts a new layout.
// An exception that escapes the start-up or the event loop is shown and the
// program ends with a non-zero code.
#include "common/io/TestWitness.h"
#include "common/messages/MessageBox.h"
#include "common/settings/Registry.h"
#include "layout/designer/QzLayoutMainForm.h"
#include "platform/DataFolder.h"
#include "platform/Help.h"
#include "platform/ProcessSignals.h"
#include "platform/Services.h"
#include "platform/qt/JapaneseFontLanguage.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtTranslation.h"
#include "platform/qt/SorviApplication.h"
#include "platform/qt/TestWitness.h"
#include "shell/startup/FatalError.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    // A write past a file-size limit fails as on a full disk (the save says
    // so) rather than ending the program with the layout not saved.
    sorvi::platform::IgnoreFileSizeSignal();
    // Fonts for Japanese text, before anything reads the font configuration.
    sorvi::platform::qt::UseJapaneseFontLanguage();
    // The designer's settings live under its own key; boxes without a
    // caption show its name.
    sorvi::settings::UseLayoutDesignerKey(true);
    sorvi::messages::SetApplicationTitle("QzLayout");
    TSorviApplication app(argc, argv);
    sorvi::platform::qt::InstallQtJapanese(app);
    sorvi::platform::qt::InstallQtServices();
    sorvi::shellqt::WitnessDialogsShown();
    const int code = sorvi::startup::RunGuarded([&] {
        QApplication::setApplicationName(QStringLiteral("QzLayout"));
        // The help is the "QzLayoutHelp" folder of HTML pages in the data
        // folder.
        sorvi::platform::InstallHelpViewer(
            std::make_shared<sorvi::platform::HtmlHelpFolder>(sorvi::platform::DataFolder() / "QzLayoutHelp"));
        std::optional<std::filesystem::path> argument;
        if (argc > 1)
            argument = std::filesystem::path(argv[1]);
        TQzLayoutMainForm form(argument);
        form.show();
        return QApplication::exec();
    });
    // The journeys' witness of how the program ended.
    sorvi::io::WriteTestWitness("program ended with " + std::to_string(code));
    return code;
}
