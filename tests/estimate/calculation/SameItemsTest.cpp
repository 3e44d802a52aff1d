/*
 * Tests how KojiEstim matches rows that stand for the same item. ItemPathCode builds a row's key
 * from a stored path code or from its ancestors' item codes, and ItemPathNames builds the matching
 * names. SelectSameItems fills the document's selection with the other live rows that share item
 * code and key. UpdateSameItems copies a cost-breakdown sheet, with its subtree, onto other rows
 * carrying the sheet's item code. Its tests first point the document's view at the sheet's
 * children with BuildChildOrder, which the call works from, and check that no orphan rows remain.
 */
#include "estimate/document/KojiEstim.h"
#include "tests/estimate/RowTreeSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using sorvi::estimate::test::RowTreeTest;

class SameItemsTest : public RowTreeTest {
protected:
    int Coded(int parent, int sequence, const char* itemCode, const char* pathCode = "", const char* name = "")
    {
        const int id = Add(parent, sequence, RowItem, name);
        std::strcpy(doc.Row(id)->itemCode, itemCode);
        doc.Row(id)->itemPathCode.SetCut(pathCode);
        return id;
    }
    std::string PathCode(int id) { return doc.ItemPathCode(id)->code; }
    std::vector<int> Selected() const
    {
        return std::vector<int>(doc.selection.Items, doc.selection.Items + doc.selection.Used);
    }
};

TEST_F(SameItemsTest, ItemPathCodes)
{
    const int top = Coded(-1, 0, "A1", "X-Y");
    const int mid = Coded(top, 0, "B2");
    const int row = Coded(mid, 0, "C3");
    // A row's key is the top row's stored path followed by the item codes of its ancestors,
    // without its own: X-Y, then A1 and B2.
    EXPECT_EQ(PathCode(row), "X-Y-A1-B2");
    EXPECT_EQ(PathCode(mid), "X-Y-A1");
    EXPECT_EQ(PathCode(top), "X-Y");

    // A row's own path code is its whole path.
    const int own = Coded(mid, 1, "D4", "P-Q");
    EXPECT_EQ(PathCode(own), "P-Q");

    // Without a stored path code: the item codes from level 0 down.
    const int plain = Coded(-1, 1, "T");
    const int below = Coded(plain, 0, "U");
    const int leaf = Coded(below, 0, "V");
    EXPECT_EQ(PathCode(plain), "");
    // plain has no ancestor and so an empty key. leaf gets the codes of plain and below, not its
    // own V.
    EXPECT_EQ(PathCode(leaf), "T-U");

    // Cut to 30 bytes.
    const int longTop = Coded(-1, 2, "1234567", "ABCDEFGHIJ-KLMNOPQRST-UVWXYZ");
    const int longLeaf = Coded(longTop, 0, "Z");
    // The 28-byte path plus '-' and 1234567 is 36 bytes, and the cut to 30 leaves only the 1. An
    // id past the last row gives an empty code.
    EXPECT_EQ(PathCode(longLeaf), "ABCDEFGHIJ-KLMNOPQRST-UVWXYZ-1");
    EXPECT_EQ(PathCode(doc.RowCount() + 5), "");
}

TEST_F(SameItemsTest, ItemPathCodeIsAValueOfEachThread)
{
    const int top = Coded(-1, 0, "A1", "X-Y");
    const int row = Coded(top, 0, "B2");
    const int other = Coded(-1, 1, "Q");
    const int otherLeaf = Coded(other, 0, "R");
    const ItemCodeKey* mine = doc.ItemPathCode(row);
    std::string theirs;
    const ItemCodeKey* theirKey = nullptr;
    // A second thread asks for another row's key. It gets a different pointer and leaves the main
    // thread's code untouched, so each thread has its own result storage.
    std::thread worker([&] {
        theirKey = doc.ItemPathCode(otherLeaf);
        theirs = theirKey->code;
    });
    worker.join();
    EXPECT_EQ(theirs, "Q");
    EXPECT_NE(theirKey, mine);
    EXPECT_STREQ(mine->code, "X-Y-A1");
}

TEST_F(SameItemsTest, ItemPathNames)
{
    // AddItemParent registers names for the path codes X and X-Y, so the path part is named record
    // by record before the row names.
    AddItemParent("X", "Xname");
    AddItemParent("X-Y", "XYname");
    const int top = Coded(-1, 0, "A1", "X-Y", "Top");
    const int mid = Coded(top, 0, "B2", "", "Mid");
    const int row = Coded(mid, 0, "C3", "", "Row");
    EXPECT_STREQ(doc.ItemPathNames(row), "Xname-XYname-Top-Mid");
    EXPECT_STREQ(doc.ItemPathNames(top), "Xname-XYname");
    // A chain that breaks: only the records down to the first missing one.
    const int lone = Coded(-1, 1, "", "Z-Y", "Lone");
    const int under = Coded(lone, 0, "", "", "Under");
    // The first record, Z, is missing, so nothing of the path is named and only the ancestor name
    // Lone remains.
    EXPECT_STREQ(doc.ItemPathNames(under), "Lone");

    // Cut to 81 bytes: a double-byte character that the cut would split
    // becomes a blank.
    std::string wide;
    for (int k = 0; k < 30; ++k)
        wide += "名"_sj;
    const int bigTop = Coded(-1, 2, "", "", "");
    doc.Row(bigTop)->name.SetCut(("a" + wide.substr(0, 58)).c_str());
    const int bigMid = Coded(bigTop, 0, "", "", "");
    doc.Row(bigMid)->name.SetCut(wide.c_str());
    const int bigRow = Coded(bigMid, 0, "", "", "");
    // Each 名 is two bytes here, so the top name is 1 + 58 = 59 bytes, and 60 with the '-'. The
    // remaining 21 bytes take 10 whole characters of the middle name and a blank for the split
    // one, 81 bytes in all.
    EXPECT_EQ(std::string(doc.ItemPathNames(bigRow)), "a" + wide.substr(0, 58) + "-" + wide.substr(0, 20) + " ");
}

TEST_F(SameItemsTest, SelectSameItems)
{
    const int top = Coded(-1, 0, "A1", "X-Y");
    const int mid = Coded(top, 0, "B2");
    const int row = Coded(mid, 0, "C3");
    const int twin = Coded(mid, 1, "C3");      // same code, same path
    const int elsewhere = Coded(top, 1, "C3"); // same code, path X-Y-A1
    const int cousinMid = Coded(top, 2, "B2");
    const int cousin = Coded(cousinMid, 0, "C3");        // same path through another parent
    const int ownPath = Coded(-1, 1, "C3", "X-Y-A1-B2"); // its own code gives the same path
    const int freed = Coded(mid, 2, "C3");
    Free(freed);
    const int otherCode = Coded(mid, 3, "C4");
    (void)elsewhere;
    (void)otherCode;

    // The call returns the document's own selection, filled in ascending row id.
    EXPECT_EQ(&doc.SelectSameItems(row), &doc.selection);
    // elsewhere has key X-Y-A1, otherCode has another item code, freed is no longer in use, and
    // row itself is left out. cousin reaches the key X-Y-A1-B2 through another parent, and ownPath
    // through a stored path.
    EXPECT_EQ(Selected(), (std::vector<int>{twin, cousin, ownPath}));

    const int noCode = Coded(mid, 4, "");
    const int noCodeTwin = Coded(mid, 5, "");
    (void)noCodeTwin;
    // Rows without an item code never match, not even each other.
    doc.SelectSameItems(noCode);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(SameItemsTest, SelectSameItemsMatchesTheRowByRowComparison)
{
    // A fixed seed keeps the 400-row tree and the 30 trials the same on each run.
    std::mt19937 random(11);
    const char* codes[] = {"A", "B", "C"};
    const char* paths[] = {"", "", "", "P", "P-Q"};
    std::vector<int> ids;
    for (int k = 0; k < 400; ++k) {
        int parent = -1;
        if (!ids.empty() && random() % 6 != 0) {
            parent = ids[random() % ids.size()];
            // Parents of level 6 or more are swapped for the top, capping the depth.
            if (doc.Row(parent)->level >= 6)
                parent = -1;
        }
        ids.push_back(Coded(parent, k, codes[random() % 3], paths[random() % 5]));
    }
    // Ids are drawn with repeats, so fewer than 40 distinct rows may be freed.
    for (int k = 0; k < 40; ++k)
        Free(ids[random() % ids.size()]);
    for (int trial = 0; trial < 30; ++trial) {
        const int r = ids[random() % ids.size()];
        std::vector<int> expected;
        // r's key is kept by value because the scan calls ItemPathCode again for every row.
        const ItemCodeKey key = *doc.ItemPathCode(r);
        // The reference result scans every live row other than r, in id order, comparing item code
        // and key.
        for (int id = 0; id < doc.RowCount(); ++id)
            if (id != r && doc.Row(id)->inUse && std::strcmp(doc.Row(id)->itemCode, doc.Row(r)->itemCode) == 0 &&
                *doc.ItemPathCode(id) == key)
                expected.push_back(id);
        doc.SelectSameItems(r);
        EXPECT_EQ(Selected(), expected);
    }
}

class UpdateSameItemsTest : public SameItemsTest {
protected:
    // A cost-breakdown sheet with item code K under its own parent.
    int Sheet(int parent, int sequence)
    {
        // The sheet's quantities, price and unit are set so tests can see them carried onto a
        // target.
        const int id = Coded(parent, sequence, "K", "", "Sheet");
        KojiEstim_Tag* row = doc.Row(id);
        row->isBreakdownSheet = 1;
        row->breakdownQuantity = fixed(20000);
        row->standardQuantity = fixed(30000);
        row->standardUnitPrice = fixed(5000000);
        std::strcpy(row->unit, "m");
        return id;
    }
    int Child(int parent, int sequence, const char* name, long long price)
    {
        const int id = Priced(parent, sequence, 1, price);
        doc.Row(id)->name.SetCut(name);
        return id;
    }
};

TEST_F(UpdateSameItemsTest, TargetsTakeTheSheetAndItsBreakdown)
{
    const int holder = Add(-1, 0);
    const int sheet = Sheet(holder, 0);
    const int s1 = Child(sheet, 0, "s1", 100);
    const int s2 = Child(sheet, 1, "s2", 200);
    const int s3 = Child(sheet, 2, "s3", 300);

    const int elsewhere = Add(-1, 1);
    const int target = Coded(elsewhere, 4, "K", "", "Old target");
    doc.Row(target)->savedSequence = 12;
    std::vector<int> old;
    // The old children get sequences 4 down to 0, so their sibling order is the reverse of their
    // id order. Reuse follows the ids.
    for (int k = 0; k < 5; ++k)
        old.push_back(Child(target, 4 - k, "old", 9));
    const int oldGrandchild = Child(old[4], 0, "deep", 1);
    (void)s1;
    (void)s2;
    (void)s3;

    // UpdateSameItems works from the current view, here the sheet's children.
    doc.BuildChildOrder(sheet, 1);
    EXPECT_EQ(doc.UpdateSameItems(), 1);

    // The first three old children, by row id, became the copies; the last
    // two and the row below them were freed.
    EXPECT_EQ(Children(target), (std::vector<int>{old[0], old[1], old[2]}));
    EXPECT_STREQ(doc.Row(old[0])->name, "s1");
    EXPECT_STREQ(doc.Row(old[2])->name, "s3");
    // s3's 300 yen is fixed(3000000) in the tree's scale.
    EXPECT_EQ(doc.Row(old[2])->standardUnitPrice, fixed(3000000));
    EXPECT_EQ(doc.Row(old[1])->level, doc.Row(target)->level + 1);
    for (int freed : {old[3], old[4], oldGrandchild})
        EXPECT_EQ(doc.Row(freed)->inUse, 0);
    EXPECT_TRUE(Orphans().empty());

    const KojiEstim_Tag* updated = doc.Row(target);
    EXPECT_STREQ(updated->name, "Sheet");
    EXPECT_STREQ(updated->unit, "m");
    EXPECT_EQ(updated->standardQuantity, fixed(30000));
    EXPECT_EQ(updated->breakdownQuantity, fixed(20000));
    // The target keeps its place: parent, level, sequence and saved sequence stay, while name,
    // unit and quantities come from the sheet.
    EXPECT_EQ(updated->parentId, elsewhere);
    EXPECT_EQ(updated->level, 1);
    EXPECT_EQ(updated->sequence, 4);
    EXPECT_EQ(updated->savedSequence, 12);
}

TEST_F(UpdateSameItemsTest, TheWholeBreakdownIsCopiedIntoNewRows)
{
    const int sheet = Sheet(-1, 0);
    const int part = Child(sheet, 0, "part", 0);
    const int leafB = Child(part, 1, "leaf b", 20);
    const int leafA = Child(part, 0, "leaf a", 10);
    const int leafC = Child(leafA, 0, "leaf c", 5);
    const int loose = Child(sheet, 1, "loose", 7);
    const int target = Coded(-1, 1, "K");
    (void)leafB;
    (void)leafC;
    (void)loose;

    doc.BuildChildOrder(sheet, 1);
    EXPECT_EQ(doc.UpdateSameItems(), 1);
    EXPECT_TRUE(Orphans().empty());

    // Same shape, names and sibling order under the target.
    auto shape = [this](int root) {
        std::vector<std::string> lines;
        // Walks depth first with an explicit stack, pushing children in reverse so they pop in
        // sibling order. Each line records depth, name and child count.
        std::vector<std::pair<int, int>> stack{{root, 0}};
        while (!stack.empty()) {
            auto [id, depth] = stack.back();
            stack.pop_back();
            lines.push_back(std::to_string(depth) + ":" + doc.Row(id)->name.c_str() + ":" +
                            std::to_string(doc.Row(id)->childCount));
            const std::vector<int> children = Children(id);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, depth + 1});
        }
        return lines;
    };
    const std::vector<std::string> expected = shape(sheet);
    // The root lines match too, because the target takes the sheet's name and child count.
    EXPECT_EQ(shape(target), expected);
    // The copy of leaf a sits two levels below the top-level target.
    EXPECT_EQ(doc.Row(Children(Children(target)[0])[0])->level, 2);
    EXPECT_EQ(doc.Row(part)->parentId, sheet); // the sheet's own rows stay
}

TEST_F(UpdateSameItemsTest, NothingToDo)
{
    const int sheet = Sheet(-1, 0);
    Child(sheet, 0, "s1", 100);
    // No other row with the sheet's item code.
    doc.BuildChildOrder(sheet, 1);
    EXPECT_EQ(doc.UpdateSameItems(), 0);

    // A level whose parent is no cost-breakdown sheet.
    const int target = Coded(-1, 1, "K", "", "Target");
    doc.Row(sheet)->isBreakdownSheet = 0;
    doc.BuildChildOrder(sheet, 1);
    // With the flag off, the sheet's children are not a breakdown, so the K target keeps its name.
    EXPECT_EQ(doc.UpdateSameItems(), 0);
    EXPECT_STREQ(doc.Row(target)->name, "Target");

    // A sheet without item code, a level-0 view and an empty view.
    doc.Row(sheet)->isBreakdownSheet = 1;
    doc.Row(sheet)->itemCode[0] = '\0';
    EXPECT_EQ(doc.UpdateSameItems(), 0);
    doc.BuildChildOrder(-1, 1);
    EXPECT_EQ(doc.UpdateSameItems(), 0);
    // The qualified name calls the IndexIterator base's Clear to empty the view.
    doc.IndexIterator::Clear();
    EXPECT_EQ(doc.UpdateSameItems(), 0);
    EXPECT_STREQ(doc.Row(target)->name, "Target");
}

TEST_F(UpdateSameItemsTest, RowsInsideOrAboveTheSheetAreNoTargets)
{
    const int outer = Coded(-1, 0, "K", "", "Outer"); // above the sheet
    const int sheet = Sheet(outer, 0);
    const int inner = Coded(sheet, 0, "K", "", "Inner"); // inside the sheet
    const int target = Coded(-1, 1, "K", "", "Target");
    doc.BuildChildOrder(sheet, 1);
    // outer is an ancestor of the sheet and inner lies inside it, so only target is updated.
    // inner, as part of the breakdown, is copied under target while staying under the sheet.
    EXPECT_EQ(doc.UpdateSameItems(), 1);
    EXPECT_STREQ(doc.Row(outer)->name, "Outer");
    EXPECT_STREQ(doc.Row(inner)->name, "Inner");
    EXPECT_EQ(doc.Row(inner)->parentId, sheet);
    EXPECT_STREQ(doc.Row(target)->name, "Sheet");
    ASSERT_EQ(Children(target).size(), 1u);
    EXPECT_STREQ(doc.Row(Children(target)[0])->name, "Inner");
    EXPECT_TRUE(Orphans().empty());
}

TEST_F(UpdateSameItemsTest, AFullDocumentLeavesOutTheCopiesThatFindNoRow)
{
    KojiEstim small(&line);
    small.maxRows = 200;
    small.Clear();
    small.BuildChildOrder(-1, 1);
    const int sheet = small.NewRow(0, -1, RowItem, 0);
    small.Row(sheet)->isBreakdownSheet = 1;
    std::strcpy(small.Row(sheet)->itemCode, "K");
    for (int k = 0; k < 3; ++k)
        small.NewRow(1, sheet, RowItem, k);
    const int target = small.NewRow(0, -1, RowItem, 1);
    std::strcpy(small.Row(target)->itemCode, "K");
    // Comment rows fill the document to 199 used rows, leaving a single free row for the sheet's
    // three children.
    while (small.NewRow(0, -1, RowComment, 2) >= 0 && small.UsedRowCount() < 199) {
    }
    ASSERT_EQ(small.UsedRowCount(), 199);
    small.BuildChildOrder(sheet, 1);
    // Only one child finds a row, so the target gets a single copy but still becomes a breakdown
    // sheet, and the call reports 1.
    EXPECT_EQ(small.UpdateSameItems(), 1);
    int copies = 0;
    for (int id = 0; id < small.RowCount(); ++id)
        copies += small.Row(id)->inUse && small.Row(id)->parentId == target;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(small.Row(target)->isBreakdownSheet, 1);
}

} // namespace
