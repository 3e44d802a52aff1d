// The designer's print of a layout whose two pages each hold the 600
// objects of the repaint benchmark's page, to a PDF file through a QPrinter
// at its high resolution, as the designer prints (under 1 s for both pages).
#include "bench/LayoutBenchPage.h"
#include "layout/designer-core/LayoutPrinting.h"
#include "platform/qt/print/QtPrintDevice.h"
#include "platform/qt/ModulePrinter.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_PrintTwoPagesToPdf(benchmark::State& state)
{
    LayoutDocument doc;
    layout_bench::FillPage(doc);
    doc.currentPage = 1;
    layout_bench::FillPage(doc);
    doc.currentPage = 0;
    const QString file = QDir::temp().filePath(QStringLiteral("sorvi-layout-print-bench.pdf"));
    for (auto _ : state) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setFullPage(true);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        sorvi::platform::qt::QtPrintDevice device(std::move(printer), sorvi::platform::qt::PainterPrintHost());
        device.SetPaperCode(sorvi::canvas::kPaperB5);
        device.SetOrientation(sorvi::canvas::kLandscape);
        const LayoutPrintResult result = PrintLayoutPages(doc, device, 0, 1);
        if (result.pages != 2)
            state.SkipWithError("the two pages were not printed");
    }
    QFile::remove(file);
}
BENCHMARK(BM_PrintTwoPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
