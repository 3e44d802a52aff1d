// The estimate print's order of a full estimate of 30,000 rows through a
// layout of 40 row lines a page: the rows marked and numbered, the order
// controls built and cut into pages, with and without packing (each well
// under 50 ms); and the whole print to a PDF file: the pagination, the
// filling of every page and the writing of the file (under a second).
#include "bench/FullDocument.h"
#include "common/io/AtomicFile.h"
#include "layout/model/LayoutDraw.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/pdf/PdfDocument.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using sorvi::estimprint::EstimPrintParam;

// A layout of 40 row lines on both pages, removed when it goes.
class FortyLineLayout {
public:
    FortyLineLayout()
        : path_(std::filesystem::temp_directory_path() /
                ("sorvi-bench-layout-" + std::to_string(::getpid()) + ".qzLay"))
    {
        sorvi::test::WriteRowLayout(path_, 40, 40);
    }
    ~FortyLineLayout() { std::filesystem::remove(path_); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void BM_PaginateFullEstimate(benchmark::State& state)
{
    KojiEstim& doc = sorvi::bench::FullDocument();
    EstimPrintParam options = EstimPrintParam::Defaults();
    // The full document's rows have no quantities: keep them all.
    options[EstimPrintParam::WithoutZeroQuantity] = 0;
    options[EstimPrintParam::PackFewLines] = static_cast<int>(state.range(0));
    const FortyLineLayout layout;
    PrintEstimManager manager(doc, options, layout.Path());
    if (!manager.LayoutLoaded()) {
        state.SkipWithError("the layout could not be read");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        pages = manager.BuildPrintOrder();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    state.counters["lines"] = static_cast<double>(manager.OrderControls().size());
}
BENCHMARK(BM_PaginateFullEstimate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PrintFullEstimateToPdf(benchmark::State& state)
{
    KojiEstim& doc = sorvi::bench::FullDocument();
    EstimPrintParam options = EstimPrintParam::Defaults();
    options[EstimPrintParam::WithoutZeroQuantity] = 0;
    const FortyLineLayout layout;
    const auto pdfPath =
        std::filesystem::temp_directory_path() / ("sorvi-bench-estimate-" + std::to_string(::getpid()) + ".pdf");
    // A PDF job's resolution.
    LayoutDrawContext context;
    context.pixelsPerInchX = context.pixelsPerInchY = 25;
    context.scaleX = context.scaleY = 25.0 / 254;
    int pages = 0;
    for (auto _ : state) {
        PrintEstimManager manager(doc, options, layout.Path());
        pages = manager.BuildPrintOrder();
        TagPDFDocument pdf("Sorvi 3.50");
        auto file = std::make_unique<sorvi::io::AtomicFile>(pdfPath);
        if (pages == 0 || !file->Open() || !pdf.BeginDocument(std::move(file))) {
            state.SkipWithError("the print could not begin");
            return;
        }
        pdf.SetPaper(9, 2);
        for (int page = 0; page < pages; ++page)
            manager.PrintPagePdf(context, *pdf.NewPage(), page);
        if (!pdf.EndDocument(true)) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
    std::filesystem::remove(pdfPath);
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintFullEstimateToPdf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
