// Operations of the editor over a full document (30000 rows): completing a
// row range with its descendants, selecting the rows of the same item, and
// copying a large branch to the clipboard.
#include "bench/FullDocument.h"
#include "estimate/document/KojiEstim.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

KojiEstim& Document()
{
    return sorvi::bench::FullDocument();
}

// A range of the 300 level-0 rows completed with all 29700 rows below them.
void BM_SortByLevelOfAllTopRows(benchmark::State& state)
{
    KojiEstim& doc = Document();
    TIndexIterator list(1024);
    for (auto _ : state) {
        list.Clear();
        for (int id = 0; id < doc.RowCount(); ++id)
            if (doc.Row(id)->inUse && doc.Row(id)->level == 0)
                list.Append(id);
        benchmark::DoNotOptimize(doc.SortByLevel(list));
    }
}
BENCHMARK(BM_SortByLevelOfAllTopRows)->Unit(benchmark::kMillisecond);

// The same item at the same place: 2700 rows with the item code, each with
// its item path to compare.
void BM_SelectSameItems(benchmark::State& state)
{
    KojiEstim& doc = Document();
    int item = -1;
    for (int id = 0; id < doc.RowCount() && item < 0; ++id)
        if (doc.Row(id)->inUse && doc.Row(id)->level == 2)
            item = id;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SelectSameItems(item).Used);
}
BENCHMARK(BM_SelectSameItems)->Unit(benchmark::kMillisecond);

// The whole document copied to the clipboard, each row lent its item path.
void BM_CopyWholeDocument(benchmark::State& state)
{
    KojiEstim& doc = Document();
    for (auto _ : state) {
        doc.BuildTreeOrder(1, 0);
        benchmark::DoNotOptimize(doc.CopyViewToClipboard({}));
    }
}
BENCHMARK(BM_CopyWholeDocument)->Unit(benchmark::kMillisecond);

} // namespace
