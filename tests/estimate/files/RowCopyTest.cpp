/*
 * Tests that copying estimate rows puts the row lines, then item-name records for the item path
 * codes they use, then one NUL byte, into both the estimate clipboard format and the text format,
 * and optionally into a file. The RowCopyTest fixture builds coded rows on the RowTreeTest
 * document and sets the view. Each test then calls CopyViewToClipboard or CopyRowsToClipboard and
 * compares the bytes with lines built by FormatLine. The tests also check that codes lent to rows
 * are not kept while the pathCodeLent flag remains, that failed file writes are reported in a
 * message box, and that a clipboard held by another program makes the copy return 0. A seeded
 * round trip copies random subtrees and reads them into a fresh document.
 */
#include "common/clipboard/ClipboardStream.h"
#include "estimate/document/KojiEstim.h"
#include "tests/support/FileWriteFailure.h"
#include "platform/Services.h"
#include "tests/estimate/RowTreeSupport.h"
#include "tests/support/TempFolder.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::RowTreeTest;
using sorvi::test::ReadWholeFile;
using sorvi::test::TempFolder;

class RowCopyTest : public RowTreeTest {
protected:
    // Adds an item row and sets its item code and stored path code. name2 gets the name plus an
    // apostrophe ("Walls" gives "Walls'") so that the expected name records show name and name2
    // apart. Returns the new row id.
    int Coded(int parent, int sequence, const char* itemCode, const char* pathCode, const char* name)
    {
        const int id = Add(parent, sequence, RowItem, name);
        std::strcpy(doc.Row(id)->itemCode, itemCode);
        doc.Row(id)->itemPathCode.SetCut(pathCode);
        doc.Row(id)->name2.SetCut((std::string(name) + "'").c_str());
        return id;
    }
    // Replaces the document's view list with ids, in the given order; CopyViewToClipboard copies
    // the rows of this list.
    void ViewOf(std::vector<int> ids)
    {
        doc.IndexIterator::Clear();
        for (int id : ids)
            doc.Append(id);
    }
    // The row line a row gives with another item path code.
    std::string LineWithPath(int id, const char* pathCode)
    {
        // Works on a copy of the row struct, so the document's own row keeps its stored code.
        KojiEstim_Tag copy = *doc.Row(id);
        copy.itemPathCode.SetCut(pathCode);
        return copy.FormatLine();
    }
    // One expected item-name record: the tag, path code, name and name2, separated by tabs and
    // ended by a newline.
    static std::string NameLine(const char* code, const char* name, const char* name2)
    {
        return std::string("ItemName\t") + code + "\t" + name + "\t" + name2 + "\n";
    }
    static std::string Copied() { return ClipboardBytes(sorvi::clip::kEstimDataFormat); }
};

TEST_F(RowCopyTest, ACopyFromTheItemMasterLendsThePathOfTheLevelsAbove)
{
    // Three nested rows with item codes A, 01 and 007 and no stored path codes. Copying only the
    // leaf lends it the path built from its ancestors' codes joined by '-': "A", then "A-01".
    const int grandparent = Coded(-1, 0, "A", "", "Works");
    const int parent = Coded(grandparent, 0, "01", "", "Walls");
    const int row = Coded(parent, 0, "007", "", "Plaster");
    ViewOf({row});
    TempFolder folder("rowcopy");
    const auto file = folder / "EstimTempData.txt";

    EXPECT_EQ(doc.CopyViewToClipboard(file), 1);
    // The leaf line carries "A-01", and records follow for each lent level, nearest ancestor
    // first, then the closing NUL. The text format and the file must hold the same bytes.
    const std::string expected = LineWithPath(row, "A-01") + "\n" + NameLine("A-01", "Walls", "Walls'") +
                                 NameLine("A", "Works", "Works'") + std::string(1, '\0');
    EXPECT_EQ(Copied(), expected);
    EXPECT_EQ(ClipboardBytes(sorvi::clip::kTextFormat), expected);
    EXPECT_EQ(ReadWholeFile(file), expected);
    // The row keeps no code; the flag stays until the next copy.
    EXPECT_STREQ(doc.Row(row)->itemPathCode, "");
    EXPECT_EQ(doc.Row(row)->pathCodeLent, 1);
    EXPECT_EQ(line.events.back(), "");

    // A copy of the whole branch: each row's code counts for the rows
    // below it.
    doc.BuildTreeOrder(1, 0);
    EXPECT_EQ(doc.CopyViewToClipboard({}), 1);
    EXPECT_EQ(Copied(), LineWithPath(grandparent, "") + "\n" + LineWithPath(parent, "A") + "\n" +
                            LineWithPath(row, "A-01") + "\n" + NameLine("A", "Works", "Works'") +
                            NameLine("A-01", "Walls", "Walls'") + std::string(1, '\0'));
    // Only rows that were lent a code in this copy keep the flag. The grandparent, which got an
    // empty path, is back to 0.
    EXPECT_EQ(doc.Row(grandparent)->pathCodeLent, 0);
    EXPECT_EQ(doc.Row(parent)->pathCodeLent, 1);
    EXPECT_STREQ(doc.Row(parent)->itemPathCode, "");
}

TEST_F(RowCopyTest, StoredPathCodesBringTheirRecords)
{
    // Item-master records for X, X-Y and Q. Q is never referenced and must not appear in the copy.
    // These records have an empty name2.
    AddItemParent("X", "Xname");
    AddItemParent("X-Y", "XYname");
    AddItemParent("Q", "Qname");
    // The ancestor stores X-Y and has item code 5, so the leaf is lent "X-Y-5". The records are
    // the master entries for each prefix, X and X-Y, then X-Y-5 built from the ancestor row's own
    // names.
    const int ancestor = Coded(-1, 0, "5", "X-Y", "Group");
    const int row = Coded(ancestor, 0, "9", "", "Item");
    const int own = Coded(-1, 1, "", "X-Y", "Own");
    ViewOf({row});
    EXPECT_EQ(doc.CopyViewToClipboard({}), 1);
    EXPECT_EQ(Copied(), LineWithPath(row, "X-Y-5") + "\n" + NameLine("X", "Xname", "") + NameLine("X-Y", "XYname", "") +
                            NameLine("X-Y-5", "Group", "Group'") + std::string(1, '\0'));

    // A row with its own code takes its chain along, shortest code first.
    ViewOf({own});
    // A row with a stored code and no item code is written unchanged; only the records of its
    // chain follow.
    EXPECT_EQ(doc.CopyViewToClipboard({}), 1);
    EXPECT_EQ(Copied(), doc.Row(own)->FormatLine() + "\n" + NameLine("X", "Xname", "") + NameLine("X-Y", "XYname", "") +
                            std::string(1, '\0'));
    EXPECT_STREQ(doc.Row(own)->itemPathCode, "X-Y");
    // Nothing was lent here, so the flag stays 0 and the stored code is kept.
    EXPECT_EQ(doc.Row(own)->pathCodeLent, 0);
}

TEST_F(RowCopyTest, RowsWithoutCodesAndEmptyViews)
{
    // With no codes anywhere, nothing is lent and no name records follow the line.
    const int top = Coded(-1, 0, "", "", "Top");
    const int mid = Coded(top, 0, "", "", "Mid");
    const int row = Coded(mid, 0, "", "", "Row");
    ViewOf({row});
    EXPECT_EQ(doc.CopyViewToClipboard({}), 1);
    EXPECT_EQ(Copied(), doc.Row(row)->FormatLine() + "\n" + std::string(1, '\0'));
    EXPECT_EQ(doc.Row(row)->pathCodeLent, 0);

    ViewOf({});
    // An empty view still counts as a successful copy and puts only the NUL.
    EXPECT_EQ(doc.CopyViewToClipboard({}), 1);
    EXPECT_EQ(Copied(), std::string(1, '\0'));
}

TEST_F(RowCopyTest, TheCopyFileIsWrittenWholeOrReported)
{
    // Collects the message boxes the copy shows in boxes, so the test can count and read them.
    sorvi::platform::ScopedRecordingServices services;
    const int row = Coded(-1, 0, "", "", "Row");
    ViewOf({row});

    // A file that cannot be created is passed over; the clipboard is still set.
    TempFolder folder("rowcopy");
    // The folder "missing" is never created, so the file cannot be opened. This is not reported,
    // and the copy still returns 1.
    EXPECT_EQ(doc.CopyViewToClipboard(folder / "missing" / "EstimTempData.txt"), 1);
    EXPECT_EQ(services.boxes->Count(), 0u);
    EXPECT_EQ(Copied(), doc.Row(row)->FormatLine() + "\n" + std::string(1, '\0'));

    // A write that fails (the file size limit) leaves the old file and says so.
    const auto file = folder / "EstimTempData.txt";
    // Existing content, to show that the failed write leaves the file as it was.
    sorvi::test::WriteWholeFile(file, "old");
    {
        // Writes fail only while this object lives. The block closes it before the file is read
        // back.
        sorvi::test::FileWriteFailure failure(8);
        ASSERT_TRUE(failure.Installed());
        EXPECT_EQ(doc.CopyViewToClipboard(file), 1);
    }
    EXPECT_EQ(ReadWholeFile(file), "old");
    ASSERT_EQ(services.boxes->Count(), 1u);
    // The failure is reported in one box with this caption and some explanatory text.
    EXPECT_EQ(services.boxes->Shown()[0].caption, "Sorvi 見積書の保存"_sj);
    EXPECT_FALSE(services.boxes->Shown()[0].text.empty());
}

TEST_F(RowCopyTest, ACopyReplacesTheWholeClipboardOrFails)
{
    const int row = Coded(-1, 0, "", "", "Row");
    const std::string expected = doc.Row(row)->FormatLine() + "\n" + std::string(1, '\0');
    // Another program's data on the clipboard; it must be gone after the copy, so the copy empties
    // the clipboard first.
    const auto html = PutOtherProgramsCopy();
    ViewOf({row});
    EXPECT_EQ(doc.CopyViewToClipboard({}), 1);
    EXPECT_FALSE(ClipboardHolds(html));
    EXPECT_EQ(ClipboardBytes(sorvi::clip::kTextFormat), expected);
    EXPECT_EQ(Copied(), expected);

    // Another program holds the clipboard over both attempts: the copy fails.
    TIndexIterator ids(4);
    ids.Append(row);
    // The other program keeps the clipboard for two open attempts, so both the view copy and the
    // list copy must return 0. The streamed flag shows which one failed.
    for (const bool listed : {false, true}) {
        clipboard.HoldOpenByOtherProgram(2);
        EXPECT_EQ(listed ? doc.CopyRowsToClipboard(ids) : doc.CopyViewToClipboard({}), 0) << listed;
    }
}

TEST_F(RowCopyTest, CopyRowsPutsTheListInTreeOrder)
{
    const int a = Coded(-1, 0, "", "", "a");
    const int b = Coded(-1, 1, "", "", "b");
    const int a1 = Coded(a, 0, "", "", "a1");
    const int a2 = Coded(a, 1, "", "", "a2");
    const int b1 = Coded(b, 0, "", "", "b1");
    // The editor's range: the level's rows completed level by level.
    TIndexIterator ids(16);
    ids.Append(a);
    ids.Append(b);
    // SortByLevel completes a and b with their descendants, level by level, giving five ids.
    ASSERT_EQ(doc.SortByLevel(ids), 5);
    EXPECT_EQ(doc.CopyRowsToClipboard(ids), 1);
    // The copy reorders the list depth first, parent before children, and makes that order the
    // view.
    EXPECT_EQ(View(), (std::vector<int>{a, a1, a2, b, b1}));
    std::string expected;
    for (int id : {a, a1, a2, b, b1})
        expected += doc.Row(id)->FormatLine() + "\n";
    EXPECT_EQ(Copied(), expected + std::string(1, '\0'));
    // New rows can still be had afterwards.
    EXPECT_GE(doc.NewRowId(), 0);
}

// A random estimate: items with children, priced items, expenses, comments
// and discounts, item codes on every row and item path codes with their
// records on some level-0 rows.
class RowCopyRoundTripTest : public RowCopyTest, public testing::WithParamInterface<unsigned> {
protected:
    // Builds count rows. Each row goes under a random earlier row that may have children, except
    // about one in eight, which goes to level 0. Half of the time the parent is one of the four
    // newest such rows, which makes branches deeper. Sequences are drawn from 0 to 49, so siblings
    // can share one; TreeOf's stable sort then keeps id order.
    void Generate(std::mt19937& random, int count)
    {
        AddItemParent("P1", "Group one");
        AddItemParent("P1-Q", "Group one Q");
        std::vector<int> parents;
        for (int k = 0; k < count; ++k) {
            int parent = -1;
            if (!parents.empty() && random() % 8 != 0) {
                // Half of the time one of the newest parents: deeper branches.
                const std::size_t recent = std::min<std::size_t>(parents.size(), 4);
                parent =
                    random() % 2 ? parents[parents.size() - 1 - random() % recent] : parents[random() % parents.size()];
            }
            const int level = parent < 0 ? 0 : doc.Row(parent)->level + 1;
            // Only rows below kMaxLevel can get children, and only a third of those are chosen to.
            const bool canHaveChildren = level < KojiEstim::kMaxLevel && random() % 3 == 0;
            static constexpr RowKind leafKinds[] = {RowItem, RowItem, RowItem, RowExpense, RowComment, RowDiscount};
            const RowKind kind = canHaveChildren ? RowItem : leafKinds[random() % 6];
            const int id = Add(parent, static_cast<int>(random() % 50), kind);
            KojiEstim_Tag* row = doc.Row(id);
            row->name.SetCut(std::string(k % 2 ? "\x8d\x80\x96\xda" : "row ") + std::to_string(k));
            std::snprintf(row->itemCode, sizeof row->itemCode, "C%u", static_cast<unsigned>(random() % 40));
            // Only level-0 rows store a path code, and both codes are registered as item parents
            // above.
            if (level == 0 && random() % 3 == 0)
                row->itemPathCode.SetCut(random() % 2 ? "P1" : "P1-Q");
            // fixed holds value times 10000, so quantities get up to two decimals (12345 * 100 is
            // 123.45) and unit prices are whole. The budget price is 80 % of the standard price:
            // 1500 becomes 1200.
            const fixed quantity = static_cast<fixed>(random() % 100000) * 100;
            row->budgetQuantity = row->standardQuantity = row->submittedQuantity = quantity;
            row->standardUnitPrice = static_cast<fixed>(random() % 50000) * 10000;
            row->budgetUnitPrice = row->standardUnitPrice / 10000 * 8000;
            row->submittedUnitPrice = row->standardUnitPrice;
            if (kind == RowDiscount)
                row->budgetAmount = row->standardAmount = row->submittedAmount = -Yen(random() % 1000);
            if (canHaveChildren) {
                parents.push_back(id);
                if (random() % 4 == 0) {
                    row->isBreakdownSheet = 1;
                    row->breakdownQuantity = fixed(20000);
                }
            }
        }
        // Builds the order and recalculates every total, so the source lines hold calculated
        // amounts.
        doc.BuildFullOrder();
        doc.RecalculateSubtree(-1, nullptr, nullptr, 1);
    }
    static constexpr fixed Yen(long long yen) { return fixed::FromUnits(yen); }

    // The rows below and including root, depth first in sibling order.
    static std::vector<int> TreeOf(const KojiEstim& d, int root)
    {
        // Depth first with an explicit stack. Children are found by scanning all in-use rows,
        // sorted by sequence, and pushed in reverse so that the lowest sequence is popped first.
        std::vector<int> order;
        std::vector<int> stack{root};
        while (!stack.empty()) {
            const int id = stack.back();
            stack.pop_back();
            order.push_back(id);
            std::vector<int> children;
            for (int c = 0; c < d.RowCount(); ++c)
                if (d.Row(c)->inUse && d.Row(c)->parentId == id)
                    children.push_back(c);
            std::stable_sort(children.begin(), children.end(),
                             [&d](int a, int b) { return d.Row(a)->sequence < d.Row(b)->sequence; });
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return order;
    }
    static std::string LineWithoutPath(const KojiEstim_Tag& row)
    {
        // Paths are compared on their own through ItemPathCode, so the line comparison leaves the
        // stored path code out.
        KojiEstim_Tag copy = row;
        copy.itemPathCode.Clear();
        return copy.FormatLine();
    }
};

TEST_P(RowCopyRoundTripTest, CopyThenPasteGivesBackTheSubtree)
{
    std::mt19937 random(GetParam());
    Generate(random, 150);
    std::size_t copiedRows = 0;
    for (int trial = 0; trial < 8; ++trial) {
        // Mostly rows with a breakdown, now and then any row.
        int root = -1;
        while (root < 0) {
            const int id = static_cast<int>(random() % static_cast<unsigned>(doc.RowCount()));
            if (doc.Row(id)->inUse && (trial % 4 == 3 || doc.Row(id)->childCount > 0))
                root = id;
        }
        const std::vector<int> original = TreeOf(doc, root);
        copiedRows += original.size();
        std::vector<std::string> originalKeys;
        for (int id : original)
            originalKeys.push_back(doc.ItemPathCode(id)->code);

        TIndexIterator range(16);
        range.Append(root);
        // Completes the range to the whole subtree; the Used check below confirms it.
        doc.SortByLevel(range);
        ASSERT_EQ(doc.CopyRowsToClipboard(range), 1);
        ASSERT_EQ(range.Used, static_cast<int>(original.size()));

        // Pasted at the same depth under placeholders in another document.
        KojiEstim target;
        target.Clear();
        target.BuildChildOrder(-1, 1);
        int parent = -1;
        // One placeholder row per level above the root, so the pasted rows land at the root's own
        // level.
        for (int level = 0; level < doc.Row(root)->level; ++level)
            parent = target.NewRow(level, parent, RowItem, 0);
        std::vector<int> added;
        ASSERT_EQ(target.ReadRows(nullptr, doc.Row(root)->level, parent, 100000, 1, &added),
                  static_cast<int>(original.size()));
        // Links, order and totals are rebuilt, so that calculated fields compare equal with the
        // source.
        target.RepairLinks();
        target.BuildFullOrder();
        target.RecalculateSubtree(-1, nullptr, nullptr, 1);

        // Both TreeOf lists are in the same depth-first order, so rows are paired by position.
        const std::vector<int> pasted = TreeOf(target, added.front());
        ASSERT_EQ(pasted.size(), original.size());
        for (std::size_t k = 0; k < original.size(); ++k) {
            EXPECT_EQ(LineWithoutPath(*target.Row(pasted[k])), LineWithoutPath(*doc.Row(original[k])))
                << "row " << k << " of the copy of " << root;
            // The item path survives: lent codes stand for the levels above.
            EXPECT_EQ(std::string(target.ItemPathCode(pasted[k])->code), originalKeys[k]);
        }
        // The source lends nothing for good.
        for (int id : original)
            EXPECT_EQ(doc.Row(id)->pathCodeLent == 0 || doc.Row(id)->itemPathCode[0] == '\0', true);
    }
    // At least 60 rows over the eight trials, so most trials copied real branches and not single
    // rows.
    EXPECT_GT(copiedRows, 60u); // the trials copied whole branches
}

// Fixed seeds keep each generated estimate the same on every run.
INSTANTIATE_TEST_SUITE_P(Seeds, RowCopyRoundTripTest, testing::Values(1u, 2u, 3u, 4u, 5u));

} // namespace
