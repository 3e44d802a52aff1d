// The editor's row edits on large estimates, as the top level of an input
// screen runs them: a range of 100 top rows with their 10000 rows copied to
// the clipboard, and those rows pasted back after the last row of a
// 20000-row estimate, which then holds 30000 rows.
#include "common/text/SjisLiteral.h"
#include "editor/EditingState.h"
#include "editor/KojiEstimClass.h"
#include "editor/KojiEstimControlWindow.h"
#include "editor/KojiEstimISM.h"
#include "estimate/document/KojiEstim.h"
#include "screen/RecordingSurface.h"
#include "screen/ScreenPalette.h"
#include "screen/ScriptedHost.h"
#include "screen/WinManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kTopRows = 200;
constexpr int kGroupsPerTop = 9;
constexpr int kItemsPerGroup = 10; // 100 rows per top row: 20000 rows
constexpr int kRangeTopRows = 100; // 10000 rows

void FillDocument(KojiEstim& doc)
{
    doc.Clear();
    doc.BuildFullOrder();
    for (int t = 0; t < kTopRows; ++t) {
        const int top = doc.NewRow(0, -1, RowItem, t);
        doc.Row(top)->name.SetCut("T" + std::to_string(t));
        for (int g = 0; g < kGroupsPerTop; ++g) {
            const int group = doc.NewRow(1, top, RowItem, g);
            std::snprintf(doc.Row(group)->itemCode, sizeof doc.Row(group)->itemCode, "G%d", g);
            for (int i = 0; i < kItemsPerGroup; ++i) {
                KojiEstim_Tag* item = doc.Row(doc.NewRow(2, group, RowItem, i));
                item->name.SetCut("品名"_sj);
                item->budgetQuantity = item->standardQuantity = item->submittedQuantity = fixed::FromUnits(3);
                item->budgetUnitPrice = item->standardUnitPrice = item->submittedUnitPrice = fixed::FromUnits(1200);
            }
        }
    }
    doc.RepairLinks();
    doc.RecalculateAll();
    doc.BuildChildOrder(-1, 1);
    doc.changed = 0;
}

// The top level of an estimate window over the document, without its key
// loop: the bench calls the edits as the key loop would.
class TopLevel {
public:
    TopLevel()
    {
        CreateSharedResources();
        FillDocument(document);
        level = std::make_unique<KojiEstimControlWindow>(screen, state, -1, nullptr, 0);
        state.levels.Push(level.get());
        level->DrawFrame();
        edit = &level->ScreenOf(0);
        edit->PlaceCursor();
    }
    ~TopLevel()
    {
        --state.levels.Count;
        level.reset();
        FreeSharedResources();
    }
    TopLevel(const TopLevel&) = delete;
    TopLevel& operator=(const TopLevel&) = delete;

    // The cursor on the view index (inside the window's first page or on
    // the empty line after the last row).
    void CursorTo(int index)
    {
        KojiEstimISM& grid = *edit->grid;
        const int slot = std::min(index, grid.windowRecords - 1);
        grid.SetPosition(index - slot, 0, slot);
        grid.PrepareStep();
        surface.Forget();
    }

    // Frees the rows that the last paste added after the first count rows.
    void DropRowsFrom(int count)
    {
        for (int id = 0; id < document.RowCount(); ++id) {
            KojiEstim_Tag* row = document.Row(id);
            if (row->inUse != 0 && row->parentId == -1 && row->sequence >= count) {
                TIndexIterator subtree(128);
                subtree.Append(id);
                document.SortByLevel(subtree);
                for (int pos = 0; pos < subtree.Used; ++pos) {
                    document.Row(subtree.Items[pos])->Clear();
                    document.Row(subtree.Items[pos])->inUse = 0;
                }
            }
        }
        document.NoteRowEdit();
        document.RepairLinks();
        document.BuildChildOrder(-1, 1);
        edit->grid->SetRecordCount(document.Assigned, document.Used);
    }

    sorvi::screen::RecordingSurface surface{8, 16};
    sorvi::screen::ScriptedHost host;
    WinManager screen{nullptr, surface, host, 100, 40, 8, 4};
    KojiEstim document;
    INPESTIM_STATICOFINSTANSE state{&document};
    std::unique_ptr<KojiEstimControlWindow> level;
    KojiEstimClass* edit = nullptr;
};

// F6 in range mode over the top rows 0 to 99: their 10000 rows in tree
// order on the clipboard.
void BM_CopyRangeOfTenThousandRows(benchmark::State& bench)
{
    TopLevel top;
    KojiEstimISM& grid = *top.edit->grid;
    for (auto _ : bench) {
        bench.PauseTiming();
        top.CursorTo(kRangeTopRows - 1);
        top.state.rangeActive = 1;
        grid.rangeAnchor = 0;
        grid.rangeEnd = kRangeTopRows - 1;
        bench.ResumeTiming();
        grid.CopyRange();
    }
}
BENCHMARK(BM_CopyRangeOfTenThousandRows)->Unit(benchmark::kMillisecond);

// Those rows pasted as they are on the empty line of the 20000-row level:
// read, linked, recalculated and renumbered, with the grid and totals.
void BM_PasteTenThousandRowsOnAThirtyThousandRowEstimate(benchmark::State& bench)
{
    TopLevel top;
    KojiEstimISM& grid = *top.edit->grid;
    top.CursorTo(kRangeTopRows - 1);
    top.state.rangeActive = 1;
    grid.rangeAnchor = 0;
    grid.rangeEnd = kRangeTopRows - 1;
    grid.CopyRange();
    for (auto _ : bench) {
        bench.PauseTiming();
        top.DropRowsFrom(kTopRows);
        top.CursorTo(kTopRows);
        bench.ResumeTiming();
        top.edit->PasteRows(KojiEstimClass::kPasteAsIs);
        bench.PauseTiming();
        if (top.document.UsedRowCount() != KojiEstim::kMaxRows)
            bench.SkipWithError("the paste did not fill the estimate to 30000 rows");
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_PasteTenThousandRowsOnAThirtyThousandRowEstimate)->Unit(benchmark::kMillisecond);

} // namespace
