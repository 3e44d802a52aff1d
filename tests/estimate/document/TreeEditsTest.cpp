/*
 * Tests edits to an estimate's row tree. These cover inserting a row into the level the editor
 * shows, moving shown rows among siblings, saving and restoring sequences, and the vendor filter
 * that hides rows and saves sequences while it is on. SortByLevel is also tested: it extends a
 * list of sibling ids with their descendants, one level at a time. Rows come from RowTreeTest's
 * Add and Free. Each test calls BuildChildOrder to set up the shown level before InsertRow or a
 * move, and calls RenumberChildren afterwards. A plain list-search reference fixes the exact order
 * SortByLevel must give on a random tree.
 */
#include "estimate/masters/Bunrui.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/SortIndex.h"
#include "tests/estimate/RowTreeSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using sorvi::estimate::test::RowTreeTest;

class TreeEditTest : public RowTreeTest {};

TEST_F(TreeEditTest, InsertRowAtTheFirstRowOfALevel)
{
    const int p = Add(-1, 0);
    const int a = Add(p, 0);
    const int b = Add(p, 1);
    const int c = Add(p, 2);
    const int other = Add(-1, 1); // another parent's rows stay where they are
    // The header rates set here are copied into the new row, as checked below.
    doc.header.costRate = fixed(750000);
    doc.header.adjustRate = fixed(950000);
    // The shown level becomes p's children at level 1, in sequence order: a, b, c.
    doc.BuildChildOrder(p, 1);

    // Position 0 puts the new row before a; a, b and c each move up one sequence, while the other
    // parent's row keeps sequence 1.
    const int n = doc.InsertRow(0, 1, p);
    ASSERT_GE(n, 0);
    EXPECT_EQ(View(), (std::vector<int>{n, a, b, c}));
    EXPECT_EQ(doc.Row(n)->sequence, 0);
    EXPECT_EQ(doc.Row(a)->sequence, 1);
    EXPECT_EQ(doc.Row(b)->sequence, 2);
    EXPECT_EQ(doc.Row(c)->sequence, 3);
    EXPECT_EQ(doc.Row(other)->sequence, 1);
    const KojiEstim_Tag* row = doc.Row(n);
    EXPECT_EQ(row->inUse, 1);
    EXPECT_EQ(row->changed, 1);
    EXPECT_EQ(row->level, 1);
    EXPECT_EQ(row->parentId, p);
    EXPECT_EQ(row->costRate, fixed(750000));
    EXPECT_EQ(row->adjustRate, fixed(950000));
    EXPECT_EQ(row->savedSequence, kNoSavedSequence);
    // Items, Used and Assigned are the shown list: after the insert, it keeps at least kSpareRows
    // free slots beyond the rows shown.
    EXPECT_GE(doc.Assigned - doc.Used, KojiEstim::kSpareRows);

    // Renumbering after the insert leaves the order and the sequences InsertRow gave.
    doc.RenumberChildren(p);
    EXPECT_EQ(View(), (std::vector<int>{n, a, b, c}));
    EXPECT_EQ(doc.Row(c)->sequence, 3);
}

TEST_F(TreeEditTest, InsertRowRefusesWithoutARowOrASpareId)
{
    const int p = Add(-1, 0);
    const int a = Add(p, 0);
    doc.BuildChildOrder(p, 1);
    // The end of the list: no row made, nothing moved.
    EXPECT_EQ(doc.InsertRow(1, 1, p), -1);
    EXPECT_EQ(doc.Row(a)->sequence, 0);
    // Used counts the shown rows, here only a.
    EXPECT_EQ(doc.Used, 1);
    // A negative position is refused the same way.
    EXPECT_EQ(doc.InsertRow(-1, 1, p), -1);
    // A cursor row that is no longer live.
    Free(a);
    EXPECT_EQ(doc.InsertRow(0, 1, p), -1);

    // A document that is full.
    KojiEstim full;
    full.maxRows = 100;
    full.Clear();
    full.BuildChildOrder(-1, 1);
    // All 100 ids are taken at level 0, so no id is left for InsertRow.
    for (int k = 0; k < 100; ++k)
        ASSERT_GE(full.NewRow(0, -1, RowItem, k), 0);
    full.BuildChildOrder(-1, 1);
    // With every id in use, InsertRow returns -1 and the first row keeps sequence 0.
    EXPECT_EQ(full.InsertRow(0, 0, -1), -1);
    EXPECT_EQ(full.Row(full.Items[0])->sequence, 0);
}

TEST_F(TreeEditTest, MoveRowsAmongSiblings)
{
    const int p = Add(-1, 0);
    const int a = Add(p, 0);
    const int b = Add(p, 1);
    const int c = Add(p, 2);
    doc.BuildChildOrder(p, 1);
    // The changed flags are cleared so that only the rows a move touches show as changed.
    for (int id : {a, b, c})
        doc.Row(id)->changed = 0;

    // Moving shown position 2 up exchanges the sequences of b and c and marks only those two rows
    // changed.
    doc.MoveViewRowUp(2);
    EXPECT_EQ(View(), (std::vector<int>{a, c, b}));
    EXPECT_EQ(doc.Row(c)->sequence, 1);
    EXPECT_EQ(doc.Row(b)->sequence, 2);
    EXPECT_EQ(doc.Row(c)->changed, 1);
    EXPECT_EQ(doc.Row(b)->changed, 1);
    EXPECT_EQ(doc.Row(a)->changed, 0);

    // Moving position 0 down exchanges c, now first, with a.
    doc.MoveViewRowDown(0);
    EXPECT_EQ(View(), (std::vector<int>{c, a, b}));
    // Rebuilding from the sequences gives the same order, so a move changes the sequences and not
    // just the shown list.
    doc.BuildChildOrder(p, 1);
    EXPECT_EQ(View(), (std::vector<int>{c, a, b}));

    // The first row up and the last row down change nothing.
    doc.MoveViewRowUp(0);
    doc.MoveViewRowDown(2);
    // Positions past the end or below zero are ignored, like the first row moved up and the last
    // moved down.
    doc.MoveViewRowDown(7);
    doc.MoveViewRowUp(-3);
    EXPECT_EQ(View(), (std::vector<int>{c, a, b}));
    EXPECT_EQ(doc.Row(c)->sequence, 0);
    EXPECT_EQ(doc.Row(a)->sequence, 1);
    EXPECT_EQ(doc.Row(b)->sequence, 2);
}

TEST_F(TreeEditTest, CurrentRowKind)
{
    // An empty document has no current row, so the kind is -1.
    EXPECT_EQ(doc.CurrentRowKind(), -1);
    const int comment = Add(-1, 0, RowComment);
    doc.currentRow = comment;
    EXPECT_EQ(doc.CurrentRowKind(), RowComment);
    Free(comment);
    EXPECT_EQ(doc.CurrentRowKind(), -1);
    // A current row equal to RowCount lies past the last id and also gives -1.
    doc.currentRow = doc.RowCount();
    EXPECT_EQ(doc.CurrentRowKind(), -1);
}

TEST_F(TreeEditTest, SaveRestoreAndHideWalkOnlyLiveRows)
{
    const int a = Add(-1, 4);
    const int freed = Add(-1, 5);
    Free(freed);
    // A freed row's saved sequence is set to 77 so the test can see that SaveSequences leaves it
    // alone.
    doc.Row(freed)->savedSequence = 77;
    doc.SaveSequences();
    EXPECT_EQ(doc.Row(a)->savedSequence, 4);
    EXPECT_EQ(doc.Row(freed)->savedSequence, 77);
    doc.Row(a)->sequence = 9;
    doc.Row(freed)->sequence = 9;
    // Only the live row gets its saved 4 back; the freed row keeps 9.
    doc.RestoreSequences();
    EXPECT_EQ(doc.Row(a)->sequence, 4);
    EXPECT_EQ(doc.Row(freed)->sequence, 9);
    // SetHiddenAll hides live rows only.
    doc.SetHiddenAll(1);
    EXPECT_EQ(doc.Row(a)->hidden, 1);
    EXPECT_EQ(doc.Row(freed)->hidden, 0);
}

TEST_F(TreeEditTest, ReusedRowsCarryNoSavedSequence)
{
    KojiEstim_Tag row;
    row.savedSequence = 5;
    // Clear resets the saved sequence as well as the rest of the row.
    row.Clear();
    EXPECT_EQ(row.savedSequence, kNoSavedSequence);

    // A row freed without clearing and handed out again.
    const int a = Add(-1, 0);
    doc.Row(a)->savedSequence = 3;
    Free(a);
    doc.BuildChildOrder(-1, 1);
    int again = -1;
    // NewRowId is asked up to 200 times until it hands out a's id again; the reused row must come
    // without the 3 saved before Free.
    for (int k = 0; k < 200 && again != a; ++k)
        again = doc.NewRowId();
    ASSERT_EQ(again, a);
    EXPECT_EQ(doc.Row(a)->savedSequence, kNoSavedSequence);
}

class VendorFilterEditTest : public TreeEditTest {
protected:
    void SetUp() override
    {
        TreeEditTest::SetUp();
        // Writes a two-vendor master and loads it, so V1 and V2 name vendors and any other code
        // names none.
        sorvi::test::WriteWholeFile(BUNRUI::VendorFile(vendors.Path(), vendors.Path()),
                                    "V1,Vendor one\nV2,Vendor two\n");
        master.Load(1, vendors.Path(), vendors.Path());
        ASSERT_EQ(master.Count(), 2);
    }
    int Vendor(int parent, int sequence, const char* code)
    {
        const int id = Add(parent, sequence);
        std::strcpy(doc.Row(id)->bunruiCode, code);
        return id;
    }
    sorvi::test::TempFolder vendors{"vendorfilter"};
    BUNRUI master;
};

TEST_F(VendorFilterEditTest, SequencesAreSavedWhenAFilterComesAndRestoredWhenItGoes)
{
    const int a = Vendor(-1, 0, "V1");
    const int b = Vendor(-1, 1, "V2");

    doc.SetVendorFilter("NOPE"); // names no vendor: no filter, nothing saved
    EXPECT_FALSE(doc.VendorFilterActive());
    EXPECT_STREQ(doc.vendorFilterCode, "NOPE");
    EXPECT_EQ(doc.Row(a)->savedSequence, kNoSavedSequence);

    // The first filter that names a vendor saves every live row's sequence.
    doc.SetVendorFilter("V1");
    EXPECT_TRUE(doc.VendorFilterActive());
    EXPECT_EQ(doc.Row(a)->savedSequence, 0);
    EXPECT_EQ(doc.Row(b)->savedSequence, 1);

    // From one vendor to another: nothing saved or restored.
    doc.Row(a)->sequence = 1;
    doc.Row(b)->sequence = 0;
    doc.SetVendorFilter("V2");
    EXPECT_STREQ(doc.vendorFilterCode, "V2");
    EXPECT_EQ(doc.Row(a)->sequence, 1);
    EXPECT_EQ(doc.Row(a)->savedSequence, 0);

    // Off again: the sequences of the moment the first filter came.
    doc.SetVendorFilter("");
    EXPECT_FALSE(doc.VendorFilterActive());
    EXPECT_EQ(doc.Row(a)->sequence, 0);
    EXPECT_EQ(doc.Row(b)->sequence, 1);

    // A code longer than a vendor code is cut to 6 bytes.
    doc.SetVendorFilter("V1234567");
    EXPECT_STREQ(doc.vendorFilterCode, "V12345");
}

TEST_F(VendorFilterEditTest, RowsMadeUnderTheFilterKeepTheirPlaceWhenItIsLifted)
{
    const int p = Vendor(-1, 0, "");
    const int a = Vendor(p, 0, "V1");
    const int b = Vendor(p, 1, "V2");
    const int c = Vendor(p, 2, "V1");
    const int d = Vendor(p, 3, "V2");
    doc.SetVendorFilter("V1");
    // FilterViewByVendor hides the rows whose code is not V1, b among them, as asserted.
    doc.FilterViewByVendor("V1");
    ASSERT_EQ(doc.Row(b)->hidden, 1);

    // The editor's level under p shows a and c; a new row goes before c,
    // another before a, and the level is renumbered (hidden rows included).
    doc.BuildChildOrder(p, 1);
    ASSERT_EQ(View(), (std::vector<int>{a, c}));
    // Position 1 of the shown a, c puts n1 before c; position 0 later puts n0 before a.
    const int n1 = doc.InsertRow(1, 1, p);
    doc.RenumberChildren(p);
    const int n0 = doc.InsertRow(0, 1, p);
    doc.RenumberChildren(p);
    ASSERT_EQ(View(), (std::vector<int>{n0, a, n1, c}));

    doc.SetVendorFilter("");
    doc.SetHiddenAll(0);
    // With b and d shown again, each new row stands just before the row it was inserted before,
    // and hidden b keeps its place after a.
    EXPECT_EQ(Children(p), (std::vector<int>{n0, a, b, n1, c, d}));
    // The sequences of p's children run 0 to 5 in that order.
    for (int k = 0; const int id : Children(p))
        EXPECT_EQ(doc.Row(id)->sequence, k++);
}

TEST_F(VendorFilterEditTest, MovesUnderTheFilterAreUndoneAroundNewRows)
{
    const int a = Vendor(-1, 0, "V1");
    const int b = Vendor(-1, 1, "V1");
    const int c = Vendor(-1, 2, "V2");
    doc.SetVendorFilter("V1");
    doc.FilterViewByVendor("V1");
    doc.BuildChildOrder(-1, 1);
    ASSERT_EQ(View(), (std::vector<int>{a, b}));
    const int n = doc.InsertRow(1, 0, -1); // between a and b
    doc.RenumberChildren(-1);
    doc.MoveViewRowUp(1); // n above a
    doc.SetVendorFilter("");
    // a and b go back to their saved order; n came after nothing saved now
    // that it stands first, so it stays first.
    EXPECT_EQ(Children(-1), (std::vector<int>{n, a, b, c}));
}

TEST_F(VendorFilterEditTest, SavingUnderTheFilterWritesNewRowsInTheirPlace)
{
    const int p = Vendor(-1, 0, "");
    const int a = Vendor(p, 0, "V1");
    const int b = Vendor(p, 1, "V2");
    const int c = Vendor(p, 2, "V1");
    // Names let the rows be found in the saved file's row lines.
    for (auto [id, name] : {std::pair{p, "P"}, {a, "a"}, {b, "b"}, {c, "c"}})
        doc.Row(id)->name.SetCut(name);
    doc.SetVendorFilter("V1");
    doc.FilterViewByVendor("V1");
    doc.BuildChildOrder(p, 1);
    const int n = doc.InsertRow(1, 1, p);
    doc.Row(n)->name.SetCut("n");
    doc.RenumberChildren(p);

    // The save runs while the filter is on.
    ASSERT_EQ(doc.Save(vendors.Path() / "filtered.qzDat"), 1);
    std::vector<std::string> names;
    std::istringstream lines(sorvi::test::ReadWholeFile(vendors.Path() / "filtered.qzDat"));
    // Only row lines, which start with a digit, are kept; the fourth TAB-separated field is taken
    // as the name.
    for (std::string text; std::getline(lines, text);) {
        if (text.empty() || text[0] < '0' || text[0] > '9')
            continue;
        std::istringstream fields(text);
        std::string field;
        for (int k = 0; k < 4; ++k)
            std::getline(fields, field, '\t');
        names.push_back(field);
    }
    // The file has the full order, with hidden b in its place and n before c, where it was
    // inserted.
    EXPECT_EQ(names, (std::vector<std::string>{"P", "a", "b", "n", "c"}));
    // The filter is in force again, with the sequences it had.
    EXPECT_TRUE(doc.VendorFilterActive());
    EXPECT_EQ(doc.Row(b)->hidden, 1);
    // n's sequence is 2, the number RenumberChildren gave it under the filter, counting hidden b.
    EXPECT_EQ(doc.Row(n)->sequence, 2);
}

// The level completion as a list search and an insertion into a sorted
// list: the reference for the order the hashed look-up must keep.
std::vector<int> SortByLevelReference(const KojiEstim& doc, std::vector<int> list)
{
    // An empty list is returned as it is.
    if (list.empty())
        return list;
    // listed holds every id whose children may join, starting with the given rows.
    TIndexIterator listed(16);
    for (int id : list)
        listed.Append(id);
    // Each level, starting one below the first row's level, adds every live row whose parent is
    // already listed, kept in CompareSortIndex order of (parent, id, sequence); it ends at
    // kMaxLevel.
    for (int level = doc.Row(list.front())->level + 1; level <= KojiEstim::kMaxLevel; ++level) {
        List<tagSortIndex> sorted;
        for (int id = 0; id < doc.RowCount(); ++id) {
            const KojiEstim_Tag* row = doc.Row(id);
            if (row->inUse && row->level == level && listed.Find(row->parentId) >= 0)
                sorted.InsertSorted(
                    tagSortIndex{row->parentId, id, row->sequence},
                    [](const tagSortIndex& a, const tagSortIndex& b) { return CompareSortIndex(&a, &b); });
        }
        for (int k = 0; k < sorted.Count; ++k) {
            // Added rows also go into listed, so their children qualify at the next level.
            listed.Append(sorted[k].rowId);
            list.push_back(sorted[k].rowId);
        }
    }
    return list;
}

TEST_F(TreeEditTest, SortByLevelAddsDescendantsLevelByLevel)
{
    const int top = Add(-1, 0);
    const int first = Add(top, 0);
    const int second = Add(top, 1);
    // late is made before early but has the higher sequence, so early comes first among first's
    // children.
    const int late = Add(first, 5);
    const int early = Add(first, 2);
    const int only = Add(second, 0);
    const int grandchild = Add(only, 0);
    const int grandchild2 = Add(late, 0);
    TIndexIterator list(16);
    list.Append(first);
    list.Append(second);
    // 7 counts the two given rows plus early, late, only, grandchild2 and grandchild.
    EXPECT_EQ(doc.SortByLevel(list), 7);
    // Level 3 goes by parent id: late was made before only.
    EXPECT_EQ(std::vector<int>(list.Items, list.Items + list.Used),
              (std::vector<int>{first, second, early, late, only, grandchild2, grandchild}));

    TIndexIterator empty(16);
    EXPECT_EQ(doc.SortByLevel(empty), 0);

    // A first row at level 6 has nothing below it to add.
    int deep = top;
    // Six more levels below top put deep at level 6.
    for (int level = 1; level <= 6; ++level)
        deep = Add(deep, 0);
    TIndexIterator bottom(16);
    bottom.Append(deep);
    EXPECT_EQ(doc.SortByLevel(bottom), 1);
}

TEST_F(TreeEditTest, SortByLevelKeepsTheOrderOfTheListSearch)
{
    // A fixed seed makes the random tree the same on every run.
    std::mt19937 random(7);
    std::vector<int> items;
    for (int k = 0; k < 600; ++k) {
        int parent = -1;
        // About one row in eight goes to the top; the rest go under a random earlier row, or to
        // the top when that row is at level 6 or deeper.
        if (!items.empty() && random() % 8 != 0) {
            parent = items[random() % items.size()];
            if (doc.Row(parent)->level >= 6)
                parent = -1;
        }
        const int id = Add(parent, static_cast<int>(random() % 5)); // equal sequences too
        items.push_back(id);
    }
    for (int trial = 0; trial < 20; ++trial) {
        // The start list is a random subset of the anchor's siblings in id order, and never empty
        // because the anchor is added when none is chosen.
        const int anchor = items[random() % items.size()];
        std::vector<int> start;
        for (int id : items)
            if (doc.Row(id)->parentId == doc.Row(anchor)->parentId && random() % 2 == 0)
                start.push_back(id);
        if (start.empty())
            start.push_back(anchor);
        TIndexIterator list(16);
        for (int id : start)
            list.Append(id);
        doc.SortByLevel(list);
        EXPECT_EQ(std::vector<int>(list.Items, list.Items + list.Used), SortByLevelReference(doc, start));
    }
}

} // namespace
