// The order of an estimate print: the rows that print and their numbers,
// the printed lines of every group and their pages, on small estimates and
// layouts written by the layout model.
#include "printing/estimprint/PrintEstimManager.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using sorvi::estimprint::EstimPrintParam;
using sorvi::test::EstimateTree;
using sorvi::test::TempFolder;
using sorvi::test::WriteRowLayout;

// One expected line: row, sheet, kind, page, line.
struct Line {
    int row;
    int sheet;
    int kind;
    // Zero-based page index, where page 0 is the cover; in the expectations below row pages start
    // at 1 unless rows overflow the cover onto it.
    int page;
    // Zero-based line index within the page, so the last line of a 20-line page is 19.
    int line;
};

// Formats lines the same way the tests compare DumpOrderControls, one control per text line with
// five space-separated numbers, so an expected vector is checked by string equality and a mismatch
// shows up as readable text.
std::string Dump(const std::vector<Line>& lines)
{
    std::ostringstream out;
    for (const Line& l : lines)
        out << l.row << ' ' << l.sheet << ' ' << l.kind << ' ' << l.page << ' ' << l.line << '\n';
    return out.str();
}

// Each test writes its layouts into a temporary folder that the fixture owns.
class PrintEstimOrderTest : public testing::Test {
protected:
    // Writes a row layout with the given numbers of cover and following-page lines and returns its
    // path; the file name holds both counts, so asking twice for the same counts rewrites the same
    // file. A write failure is recorded but the test goes on with the path.
    std::filesystem::path Layout(int coverLines, int followingLines)
    {
        const auto path =
            folder_ / ("layout" + std::to_string(coverLines) + "-" + std::to_string(followingLines) + ".qzLay");
        EXPECT_TRUE(WriteRowLayout(path, coverLines, followingLines));
        return path;
    }
    // Fresh default options each time, so one test's changes never reach another manager.
    static EstimPrintParam Options() { return EstimPrintParam::Defaults(); }

    TempFolder folder_{"sorvi-estimprint"};
};

TEST_F(PrintEstimOrderTest, TheLayoutCountsItsRowLinesByTopEdge)
{
    EstimateTree tree;
    // Three row lines on the cover and five on each following page.
    PrintEstimManager m(tree.Doc(), Options(), Layout(3, 5));
    ASSERT_TRUE(m.LayoutLoaded());
    EXPECT_EQ(m.CoverLines(), 3);
    EXPECT_EQ(m.FollowingLines(), 5);
    EXPECT_EQ(m.CoverRows(), 1);
    // The written layout holds only submitted-quantity fields, which later lets zero submitted
    // quantities drop rows.
    EXPECT_EQ(m.LayoutFieldFlags(), PrintEstimManager::kSubmittedFieldFlag);
    // The fields were written bottom line first; their line indexes follow
    // the top edge.
    ASSERT_EQ(m.SelectPageObjects(1), 10);
    // Starts below any real top so the first field passes. Page 1 has 10 objects for its 5 lines,
    // so tops are checked to rise only among fields of insert type 28.
    int previousTop = -1;
    for (const int id : m.PageObjects()) {
        const EstimFormData& field = *m.Layout().Object(id);
        EXPECT_EQ(field.lineIndex, (field.top - 200) / 50);
        if (field.insertType == 28) {
            EXPECT_GT(field.top, previousTop);
            previousTop = field.top;
        }
    }

    // A layout path that does not exist still constructs a manager, which reports the layout as
    // not loaded.
    PrintEstimManager missing(tree.Doc(), Options(), folder_ / "none.qzLay");
    EXPECT_FALSE(missing.LayoutLoaded());
}

TEST_F(PrintEstimOrderTest, LevelZeroRowsOverflowTheCoverOntoPageOne)
{
    EstimateTree tree;
    // Fourteen level-0 rows, all under the root.
    const std::vector<int> r = tree.AddItems(-1, 14);
    PrintEstimManager m(tree.Doc(), Options(), Layout(10, 20));
    ASSERT_EQ(m.BuildPrintOrder(), 2);
    std::vector<Line> expected;
    for (int i = 0; i < 14; ++i)
        expected.push_back({r[static_cast<std::size_t>(i)], 0, 0, i < 10 ? 0 : 1, i < 10 ? i : i - 10});
    expected.push_back({r[13], 0, 4, 1, 19});
    EXPECT_EQ(m.DumpOrderControls(), Dump(expected));
    // After building, CoverRows counts both pages that sheet 0 spans.
    EXPECT_EQ(m.CoverRows(), 2);
    EXPECT_EQ(m.SheetOfPage(0), 0);
    EXPECT_EQ(m.SheetOfPage(1), 0);
    // A page past the last one has no sheet and answers -1.
    EXPECT_EQ(m.SheetOfPage(2), -1);
}

TEST_F(PrintEstimOrderTest, ACoverWithoutRowLinesStaysEmptyAndTheSummaryFollows)
{
    EstimateTree tree;
    const std::vector<int> r = tree.AddItems(-1, 3);
    // With no cover lines nothing fits on page 0, so the three rows start sheet 1 on page 1; the
    // empty cover still counts, giving 2 pages.
    PrintEstimManager m(tree.Doc(), Options(), Layout(0, 20));
    ASSERT_EQ(m.BuildPrintOrder(), 2);
    EXPECT_EQ(m.DumpOrderControls(),
              Dump({{r[0], 1, 0, 1, 0}, {r[1], 1, 0, 1, 1}, {r[2], 1, 0, 1, 2}, {r[2], 1, 4, 1, 19}}));
    EXPECT_EQ(m.CoverRows(), 0);
    EXPECT_EQ(m.SheetOfPage(0), 0); // printed with the cover's header fields alone
    EXPECT_EQ(m.SheetOfPage(1), 1);
}

TEST_F(PrintEstimOrderTest, AUnitPriceBreakdownPutsItsPerUnitAndClosingLinesAtTheBottom)
{
    EstimateTree tree;
    const int a = tree.Add(-1);
    tree.CostBreakdown(a);
    const std::vector<int> c = tree.AddItems(a, 3);
    EstimPrintParam options = Options();
    options[EstimPrintParam::PrintUnitPrice] = 1;
    PrintEstimManager m(tree.Doc(), options, Layout(0, 20));
    ASSERT_EQ(m.BuildPrintOrder(), 3);
    EXPECT_EQ(m.DumpOrderControls(), Dump({{a, 1, 0, 1, 0},
                                           {a, 1, 4, 1, 19},
                                           {c[2], 4, 1, 2, 0},
                                           {c[0], 4, 0, 2, 1},
                                           {c[1], 4, 0, 2, 2},
                                           {c[2], 4, 0, 2, 3},
                                           {c[2], 4, 2, 2, 18},
                                           {c[2], 4, 4, 2, 19}}));
    EXPECT_EQ(m.CostBreakdownRows(), std::vector<int>{a});
    // a is the only cost-breakdown row and takes number 1.
    EXPECT_EQ(m.SheetNumber(a), 1);

    // Without 代価表 the children never print and the cost-breakdown row
    // prints as an ordinary row.
    PrintEstimManager plain(tree.Doc(), Options(), Layout(0, 20));
    // Without the option the same tree needs only the cover and a's page.
    ASSERT_EQ(plain.BuildPrintOrder(), 2);
    EXPECT_EQ(plain.DumpOrderControls(), Dump({{a, 1, 0, 1, 0}, {a, 1, 4, 1, 19}}));
    // printMark lives on the document's rows, so the marks are read back from the tree itself.
    for (const int child : c)
        EXPECT_EQ(tree.Doc().Row(child)->printMark, 0);
}

TEST_F(PrintEstimOrderTest, OnUnitPriceSheetsAClosingTotalRowPrintsAsARowAndAsTheClosingLine)
{
    EstimateTree tree;
    const int a = tree.Add(-1);
    tree.CostBreakdown(a);
    const int item = tree.Add(a);
    const int total = tree.Add(a, RowTotal);
    EstimPrintParam options = Options();
    options[EstimPrintParam::PrintUnitPrice] = 1;
    PrintEstimManager m(tree.Doc(), options, Layout(0, 10));
    ASSERT_EQ(m.BuildPrintOrder(), 3);
    EXPECT_EQ(m.DumpOrderControls(), Dump({{a, 1, 0, 1, 0},
                                           {a, 1, 4, 1, 9},
                                           {total, 4, 1, 2, 0},
                                           {item, 4, 0, 2, 1},
                                           {total, 4, 0, 2, 2},
                                           {total, 4, 2, 2, 8},
                                           {total, 4, 3, 2, 9}}));
}

TEST_F(PrintEstimOrderTest, AGroupEndingInATotalRowClosesWithIt)
{
    EstimateTree tree;
    const int a = tree.Add(-1);
    const int item = tree.Add(a);
    const int total = tree.Add(a, RowTotal);
    PrintEstimManager m(tree.Doc(), Options(), Layout(0, 10));
    ASSERT_EQ(m.BuildPrintOrder(), 3);
    EXPECT_EQ(m.DumpOrderControls(),
              Dump({{a, 1, 0, 1, 0}, {a, 1, 4, 1, 9}, {total, 2, 1, 2, 0}, {item, 2, 0, 2, 1}, {total, 2, 3, 2, 9}}));
}

TEST_F(PrintEstimOrderTest, NumbersCountItemsAmongTheirSiblingsOnly)
{
    EstimateTree tree;
    const int p = tree.Add(-1);
    const int item1 = tree.Add(p);
    const int comment = tree.Add(p, RowComment);
    const int item2 = tree.Add(p);
    const int subtotal = tree.Add(p, RowSubtotal);
    const int q = tree.Add(-1);
    const int item3 = tree.Add(q);
    PrintEstimManager m(tree.Doc(), Options(), Layout(0, 20));
    m.BuildPrintOrder();
    EXPECT_EQ(m.RowNumber(p), 1);
    EXPECT_EQ(m.RowNumber(q), 2);
    EXPECT_EQ(m.RowNumber(item1), 1);
    EXPECT_EQ(m.RowNumber(comment), 0);
    // The comment gets 0 and is not counted, so item2 is 2, not 3; the subtotal also gets 0.
    EXPECT_EQ(m.RowNumber(item2), 2);
    EXPECT_EQ(m.RowNumber(subtotal), 0);
    EXPECT_EQ(m.RowNumber(item3), 1); // numbering starts again under another parent
    // One entry per printed group, listed in print order.
    EXPECT_EQ(m.GroupStarts(), (std::vector<int>{p, item1, item3}));
}

TEST_F(PrintEstimOrderTest, ZeroQuantityLeavesDropAgainstTheQuantityTheLayoutPrints)
{
    EstimateTree tree;
    const int lonely = tree.Add(-1);
    const int dropped = tree.Add(lonely);
    // Only the submitted quantity is cleared; the layout prints submitted fields, so this row
    // counts as zero.
    tree.Doc().Row(dropped)->submittedQuantity = fixed(); // budget 1, submitted 0
    const int kept = tree.Add(-1);
    const int comment = tree.Add(lonely, RowComment);
    PrintEstimManager m(tree.Doc(), Options(), Layout(0, 20)); // submitted fields only
    m.BuildPrintOrder();
    KojiEstim& doc = tree.Doc();
    EXPECT_EQ(doc.Row(dropped)->printMark, 0);
    EXPECT_EQ(doc.Row(lonely)->printMark, 0); // no other printed descendant
    // A comment alone does not keep its parent printing and drops together with it.
    EXPECT_EQ(doc.Row(comment)->printMark, 0);
    EXPECT_EQ(doc.Row(kept)->printMark, 1);
    EXPECT_EQ(m.DumpOrderControls(), Dump({{kept, 1, 0, 1, 0}, {kept, 1, 4, 1, 19}}));

    // With zero quantities kept the item prints.
    EstimPrintParam all = Options();
    all[EstimPrintParam::WithoutZeroQuantity] = 0;
    // The same document is built again; the second build rewrites printMark on its rows.
    PrintEstimManager every(doc, all, Layout(0, 20));
    every.BuildPrintOrder();
    EXPECT_EQ(doc.Row(dropped)->printMark, 1);
    EXPECT_EQ(doc.Row(lonely)->printMark, 1);
}

// A level-0 row A with three level-1 rows holding 3, 6 and 18 items: pages
// of 2 (level 0), 5 (level 1), then 5, 8 and 20 lines on breakdown sheets.
struct PackingTree {
    // Members initialise in declaration order, so tree exists before the Add calls that use it.
    EstimateTree tree;
    int a = tree.Add(-1);
    int b1 = tree.Add(a);
    int b2 = tree.Add(a);
    int b3 = tree.Add(a);
    std::vector<int> items1 = tree.AddItems(b1, 3);
    std::vector<int> items2 = tree.AddItems(b2, 6);
    std::vector<int> items3 = tree.AddItems(b3, 18);
};

TEST_F(PrintEstimOrderTest, PackingMergesShortPagesOfOneSheetWhileTheyFit)
{
    PackingTree t;
    EstimPrintParam options = Options();
    PrintEstimManager unpacked(t.tree.Doc(), options, Layout(0, 30));
    // Unpacked: the cover, a's sheet 1 page, the sheet 2 page of b1 to b3, and one sheet-3 page
    // for each of the three groups make 6.
    ASSERT_EQ(unpacked.BuildPrintOrder(), 6);

    options[EstimPrintParam::PackFewLines] = 1;
    PrintEstimManager m(t.tree.Doc(), options, Layout(0, 30));
    ASSERT_EQ(m.BuildPrintOrder(), 5);
    // A heading carries its group's last printed row.
    std::vector<Line> merged = {{t.items1[2], 3, 1, 3, 0},
                                {t.items1[0], 3, 0, 3, 1},
                                {t.items1[1], 3, 0, 3, 2},
                                {t.items1[2], 3, 0, 3, 3},
                                {t.items1[2], 3, 4, 3, 4}};
    merged.push_back({t.items2[5], 3, 1, 3, 7});
    for (int i = 0; i < 6; ++i)
        merged.push_back({t.items2[static_cast<std::size_t>(i)], 3, 0, 3, 8 + i});
    merged.push_back({t.items2[5], 3, 4, 3, 14});
    std::string dump = m.DumpOrderControls();
    // Searched for rather than compared, since the dump also holds the other pages' lines.
    EXPECT_NE(dump.find(Dump(merged)), std::string::npos) << dump;
    // The level-1 page stays alone (another sheet), the 20-line page would
    // not fit and keeps its own page, now page 4 with its closing line last.
    EXPECT_EQ(m.SheetOfPage(2), 2);
    EXPECT_EQ(m.SheetOfPage(4), 3);
    EXPECT_EQ(m.OrderControls().back().page, 4);
    EXPECT_EQ(m.OrderControls().back().line, 29);
    EXPECT_EQ(m.OrderControls().front().page, 1); // never into page 0
}

TEST_F(PrintEstimOrderTest, TheTotalLevelLimitsTheGroups)
{
    PackingTree t;
    EstimPrintParam options = Options();
    options[EstimPrintParam::TotalLevel] = 1;
    PrintEstimManager level1(t.tree.Doc(), options, Layout(0, 30));
    // Level 1 keeps only a's group: the cover and a's page.
    ASSERT_EQ(level1.BuildPrintOrder(), 2);
    EXPECT_EQ(level1.DumpOrderControls(), Dump({{t.a, 1, 0, 1, 0}, {t.a, 1, 4, 1, 29}}));

    options[EstimPrintParam::TotalLevel] = 2;
    PrintEstimManager level2(t.tree.Doc(), options, Layout(0, 30));
    ASSERT_EQ(level2.BuildPrintOrder(), 3);
    // Level 2 adds the sheet 2 page: kind 1, the three rows and kind 4 make 5 entries, besides a's
    // 2.
    EXPECT_EQ(level2.OrderControls().size(), 7u);
}

TEST_F(PrintEstimOrderTest, WithoutRowLinesOnPageOneEveryLineHasAPageOfItsOwn)
{
    EstimateTree tree;
    const std::vector<int> r = tree.AddItems(-1, 3);
    // The layout has no row fields at all, so zero quantities must be kept
    // for any item to print.
    EstimPrintParam options = Options();
    options[EstimPrintParam::WithoutZeroQuantity] = 0;
    PrintEstimManager m(tree.Doc(), options, Layout(0, 0));
    ASSERT_EQ(m.BuildPrintOrder(), 5);
    EXPECT_EQ(m.DumpOrderControls(),
              Dump({{r[0], 1, 0, 1, 0}, {r[1], 1, 0, 2, 0}, {r[2], 1, 0, 3, 0}, {r[2], 1, 4, 4, 0}}));
}

TEST_F(PrintEstimOrderTest, NothingPrintableGivesNoPagesAndNoMarksOutliveTheManager)
{
    EstimateTree tree;
    // Both rows are added with a third argument of 0, and the build finds nothing to print.
    const int a = tree.Add(-1, RowItem, 0);
    tree.Add(a, RowItem, 0);
    {
        PrintEstimManager m(tree.Doc(), Options(), Layout(5, 20));
        EXPECT_EQ(m.BuildPrintOrder(), 0);
        EXPECT_TRUE(m.OrderControls().empty());
    }

    PackingTree t;
    KojiEstim& doc = t.tree.Doc();
    {
        PrintEstimManager m(doc, Options(), Layout(5, 20));
        ASSERT_GT(m.BuildPrintOrder(), 0);
        EXPECT_EQ(doc.Row(t.a)->printMark, 1);
    }
    for (int id = 0; id < doc.RowCount(); ++id)
        EXPECT_EQ(doc.Row(id)->printMark, 0) << id;
}

} // namespace
