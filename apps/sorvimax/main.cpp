// The estimating program: one per user. Every start copies the shipped
// defaults its data folder lacks. A second start brings the running
// program's main window to the front and ends with 0. The first creates the
// main window and runs the event loop; an exception that escapes the
// start-up or the loop is shown and the program ends with a non-zero code.
#include "shell/qt/MainFrame.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "shell/qt/SingleInstance.h"
#include "platform/qt/SorviApplication.h"
#include "platform/qt/TestWitness.h"
#include "shell/startup/DataFolderDefaults.h"
#include "shell/startup/DataFolderFill.h"
#include "shell/startup/FatalError.h"
#include "platform/DataFolder.h"
#include "platform/qt/FontConfigWarmUp.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/ImageFormatWarmUp.h"
#include "platform/qt/JapaneseFontLanguage.h"
#include "platform/qt/ModulePrinter.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtTranslation.h"
#include "platform/ProcessSignals.h"
#include "platform/Services.h"
#include "editor/PrintEntry.h"
#include "printing/engine/PrintEngine.h"
#include "printing/entry/PrintingEntry.h"
#include "shell/qt/SaveDialog.h"
#include "screen/QzAppThread.h"

#include <QSocketNotifier>

#include <unistd.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// SIGTERM (the desktop session ends, or "kill") ends the program as File >
// Exit does, without the questions nobody is there to answer: its placement
// and the recent files are saved, documents not saved stay unsaved. The
// signal's descriptor wakes the event loop, which does the rest; should the
// program not have ended after the grace, the process ends all the same.
void CloseOnTerminate(TQzMainFrame& window, int terminated)
{
    if (terminated < 0)
        return;
    auto* notifier = new QSocketNotifier(terminated, QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, terminated] {
        char byte;
        while (::read(terminated, &byte, 1) > 0) {
        }
        window.Terminate();
    });
}

// The program file as the system names it; empty where it does not (Qt's
// application file path is asked once the application object is there).
std::filesystem::path ProgramFileFromSystem()
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

} // namespace

int main(int argc, char** argv)
{
    // A write past a file-size limit fails as on a full disk rather than
    // ending the program; SIGTERM ends it in order, and soon in any case.
    sorvi::platform::IgnoreFileSizeSignal();
    const int terminated =
        sorvi::platform::WatchTermination(sorvi::platform::kTerminationGrace, sorvi::platform::kTerminationLimit);
    // Fonts for Japanese text, before anything reads the font configuration.
    sorvi::platform::qt::UseJapaneseFontLanguage();
    // The font configuration loads while the application object connects to
    // the display; the splash's text is the first to need it.
    sorvi::platform::qt::FontConfigWarmUp fonts;
    // Every start copies the defaults the data folder lacks; the copy runs
    // while the application object connects, and is waited for before the
    // first window reads the data folder.
    std::filesystem::path program = ProgramFileFromSystem();
    std::optional<sorvi::startup::DataFolderFill> dataFolder;
    if (!program.empty())
        dataFolder.emplace(program);
    TSorviApplication app(argc, argv);
    // Qt's image-format plugins are looked up beside the start-up; the
    // toolbars' overflow arrow is the first image read.
    const sorvi::platform::qt::ImageFormatWarmUp imageFormats;
    // Qt's own texts (buttons, file dialogs) in Japanese; without the
    // translation they stay in English.
    sorvi::platform::qt::InstallQtJapanese(app);
    // Message boxes, the busy cursor and the file dialogs are Qt's from here
    // on, also for an exception that escapes the start-up.
    sorvi::platform::qt::InstallQtServices();
    // Saves ask with the main window's save dialog and its overwrite question.
    sorvi::platform::InstallFileDialogs(std::make_shared<sorvi::shellqt::MainWindowFileDialogs>());
    // Jobs print on the default printer; without one, preview, clipboard
    // and PDF jobs work on an A4 page.
    sorvi::printing::InstallPrintDevice(sorvi::platform::qt::MakeSystemPrintDevice());
    // Print jobs show their dialogs, progress window and preview through the
    // main window once it is there; the engine made at start-up takes these
    // requests.
    sorvi::printing::InstallPrintUi(std::make_shared<sorvi::shellqt::MainWindowPrintUi>());
    // The editor's print commands reach the reports and the estimate print
    // through this entry.
    sorvi::editor::InstallPrintEntry(std::make_shared<sorvi::printing::PrintingEntry>());
    // The journeys' log of the dialogs and menus shown (only with
    // SORVIMAX_TEST_LOG).
    sorvi::shellqt::WitnessDialogsShown();
    fonts.Wait();
    // An exception that ends a document routine is shown and ends the
    // program as one that escapes an event of the windows does. Once the
    // event loop has ended (a routine let go from its wait) nothing is left
    // to show it.
    QzAppThread::SetEscapedExceptionHandler([](std::exception_ptr escaped) {
        sorvi::platform::qt::PostToGuiThread([escaped] { std::rethrow_exception(escaped); });
    });
    return sorvi::startup::RunGuarded([&] {
        QApplication::setApplicationName(QStringLiteral("Sorvimax"));

        SingleInstance instance;
        if (!instance.Acquire()) {
            // A path given to this start is not passed on.
            instance.AskFirstToRaise();
            return 0;
        }

        if (program.empty()) {
            program = QCoreApplication::applicationFilePath().toStdString();
            dataFolder.emplace(program);
        }
        // Says which defaults could not be copied.
        const std::filesystem::path data = dataFolder->Wait();
        if (!data.empty())
            sorvi::startup::ReportDefaultsNotCopied(dataFolder->Copy(), data);

        // The arguments as the bytes of the command line (paths are native).
        std::vector<std::string> arguments(argv + 1, argv + argc);
        sorvi::startup::StartupEnvironment environment{program, sorvi::platform::DataHome(), 0,
                                                       sorvi::startup::DesktopEnvironment::FromProcess(),
                                                       dataFolder->TakePicture()};
        TQzMainFrame frame(std::move(arguments), environment);
        // The splash holds its own copy of the picture now.
        environment.picture = nullptr;
        if (frame.QuitRequested())
            return 0;
        QObject::connect(&instance, &SingleInstance::RaiseRequested, &frame, &TQzMainFrame::BringToFront);
        CloseOnTerminate(frame, terminated);
        frame.Show();
        return frame.Exec();
    });
}
