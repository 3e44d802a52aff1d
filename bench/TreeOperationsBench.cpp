// Operations of the editor over a full document (30000 rows): completing a
// row range with its descendants, selecting the rows of the same item, and
// copying a large branch to the clipboard.
#include "estimate/document/KojiEstim.h"
#include "common/text/SjisLiteral.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kTopRows = 300;
constexpr int kGroupsPerTop = 9;
constexpr int kItemsPerGroup = 10; // 300 + 2700 + 27000 rows

// Every group holds the same ten items (item codes I0..I9), so each item
// occurs 2700 times at 300 item paths.
KojiEstim& Document()
{
    static KojiEstim* doc = [] {
        auto* d = new KojiEstim;
        d->Clear();
        d->BuildFullOrder();
        for (int t = 0; t < kTopRows; ++t) {
            const int top = d->NewRow(0, -1, RowItem, t);
            std::snprintf(d->Row(top)->itemCode, sizeof d->Row(top)->itemCode, "T%d", t);
            for (int g = 0; g < kGroupsPerTop; ++g) {
                const int group = d->NewRow(1, top, RowItem, g);
                std::snprintf(d->Row(group)->itemCode, sizeof d->Row(group)->itemCode, "G%d", g);
                for (int i = 0; i < kItemsPerGroup; ++i) {
                    const int item = d->NewRow(2, group, RowItem, i);
                    std::snprintf(d->Row(item)->itemCode, sizeof d->Row(item)->itemCode, "I%d", i);
                    std::strcpy(d->Row(item)->name, "品名"_sj);
                }
            }
        }
        d->RepairLinks();
        d->BuildFullOrder();
        return d;
    }();
    return *doc;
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
