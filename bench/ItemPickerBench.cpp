// The item-master picker's store on a 30,000-row item master: 1,024 marked
// rows of the second level with their sub-items (11,264 rows) collected in
// tree order and copied to the clipboard and the copy file.
#include "editor/PickedRows.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Clipboard.h"
#include "platform/MemoryClipboard.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

namespace {

// Same shape as the editor benchmarks' full document: 300 + 300 × 9 + 2,700 × 10 = 30,000 rows.
constexpr int kTopRows = 300;
constexpr int kGroupsPerTop = 9;
constexpr int kItemsPerGroup = 10; // 300 + 2,700 + 27,000 rows
// 1,024 of the 2,700 level-1 rows, each with 10 items, gives 1,024 × 11 = 11,264 rows.
constexpr int kMarked = 1024;

// Rows are added only after Clear and BuildFullOrder; RepairLinks and RecalculateAll then settle
// links and amounts, each item being 3 × 1,200.
void FillItemMaster(KojiEstim& doc)
{
    doc.Clear();
    doc.BuildFullOrder();
    for (int t = 0; t < kTopRows; ++t) {
        const int top = doc.NewRow(0, -1, RowItem, t);
        std::snprintf(doc.Row(top)->itemCode, sizeof doc.Row(top)->itemCode, "%d", t);
        for (int g = 0; g < kGroupsPerTop; ++g) {
            const int group = doc.NewRow(1, top, RowItem, g);
            std::snprintf(doc.Row(group)->itemCode, sizeof doc.Row(group)->itemCode, "G%d", g);
            for (int i = 0; i < kItemsPerGroup; ++i) {
                KojiEstim_Tag* item = doc.Row(doc.NewRow(2, group, RowItem, i));
                item->name.SetCut("item " + std::to_string(i));
                item->standardQuantity = fixed::FromUnits(3);
                item->standardUnitPrice = fixed::FromUnits(1200);
            }
        }
    }
    doc.RepairLinks();
    doc.RecalculateAll();
}

void BM_StoreMarkedRowsWithSubItems(benchmark::State& state)
{
    KojiEstim master;
    FillItemMaster(master);
    // Marks the first 1,024 level-1 rows in use, by ascending row id.
    TIndexIterator marked(kMarked);
    for (int id = 0; id < master.RowCount() && marked.Used < kMarked; ++id)
        if (master.Row(id)->inUse != 0 && master.Row(id)->level == 1)
            marked.Append(id);
    sorvi::platform::MemoryClipboard clipboard;
    // The copy goes to this memory clipboard; it is unset before the clipboard leaves scope at the
    // end.
    sorvi::platform::SetClipboard(&clipboard);
    const std::filesystem::path copyFile = std::filesystem::temp_directory_path() / "picker-bench-EstimTempData.txt";
    for (auto _ : state) {
        const int rows = sorvi::editor::CollectPickedRows(master, marked, false);
        benchmark::DoNotOptimize(master.CopyViewToClipboard(copyFile));
        state.counters["rows"] = rows;
    }
    sorvi::platform::SetClipboard(nullptr);
    std::filesystem::remove(copyFile);
}
BENCHMARK(BM_StoreMarkedRowsWithSubItems)->Unit(benchmark::kMillisecond);

} // namespace
