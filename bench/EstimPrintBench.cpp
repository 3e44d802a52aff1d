// The estimate print's order of a full estimate of 30,000 rows through a
// layout of 40 row lines a page: the rows marked and numbered, the order
// controls built and cut into pages, with and without packing. Each should
// take well under 50 ms.
#include "bench/FullDocument.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"

#include <benchmark/benchmark.h>

#include <filesystem>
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

} // namespace

BENCHMARK_MAIN();
