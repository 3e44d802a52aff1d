// The cost-element budget list of a 30,000-row estimate, to the clipboard
// as text and to the preview's page files: each run should take well under
// a second. Every item has a quantity and cost elements, so every row of
// the estimate is printed.
#include "bench/FullDocument.h"
#include "printing/engine/PrinterManager.h"
#include "printing/reports/BudgetReports.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

KojiEstim& PricedDocument()
{
    static KojiEstim& doc = []() -> KojiEstim& {
        KojiEstim& d = sorvi::bench::FullDocument();
        for (int id = 0; id < d.RowCount(); ++id) {
            KojiEstim_Tag* row = d.Row(id);
            if (row->inUse == 0 || row->level != 2)
                continue;
            row->budgetQuantity = fixed::FromUnits(3);
            row->budgetUnitPrice = fixed::FromUnits(1200);
            for (int e = 0; e < 4; ++e) {
                row->elementQuantity[e] = fixed::FromUnits(3);
                row->elementUnitPrice[e] = fixed::FromUnits(300);
            }
        }
        d.BuildFullOrder();
        d.RecalculateAll();
        d.UpdateHeaderTotals();
        return d;
    }();
    return doc;
}

void BM_CostElementList(benchmark::State& state)
{
    // The page files go to a folder of the run's own.
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec)
        temp = "/tmp";
    const std::filesystem::path pages = temp / "sorvi-report-bench";
    std::filesystem::create_directories(pages, ec);
    ::setenv("TMPDIR", pages.c_str(), 1);
    KojiEstim& doc = PricedDocument();
    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    PrinterManager engine(ui, std::make_shared<sorvi::test::FakePrintDevice>());
    engine.Conditions.OutputTarget = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ui->AnswerSelectPrinter(1);
        sorvi::reports::PrintBudgetElementList(engine, doc);
    }
    if (engine.OutputMode == 2 && (!ui->Clipboard() || ui->Clipboard()->size() < 30000 * 20))
        state.SkipWithError("the clipboard did not get every row");
    if (engine.OutputMode == 1 && ui->Previews() != static_cast<int>(state.iterations()))
        state.SkipWithError("the preview was not shown");
    state.SetItemsProcessed(state.iterations() * doc.UsedRowCount());
    std::filesystem::remove_all(pages, ec);
}
// 2: the clipboard; 1: the preview.
BENCHMARK(BM_CostElementList)->ArgName("target")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
