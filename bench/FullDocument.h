#pragma once
// A full document of 30000 rows for the benchmarks of the editor's
// operations: 300 level-0 rows (item codes T0..T299), each with nine groups
// (G0..G8) of the same ten items (I0..I9, named 「品名」), so each item
// occurs 2700 times at 300 item paths. Built once, in the full order.
#include "estimate/document/KojiEstim.h"
#include "common/text/SjisLiteral.h"

#include <cstdio>
#include <cstring>

namespace sorvi::bench {

inline constexpr int kTopRows = 300;
inline constexpr int kGroupsPerTop = 9;
inline constexpr int kItemsPerGroup = 10; // 300 + 2700 + 27000 rows

inline KojiEstim& FullDocument()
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
                    d->Row(item)->name.SetCut("品名"_sj);
                }
            }
        }
        d->RepairLinks();
        d->BuildFullOrder();
        return d;
    }();
    return *doc;
}

} // namespace sorvi::bench
