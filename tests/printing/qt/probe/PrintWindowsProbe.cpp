// The print windows as the program shows them, for the journey on an X
// display: the rows job of an estimate runs on a job thread of its own
// through the main window's print requests and windows (output target,
// progress window, preview and its page choice), on the printer the program
// would use (SORVIMAX_PRINTER_PDF makes it write a PDF file). Its journey
// runs a copy of it away from the build folder, where the program's print
// module does not lie beside it: the printer is the print library linked
// into the probe, made on first use as the program's is.
//
//   print_windows_probe FILE.qzDat
//
// With SORVIMAX_TEST_LOG set, the log gets "dialog shown <title>" when a
// dialog becomes active, with "at <control> <x> <y>" before it: where each
// of its buttons and number fields takes a click on the screen, "preview zoom <rate>"
// after each zoom button, and "job ended" when the job is over. The program
// ends when the job has ended.
#include "common/io/TestWitness.h"
#include "estimate/document/KojiEstim.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/DeferredPrintDevice.h"
#include "platform/qt/ModulePrinter.h"
#include "platform/qt/print/QtPrintDevice.h"
#include "platform/qt/QtServices.h"
#include "printing/engine/PrinterManager.h"
#include "printing/ui/PreviewForm.h"
#include "shell/commands/MainWindowRequests.h"
#include "shell/qt/MainWindowPrintUi.h"
#include "shell/qt/QtMainWindowRequests.h"
#include "platform/qt/TestWitness.h"
#include "tests/printing/driver/RowsJob.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

// Writes where a dialog's controls are once it is active, so that the
// journey can click them.
class ControlWitness final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::WindowActivate && dialog != nullptr && dialog->isWindow()) {
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                if (control->objectName().isEmpty() || !control->isVisible() ||
                    (qobject_cast<QAbstractButton*>(control) == nullptr && qobject_cast<QSpinBox*>(control) == nullptr))
                    continue;
                // A radio button takes clicks on its circle and text only.
                const QPoint inside = qobject_cast<QRadioButton*>(control) != nullptr ? QPoint(8, control->height() / 2)
                                                                                      : control->rect().center();
                const QPoint centre = control->mapToGlobal(inside);
                sorvi::io::WriteTestWitness("at " + control->objectName().toStdString() + " " +
                                            std::to_string(centre.x()) + " " + std::to_string(centre.y()));
            }
        }
        return false;
    }
};

// The printer of the program, from the linked print library: the PDF file
// SORVIMAX_PRINTER_PDF names, or the printer-less page without it.
std::shared_ptr<sorvi::canvas::PrintDevice> ProbePrinter()
{
    return std::make_shared<sorvi::platform::qt::DeferredPrintDevice>(
        []() -> std::shared_ptr<sorvi::canvas::PrintDevice> {
            const char* pdf = std::getenv("SORVIMAX_PRINTER_PDF");
            if (pdf == nullptr || *pdf == '\0')
                return std::make_shared<sorvi::canvas::PaperPageDevice>();
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QFile::decodeName(pdf));
            return std::make_shared<sorvi::platform::qt::QtPrintDevice>(std::move(printer),
                                                                        sorvi::platform::qt::PainterPrintHost());
        });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_windows_probe FILE.qzDat\n");
        return 2;
    }
    KojiEstim doc;
    if (!std::filesystem::is_regular_file(argv[1]) || doc.Load(argv[1]) != 1) {
        std::fprintf(stderr, "print_windows_probe: the estimate cannot be read\n");
        return 2;
    }
    const std::vector<sorvi::test::Row> rows = sorvi::test::RowsInTreeOrder(doc, std::nullopt);

    sorvi::platform::qt::InstallQtServices();
    sorvi::shellqt::WitnessDialogsShown();
    // Installed last, the control witness sees an activation first: a
    // dialog's controls are in the log before the line that it is shown.
    app.installEventFilter(new ControlWitness(&app));

    QMainWindow owner;
    owner.setWindowTitle(QStringLiteral("Sorvimax"));
    owner.resize(640, 480);
    owner.show();
    sorvi::shellqt::QtMainWindowRequests windows(&owner, [](sorvi::commands::Bar) { return nullptr; });
    sorvi::commands::SerializedRequests requests(windows, sorvi::platform::qt::OnGuiThread);
    auto ui = std::make_shared<sorvi::shellqt::MainWindowPrintUi>();
    ui->Attach(&requests, &windows);
    PrinterManager engine(ui, ProbePrinter());

    TPreviewForm& preview = windows.PreviewForm();
    QObject::connect(preview.ZoomUpBtn, &QPushButton::clicked, &preview, [&preview] {
        sorvi::io::WriteTestWitness("preview zoom " + preview.ZoomRateText->text().toStdString());
    });

    std::thread job([&] {
        try {
            sorvi::test::PrintRows(engine, "Sorvi rows", false, rows);
            engine.ShowPrintPreview();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "print_windows_probe: %s\n", e.what());
        }
        sorvi::io::WriteTestWitness("job ended");
        sorvi::platform::qt::PostToGuiThread([] { QCoreApplication::quit(); });
    });
    const int code = sorvi::platform::qt::RunGuiEventLoop();
    job.join();
    ui->Attach(nullptr, nullptr);
    return code;
}
