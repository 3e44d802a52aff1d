// The print device over a QPrinter writing PDF: no printer of the system is
// needed.
#include "platform/qt/print/QtPrintDevice.h"
#include "platform/qt/ModulePrinter.h"

#include "common/text/SjisLiteral.h"
#include "printing/engine/PrinterManager.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/ScriptedPrintUi.h"
#include "tests/support/TempFolder.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace sorvi::sjis_literal;
using sorvi::platform::qt::QtPrintDevice;

namespace {

std::unique_ptr<QPrinter> PdfPrinter(const std::filesystem::path& file)
{
    // Although HighResolution is requested, the resolution is then fixed at 600, so the expected
    // pixel sizes below can be worked out at 600 dpi.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(file.string()));
    printer->setResolution(600);
    return printer;
}

} // namespace

TEST(QtPrintDevice, MetricsFollowThePageLayoutAndTheResolution)
{
    sorvi::test::TempFolder dir("print-device");
    // The printer writes a PDF file, so the device works without any system printer.
    QtPrintDevice device(PdfPrinter(dir / "a.pdf"), sorvi::platform::qt::PainterPrintHost());
    device.SetPaperCode(sorvi::canvas::kPaperA4);
    device.SetOrientation(sorvi::canvas::kLandscape);
    const QPageLayout layout = device.Printer().pageLayout();
    // The expected metrics are read from Qt's own page layout at the same 600 dpi.
    const QRect full = layout.fullRectPixels(600);
    const QRect paint = layout.paintRectPixels(600);
    const auto metrics = device.Metrics();
    ASSERT_TRUE(metrics.has_value());
    EXPECT_EQ(metrics->horzRes, paint.width());
    EXPECT_EQ(metrics->vertRes, paint.height());
    EXPECT_EQ(metrics->physicalWidth, full.width());
    EXPECT_EQ(metrics->physicalHeight, full.height());
    // The offsets are the top-left corner of the paintable rectangle within the full page.
    EXPECT_EQ(metrics->physicalOffsetX, paint.left());
    EXPECT_EQ(metrics->physicalOffsetY, paint.top());
    EXPECT_EQ(metrics->logPixelsX, 600);
    EXPECT_EQ(metrics->logPixelsY, 600);
    // The landscape page is 297 mm wide: 297 × 600 / 25.4 ≈ 7015.7 pixels, allowed within 6.
    EXPECT_NEAR(metrics->physicalWidth, 297 * 600 / 25.4, 6);
    EXPECT_EQ(device.Orientation(), sorvi::canvas::kLandscape);

    struct Case {
        int code;
        double widthMm;
        double heightMm;
    };
    for (const Case c :
         {Case{8, 297, 420}, Case{9, 210, 297}, Case{11, 148, 210}, Case{12, 257, 364}, Case{13, 182, 257}}) {
        device.SetPaperCode(c.code);
        device.SetOrientation(sorvi::canvas::kPortrait);
        EXPECT_EQ(device.PaperCode(), c.code);
        const QRectF mm = device.Printer().pageLayout().fullRect(QPageLayout::Millimeter);
        EXPECT_NEAR(mm.width(), c.widthMm, 0.5) << c.code;
        EXPECT_NEAR(mm.height(), c.heightMm, 0.5) << c.code;
        // Qt keeps the standard sizes in whole points: within 0.25 mm.
        EXPECT_NEAR(device.Metrics()->physicalWidth, c.widthMm * 600 / 25.4, 6) << c.code;
    }
    // After code 13, an unknown code leaves the paper at 13.
    device.SetPaperCode(99); // unknown: the paper stays
    EXPECT_EQ(device.PaperCode(), 13);
}

TEST(QtPrintDevice, APrinterJobWritesItsPagesThroughTheEngine)
{
    sorvi::test::TempFolder dir("print-device");
    const std::filesystem::path file = dir / "job.pdf";
    auto device = std::make_shared<QtPrintDevice>(PdfPrinter(file), sorvi::platform::qt::PainterPrintHost());
    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    // The engine draws through the device and asks the scripted UI its questions; the
    // printer-selection step is answered with 1.
    PrinterManager engine(ui, device);
    engine.Conditions.OutputTarget = 0;
    ui->AnswerSelectPrinter(1);
    // BeginJob returns 1 when the job has started.
    ASSERT_EQ(engine.BeginJob("Sorvi 一覧"_sj, 180, sorvi::printing::kSelectPrinter), 1);
    for (int page = 1; page <= 2; ++page) {
        engine.PrintTitle(180, "一覧表"_sj);
        engine.NewLine();
        engine.PrintText(1, 0, "\\12,345-");
        engine.DrawLine(0, 0, engine.Pitch() * 180, engine.Y + engine.LineHeight(), 1);
        engine.PrintFooter(181, page);
        engine.EndPage();
    }
    ASSERT_EQ(engine.EndJob(), 1);
    // The scripted UI must not have been asked to show any box during the job.
    EXPECT_TRUE(ui->Boxes().empty());

    const std::string qpdf = sorvi::test::FindTool("qpdf");
    // The PDF is checked only when qpdf is installed: it must pass qpdf's structure check and hold
    // the 2 pages the loop printed.
    if (qpdf.empty())
        GTEST_SKIP() << "qpdf is not installed";
    const auto check = sorvi::test::RunTool(qpdf, {"--check", file.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    const auto pages = sorvi::test::RunTool(qpdf, {"--show-npages", file.string()});
    EXPECT_EQ(std::atoi(pages.output.c_str()), 2);
}
