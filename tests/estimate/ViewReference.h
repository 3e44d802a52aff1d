#pragma once
// The row-order views as a plain comparison sort builds them: the pool
// scanned the way the view builds scan it (free rows pushed as free ids),
// then the list sorted with the document's tree comparison. The document's
// own builds group the rows by parent instead and must give the same slots.
#include "estimate/document/KojiEstim.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace sorvi::estimate::test {

// The slots of a view: the listed ids, then the spare ids.
struct ViewSlots {
    std::vector<int> listed;
    std::vector<int> spare;
    bool operator==(const ViewSlots&) const = default;
};

inline ViewSlots SlotsOf(const TIndexIterator& view)
{
    return ViewSlots{std::vector<int>(view.Items, view.Items + view.Used),
                     std::vector<int>(view.Items + view.Used, view.Items + view.Assigned)};
}

inline void PrintTo(const ViewSlots& slots, std::ostream* out)
{
    *out << "listed " << testing::PrintToString(slots.listed) << " spare " << testing::PrintToString(slots.spare);
}

// The live, visible rows that keep accepts, scanned from the highest id
// down (fromTop) or from 0 up, in the order of the comparison (by default
// CompareRowTreePosition).
inline ViewSlots SortedByTreePosition(const KojiEstim& doc, bool fromTop,
                                      const std::function<bool(int id, const KojiEstim_Tag& row)>& keep,
                                      int (KojiEstim::*compare)(const int*, const int*)
                                          const = &KojiEstim::CompareRowTreePosition)
{
    TIndexIterator list(KojiEstim::kMaxRows);
    const int n = doc.RowCount();
    list.IdRange = n;
    for (int k = 0; k < n; ++k) {
        const int id = fromTop ? n - 1 - k : k;
        const KojiEstim_Tag& row = *doc.Row(id);
        if (!row.inUse)
            list.PushFree(id);
        else if (!row.hidden && keep(id, row))
            list.Append(id);
    }
    list.Sort([&doc, compare](const int* a, const int* b) { return (doc.*compare)(a, b); });
    return SlotsOf(list);
}

// The rows of a parent (the level-0 rows for -1) in sibling order.
inline ViewSlots ReferenceChildOrder(const KojiEstim& doc, int parent)
{
    return SortedByTreePosition(
        doc, true,
        [parent](int, const KojiEstim_Tag& row) { return parent == -1 ? row.level == 0 : row.parentId == parent; },
        &KojiEstim::CompareRowSequence);
}

// The child order of every parent in the pool, of the top and of an id
// outside the pool is the one built from scratch.
inline void ExpectChildOrdersOfEveryParent(KojiEstim& doc)
{
    for (int parent = -1; parent <= doc.RowCount(); ++parent) {
        doc.BuildChildOrder(parent, 1);
        ASSERT_EQ(SlotsOf(doc), ReferenceChildOrder(doc, parent)) << "rows of " << parent;
    }
}

inline ViewSlots ReferenceFullOrder(const KojiEstim& doc)
{
    return SortedByTreePosition(doc, true, [](int, const KojiEstim_Tag&) { return true; });
}

// Every row whose chain of parents reaches top within the deepest level.
inline ViewSlots ReferenceSubtreeOrder(const KojiEstim& doc, int top)
{
    return SortedByTreePosition(doc, false, [&doc, top](int id, const KojiEstim_Tag& row) {
        int above = row.parentId;
        for (int step = 0; step <= KojiEstim::kMaxLevel && above >= 0 && above < doc.RowCount() && above != id;
             ++step) {
            if (above == top)
                return true;
            above = doc.Row(above)->parentId;
        }
        return false;
    });
}

// The marked rows and the rows whose parent is marked.
inline ViewSlots ReferenceMarkedOrder(const KojiEstim& doc)
{
    return SortedByTreePosition(doc, true, [&doc](int, const KojiEstim_Tag& row) {
        const int parent = row.parentId;
        return row.marked != 0 || (parent >= 0 && parent < doc.RowCount() && doc.Row(parent)->marked != 0);
    });
}

// The document keeps its full order, then the edit runs: the edit must be
// counted, and the full order built after it must be the one built from
// scratch, not the kept one.
inline void ExpectEditShowsInFullOrder(KojiEstim& doc, const std::function<void()>& edit)
{
    doc.BuildFullOrder();
    const auto before = doc.RowEditCount();
    edit();
    EXPECT_GT(doc.RowEditCount(), before);
    doc.BuildFullOrder();
    EXPECT_EQ(SlotsOf(doc), ReferenceFullOrder(doc));
}

// The same for the child orders, which keep the pool grouped by parent.
inline void ExpectEditShowsInChildOrders(KojiEstim& doc, const std::function<void()>& edit)
{
    doc.BuildChildOrder(-1, 1);
    edit();
    ExpectChildOrdersOfEveryParent(doc);
}

} // namespace sorvi::estimate::test
