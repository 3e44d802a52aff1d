// The cost-element budget list of a 30,000-row estimate, to the clipboard
// as text and to the preview's page files: each run should take well under
// a second. Every item has a quantity and cost elements, so every row of
// the estimate is printed.
//
// The other list reports of the same estimate to the clipboard, its items
// spread over 50 vendors and the coded ones over 100 sites: the vendor
// detail report should take under 2 seconds, the others under 1.
#include "bench/FullDocument.h"
#include "printing/engine/PrinterManager.h"
#include "estimate/masters/Bunrui.h"
#include "printing/reports/BudgetElementReports.h"
#include "printing/reports/BudgetReports.h"
#include "printing/reports/CorrectZairyoManager.h"
#include "printing/reports/MaterialsReport.h"
#include "printing/reports/VendorReports.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
                row->SetElementUnitPrice(e, fixed::FromUnits(300));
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

// 50 vendors V00 to V49 in the process-wide master; every level-2 item
// gets one of them, and only the items of the first 100 groups an item code
// (M0 to M199), so that the materials report has 100 sites: the full
// document's own codes are cleared.
KojiEstim& VendorDocument()
{
    static BUNRUI master;
    static KojiEstim& doc = []() -> KojiEstim& {
        std::FILE* file = std::tmpfile();
        for (int v = 0; v < 50; ++v)
            std::fprintf(file, "V%02d,Vendor %d\n", v, v);
        std::rewind(file);
        master.Load(file, std::filesystem::file_time_type::clock::now());
        KojiEstim& d = PricedDocument();
        int groups = 0;
        int items = 0;
        for (int id = 0; id < d.RowCount(); ++id) {
            KojiEstim_Tag* row = d.Row(id);
            if (row->inUse == 0)
                continue;
            std::memset(row->itemCode, 0, sizeof row->itemCode);
            if (row->level == 1)
                ++groups;
            if (row->level != 2)
                continue;
            std::snprintf(row->bunruiCode, sizeof row->bunruiCode, "V%02d", items++ % 50);
            if (groups <= 100)
                std::snprintf(row->itemCode, sizeof row->itemCode, "M%d", items % 200);
        }
        d.BuildFullOrder();
        d.RecalculateAll();
        return d;
    }();
    return doc;
}

void BM_ListReports(benchmark::State& state)
{
    using Report = void (*)(PrinterManager&, KojiEstim&);
    const Report reports[] = {sorvi::reports::PrintVendorDetailReport, sorvi::reports::PrintVendorSummaryReport,
                              sorvi::reports::PrintBudgetElementSummary, sorvi::reports::PrintBudgetElementBreakdown,
                              sorvi::reports::PrintMaterialsReport};
    KojiEstim& doc = VendorDocument();
    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    PrinterManager engine(ui, std::make_shared<sorvi::test::FakePrintDevice>());
    engine.Conditions.OutputTarget = 2;
    for (auto _ : state) {
        ui->AnswerSelectPrinter(1);
        reports[state.range(0)](engine, doc);
    }
    if (!ui->Clipboard() || ui->Clipboard()->empty())
        state.SkipWithError("the clipboard stayed empty");
    if (state.range(0) == 4) {
        CorrectZairyoManager sites(doc);
        sites.Collect();
        if (sites.Sites().size() != 100)
            state.SkipWithError("the materials are not spread over 100 sites");
    }
    state.SetItemsProcessed(state.iterations() * doc.UsedRowCount());
}
// 0 vendor detail, 1 vendor summary, 2 cost-element summary, 3 cost-element
// breakdown, 4 materials.
BENCHMARK(BM_ListReports)->ArgName("report")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
