// The print module's two exported functions.
#include "platform/qt/print/PrintModule.h"

#include "platform/qt/print/QtPrintDevice.h"

#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using sorvi::platform::qt::PrintDeviceHost;
using sorvi::platform::qt::PrinterDialog;
using sorvi::platform::qt::QtPrintDevice;

extern "C" __attribute__((visibility("default"))) sorvi::canvas::PrintDevice*
SorviNewPrinterDevice(const PrintDeviceHost& host, const char* pdfFile)
{
    // A PDF file name means printing to that file, which needs no installed printer, so this
    // branch comes before the printer check.
    if (pdfFile != nullptr) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QFile::decodeName(pdfFile));
        return new QtPrintDevice(std::move(printer), host);
    }
    // With no desktop printer the result is null; the caller owns any device that is returned.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return nullptr;
    return new QtPrintDevice(std::make_unique<QPrinter>(QPrinter::HighResolution), host);
}

extern "C" __attribute__((visibility("default"))) int SorviRunPrinterDialog(sorvi::canvas::PrintDevice& device,
                                                                            QWidget* parent, PrinterDialog dialog)
{
    // Only devices made by this module are QtPrintDevice; any other PrintDevice gives -1.
    auto* printer = dynamic_cast<QtPrintDevice*>(&device);
    if (printer == nullptr)
        return -1;
    if (dialog == PrinterDialog::PageSetup) {
        // Both dialogs edit the device's own QPrinter, so an accepted dialog changes the printer
        // that later metrics and pages use.
        QPageSetupDialog setup(&printer->Printer(), parent);
        return setup.exec() == QDialog::Accepted ? 1 : 0;
    }
    QPrintDialog print(&printer->Printer(), parent);
    return print.exec() == QDialog::Accepted ? 1 : 0;
}
