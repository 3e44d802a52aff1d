/*
 * Tests how KojiEstim builds its row-order views in its own Items list, where the ids up to Used
 * are listed. The views covered are full, tree, child, subtree and marked orders, the per-parent
 * cache, renumbering, recounting children, and filtering by kind, level, quantity or vendor. Each
 * test builds rows with Item, which also raises the parent's childCount, then calls one build and
 * compares the listed ids. Later calls often work on the view an earlier one left. The vendor
 * tests write a vendor master file to the temp folder and load it before any vendor filter is
 * used.
 */
#include "estimate/Bunrui.h"
#include "estimate/KojiEstim.h"
#include "EstimateTestSupport.h"
#include "text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::RecordingMessageLine;
using sorvi::estimate::test::EstimateTest;

// The fixture starts from an emptied document whose view is the top-level child order, so each
// test begins with nothing listed.
class ViewTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
    }
    // Copies only the listed part of Items, so ids kept past Used stay out of every comparison.
    std::vector<int> View() const { return std::vector<int>(doc.Items, doc.Items + doc.Used); }
    // The caller gives the level, and nothing checks it against the parent's level. The vendor
    // code is copied with strcpy, so it must fit in bunruiCode.
    int Item(int level, int parent, int sequence, const char* vendor = "")
    {
        const int id = doc.NewRow(level, parent, RowItem, sequence);
        std::strcpy(doc.Row(id)->bunruiCode, vendor);
        if (parent >= 0)
            ++doc.Row(parent)->childCount;
        return id;
    }
    RecordingMessageLine line;
    KojiEstim doc{&line};
};

TEST_F(ViewTest, FullAndTreeOrderOfTheExample)
{
    const int a = Item(0, -1, 1);
    const int b = Item(0, -1, 0);
    const int c = Item(1, a, 0);
    const int d = Item(1, b, 0);
    // The full order goes level by level, each level by sequence: b (0) and a (1), then d and c in
    // their parents' order.
    doc.BuildFullOrder();
    EXPECT_EQ(View(), (std::vector<int>{b, a, d, c}));
    line.events.clear();
    // The tree order puts each row's children right after it, so d follows b. The 4 returned is
    // the count of rows listed.
    EXPECT_EQ(doc.BuildTreeOrder(1, 0), 4);
    EXPECT_EQ(View(), (std::vector<int>{b, d, a, c}));
    // Building the tree order posts two messages to the line, the second one empty.
    EXPECT_EQ(line.events, (std::vector<std::string>{"集計中 お待ち下さい..."_sj, ""}));
}

TEST_F(ViewTest, TreeOrderOfADeeperTreeIsDepthFirst)
{
    const int r0 = Item(0, -1, 0);
    const int r1 = Item(0, -1, 1);
    const int a = Item(1, r0, 1);
    const int b = Item(1, r0, 0);
    const int a1 = Item(2, a, 0);
    const int b1 = Item(2, b, 0);
    const int b2 = Item(2, b, 1);
    const int c = Item(1, r1, 0);
    EXPECT_EQ(doc.BuildTreeOrder(1, 0), 8);
    // Depth first, with siblings by sequence: under r0, b (0) and its children b1 and b2 come
    // before a (1) and a1.
    EXPECT_EQ(View(), (std::vector<int>{r0, b, b1, b2, a, a1, r1, c}));
}

TEST_F(ViewTest, RenumberingTreeOrderGivesSequencesInOrder)
{
    const int p = Item(0, -1, 0);
    const int x = Item(1, p, 10005);
    const int y = Item(1, p, 3);
    const int z = Item(1, p, 7);
    doc.Row(x)->changed = doc.Row(y)->changed = doc.Row(z)->changed = 0;
    // A second argument of 1 rewrites the sequences as 0, 1, 2 in the sorted order. x, at 10005,
    // sorts last and gets 2, and because its value changed, its changed flag is set.
    doc.BuildTreeOrder(1, 1);
    EXPECT_EQ(View(), (std::vector<int>{p, y, z, x}));
    EXPECT_EQ(doc.Row(y)->sequence, 0);
    EXPECT_EQ(doc.Row(z)->sequence, 1);
    EXPECT_EQ(doc.Row(x)->sequence, 2);
    EXPECT_EQ(doc.Row(x)->changed, 1);
}

TEST_F(ViewTest, TreeOrderDropsRunsWithoutAPlace)
{
    const int a = Item(0, -1, 0);
    const int b = Item(1, a, 0);
    const int c = Item(2, b, 0);
    const int d = Item(1, a, 1);
    // A list whose run under b has lost b: the run is left out.
    doc.IndexIterator::Clear();
    doc.Append(a);
    doc.Append(d);
    doc.Append(c);
    // With a first argument of 0, the list as it stands is reordered. c has no place without b, so
    // only a and d are counted, and c is left in the slot past Used.
    EXPECT_EQ(doc.BuildTreeOrder(0, 0), 2);
    EXPECT_EQ(View(), (std::vector<int>{a, d}));
    EXPECT_EQ(doc.Items[2], c); // behind the list
    // An empty view stays empty.
    doc.IndexIterator::Clear();
    EXPECT_EQ(doc.BuildTreeOrder(0, 0), 0);
}

TEST_F(ViewTest, ChildOrderIsCachedPerParent)
{
    const int p = Item(0, -1, 0);
    const int c1 = Item(1, p, 1);
    const int c0 = Item(1, p, 0);
    // The order built for p is kept. A later call with 0 reuses it unless a new row has made it
    // stale.
    doc.BuildChildOrder(p, 0);
    EXPECT_EQ(View(), (std::vector<int>{c0, c1}));
    const int c2 = Item(1, p, 2); // NewRowId forgets the cached parent
    doc.BuildChildOrder(p, 0);
    EXPECT_EQ(View(), (std::vector<int>{c0, c1, c2}));
    // A sequence written straight into the row is not seen by the kept order, so the next call
    // with 0 still lists c2 last.
    doc.Row(c2)->sequence = -1;
    doc.BuildChildOrder(p, 0);
    EXPECT_EQ(View(), (std::vector<int>{c0, c1, c2}));
    // A second argument of 1 rebuilds the order from the rows, and the -1 sorts c2 first.
    doc.BuildChildOrder(p, 1);
    EXPECT_EQ(View(), (std::vector<int>{c2, c0, c1}));

    doc.BuildChildOrder(-1, 1);
    EXPECT_EQ(View(), (std::vector<int>{p}));
    // Assigned minus Used counts the slots after the list: the pool's free rows, which is RowCount
    // less the four live ones.
    EXPECT_EQ(doc.Assigned - doc.Used, doc.RowCount() - 4); // free rows are the spare ids
}

TEST_F(ViewTest, SubtreeAndMarkedOrders)
{
    const int a = Item(0, -1, 0);
    const int b = Item(1, a, 0);
    const int c = Item(2, b, 0);
    const int d = Item(0, -1, 1);
    const int e = Item(1, d, 0);
    const int hidden = Item(1, a, 1);
    doc.Row(hidden)->hidden = 1;

    // The subtree of a lists its visible descendants level by level, without a itself. The hidden
    // child is left out.
    doc.BuildSubtreeOrder(a, 0);
    EXPECT_EQ(View(), (std::vector<int>{b, c}));
    // The child order of a reuses the view kept for a, even though that view was built as a
    // subtree.
    doc.BuildChildOrder(a, 0); // the same cached parent: the subtree stays
    EXPECT_EQ(View(), (std::vector<int>{b, c}));
    doc.BuildSubtreeOrder(-1, 1);
    EXPECT_EQ(View(), (std::vector<int>{a, d, b, e, c}));
    EXPECT_EQ(doc.cachedViewParent, -2);

    doc.Row(d)->marked = 1;
    doc.Row(c)->marked = 1;
    // Marked rows and rows whose parent is marked: d, its child e, and c. b is neither.
    doc.BuildMarkedOrder();
    EXPECT_EQ(View(), (std::vector<int>{d, e, c}));
}

TEST_F(ViewTest, RenumberChildrenAndCountChildren)
{
    const int p = Item(0, -1, 0);
    const int x = Item(1, p, 50);
    const int y = Item(1, p, 20);
    doc.BuildChildOrder(p, 1);
    // The call returns 1 here, after writing y (20) to 0 and x (50) to 1, and the view follows the
    // new sequences.
    EXPECT_EQ(doc.RenumberChildren(p), 1);
    EXPECT_EQ(doc.Row(y)->sequence, 0);
    EXPECT_EQ(doc.Row(x)->sequence, 1);
    EXPECT_EQ(View(), (std::vector<int>{y, x}));

    doc.Row(p)->childCount = 9;
    doc.BuildFullOrder();
    // The counts are rebuilt from the rows in view. The stale 9 on p becomes 2 and x gets 0, and 3
    // is returned for this three-row view.
    EXPECT_EQ(doc.CountChildrenInView(), 3);
    EXPECT_EQ(doc.Row(p)->childCount, 2);
    EXPECT_EQ(doc.Row(x)->childCount, 0);
}

TEST_F(ViewTest, FilterViewByKindLevelAndQuantity)
{
    const int parent = Item(0, -1, 0);               // children, standard quantity 0: kept
    const int leaf = Item(1, parent, 0);             // no children, standard quantity 0: removed
    const int priced = Item(1, parent, 1);
    doc.Row(priced)->standardQuantity = 10000;
    const int comment = doc.NewRow(1, parent, RowComment, 2);
    const int deep = Item(2, priced, 0);
    doc.Row(deep)->standardQuantity = 10000;
    doc.BuildTreeOrder(1, 0);
    // With 2 and 6, the childless leaf of quantity 0 and the comment row drop out. parent stays
    // because it has children.
    EXPECT_EQ(doc.FilterView(2, 6), 3);
    EXPECT_EQ(View(), (std::vector<int>{parent, priced, deep}));
    // FilterView shrinks the view, so the tree order is built again before the second filter.
    doc.BuildTreeOrder(1, 0);
    // With 0 and 1, the comment and deep (level 2) drop out, while the zero-quantity leaf now
    // stays.
    EXPECT_EQ(doc.FilterView(0, 1), 3);
    EXPECT_EQ(View(), (std::vector<int>{parent, leaf, priced}));
    (void)comment;
}

class VendorFilterTest : public ViewTest {
protected:
    void TearDown() override
    {
        // Removes the vendor file LoadVendors wrote, so no later test finds it in the shared temp
        // folder.
        std::filesystem::remove(BUNRUI::VendorFile(folder, folder));
        ViewTest::TearDown();
    }
    void LoadVendors(const char* text)
    {
        // Writes the text as the vendor file in the temp folder and loads the master from it. A
        // failed open ends the helper before Load.
        std::FILE* file = std::fopen(BUNRUI::VendorFile(folder, folder).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
        master.Load(1, folder, folder);
    }
    std::filesystem::path folder = testing::TempDir();
    BUNRUI master;
};

TEST_F(VendorFilterTest, MatchingItemsKeepTheirAncestors)
{
    LoadVendors("V1,Vendor one\nV2,Vendor two\n");
    ASSERT_EQ(master.Count(), 2);

    const int top = Item(0, -1, 0);
    const int mid = Item(1, top, 0);
    const int item = Item(2, mid, 0, "v2");
    const int other = Item(2, mid, 1, "V1");
    const int subtotal = doc.NewRow(2, mid, RowSubtotal, 2);
    const int noVendor = Item(0, -1, 1, "ZZ");
    std::strcpy(doc.Row(subtotal)->bunruiCode, "V2");

    // Only item rows match. The subtotal coded V2 is hidden, and item matches through its
    // lowercase v2. The ancestors of each match are kept, mid before top, and every row not kept
    // gets hidden set to 1.
    EXPECT_EQ(doc.FilterViewByVendor("V2"), 3);
    EXPECT_EQ(View(), (std::vector<int>{mid, top, item}));
    for (int hidden : {other, subtotal, noVendor})
        EXPECT_EQ(doc.Row(hidden)->hidden, 1);
    for (int shown : {top, mid, item})
        EXPECT_EQ(doc.Row(shown)->hidden, 0);
    doc.BuildSubtreeOrder(-1, 1);
    // The hidden flags outlast the filter, so a full subtree build lists only the three kept rows.
    EXPECT_EQ(doc.Used, 3);

    // An empty code collects the items without a known vendor: empty codes,
    // and codes the master does not hold exactly ("v2" only matched V2
    // without regard to case).
    EXPECT_EQ(doc.FilterViewByVendor(""), 4);
    EXPECT_EQ(View(), (std::vector<int>{top, mid, item, noVendor}));
    // other is coded V1, which the master holds exactly, so it stays hidden under the empty code.
    EXPECT_EQ(doc.Row(other)->hidden, 1);
}

TEST_F(VendorFilterTest, ActiveFilterKeepsChildCountsAndRenumbersHiddenSiblings)
{
    LoadVendors("V1,Vendor one\n");
    const int p = Item(0, -1, 0);
    const int a = Item(1, p, 5, "V1");
    const int b = Item(1, p, 9);
    doc.Row(b)->hidden = 1;
    std::strcpy(doc.vendorFilterCode, "V1");
    // The filter counts as active only while its code is one the master holds. NOPE, below, is
    // not.
    ASSERT_TRUE(doc.VendorFilterActive());
    doc.Row(p)->childCount = 2;
    doc.RepairLinks();
    EXPECT_EQ(doc.Row(p)->childCount, 2); // the hidden child is not counted, so counts stay
    // Renumbering also reaches the hidden b, placing it after a (5 before 9), while the view lists
    // only the visible a.
    doc.RenumberChildren(p);
    EXPECT_EQ(doc.Row(a)->sequence, 0);
    EXPECT_EQ(doc.Row(b)->sequence, 1);
    EXPECT_EQ(View(), (std::vector<int>{a}));
    std::strcpy(doc.vendorFilterCode, "NOPE");
    EXPECT_FALSE(doc.VendorFilterActive());
}

} // namespace
