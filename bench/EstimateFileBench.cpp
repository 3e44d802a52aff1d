// Loading, recalculating and saving an estimate of the largest size (30000
// rows). The program is built once per labour-rate column count
// (SORVI_BENCH_LABOUR_COLUMNS), since the count is fixed for a whole run.
//
// With SORVI_BENCH_ESTIMATE set to a path, the estimate is the file there
// (made there first when it is missing) and it is kept after the run: one
// run with --benchmark_filter='^BM_LoadRecalculateSave$' and a tiny
// --benchmark_min_time then times a whole process that loads, recalculates
// and saves an existing file once.
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#ifndef SORVI_BENCH_LABOUR_COLUMNS
#define SORVI_BENCH_LABOUR_COLUMNS 5
#endif

namespace {

// Before any row exists: the labour-rate block pool takes its column count
// from the first row made.
const int columnsSet = (LabourColumnCount = SORVI_BENCH_LABOUR_COLUMNS);

constexpr int kTopRows = 30;
constexpr int kGroupsPerTop = 10;
constexpr int kItemsPerGroup = 94;

std::filesystem::path Scratch(const char* name)
{
    return std::filesystem::temp_directory_path() /
           ("sorvi-bench-" + std::to_string(::getpid()) + "-" + name + ".qzDat");
}

void SetText(char* field, std::size_t width, const std::string& text)
{
    const std::size_t length = std::min(text.size(), width - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// The file named by SORVI_BENCH_ESTIMATE, or empty.
std::filesystem::path GivenFile()
{
    const char* given = std::getenv("SORVI_BENCH_ESTIMATE");
    return given != nullptr ? std::filesystem::path(given) : std::filesystem::path();
}

// 30 level-0 parts of 10 groups each; a group holds 94 items (some with
// labour-rate values in two columns, some named through item-name records),
// a rate row and a subtotal, and gets its labour-rate rows; then the tax and
// the grand total, and comments until the document is full. Saved once.
const std::filesystem::path& EstimateFile()
{
    static const std::filesystem::path path = [] {
        const std::filesystem::path given = GivenFile();
        if (!given.empty() && std::filesystem::exists(given))
            return given;
        KojiEstim doc;
        doc.Clear();
        doc.BuildFullOrder();
        std::strcpy(doc.header.projectName, "ベンチマーク工事"_sj);
        int sequence = 0;
        for (int t = 0; t < kTopRows; ++t) {
            const int top = doc.NewRow(0, -1, RowItem, sequence++);
            doc.Row(top)->name.SetCut(std::string("工事区分"_sj) + std::to_string(t));
            ItemParent_Tag record;
            SetText(record.code, sizeof record.code, "T" + std::to_string(t));
            SetText(record.name, sizeof record.name, std::string("区分名"_sj) + std::to_string(t));
            doc.itemParents.Add(record);
            for (int g = 0; g < kGroupsPerTop; ++g) {
                const int group = doc.NewRow(1, top, RowItem, g);
                doc.Row(group)->name.SetCut(std::string("工種"_sj) + std::to_string(g));
                int child = 0;
                for (int i = 0; i < kItemsPerGroup; ++i) {
                    const int id = doc.NewRow(2, group, RowItem, child++);
                    KojiEstim_Tag* row = doc.Row(id);
                    row->name.SetCut(std::string("コンクリート打設"_sj) + std::to_string(i));
                    row->name2.SetCut("Fc" + std::to_string(18 + i % 12));
                    SetText(row->unit, sizeof row->unit, "m3");
                    row->budgetQuantity = row->standardQuantity = row->submittedQuantity = fixed((i + 1) * 12500);
                    row->standardUnitPrice = fixed::FromUnits(1000 + 37 * i);
                    row->budgetUnitPrice = row->standardUnitPrice / 10 * 8;
                    row->submittedUnitPrice = row->standardUnitPrice / 20 * 19;
                    if (i % 3 == 0)
                        row->LabourAmountsToWrite()[0] = fixed(500);
                    if (i % 5 == 0)
                        row->LabourAmountsToWrite()[1] = fixed(250);
                    if (i % 10 == 0)
                        row->itemPathCode.SetCut("T" + std::to_string(t));
                }
                const int rate = doc.NewRow(2, group, RowExpense, child++);
                doc.Row(rate)->name.SetCut("諸経費"_sj);
                doc.Row(rate)->name2.SetCut("5%");
                doc.NewRow(2, group, RowSubtotal, child++);
            }
        }
        doc.NewRow(0, -1, RowTax, sequence++);
        doc.NewRow(0, -1, RowTotal, sequence++);
        doc.RepairLinks();
        doc.RecalculateSubtree(-1, nullptr, nullptr, 1);
        while (doc.NewRow(0, -1, RowComment, sequence++) >= 0) {
        }
        const std::filesystem::path file = given.empty() ? Scratch("estimate") : given;
        if (doc.Save(file) != 1)
            std::abort();
        return file;
    }();
    return path;
}

void Counters(benchmark::State& state, const KojiEstim& doc)
{
    state.counters["rows"] = doc.UsedRowCount();
    state.counters["columns"] = columnsSet;
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(EstimateFile()));
}

void Recalculate(KojiEstim& doc)
{
    doc.BuildSubtreeOrder(-1, 1);
    doc.RecalculateSubtree(-1, nullptr, nullptr, 1);
    doc.UpdateHeaderTotals();
}

void BM_Load(benchmark::State& state)
{
    const auto& file = EstimateFile();
    KojiEstim doc;
    for (auto _ : state)
        if (doc.Load(file) != 1)
            state.SkipWithError("load failed");
    Counters(state, doc);
}

void BM_Recalculate(benchmark::State& state)
{
    KojiEstim doc;
    if (doc.Load(EstimateFile()) != 1)
        state.SkipWithError("load failed");
    for (auto _ : state)
        Recalculate(doc);
    benchmark::DoNotOptimize(doc.submittedGrandTotal);
    Counters(state, doc);
}

void BM_Save(benchmark::State& state)
{
    KojiEstim doc;
    if (doc.Load(EstimateFile()) != 1)
        state.SkipWithError("load failed");
    const auto out = Scratch("saved");
    for (auto _ : state)
        if (doc.Save(out) != 1)
            state.SkipWithError("save failed");
    std::filesystem::remove(out);
    Counters(state, doc);
}

void BM_LoadRecalculateSave(benchmark::State& state)
{
    const auto& file = EstimateFile();
    const auto out = Scratch("round");
    KojiEstim doc;
    for (auto _ : state) {
        if (doc.Load(file) != 1) {
            state.SkipWithError("load failed");
            break;
        }
        Recalculate(doc);
        if (doc.Save(out) != 1)
            state.SkipWithError("save failed");
    }
    std::filesystem::remove(out);
    Counters(state, doc);
}

// The same cycle on a document made afresh for each (outside the timing),
// as when an estimate is first opened in the program: its load has no
// earlier calculation of the same rows to build on.
void BM_FreshLoadRecalculateSave(benchmark::State& state)
{
    const auto& file = EstimateFile();
    const auto out = Scratch("fresh");
    std::unique_ptr<KojiEstim> doc;
    for (auto _ : state) {
        state.PauseTiming();
        doc = std::make_unique<KojiEstim>();
        state.ResumeTiming();
        if (doc->Load(file) != 1) {
            state.SkipWithError("load failed");
            break;
        }
        Recalculate(*doc);
        if (doc->Save(out) != 1)
            state.SkipWithError("save failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove(out);
}

// The full row order of the loaded estimate, built anew each time: a row
// moved and moved back between the builds (outside the timing) makes each
// build start from an edited document.
void BM_BuildFullOrder(benchmark::State& state)
{
    KojiEstim doc;
    if (doc.Load(EstimateFile()) != 1) {
        state.SkipWithError("load failed");
        return;
    }
    doc.BuildChildOrder(-1, 1);
    const int first = doc.Items[0];
    int delta = 1;
    for (auto _ : state) {
        state.PauseTiming();
        doc.ShiftSiblings(first, delta);
        delta = -delta;
        state.ResumeTiming();
        doc.BuildFullOrder();
    }
    benchmark::DoNotOptimize(doc.Items[0]);
    Counters(state, doc);
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRecalculateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshLoadRecalculateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFullOrder)->Unit(benchmark::kMillisecond);

// The generated file is removed when the run ends; a given one is kept.
struct RemoveEstimateFile {
    ~RemoveEstimateFile()
    {
        std::error_code ignored;
        if (GivenFile().empty())
            std::filesystem::remove(Scratch("estimate"), ignored);
    }
} removeEstimateFile;

} // namespace
