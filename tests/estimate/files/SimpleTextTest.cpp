/*
 * Tests the simple text export and import. CopyViewAsSimpleText writes a header line with the
 * project name, a line of column titles and one twelve-field tab-separated line per view row to
 * the text clipboard, ended by a newline and a NUL. PasteSimpleText reads such lines back under a
 * given parent, placing the rows by their level fields. The fixture splits the clipboard into
 * lines and fields and lists the live rows by id. The cases cover number formatting, blanks in
 * place of tabs and line ends, form line numbers, discount rows, sibling sequences, skipped lines,
 * long lines, large pastes and a copy then paste.
 */
#include "common/clipboard/ClipboardStream.h"
#include "estimate/document/KojiEstim.h"
#include "tests/estimate/RowTreeSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::RowTreeTest;

// The expected title line, with twelve titles in the order of the fields in each row line.
constexpr const char* kTitles =
    "階層\t項目名称\t項目名称\t数量\t単位\t実行予算単価\t基準見積単価\t"_sj
    "データ行属性 (0:通常項目 1:小計 2:合計 3:経費・歩掛り行 4:コメント 5:値引き 6:消費税)\t"_sj
    "代価数量(代価表のみ)\t提出見積単価\t見積書形式行番号\t行番号"_sj;

// getline drops an empty piece at the end, so a trailing separator adds it back: "a\t" gives {"a",
// ""}, and empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

class SimpleTextTest : public RowTreeTest {
protected:
    // The clipboard text, without its NUL, as lines.
    std::vector<std::string> CopiedLines()
    {
        // Checks that the text ends in "\n\0" and strips both, so the last line adds no empty
        // entry.
        std::string text = ClipboardBytes(sorvi::clip::kTextFormat);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\0');
        text.pop_back();
        EXPECT_EQ(text.back(), '\n');
        text.pop_back();
        return Split(text, '\n');
    }
    static std::string Field(const std::string& line, int n)
    {
        // at throws on a line with fewer fields, so a short line fails the test.
        return Split(line, '\t').at(static_cast<std::size_t>(n));
    }
    // Pasted rows of a paste into an empty level-0 list, in id order.
    std::vector<int> Live() const
    {
        // All in-use rows by ascending id; in a fresh document this is the reading order of the
        // pasted lines.
        std::vector<int> ids;
        for (int id = 0; id < doc.RowCount(); ++id)
            if (doc.Row(id)->inUse)
                ids.push_back(id);
        return ids;
    }
};

TEST_F(SimpleTextTest, CopyWritesTheHeaderAndOneLinePerRow)
{
    std::strcpy(doc.header.projectName, "新庁舎"_sj);
    const int a = Priced(-1, 0, 3, 1500);
    KojiEstim_Tag* row = doc.Row(a);
    row->name.SetCut("型枠"_sj);
    row->name2.SetCut("合板"_sj);
    std::strcpy(row->unit, "m2");
    row->standardQuantity = fixed(32500);
    row->budgetUnitPrice = fixed(12000000);
    row->standardUnitPrice = fixed(15000000);
    row->submittedUnitPrice = fixed(14255000);
    row->isBreakdownSheet = 1;
    row->breakdownQuantity = fixed(20000);
    // The level field is the stored level plus one. fixed values drop trailing zeros: 32500 gives
    // "3.25" and 14255000 gives "1425.5". The breakdown quantity 20000 gives "2". The form and row
    // numbers are both 1 for a single row.
    doc.BuildTreeOrder(1, 0);

    EXPECT_EQ(doc.CopyViewAsSimpleText(), 1);
    const std::vector<std::string> lines = CopiedLines();
    ASSERT_EQ(lines.size(), 3u);
    // The fixed label, two spaces, then the project name.
    EXPECT_EQ(lines[0], std::string("Sorvi簡易ﾃｷｽﾄﾃﾞｰﾀ  新庁舎"_sj));
    EXPECT_EQ(lines[1], kTitles);
    EXPECT_EQ(lines[2], std::string("1\t型枠\t合板\t3.25\tm2\t1200\t1500\t0\t2\t1425.5\t1\t1"_sj));
}

TEST_F(SimpleTextTest, ACopyReplacesTheWholeClipboard)
{
    Priced(-1, 0, 1, 100);
    doc.BuildTreeOrder(1, 0);
    const auto html = PutOtherProgramsCopy();
    EXPECT_EQ(doc.CopyViewAsSimpleText(), 1);
    EXPECT_FALSE(ClipboardHolds(html));
    EXPECT_EQ(CopiedLines().size(), 3u);
}

// A TAB, CR or LF in a text goes out as a blank: every line keeps its
// twelve fields, and the paste gets every row back with its fields.
TEST_F(SimpleTextTest, TabsAndLineEndsInTextsAreWrittenAsBlanks)
{
    std::strcpy(doc.header.projectName, "new\n1\tproject");
    const int a = Priced(-1, 0, 2, 300);
    doc.Row(a)->name.SetCut("tab\there");
    doc.Row(a)->name2.SetCut("cr\rlf\n");
    std::strcpy(doc.Row(a)->unit, "m\t2");
    const int b = Priced(-1, 1, 3, 50);
    doc.Row(b)->name.SetCut("表\tソ\r\n"_sj);
    doc.BuildTreeOrder(1, 0);

    // The return value is the number of row lines written.
    ASSERT_EQ(doc.CopyViewAsSimpleText(), 2);
    const std::vector<std::string> lines = CopiedLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string("Sorvi簡易ﾃｷｽﾄﾃﾞｰﾀ  new 1 project"_sj));
    // Priced gave quantity 2 and 300 for all three prices, and there is no breakdown, so field 8
    // is empty.
    EXPECT_EQ(lines[2], "1\ttab here\tcr lf \t2\tm 2\t300\t300\t0\t\t300\t1\t1");
    // "\t" and "\r\n" turn into one, then two blanks, so this line still has exactly twelve
    // fields.
    EXPECT_EQ(Split(lines[3], '\t').size(), 12u);

    // A second document on the same `line`, so the paste reads the text just copied.
    KojiEstim other(&line);
    other.Clear();
    other.BuildChildOrder(-1, 1);
    ASSERT_EQ(other.PasteSimpleText(0, -1, -1), 2);
    const KojiEstim_Tag* first = other.Row(other.Items[0]);
    EXPECT_STREQ(first->name, "tab here");
    EXPECT_STREQ(first->name2, "cr lf ");
    EXPECT_STREQ(first->unit, "m 2");
    // "2" reads back as fixed(20000) and "300" as fixed(3000000).
    EXPECT_EQ(first->standardQuantity, fixed(20000));
    EXPECT_EQ(first->standardUnitPrice, fixed(3000000));
    const KojiEstim_Tag* second = other.Row(other.Items[1]);
    EXPECT_STREQ(second->name, "表 ソ  "_sj);
    EXPECT_EQ(second->standardQuantity, fixed(30000));
    EXPECT_EQ(second->budgetUnitPrice, fixed(500000));
}

TEST_F(SimpleTextTest, FormLineNumbersFollowTheLevels)
{
    // Tree: r1 above r2 and r6, r2 above r3 and r4, and r4 above r5.
    const int r1 = Add(-1, 0);
    const int r2 = Add(r1, 0);
    const int r3 = Add(r2, 0);
    const int r4 = Add(r2, 1);
    const int r5 = Add(r4, 0);
    const int r6 = Add(r1, 1);
    // Stored levels 1, 2, 2, 3, 1.
    doc.IndexIterator::Clear();
    for (int id : {r2, r3, r4, r5, r6})
        doc.Append(id);
    // Form numbers count rows against the first row's level and join levels with "--". r2 gives
    // "1", r3 "1--1", r4 "1--2", r5 "1--2--1" and r6 "2". Field 11 just counts 1 to 5.
    EXPECT_EQ(doc.CopyViewAsSimpleText(), 5);
    const std::vector<std::string> lines = CopiedLines();
    ASSERT_EQ(lines.size(), 7u);
    const std::vector<std::string> numbers{"1", "1--1", "1--2", "1--2--1", "2"};
    const std::vector<std::string> levels{"2", "3", "3", "4", "2"};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(Field(lines[k + 2], 10), numbers[k]);
        EXPECT_EQ(Field(lines[k + 2], 0), levels[k]);
        EXPECT_EQ(Field(lines[k + 2], 11), std::to_string(k + 1));
        EXPECT_EQ(Field(lines[k + 2], 8), ""); // no cost-breakdown sheet
    }

    // A row above the first row's level gets no form number.
    doc.IndexIterator::Clear();
    doc.Append(r3);
    doc.Append(r1);
    doc.CopyViewAsSimpleText();
    EXPECT_EQ(Field(CopiedLines()[3], 10), "");
}

TEST_F(SimpleTextTest, DiscountRowsTravelAsTheirAmounts)
{
    const int discount = Add(-1, 0, RowDiscount, "Nebiki");
    KojiEstim_Tag* row = doc.Row(discount);
    row->budgetAmount = row->standardAmount = row->submittedAmount = fixed(-50000000);
    row->budgetUnitPrice = fixed(123);
    row->standardUnitPrice = fixed(456);
    doc.BuildTreeOrder(1, 0);
    doc.CopyViewAsSimpleText();
    const std::string copied = CopiedLines()[2];
    // Both price fields carry the amount, -50000000 as "-5000", and not the unit prices 123 and
    // 456; the copy also writes the amount into the row's unit prices.
    EXPECT_EQ(Field(copied, 5), "-5000");
    EXPECT_EQ(Field(copied, 6), "-5000");
    EXPECT_EQ(row->budgetUnitPrice, fixed(-50000000));
    EXPECT_EQ(row->standardUnitPrice, fixed(-50000000));

    // Pasted back.
    KojiEstim other(&line);
    other.Clear();
    other.BuildChildOrder(-1, 1);
    EXPECT_EQ(other.PasteSimpleText(0, -1, -1), 1);
    const KojiEstim_Tag* pasted = other.Row(other.Items[0]);
    EXPECT_EQ(pasted->kind, RowDiscount);
    // The paste gives a discount quantity 1 in all three quantities, with every price and amount
    // equal to the discount.
    EXPECT_EQ(pasted->budgetQuantity, fixed(10000));
    EXPECT_EQ(pasted->standardQuantity, fixed(10000));
    EXPECT_EQ(pasted->submittedQuantity, fixed(10000));
    EXPECT_EQ(pasted->budgetUnitPrice, fixed(-50000000));
    EXPECT_EQ(pasted->standardUnitPrice, fixed(-50000000));
    EXPECT_EQ(pasted->submittedUnitPrice, fixed(-50000000));
    EXPECT_EQ(pasted->budgetAmount, fixed(-50000000));
    EXPECT_EQ(pasted->standardAmount, fixed(-50000000));
    EXPECT_EQ(pasted->submittedAmount, fixed(-50000000));
}

TEST_F(SimpleTextTest, PasteReadsRowsUnderTheParentAfterTheCursorRow)
{
    // Parent p has ten children with sequences 0 to 9. Their changed flags are cleared so the test
    // can see that shifting them does not mark them.
    const int p = Add(-1, 0);
    std::vector<int> siblings;
    for (int k = 0; k < 10; ++k)
        siblings.push_back(Add(p, k));
    for (int id : siblings)
        doc.Row(id)->changed = 0;
    // The first two lines yield no rows. A's kind 3 makes it an expense row, and A2's field 8
    // makes it a breakdown sheet with quantity 2.
    PutText("header line\ncolumn titles\n"
            "4\tA\tspec\t2\tm\t800\t1000\t3\n"
            "5\tA1\t\t1.5\tkg\t0\t200\t0\n"
            "5\tA2\t\t1\tkg\t0\t0\t0\t2\n"
            "4\tB\t\t3\tm\t10\t20\t0\n");
    // The arguments are level 1, parent p and sequence 4. Children after sequence 4 move up by
    // 10000, and the new level-1 rows take 5 and 6.
    EXPECT_EQ(doc.PasteSimpleText(1, p, 4), 4);

    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(doc.Row(siblings[static_cast<std::size_t>(k)])->sequence, k <= 4 ? k : k + 10000);
        EXPECT_EQ(doc.Row(siblings[static_cast<std::size_t>(k)])->changed, 0);
    }
    // The new rows are listed last in the view, in reading order.
    const std::vector<int> view = View();
    ASSERT_GE(view.size(), 4u);
    const int a = view[view.size() - 4];
    const int a1 = view[view.size() - 3];
    const int a2 = view[view.size() - 2];
    const int b = view[view.size() - 1];

    const KojiEstim_Tag* ra = doc.Row(a);
    EXPECT_STREQ(ra->name, "A");
    EXPECT_STREQ(ra->name2, "spec");
    EXPECT_EQ(ra->level, 1);
    EXPECT_EQ(ra->parentId, p);
    EXPECT_EQ(ra->sequence, 5);
    EXPECT_EQ(ra->kind, RowExpense);
    // costRate comes from the budget price over the standard one: 800 over 1000 here, 10 over 20
    // for B. Amounts are quantity times price: 2 * 800 = 1600 and 2 * 1000 = 2000.
    EXPECT_EQ(ra->costRate, fixed(800000)); // 800 / 1000
    EXPECT_EQ(ra->adjustRate, fixed(1000000));
    EXPECT_EQ(ra->submittedUnitPrice, fixed(10000000));
    EXPECT_EQ(ra->budgetAmount, fixed(16000000));
    EXPECT_EQ(ra->standardAmount, fixed(20000000));
    EXPECT_EQ(ra->submittedAmount, fixed(20000000));
    EXPECT_EQ(ra->changed, 1);

    // The counter runs on into the children and is restored after them.
    EXPECT_EQ(doc.Row(a1)->parentId, a);
    EXPECT_EQ(doc.Row(a1)->level, 2);
    EXPECT_EQ(doc.Row(a1)->sequence, 6);
    EXPECT_EQ(doc.Row(a1)->standardQuantity, fixed(15000));
    EXPECT_EQ(doc.Row(a1)->costRate, fixed(0)); // a priced item without a budget price
    EXPECT_EQ(doc.Row(a2)->sequence, 7);
    EXPECT_EQ(doc.Row(a2)->isBreakdownSheet, 1);
    EXPECT_EQ(doc.Row(a2)->breakdownQuantity, fixed(20000));
    EXPECT_EQ(doc.Row(a2)->costRate, fixed(800000)); // no prices: the default stays
    EXPECT_EQ(doc.Row(b)->parentId, p);
    // B follows A at 6, because A's children used 6 and 7 under A, not under p.
    EXPECT_EQ(doc.Row(b)->sequence, 6);
    EXPECT_EQ(doc.Row(b)->costRate, fixed(500000));
}

TEST_F(SimpleTextTest, PasteSkipsLinesThatDoNotFit)
{
    const int p = Add(-1, 0);
    // The first line, level 2, maps to the paste level 1, and later levels are taken relative to
    // it.
    PutText("2\tfirst\n"
            "4\tjump\n"       // two levels down: skipped
            "5\tjump child\n" // still jumping: skipped
            "3\tchild\n"
            "1\tabove\n" // above the paste level: skipped
            "3\tsecond child\n"
            "2\tkind 7\t\t\t\t\t\t7\n"
            "-1\tnegative\n"
            "9\ttoo deep\n"
            "2\tlast\n"
            "\n" // the end of the import
            "2\tafter the end\n");
    // Four rows are read: first, child, second child and last. The skipped "above" line does not
    // end the run, so "second child" still goes under "first".
    EXPECT_EQ(doc.PasteSimpleText(1, p, -1), 4);
    std::vector<std::string> names;
    std::vector<int> pasted;
    for (int id : Live())
        if (id != p) {
            pasted.push_back(id);
            names.push_back(std::string(doc.Row(id)->name) + "@" + std::to_string(doc.Row(id)->level));
        }
    EXPECT_EQ(names, (std::vector<std::string>{"first@1", "child@2", "second child@2", "last@1"}));
    EXPECT_EQ(doc.Row(pasted[0])->parentId, p);
    EXPECT_EQ(doc.Row(pasted[2])->parentId, pasted[0]);
    EXPECT_EQ(doc.Row(pasted[3])->parentId, p);
}

// A line of any length is a row like the others (its name cut to the
// field), and the rows after it are read too.
TEST_F(SimpleTextTest, PasteReadsOverlongLinesAndTheRowsAfterThem)
{
    // The 2500-character name is cut to kLimit - 1 characters. The level-1 lines become level 0
    // and the level-2 line becomes their child.
    const std::string longName(2500, 'n');
    PutText("1\tfirst\n"
            "1\t" +
            longName +
            "\tspec\t2\tm\t0\t300\t0\n"
            "2\tchild\n"
            "1\tlast\n");
    EXPECT_EQ(doc.PasteSimpleText(0, -1, 100000), 4);
    const std::vector<int> live = Live();
    ASSERT_EQ(live.size(), 4u);
    const KojiEstim_Tag* row = doc.Row(live[1]);
    EXPECT_EQ(std::string(row->name), longName.substr(0, decltype(row->name)::kLimit - 1));
    EXPECT_STREQ(row->name2, "spec");
    EXPECT_EQ(row->standardQuantity, fixed(20000));
    EXPECT_EQ(row->standardUnitPrice, fixed(3000000));
    EXPECT_STREQ(doc.Row(live[2])->name, "child");
    EXPECT_EQ(doc.Row(live[2])->parentId, live[1]);
    EXPECT_STREQ(doc.Row(live[3])->name, "last");
    EXPECT_EQ(doc.Row(live[3])->level, 0);
}

TEST_F(SimpleTextTest, PasteOfADeepBlockIntoATopLevel)
{
    // The first line's level, 4, becomes level 0, and the lines after it keep their offsets: 5 to
    // 1, 6 to 2, and 5 to 1 again under the first row.
    PutText("4\tdeep\n5\tdeeper\n6\tdeepest\n5\tagain\n");
    EXPECT_EQ(doc.PasteSimpleText(0, -1, 100000), 4);
    const std::vector<int> live = Live();
    ASSERT_EQ(live.size(), 4u);
    EXPECT_EQ(doc.Row(live[0])->level, 0);
    EXPECT_EQ(doc.Row(live[0])->parentId, -1);
    EXPECT_EQ(doc.Row(live[1])->level, 1);
    EXPECT_EQ(doc.Row(live[1])->parentId, live[0]);
    EXPECT_EQ(doc.Row(live[2])->parentId, live[1]);
    EXPECT_EQ(doc.Row(live[3])->parentId, live[0]);
}

TEST_F(SimpleTextTest, PasteWithoutTextChangesNoOrder)
{
    const int a = Add(-1, 0);
    const int b = Add(-1, 1);
    // With nothing to paste, the result is 0 and the existing rows keep their order.
    EXPECT_EQ(doc.PasteSimpleText(0, -1, 0), 0);
    EXPECT_LT(doc.Row(a)->sequence, doc.Row(b)->sequence);
    EXPECT_EQ(Live().size(), 2u);
}

TEST_F(SimpleTextTest, PasteMakesRoomForEveryLine)
{
    const int before = Add(-1, 0, RowItem, "before");
    const int after = Add(-1, 1, RowItem, "after");
    std::string text;
    // 10050 lines: 6700 top rows ("1") and 3350 children ("2") after every second top row.
    for (int k = 0; k < 10050; ++k)
        text += k % 3 == 2 ? "2\tchild\n" : "1\ttop\n";
    PutText(text);
    EXPECT_EQ(doc.PasteSimpleText(0, -1, 0), 10050);
    int maxPasted = 0;
    for (int id : Live())
        if (id != before && id != after && doc.Row(id)->parentId == -1)
            maxPasted = std::max(maxPasted, doc.Row(id)->sequence);
    // The row after the cursor must be moved past all 6700 pasted top-level sequences.
    EXPECT_GT(doc.Row(after)->sequence, maxPasted);
    EXPECT_EQ(doc.Row(before)->sequence, 0);
}

TEST_F(SimpleTextTest, CopyThenPasteGivesBackTheRows)
{
    // Tree: Top above Sheet (a breakdown sheet holding Part), Expense and a comment row.
    const int top = Priced(-1, 0, 1, 0);
    doc.Row(top)->name.SetCut("Top");
    const int sheet = Priced(top, 0, 2, 5000);
    doc.Row(sheet)->name.SetCut("Sheet");
    doc.Row(sheet)->isBreakdownSheet = 1;
    doc.Row(sheet)->breakdownQuantity = fixed(25000);
    const int part = Priced(sheet, 0, 3, 1000);
    doc.Row(part)->name.SetCut("Part");
    doc.Row(part)->budgetUnitPrice = fixed(7000000);
    doc.Row(part)->budgetAmount = fixed(21000000);
    doc.Row(part)->costRate = fixed(700000);
    const int expense = Priced(top, 1, 1, 300, RowExpense);
    doc.Row(expense)->name.SetCut("Expense");
    const int comment = Add(top, 2, RowComment, "Note");
    (void)comment;
    doc.BuildSubtreeOrder(top, 1);
    doc.BuildTreeOrder(0, 0);
    // The view before the copy; the loop pairs its first four rows with the last four rows of the
    // view after the paste.
    const std::vector<int> copied = View();
    ASSERT_EQ(doc.CopyViewAsSimpleText(), 4);

    // A new level-0 row whose empty child list becomes the view. The paste goes to level 1 under
    // it, after every child.
    const int holder = Add(-1, 1);
    doc.BuildChildOrder(holder, 1);
    ASSERT_EQ(doc.PasteSimpleText(1, holder, 100000), 4);
    const std::vector<int> view = View();
    const std::vector<int> pasted(view.end() - 4, view.end());
    for (std::size_t k = 0; k < 4; ++k) {
        const KojiEstim_Tag* from = doc.Row(copied[k]);
        const KojiEstim_Tag* to = doc.Row(pasted[k]);
        EXPECT_STREQ(to->name, from->name);
        EXPECT_EQ(to->kind, from->kind);
        EXPECT_EQ(to->level, from->level);
        EXPECT_EQ(to->standardQuantity, from->standardQuantity);
        EXPECT_EQ(to->budgetUnitPrice, from->budgetUnitPrice);
        EXPECT_EQ(to->standardUnitPrice, from->standardUnitPrice);
        EXPECT_EQ(to->isBreakdownSheet, from->isBreakdownSheet);
        EXPECT_EQ(to->breakdownQuantity, from->breakdownQuantity);
        // costRate is compared only for item rows without children.
        if (from->kind == RowItem && from->childCount == 0) {
            EXPECT_EQ(to->costRate, from->costRate);
        }
        const int fromParent = from->parentId;
        const int toParent = to->parentId;
        const auto at = static_cast<std::size_t>(std::find(copied.begin(), copied.end(), fromParent) - copied.begin());
        // A copied row whose parent was also copied must point to that parent's pasted row; any
        // other row must point to holder.
        EXPECT_EQ(toParent, at < copied.size() ? pasted[at] : holder);
    }
}

} // namespace
