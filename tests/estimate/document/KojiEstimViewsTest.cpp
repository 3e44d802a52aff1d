#include "estimate/masters/Bunrui.h"
#include "estimate/document/KojiEstim.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/RowTreeSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/estimate/ViewReference.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::RecordingMessageLine;
using sorvi::estimate::test::EstimateTest;
using sorvi::estimate::test::ExpectChildOrdersOfEveryParent;
using sorvi::estimate::test::ExpectEditShowsInChildOrders;
using sorvi::estimate::test::ExpectEditShowsInFullOrder;
using sorvi::estimate::test::ReferenceChildOrder;
using sorvi::estimate::test::ReferenceFullOrder;
using sorvi::estimate::test::ReferenceMarkedOrder;
using sorvi::estimate::test::ReferenceSubtreeOrder;
using sorvi::estimate::test::SlotsOf;

class ViewTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
    }
    std::vector<int> View() const { return std::vector<int>(doc.Items, doc.Items + doc.Used); }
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
    doc.BuildFullOrder();
    EXPECT_EQ(View(), (std::vector<int>{b, a, d, c}));
    line.events.clear();
    EXPECT_EQ(doc.BuildTreeOrder(1, 0), 4);
    EXPECT_EQ(View(), (std::vector<int>{b, d, a, c}));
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
    EXPECT_EQ(View(), (std::vector<int>{r0, b, b1, b2, a, a1, r1, c}));
}

TEST_F(ViewTest, RenumberingTreeOrderGivesSequencesInOrder)
{
    const int p = Item(0, -1, 0);
    const int x = Item(1, p, 10005);
    const int y = Item(1, p, 3);
    const int z = Item(1, p, 7);
    doc.Row(x)->changed = doc.Row(y)->changed = doc.Row(z)->changed = 0;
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
    doc.BuildChildOrder(p, 0);
    EXPECT_EQ(View(), (std::vector<int>{c0, c1}));
    const int c2 = Item(1, p, 2); // NewRowId forgets the cached parent
    doc.BuildChildOrder(p, 0);
    EXPECT_EQ(View(), (std::vector<int>{c0, c1, c2}));
    doc.Row(c2)->sequence = -1;
    doc.BuildChildOrder(p, 0);
    EXPECT_EQ(View(), (std::vector<int>{c0, c1, c2}));
    doc.BuildChildOrder(p, 1);
    EXPECT_EQ(View(), (std::vector<int>{c2, c0, c1}));

    doc.BuildChildOrder(-1, 1);
    EXPECT_EQ(View(), (std::vector<int>{p}));
    EXPECT_EQ(doc.Assigned - doc.Used, doc.RowCount() - 4); // free rows are the spare ids
}

// A level wider than the sort's pre-shuffle, with rows of equal sequence,
// deleted rows, rows moved to another parent and hidden rows, as the editor
// lists it again and again between edits: each list is the one of a scan of
// the whole pool.
TEST_F(ViewTest, ChildOrderOfAWideLevelWithDeletedAndMovedRows)
{
    const int wide = Item(0, -1, 0);
    const int other = Item(0, -1, 1);
    std::vector<int> rows;
    for (int k = 0; k < 1500; ++k)
        rows.push_back(Item(1, wide, k % 40));
    ExpectChildOrdersOfEveryParent(doc);
    for (std::size_t k = 0; k < rows.size(); k += 7) {
        KojiEstim_Tag* row = doc.Row(rows[k]);
        switch (k % 3) {
        case 0: row->Clear(); break;
        case 1: row->parentId = other; break;
        default: row->hidden = 1; break;
        }
    }
    doc.NoteRowEdit();
    ExpectChildOrdersOfEveryParent(doc);
    doc.BuildChildOrder(wide, 1);
    EXPECT_GT(doc.Used, 1000);
    EXPECT_EQ(doc.Row(doc.Items[0])->sequence, 0);
    // A new row takes a free id and the rows of its parent at once.
    const int added = doc.NewRow(1, other, RowItem, 3);
    ExpectChildOrdersOfEveryParent(doc);
    doc.BuildChildOrder(other, 1);
    EXPECT_NE(std::find(doc.Items, doc.Items + doc.Used, added), doc.Items + doc.Used);
}

// The orders built last are given back while nothing changed, the same as
// built from scratch, spare ids and all; sequences written directly, with or
// without counting the edit, and a row deleted show at once.
TEST_F(ViewTest, ChildOrdersBuiltAgainBetweenEditsAreTheOnesBuiltFromScratch)
{
    const int a = Item(0, -1, 0);
    const int b = Item(0, -1, 1);
    std::vector<int> under;
    for (int k = 0; k < 30; ++k)
        under.push_back(Item(1, k % 2 == 0 ? a : b, 29 - k));
    for (int round = 0; round < 3; ++round)
        ExpectChildOrdersOfEveryParent(doc);
    for (const int parent : {a, b, -1, a, b}) {
        doc.BuildChildOrder(parent, 1);
        ASSERT_EQ(SlotsOf(doc), ReferenceChildOrder(doc, parent)) << "rows of " << parent;
    }
    const struct {
        const char* what;
        std::function<void()> edit;
    } edits[] = {
        {"two siblings swapped without counting the edit",
         [&] { std::swap(doc.Row(under[0])->sequence, doc.Row(under[2])->sequence); }},
        {"a sequence made equal to its neighbour's",
         [&] { doc.Row(under[4])->sequence = doc.Row(under[6])->sequence; }},
        {"a sequence moved and counted",
         [&] {
             doc.Row(under[1])->sequence = 100;
             doc.NoteRowEdit();
         }},
        {"a row deleted",
         [&] {
             doc.Row(under[3])->Clear();
             doc.NoteRowEdit();
         }},
    };
    for (const auto& e : edits) {
        for (const int parent : {a, b})
            doc.BuildChildOrder(parent, 1);
        e.edit();
        for (const int parent : {a, b, a}) {
            doc.BuildChildOrder(parent, 1);
            ASSERT_EQ(SlotsOf(doc), ReferenceChildOrder(doc, parent)) << e.what << ", rows of " << parent;
        }
    }
}

// Siblings of distinct sequences go straight to their places; sequences with
// gaps, negative ones, one far beyond the rest and one taken twice give the
// order of the sort all the same.
TEST_F(ViewTest, ChildOrderOfDistinctScatteredAndRepeatedSequences)
{
    const int dense = Item(0, -1, 0);
    const int far = Item(0, -1, 1);
    const int twice = Item(0, -1, 2);
    for (int k = 0; k < 600; ++k) {
        const int scattered = (k * 7919) % 600; // each of 0..599 once, out of order
        Item(1, dense, scattered * 3 - 50);
        Item(1, far, k == 300 ? 1000000000 : scattered);
        Item(1, twice, k == 300 ? 17 : scattered);
    }
    ExpectChildOrdersOfEveryParent(doc);
    doc.BuildChildOrder(dense, 1);
    ASSERT_EQ(doc.Used, 600);
    for (int pos = 1; pos < doc.Used; ++pos)
        EXPECT_LT(doc.Row(doc.Items[pos - 1])->sequence, doc.Row(doc.Items[pos])->sequence);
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

    doc.BuildSubtreeOrder(a, 0);
    EXPECT_EQ(View(), (std::vector<int>{b, c}));
    doc.BuildChildOrder(a, 0); // the same cached parent: the subtree stays
    EXPECT_EQ(View(), (std::vector<int>{b, c}));
    doc.BuildSubtreeOrder(-1, 1);
    EXPECT_EQ(View(), (std::vector<int>{a, d, b, e, c}));
    EXPECT_EQ(doc.cachedViewParent, -2);

    doc.Row(d)->marked = 1;
    doc.Row(c)->marked = 1;
    doc.BuildMarkedOrder();
    EXPECT_EQ(View(), (std::vector<int>{d, e, c}));
}

TEST_F(ViewTest, RenumberChildrenAndCountChildren)
{
    const int p = Item(0, -1, 0);
    const int x = Item(1, p, 50);
    const int y = Item(1, p, 20);
    doc.BuildChildOrder(p, 1);
    EXPECT_EQ(doc.RenumberChildren(p), 1);
    EXPECT_EQ(doc.Row(y)->sequence, 0);
    EXPECT_EQ(doc.Row(x)->sequence, 1);
    EXPECT_EQ(View(), (std::vector<int>{y, x}));

    doc.Row(p)->childCount = 9;
    doc.BuildFullOrder();
    EXPECT_EQ(doc.CountChildrenInView(), 3);
    EXPECT_EQ(doc.Row(p)->childCount, 2);
    EXPECT_EQ(doc.Row(x)->childCount, 0);
}

TEST_F(ViewTest, FilterViewByKindLevelAndQuantity)
{
    const int parent = Item(0, -1, 0);   // children, standard quantity 0: kept
    const int leaf = Item(1, parent, 0); // no children, standard quantity 0: removed
    const int priced = Item(1, parent, 1);
    doc.Row(priced)->standardQuantity = fixed(10000);
    const int comment = doc.NewRow(1, parent, RowComment, 2);
    const int deep = Item(2, priced, 0);
    doc.Row(deep)->standardQuantity = fixed(10000);
    doc.BuildTreeOrder(1, 0);
    EXPECT_EQ(doc.FilterView(2, 6), 3);
    EXPECT_EQ(View(), (std::vector<int>{parent, priced, deep}));
    doc.BuildTreeOrder(1, 0);
    EXPECT_EQ(doc.FilterView(0, 1), 3);
    EXPECT_EQ(View(), (std::vector<int>{parent, leaf, priced}));
    (void)comment;
}

// How a random tree is drawn.
enum class Shape {
    LeafTies,    // equal sequences only among rows without children
    AnyTies,     // equal sequences anywhere, also among parents
    HiddenParts, // whole subtrees hidden, some leaves freed
    Damaged,     // single hidden rows, wrong levels, parents that are free
};

struct RandomTree {
    int rows;
    int sequenceSpan;
    Shape shape;
};

// Rows under random earlier item rows (or at the top), with sequences drawn
// from 0 .. sequenceSpan - 1, some rows marked; then changed by the shape.
void DrawTree(KojiEstim& doc, const RandomTree& tree, std::mt19937& random)
{
    std::vector<int> ids;
    auto draw = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    for (int k = 0; k < tree.rows; ++k) {
        int parent = -1;
        if (!ids.empty() && draw(8) != 0) {
            parent = ids[static_cast<std::size_t>(draw(static_cast<int>(ids.size())))];
            if (doc.Row(parent)->level >= KojiEstim::kMaxLevel || doc.Row(parent)->kind != RowItem)
                parent = -1;
        }
        const int level = parent < 0 ? 0 : doc.Row(parent)->level + 1;
        const int id = doc.NewRow(level, parent, draw(6) == 0 ? RowComment : RowItem, draw(tree.sequenceSpan));
        ASSERT_GE(id, 0);
        doc.Row(id)->marked = draw(10) == 0;
        ids.push_back(id);
    }
    std::vector<int> children(static_cast<std::size_t>(doc.RowCount()), 0);
    for (int id : ids)
        if (doc.Row(id)->parentId >= 0)
            ++children[static_cast<std::size_t>(doc.Row(id)->parentId)];
    auto hasChildren = [&children](int id) { return children[static_cast<std::size_t>(id)] > 0; };
    switch (tree.shape) {
    case Shape::LeafTies:
        for (int id : ids)
            if (hasChildren(id))
                doc.Row(id)->sequence = tree.sequenceSpan + id;
        break;
    case Shape::AnyTies: break;
    case Shape::HiddenParts:
        for (int id : ids) {
            const int parent = doc.Row(id)->parentId;
            if (hasChildren(id))
                doc.Row(id)->sequence = tree.sequenceSpan + id;
            if ((parent >= 0 && doc.Row(parent)->hidden) || draw(15) == 0)
                doc.Row(id)->hidden = 1; // parents come before their rows
            else if (!hasChildren(id) && draw(10) == 0)
                doc.Row(id)->Clear();
        }
        break;
    case Shape::Damaged:
        for (int id : ids) {
            const int what = draw(40);
            if (what == 0)
                doc.Row(id)->hidden = 1;
            else if (what == 1)
                doc.Row(id)->level += 1;
            else if (what == 2)
                doc.Row(id)->Clear(); // its rows lose their parent
        }
        break;
    }
    doc.NoteRowEdit();
}

// The full, child, subtree and marked orders are those of the comparison
// sort, with rows of equal sequence in the same order and the same spare
// ids, on small trees and on trees long enough for the sort's pre-shuffle.
TEST_F(ViewTest, OrdersAreThoseOfTheComparisonSortOnRandomTrees)
{
    const RandomTree trees[] = {
        {40, 3, Shape::LeafTies},    {40, 3, Shape::AnyTies},       {40, 1000, Shape::AnyTies},
        {40, 3, Shape::HiddenParts}, {40, 3, Shape::Damaged},       {2500, 4, Shape::LeafTies},
        {2500, 50, Shape::AnyTies},  {2500, 4, Shape::HiddenParts}, {2500, 4, Shape::Damaged},
    };
    for (const RandomTree& tree : trees) {
        for (unsigned seed = 1; seed <= (tree.rows > 1000 ? 3u : 30u); ++seed) {
            SCOPED_TRACE(testing::Message() << tree.rows << " rows, span " << tree.sequenceSpan << ", shape "
                                            << static_cast<int>(tree.shape) << ", seed " << seed);
            KojiEstim drawn;
            drawn.Clear();
            drawn.BuildChildOrder(-1, 1);
            std::mt19937 draw(seed);
            DrawTree(drawn, tree, draw);

            drawn.BuildFullOrder();
            EXPECT_EQ(SlotsOf(drawn), ReferenceFullOrder(drawn));
            ExpectChildOrdersOfEveryParent(drawn);
            drawn.BuildMarkedOrder();
            EXPECT_EQ(SlotsOf(drawn), ReferenceMarkedOrder(drawn));
            for (int top = 0; top < drawn.RowCount(); top += drawn.RowCount() / 7 + 1) {
                drawn.BuildSubtreeOrder(top, 1);
                EXPECT_EQ(SlotsOf(drawn), ReferenceSubtreeOrder(drawn, top)) << "below row " << top;
            }
        }
    }
}

// A small tree: a (a1 (x), a2) and b (b1, a subtotal), the full order kept.
class KeptOrderTest : public sorvi::estimate::test::RowTreeTest {
protected:
    void Tree()
    {
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
        a = Add(-1, 0);
        b = Add(-1, 1);
        a1 = Add(a, 0);
        a2 = Add(a, 1);
        b1 = Add(b, 0);
        x = Add(a1, 0);
        Add(b, 1, RowSubtotal);
    }
    int a = -1, b = -1, a1 = -1, a2 = -1, b1 = -1, x = -1;
    sorvi::test::TempFolder folder{"kept-order"};
};

// Every edit of the document counts itself, so the full order built after
// it is built anew from the edited rows and not given back as kept, and the
// child orders after it see the edited rows.
TEST_F(KeptOrderTest, EveryEditShowsInTheNextFullOrder)
{
    const auto file = folder.Path() / "tree.qzDat";
    struct Edit {
        const char* name;
        std::function<void()> prepare; // before the order is kept
        std::function<void()> edit;
    };
    auto nothing = [] {};
    const Edit edits[] = {
        {"NewRow", nothing, [&] { doc.NewRow(0, -1, RowItem, -1); }},
        {"NewRowId", nothing, [&] { doc.NewRowId(); }},
        {"InsertRow", nothing,
         [&] {
             doc.BuildChildOrder(a, 1);
             doc.InsertRow(0, 1, a);
         }},
        {"MoveViewRowDown", nothing,
         [&] {
             doc.BuildChildOrder(a, 1);
             doc.MoveViewRowDown(0);
         }},
        {"MoveViewRowUp", nothing,
         [&] {
             doc.BuildChildOrder(a, 1);
             doc.MoveViewRowUp(1);
         }},
        {"ShiftSiblings", nothing, [&] { doc.ShiftSiblings(a2, -5); }},
        {"RepairLinks",
         [&] {
             doc.Row(x)->level = 4;
             doc.NoteRowEdit();
         },
         [&] { doc.RepairLinks(); }},
        {"SetHiddenAll", nothing, [&] { doc.SetHiddenAll(1); }},
        {"RenumberChildren", [&] { doc.ShiftSiblings(a1, 3); }, [&] { doc.RenumberChildren(a); }},
        {"BuildTreeOrder renumbering", [&] { doc.ShiftSiblings(a1, 3); }, [&] { doc.BuildTreeOrder(1, 1); }},
        {"FilterViewByVendor", nothing, [&] { doc.FilterViewByVendor(""); }},
        {"RestoreSequences",
         [&] {
             doc.SaveSequences();
             doc.ShiftSiblings(a2, -5);
         },
         [&] { doc.RestoreSequences(); }},
        {"Clear", nothing, [&] { doc.Clear(); }},
        {"ClearRows", nothing, [&] { doc.ClearRows(); }},
        {"GrowPool", nothing, [&] { doc.GrowPool(7); }},
        {"ReadRowsFromText", nothing,
         [&] { EXPECT_EQ(doc.ReadRowsFromText(doc.Row(x)->FormatLine() + "\n", 1, b, 0, 1, nullptr), 1); }},
        {"ReadRows from a file", nothing,
         [&] {
             std::FILE* rows = std::tmpfile();
             ASSERT_NE(rows, nullptr);
             std::fputs((doc.Row(x)->FormatLine() + "\n").c_str(), rows);
             std::rewind(rows);
             EXPECT_EQ(doc.ReadRows(rows, 1, b, 0, 1, nullptr), 1);
             std::fclose(rows);
         }},
        {"ReadRows from the clipboard",
         [&] {
             sorvi::io::MemoryStream stream;
             stream.Write(doc.Row(x)->FormatLine() + "\n");
             ASSERT_TRUE(ClipboardPutStream(stream, sorvi::clip::kEstimDataFormat));
         },
         [&] { EXPECT_EQ(doc.ReadRows(nullptr, 1, b, 0, 1, nullptr), 1); }},
        {"Load",
         [&] {
             ASSERT_EQ(doc.Save(file), 1);
             doc.NewRow(0, -1, RowItem, 9);
         },
         [&] { EXPECT_EQ(doc.Load(file), 1); }},
        {"Save", [&] { doc.ShiftSiblings(a1, 3); }, [&] { EXPECT_EQ(doc.Save(file), 1); }},
        {"PasteSimpleText", [&] { PutText("1\tpasted\n"); }, [&] { doc.PasteSimpleText(1, a, 0); }},
        {"UpdateSameItems",
         [&] {
             doc.Row(a1)->isBreakdownSheet = 1;
             doc.Row(a1)->breakdownQuantity = fixed(10000);
             std::strcpy(doc.Row(a1)->itemCode, "K1");
             std::strcpy(doc.Row(b1)->itemCode, "K1");
         },
         [&] {
             doc.BuildChildOrder(a1, 1);
             doc.UpdateSameItems();
         }},
        {"RecalculateAll making a labour-rate row", [&] { doc.Row(x)->LabourAmountsToWrite()[0] = fixed(5000); },
         [&] { doc.RecalculateAll(); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Tree();
        edit.prepare();
        ExpectEditShowsInFullOrder(doc, edit.edit);
        Tree();
        edit.prepare();
        ExpectEditShowsInChildOrders(doc, edit.edit);
    }
}

class VendorFilterTest : public ViewTest {
protected:
    void TearDown() override
    {
        std::filesystem::remove(BUNRUI::VendorFile(folder, folder));
        ViewTest::TearDown();
    }
    void LoadVendors(const char* text)
    {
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

    EXPECT_EQ(doc.FilterViewByVendor("V2"), 3);
    EXPECT_EQ(View(), (std::vector<int>{mid, top, item}));
    for (int hidden : {other, subtotal, noVendor})
        EXPECT_EQ(doc.Row(hidden)->hidden, 1);
    for (int shown : {top, mid, item})
        EXPECT_EQ(doc.Row(shown)->hidden, 0);
    doc.BuildSubtreeOrder(-1, 1);
    EXPECT_EQ(doc.Used, 3);

    // An empty code collects the items without a known vendor: empty codes,
    // and codes the master does not hold exactly ("v2" only matched V2
    // without regard to case).
    EXPECT_EQ(doc.FilterViewByVendor(""), 4);
    EXPECT_EQ(View(), (std::vector<int>{top, mid, item, noVendor}));
    EXPECT_EQ(doc.Row(other)->hidden, 1);
}

// The filter hides rows, a save under it shows them and hides them again,
// lifting it gives the rows their sequences back: each time the next full
// order is built from the rows as they are.
TEST_F(VendorFilterTest, FilterEditsShowInTheNextFullOrder)
{
    LoadVendors("V1,Vendor one\n");
    const int p = Item(0, -1, 0);
    const int a = Item(1, p, 0, "V1");
    Item(1, p, 1);
    const int c = Item(1, p, 2, "V1");
    doc.SetVendorFilter("V1");
    ExpectEditShowsInFullOrder(doc, [&] { EXPECT_EQ(doc.FilterViewByVendor("V1"), 3); });
    doc.BuildChildOrder(p, 1);
    doc.MoveViewRowDown(0); // c before a
    ExpectEditShowsInFullOrder(doc, [&] { ASSERT_EQ(doc.Save(folder / "filtered.qzDat"), 1); });
    EXPECT_EQ(View(), (std::vector<int>{p, c, a}));
    ExpectEditShowsInFullOrder(doc, [&] { doc.SetVendorFilter(""); });
    EXPECT_EQ(doc.Row(a)->sequence, 0);
    std::filesystem::remove(folder / "filtered.qzDat");
}

TEST_F(VendorFilterTest, ActiveFilterKeepsChildCountsAndRenumbersHiddenSiblings)
{
    LoadVendors("V1,Vendor one\n");
    const int p = Item(0, -1, 0);
    const int a = Item(1, p, 5, "V1");
    const int b = Item(1, p, 9);
    doc.Row(b)->hidden = 1;
    std::strcpy(doc.vendorFilterCode, "V1");
    ASSERT_TRUE(doc.VendorFilterActive());
    doc.Row(p)->childCount = 2;
    doc.RepairLinks();
    EXPECT_EQ(doc.Row(p)->childCount, 2); // the hidden child is not counted, so counts stay
    doc.RenumberChildren(p);
    EXPECT_EQ(doc.Row(a)->sequence, 0);
    EXPECT_EQ(doc.Row(b)->sequence, 1);
    EXPECT_EQ(View(), (std::vector<int>{a}));
    std::strcpy(doc.vendorFilterCode, "NOPE");
    EXPECT_FALSE(doc.VendorFilterActive());
}

} // namespace
