// The program's printer through the print module beside the program: the
// printer that writes the journeys' PDF file, its dialog reached through the
// device made on first use, and a module that cannot be opened.
#include "platform/qt/ModulePrinter.h"

#include "tests/support/FakePrintDevice.h"
#include "tests/support/TempFolder.h"
#include "platform/LoadableModule.h"
#include "platform/Services.h"
#include "common/canvas/Canvas.h"
#include "common/text/SjisLiteral.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using sorvi::platform::qt::PrinterDialog;

// Rejects the next modal dialog once it shows; its title is kept.
void RejectNextDialog(QString& title)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [&title, poll] {
        if (auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = shown->windowTitle();
            shown->reject();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

TEST(ModulePrinterTest, ThePdfPrinterOfTheModuleWritesItsPagesAndHasItsDialog)
{
    sorvi::platform::ScopedRecordingServices services;
    sorvi::test::TempFolder dir("printer");
    const auto pdf = dir.Path() / "printer.pdf";
    sorvi::test::ScopedEnv printer("SORVIMAX_PRINTER_PDF", pdf.c_str());
    const auto device = sorvi::platform::qt::MakeSystemPrintDevice();
    ASSERT_TRUE(device->HasPrinter());
    device->SetPaperCode(sorvi::canvas::kPaperA4);
    device->SetDocumentTitle("見積書"_sj);
    ASSERT_TRUE(device->Metrics());
    sorvi::canvas::Canvas* canvas = device->BeginDocument();
    ASSERT_NE(canvas, nullptr);
    canvas->Text({100, 100}, "見積書"_sj);
    ASSERT_TRUE(device->EndDocument());
    std::ifstream written(pdf, std::ios::binary);
    std::string head(5, '\0');
    written.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    for (const PrinterDialog dialog : {PrinterDialog::Printer, PrinterDialog::PageSetup}) {
        QString title;
        RejectNextDialog(title);
        EXPECT_EQ(sorvi::platform::qt::RunPrinterDialog(*device, nullptr, dialog), false);
        EXPECT_FALSE(title.isEmpty());
    }
    // A device of no printer has no dialog.
    sorvi::canvas::PaperPageDevice page;
    EXPECT_EQ(sorvi::platform::qt::RunPrinterDialog(page, nullptr, PrinterDialog::Printer), std::nullopt);
    sorvi::test::FakePrintDevice fake;
    EXPECT_EQ(sorvi::platform::qt::RunPrinterDialog(fake, nullptr, PrinterDialog::Printer), std::nullopt);
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST(ModulePrinterTest, AMissingModuleLeavesThePrinterLessPageAfterOneMessage)
{
    sorvi::platform::ScopedRecordingServices services;
    sorvi::platform::LoadableModule missing("libsorvi_missing_print.so");
    const auto device = sorvi::platform::qt::MakeSystemPrintDevice(missing);
    EXPECT_EQ(services.boxes->Count(), 0u); // nothing is opened before the first use
    EXPECT_FALSE(device->HasPrinter());
    ASSERT_TRUE(device->Metrics()); // previews still have their page
    EXPECT_EQ(device->PaperCode(), sorvi::canvas::kPaperA4);
    ASSERT_EQ(services.boxes->Count(), 1u);
    EXPECT_EQ(services.boxes->Shown()[0].text,
              std::string("印刷機能のモジュール (libsorvi_missing_print.so) を読み込めませんでした.\n"_sj) +
                  "プログラムを入れ直してください."_sj);
}

} // namespace
