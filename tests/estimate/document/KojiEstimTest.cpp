/*
 * Tests for the row pool of KojiEstim: how Clear sizes it, how NewRowId and NewRow hand out and
 * grow rows up to kMaxRows, how RepairLinks prunes a damaged parent tree, and how GroupTotals,
 * ShiftSiblings and HasTaxRow read the rows. Each test starts from the fixture's cleared document,
 * whose view (Items up to Used) is the empty list of top rows. Rows are made live through NewRow
 * or NewRowId, edited directly through Row(id), and then checked after one call of the method
 * under test.
 */
#include "estimate/document/KojiEstim.h"
#include "tests/estimate/EstimateTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;

// Clearing and then listing the root's children in SetUp leaves Used at 0, so each test starts
// with no rows in the view.
class DocumentTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
    }
    // Copies the listed part of Items, the first Used slots, so tests can compare it as a whole.
    std::vector<int> View() const { return std::vector<int>(doc.Items, doc.Items + doc.Used); }
    KojiEstim doc;
};

TEST_F(DocumentTest, ClearLeavesOneHundredSpareRowsAndTheFirstNewRowGrowsThePool)
{
    EXPECT_EQ(doc.RowCount(), 100);
    EXPECT_EQ(doc.Used, 0);
    EXPECT_EQ(doc.Assigned, 100);
    EXPECT_EQ(doc.UsedRowCount(), 0);
    // The first id taken from the 100 spare rows makes the pool grow to 200 at once.
    const int id = doc.NewRowId();
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 100);
    EXPECT_EQ(doc.RowCount(), 200);
    // Of the 200 rows only the one just handed out is live, so 199 spare ids remain between Used
    // and Assigned.
    EXPECT_EQ(doc.Assigned - doc.Used, 199);
    EXPECT_EQ(doc.Row(id)->inUse, 1);
    EXPECT_EQ(doc.changed, 1);
    // A new row resets the cached view parent to -2, so the next child order is built again rather
    // than given back.
    EXPECT_EQ(doc.cachedViewParent, -2);
    EXPECT_EQ(doc.UsedRowCount(), 1);
}

TEST_F(DocumentTest, NewRowTakesTheHeaderRates)
{
    // The new row copies both rates from the header at the time it is made.
    doc.header.costRate = fixed(700000);
    doc.header.adjustRate = fixed(950000);
    const int id = doc.NewRow(2, 5, RowExpense, 30);
    ASSERT_GE(id, 0);
    const KojiEstim_Tag* row = doc.Row(id);
    EXPECT_EQ(row->costRate, fixed(700000));
    EXPECT_EQ(row->adjustRate, fixed(950000));
    EXPECT_EQ(row->level, 2);
    EXPECT_EQ(row->parentId, 5);
    EXPECT_EQ(row->kind, RowExpense);
    EXPECT_EQ(row->sequence, 30);
    EXPECT_EQ(row->changed, 1);
}

TEST_F(DocumentTest, ThePoolStopsAtThirtyThousandRows)
{
    // The fixture's pool starts at 100 rows. Taking kMaxRows - 1 ids and then one NewRow fills it,
    // so the next NewRow and NewRowId both return -1 and the pool does not grow past kMaxRows.
    for (int i = 0; i < KojiEstim::kMaxRows - 1; ++i)
        ASSERT_GE(doc.NewRowId(), 0) << i;
    EXPECT_EQ(doc.RowCount(), KojiEstim::kMaxRows);
    EXPECT_GE(doc.NewRow(0, -1, RowItem, 0), 0);
    EXPECT_EQ(doc.NewRow(0, -1, RowItem, 0), -1);
    EXPECT_EQ(doc.NewRowId(), -1);
    EXPECT_EQ(doc.RowCount(), KojiEstim::kMaxRows);
    EXPECT_EQ(doc.UsedRowCount(), KojiEstim::kMaxRows);
}

// After the filter, the three live comment ids sit in Items beyond Used. None of the 200 fresh ids
// may be one of them, and sorting the fresh ids and then searching for equal neighbours proves
// that no id is handed out twice.
TEST_F(DocumentTest, NewRowIdNeverHandsOutALiveRowLeftBehindByAFilter)
{
    std::vector<int> live;
    for (int i = 0; i < 3; ++i) {
        live.push_back(doc.NewRow(0, -1, RowComment, i));
        ASSERT_GE(live.back(), 0);
    }
    doc.BuildFullOrder();
    ASSERT_EQ(doc.Used, 3);
    doc.FilterView(0, 6); // every comment leaves the list and stays behind it
    ASSERT_EQ(doc.Used, 0);
    std::vector<int> fresh;
    for (int i = 0; i < 200; ++i) {
        const int id = doc.NewRowId();
        ASSERT_GE(id, 0);
        for (int l : live)
            ASSERT_NE(id, l);
        fresh.push_back(id);
    }
    std::sort(fresh.begin(), fresh.end());
    EXPECT_EQ(std::adjacent_find(fresh.begin(), fresh.end()), fresh.end());
}

TEST_F(DocumentTest, UsedRowCountCountsListedRows)
{
    for (int i = 0; i < 3; ++i)
        doc.NewRow(0, -1, RowItem, i);
    doc.BuildChildOrder(-1, 1);
    EXPECT_EQ(doc.Used, 3);
    EXPECT_EQ(doc.UsedRowCount(), 3);
}

class RepairTest : public DocumentTest {};

// RepairLinks sets deep to level 1, one below top. It clears underComment, whose parent is a
// comment, and tax, which sits below level 0. It clears selfParent, which is its own parent,
// outside, whose parent 99999 lies beyond the pool, and freeParent, whose parent 150 is a spare
// row. top keeps one child, deep.
TEST_F(RepairTest, LevelsFollowParentsAndBadLinksAreCleared)
{
    const int early = doc.NewRow(2, -1, RowItem, 9);
    const int top = doc.NewRow(0, -1, RowItem, 0);
    const int deep = doc.NewRow(3, top, RowItem, 0);
    const int comment = doc.NewRow(0, -1, RowComment, 1);
    const int underComment = doc.NewRow(1, comment, RowItem, 0);
    const int tax = doc.NewRow(2, top, RowTax, 1);
    const int selfParent = doc.NewRow(1, -1, RowItem, 2);
    doc.Row(selfParent)->parentId = selfParent;
    const int outside = doc.NewRow(1, 99999, RowItem, 3);
    const int freeParent = doc.NewRow(1, 150, RowItem, 4);
    // A child with a lower id than its (bad) parent: cleared in the same call.
    ASSERT_LT(early, underComment);
    // early's new parent underComment is cleared in the same pass, so early must be cleared too,
    // even though its id is lower.
    doc.Row(early)->parentId = underComment;
    printf("ids %d %d %d %d %d %d %d %d\n", top, deep, comment, underComment, tax, selfParent, outside, freeParent);

    doc.RepairLinks();
    EXPECT_EQ(doc.Row(deep)->level, 1);
    EXPECT_EQ(doc.Row(top)->childCount, 1);
    EXPECT_EQ(doc.Row(comment)->inUse, 1);
    for (int cleared : {underComment, tax, selfParent, outside, freeParent, early})
        EXPECT_EQ(doc.Row(cleared)->inUse, 0) << cleared;
}

// a and b point at each other, so neither reaches level 0; hanging hangs from that cycle and is
// cleared with it. The chain runs from level 0 to level 8; its rows at levels 7 and 8 are cleared,
// which leaves chain[6] with no children.
TEST_F(RepairTest, CyclesAndRowsBelowLevelSixAreCleared)
{
    const int a = doc.NewRow(1, -1, RowItem, 0);
    const int b = doc.NewRow(1, a, RowItem, 0);
    doc.Row(a)->parentId = b; // a <-> b, unreachable from the root
    const int hanging = doc.NewRow(2, b, RowItem, 0);

    int parent = -1;
    std::vector<int> chain;
    for (int level = 0; level <= 8; ++level) {
        parent = doc.NewRow(level, parent, RowItem, 0);
        chain.push_back(parent);
    }
    doc.RepairLinks();
    EXPECT_EQ(doc.Row(a)->inUse, 0);
    EXPECT_EQ(doc.Row(b)->inUse, 0);
    EXPECT_EQ(doc.Row(hanging)->inUse, 0);
    for (int level = 0; level <= 8; ++level)
        EXPECT_EQ(doc.Row(chain[static_cast<std::size_t>(level)])->inUse, level <= 6 ? 1 : 0) << level;
    EXPECT_EQ(doc.Row(chain[6])->childCount, 0);
}

// Random trees with random levels, kinds, parents and cycles: afterwards
// every live row hangs from the root through item rows, at level <= 6.
TEST_F(RepairTest, RandomTreesComeOutWellFormed)
{
    for (unsigned seed : {1u, 2u, 3u, 42u, 1234u, 99991u}) {
        std::mt19937 random(seed);
        KojiEstim d;
        d.Clear();
        d.BuildChildOrder(-1, 1);
        // Each tree has 50 to 449 rows.
        const int count = 50 + static_cast<int>(random() % 400);
        std::vector<int> ids;
        for (int i = 0; i < count; ++i) {
            const int kind = static_cast<int>(random() % 7);
            // Levels fall between -1 and 8, so some are out of range on purpose.
            const int level = static_cast<int>(random() % 10) - 1;
            // A kind of 6 is kept on half of its draws; otherwise two rows in three take kind 0
            // and the rest keep the drawn kind.
            const int id = d.NewRow(level, -1, kind == 6 && random() % 2 ? 6 : (random() % 3 ? 0 : kind), 0);
            ASSERT_GE(id, 0);
            ids.push_back(id);
        }
        for (int id : ids) {
            const unsigned pick = random() % 10;
            int parent = -1;
            // Seven draws in ten point a row at any drawn row, itself included. One draw in ten
            // gives a parent between -50000 and 49999, and the rest leave the row at the top.
            if (pick < 7 && id > 0)
                parent = ids[random() % ids.size()]; // any row, cycles included
            else if (pick == 7)
                parent = static_cast<int>(random() % 100000) - 50000;
            d.Row(id)->parentId = parent;
        }
        d.RepairLinks();
        for (int id = 0; id < d.RowCount(); ++id) {
            const KojiEstim_Tag* row = d.Row(id);
            if (!row->inUse)
                continue;
            ASSERT_GE(row->level, 0) << seed;
            ASSERT_LE(row->level, 6) << seed;
            // The walk up the parents must end at a level-0 row within 6 steps, through live item
            // rows, each one level above the row before it.
            int steps = 0;
            int current = id;
            while (d.Row(current)->parentId != -1) {
                const int p = d.Row(current)->parentId;
                ASSERT_TRUE(p >= 0 && p < d.RowCount()) << seed;
                ASSERT_EQ(d.Row(p)->inUse, 1) << seed;
                ASSERT_EQ(d.Row(p)->kind, RowItem) << seed;
                ASSERT_EQ(d.Row(p)->level, d.Row(current)->level - 1) << seed;
                current = p;
                ASSERT_LE(++steps, 6) << seed;
            }
            ASSERT_EQ(d.Row(current)->level, 0) << seed;
            if (row->kind == RowTax) {
                ASSERT_EQ(row->level, 0) << seed;
            }
        }
        // The child counts match the live children.
        std::vector<int> children(static_cast<std::size_t>(d.RowCount()), 0);
        for (int id = 0; id < d.RowCount(); ++id) {
            if (d.Row(id)->inUse && d.Row(id)->parentId >= 0)
                ++children[static_cast<std::size_t>(d.Row(id)->parentId)];
        }
        for (int id = 0; id < d.RowCount(); ++id) {
            if (d.Row(id)->inUse) {
                ASSERT_EQ(d.Row(id)->childCount, children[static_cast<std::size_t>(id)]) << seed;
            }
        }
    }
}

// For a breakdown sheet each total equals unit price × breakdown quantity / 10000. For example,
// 10000000 × 25000 / 10000 = 25000000, and 4000000000000000000 × 20000 / 10000 =
// 8000000000000000000.
TEST_F(DocumentTest, GroupTotalsOfASheetAndOfTheRoot)
{
    const int id = doc.NewRow(0, -1, RowItem, 0);
    KojiEstim_Tag* row = doc.Row(id);
    row->isBreakdownSheet = 1;
    row->budgetUnitPrice = row->standardUnitPrice = row->submittedUnitPrice = fixed(10000000); // 1000 yen
    row->breakdownQuantity = fixed(25000);
    fixed b, s, t;
    doc.GroupTotals(id, &b, &s, &t);
    EXPECT_EQ(b, fixed(25000000));
    EXPECT_EQ(s, fixed(25000000));
    EXPECT_EQ(t, fixed(25000000));
    // unit price x quantity leaves 64 bits before the division
    row->budgetUnitPrice = fixed(4000000000000000000); // 4e14 yen
    row->breakdownQuantity = fixed(20000);
    doc.GroupTotals(id, &b, &s, &t);
    EXPECT_EQ(b, fixed(8000000000000000000));
    doc.budgetGrandTotal = fixed(1);
    doc.standardGrandTotal = fixed(2);
    doc.submittedGrandTotal = fixed(3);
    // Id -1 returns the document's three grand totals.
    doc.GroupTotals(-1, &b, &s, &t);
    EXPECT_EQ(b + s + t, fixed(6));
    // A row that is not a breakdown sheet returns its stored budget amount.
    row->isBreakdownSheet = 0;
    row->budgetAmount = fixed(7);
    doc.GroupTotals(id, &b, &s, &t);
    EXPECT_EQ(b, fixed(7));
}

TEST_F(DocumentTest, ShiftSiblingsAndTaxRow)
{
    const int a = doc.NewRow(0, -1, RowItem, 0);
    const int b = doc.NewRow(0, -1, RowItem, 1);
    const int c = doc.NewRow(0, -1, RowItem, 2);
    const int child = doc.NewRow(1, a, RowItem, 5);
    doc.Row(c)->hidden = 1;
    // The call adds 10 to b's sequence and to that of the later sibling c, even though c is
    // hidden, and returns 2. The earlier a and the child of a keep their sequences.
    EXPECT_EQ(doc.ShiftSiblings(b, 10), 2);
    EXPECT_EQ(doc.Row(a)->sequence, 0);
    EXPECT_EQ(doc.Row(b)->sequence, 11);
    EXPECT_EQ(doc.Row(c)->sequence, 12);
    EXPECT_EQ(doc.Row(child)->sequence, 5);
    EXPECT_EQ(doc.HasTaxRow(), 0);
    doc.NewRow(0, -1, RowTax, 3);
    EXPECT_EQ(doc.HasTaxRow(), 1);
}

} // namespace
