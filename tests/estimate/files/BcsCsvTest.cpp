/*
 * Tests the export of an estimate to a BCS CSV file and the import back. The export first turns
 * the tree order into control records, each holding a letter, a level and a row id. "P" opens a
 * group, "D" is a leaf, "A" a comment, "E" or "Q" and then "N" a flat group or a breakdown sheet,
 * "T" a group's total, and "Z" the end of the project. FormatBcsLines makes the file's lines from
 * these records, and SaveBcsCsv runs both steps, writes the file and reports through message boxes
 * and the message line. LoadBcsCsv reads lines under a chosen parent and level and rebuilds rows.
 */
#include "estimate/document/KojiEstim.h"
#include "estimate/files/BcsCsv.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "tests/estimate/ViewReference.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using sorvi::estimate::RecordingMessageLine;
using sorvi::platform::MessageIcon;
using sorvi::test::Lines;
using sorvi::test::ReadWholeFile;
using sorvi::test::TempFolder;
using sorvi::test::WriteWholeFile;

// One row as the tests compare it: its place, kind and what the file carries.
struct RowShape {
    int level;
    int kind;
    std::string name;
    // The parent row's name, empty for a row without a parent.
    std::string parent;
    std::int64_t quantity = 0; // raw fixed-point values
    std::int64_t unitPrice = 0;

    // Defaulted equality compares all six fields, so whole vectors of shapes compare with
    // EXPECT_EQ, and operator<< prints a shape when they differ.
    friend bool operator==(const RowShape&, const RowShape&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RowShape& r)
    {
        return out << r.level << "/" << r.kind << " " << r.name << " <" << r.parent << "> " << r.quantity << " x "
                   << r.unitPrice;
    }
};

class BcsCsvTest : public sorvi::estimate::test::EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // The view is set to the top level so NewRow has a shown level to add to.
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
    }

    // NewRow takes level, parent, kind and sequence; SetCut cuts the name to its field.
    int Row(int level, int parent, int kind, int sequence, const char* name)
    {
        const int id = doc.NewRow(level, parent, kind, sequence);
        doc.Row(id)->name.SetCut(name);
        return id;
    }
    // An item with budget and submitted prices (whole units x 10000).
    int Item(int level, int parent, int sequence, const char* name, std::int64_t quantity, const char* unit,
             std::int64_t budget, std::int64_t submitted = 0)
    {
        const int id = Row(level, parent, RowItem, sequence, name);
        KojiEstim_Tag* row = doc.Row(id);
        // All three quantities get the same value; only the budget and submitted unit prices are
        // set, and submitted stays 0 unless it is given.
        row->budgetQuantity = row->standardQuantity = row->submittedQuantity = fixed(quantity);
        std::strcpy(row->unit, unit);
        row->budgetUnitPrice = fixed(budget);
        row->submittedUnitPrice = fixed(submitted);
        return id;
    }

    // The small estimate of the export fixture.
    void BuildSmallEstimate()
    {
        std::strcpy(doc.header.projectName, "倉庫新築工事"_sj);
        // Raw 12345676000 is 1234567.6, which the project line writes as 1234568.
        doc.header.budgetTotal = fixed(12345676000);
        doc.header.standardTotal = fixed(14000000000);
        doc.header.submittedTotal = fixed(15000000000);
        Row(0, -1, RowComment, 0, "見積条件"_sj);
        const int g1 = Item(0, -1, 1, "仮設工事"_sj, 10000, "式"_sj, 1300000000, 1620010000);
        Item(1, g1, 0, "足場"_sj, 1000000, "m2", 12000000, 15000000);
        // Raw 100004000 is 10000.4: the file carries 10000, which reads back as 100000000 raw.
        Item(1, g1, 1, "養生, 清掃"_sj, 10000, "式"_sj, 100004000, 120005000);
        Row(1, g1, RowSubtotal, 2, "小計"_sj);
        const int g2 = Item(0, -1, 2, "躯体工事"_sj, 10000, "式"_sj, 5000000000);
        const int note = Row(1, g2, RowComment, 0, "注記: 別途"_sj);
        doc.Row(note)->remark.SetCut("要確認"_sj);
        Item(1, g2, 1, "H形鋼 \"SS400\""_sj, 25000, "t", 980000000);
        const int sg = Item(1, g2, 2, "型枠"_sj, 10000, "", 400000000);
        doc.Row(sg)->name2.SetCut("在来工法"_sj);
        Item(2, sg, 0, "合板"_sj, 300000, "m2", 8000000);
        // Raw 5333333 is 533.3333: the file carries 533, which reads back as 5330000 raw.
        Item(2, sg, 1, "桟木"_sj, 300000, "m2", 5333333);
        const int l2 = Item(1, g2, 3, "鉄筋"_sj, 12500, "t", 910000000);
        doc.Row(l2)->remark.SetCut("SD295");
        const int tax = Row(0, -1, RowTax, 3, "消費税"_sj);
        // The tax row's budget of 61234.5 is written with its decimal.
        doc.Row(tax)->budgetAmount = fixed(612345000);
        doc.Row(tax)->submittedAmount = fixed(750000000);
        doc.RepairLinks();
        doc.BuildChildOrder(-1, 1);
    }

    // Every live row in tree order.
    std::vector<RowShape> Tree(KojiEstim& d)
    {
        // Tree order puts every live row into Items, each row followed by its descendants.
        d.BuildTreeOrder(1, 0);
        std::vector<RowShape> shapes;
        for (int pos = 0; pos < d.Used; ++pos) {
            const KojiEstim_Tag* row = d.Row(d.Items[pos]);
            const std::string parent = row->parentId >= 0 ? d.Row(row->parentId)->name.c_str() : "";
            // Raw fixed-point values keep the comparisons exact.
            shapes.push_back({row->level, row->kind, row->name.c_str(), parent, row->budgetQuantity.Raw(),
                              row->budgetUnitPrice.Raw()});
        }
        return shapes;
    }
    std::vector<sorvi::platform::MessageBoxRequest> Boxes() const { return services.boxes->Shown(); }

    // Each control record as "letter level name" ("-" for the project).
    std::vector<std::string> Records(const BCSControl& control)
    {
        std::vector<std::string> records;
        for (int i = 0; i < control.Count(); ++i) {
            const tagBCSControl& r = control.At(i);
            // Records with a negative row id, the project's own, show "-" instead of a name.
            records.push_back(std::string(1, r.letter) + " " + std::to_string(r.level) + " " +
                              (r.rowId < 0 ? std::string("-") : std::string(doc.Row(r.rowId)->name)));
        }
        return records;
    }
    // The control records of the document's tree order.
    std::vector<std::string> ControlOfTree()
    {
        doc.BuildTreeOrder(1, 0);
        BCSControl control;
        // The builder gets the rows and the tree-ordered ids as a span of the first Used items.
        sorvi::estimate::BuildBcsControl(doc.rows, std::span<const int>(doc.Items, static_cast<std::size_t>(doc.Used)),
                                         control);
        return Records(control);
    }

    TempFolder temp{"sorvi-bcs"};
    sorvi::platform::ScopedRecordingServices services;
    RecordingMessageLine line;
    KojiEstim doc{&line};
};

// The expected budget file: field 1 numbers the top-level block (1 for project lines), field 8 is
// the depth, field 9 the place among siblings and field 10 the letter. Then come the name, second
// name, quantity, unit, unit price and remark; a comment carries its remark in the quantity field,
// and an empty unit is written as "-".
const std::vector<std::string> kSmallEstimateBudget = {
    R"(1,,,,,,,,,P,倉庫新築工事,,1,式,1234568,,,,)"_sj,
    R"(2,,,,,,,1,,P,仮設工事,,1,式,130000,,,,)"_sj,
    R"(2,,,,,,,2,1,D,足場,,100,m2,1200,,,,)"_sj,
    "2,,,,,,,2,2,D,\x22養生, 清掃\x22,,1,式,10000,,,,"_sj,
    "2,,,,,,,2,,T,\x22仮設工事  合計\x22,,,,,,,,"_sj,
    R"(3,,,,,,,1,,P,躯体工事,,1,式,500000,,,,)"_sj,
    "3,,,,,,,2,1,A,\x22注記: 別途\x22,,要確認,,,,,,"_sj,
    "3,,,,,,,2,2,D,\x22H形鋼 \x22\x22SS400\x22\x22\x22,,2.5,t,98000,,,,"_sj,
    R"(3,,,,,,,2,3,E,型枠,在来工法,1,-,40000,,,,)"_sj,
    R"(3,,,,,,,3,1,D,合板,,30,m2,800,,,,)"_sj,
    R"(3,,,,,,,3,2,D,桟木,,30,m2,533,,,,)"_sj,
    R"(3,,,,,,,3,3,N,型枠,在来工法,,,,,,,)"_sj,
    R"(3,,,,,,,2,4,D,鉄筋,,1.25,t,91000,SD295,,,)"_sj,
    "3,,,,,,,2,,T,\x22躯体工事  合計\x22,,,,,,,,"_sj,
    R"(4,,,,,,,1,,P,消費税,,1,式,61234.5,,,,)"_sj,
    "4,,,,,,,2,,T,\x22消費税  合計\x22,,,,,,,,"_sj,
    "1,,,,,,,,,T,\x22倉庫新築工事  合計\x22,,,,,,,,"_sj,
};

// The fixture, checked by hand: the level-0 comment and the childless
// subtotal give no line; the groups of leaves are "P" ... "T"; the second
// group holds mostly leaves and one group of leaves only, which is written
// flat as "E" closed by "N" and its leaves share its hierarchy depth; the
// tax row stands among groups and is wrapped as a group of its own; names
// with a blank, a comma or quotes are quoted, quotes doubled.
TEST_F(BcsCsvTest, SmallEstimateIsWrittenAsTheHandCheckedFile)
{
    BuildSmallEstimate();
    const fs::path file = temp / "BCS.CSV";
    EXPECT_EQ(doc.SaveBcsCsv(file, 0), 1);
    EXPECT_EQ(ReadWholeFile(file), Lines(kSmallEstimateBudget));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    // 17 lines, one for each line of kSmallEstimateBudget.
    EXPECT_EQ(boxes[0].text, "17 行書き込みました."_sj);
    EXPECT_EQ(boxes[0].caption, "BCS.CSVファイルの保存"_sj);
    ASSERT_FALSE(line.events.empty());
    // The message line shows progress while saving and is cleared to "" at the end.
    EXPECT_EQ(line.events.front(), "BCS.CSV保存中..."_sj);
    EXPECT_EQ(line.events.back(), "");
    // Only BCS.CSV is left in the folder, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}

// The records of a tree, from the rows alone: which rows give which
// letters, where sibling sets and the groups they end are closed.
TEST_F(BcsCsvTest, ControlRecordsFollowTheTree)
{
    struct Case {
        const char* name;
        std::function<void()> build;
        std::vector<std::string> records;
    };
    const std::vector<Case> cases = {
        {"the small estimate",
         [&] { BuildSmallEstimate(); },
         {"P -1 -", "P 0 "s + "仮設工事"_sj, "D 1 "s + "足場"_sj, "D 1 "s + "養生, 清掃"_sj, "T 1 "s + "仮設工事"_sj,
          "P 0 "s + "躯体工事"_sj, "A 1 "s + "注記: 別途"_sj, "D 1 "s + "H形鋼 \"SS400\""_sj, "E 1 "s + "型枠"_sj,
          "D 2 "s + "合板"_sj, "D 2 "s + "桟木"_sj, "N 2 "s + "型枠"_sj, "D 1 "s + "鉄筋"_sj, "T 1 "s + "躯体工事"_sj,
          "P 0 "s + "消費税"_sj, "T 1 "s + "消費税"_sj, "Z 0 -"}},
        {"a drop of two levels closes both groups",
         [&] {
             const int g = Item(0, -1, 0, "G", 10000, "", 0);
             const int h = Item(1, g, 0, "H", 10000, "", 0);
             Item(2, h, 0, "x", 10000, "", 0);
             // y is a leaf at level 0 and is wrapped as a group of its own: "P 0 y" closed by "T 1
             // y".
             Item(0, -1, 1, "y", 10000, "", 0);
         },
         {"P -1 -", "P 0 G", "P 1 H", "D 2 x", "T 2 H", "T 1 G", "P 0 y", "T 1 y", "Z 0 -"}},
        {"a breakdown sheet is Q closed by N, the total row at the top closes the file",
         [&] {
             const int g = Item(0, -1, 0, "G", 10000, "", 0);
             const int sheet = Item(1, g, 0, "S", 10000, "", 0);
             doc.Row(sheet)->isBreakdownSheet = 1;
             Item(2, sheet, 0, "a", 10000, "", 0);
             // c, a leaf after the sheet, gets its own "P 1 c" and "T 2 c".
             Item(1, g, 1, "c", 10000, "", 0);
             // A total row at the top gives the closing "Z" record with its own name.
             Row(0, -1, RowTotal, 1, "total");
         },
         {"P -1 -", "P 0 G", "Q 1 S", "D 2 a", "N 2 S", "P 1 c", "T 2 c", "T 1 G", "Z 0 total"}},
    };
    // Each case starts from an empty document with the top level shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
        c.build();
        doc.RepairLinks();
        doc.BuildChildOrder(-1, 1);
        EXPECT_EQ(ControlOfTree(), c.records);
    }
}

// Lines of records made by hand: the hierarchy numbers and levels, totals
// inside a breakdown sheet that write no line, names cut whole, the fields
// of a comment line and the closing line of the project.
TEST_F(BcsCsvTest, LinesOfRecords)
{
    std::strcpy(doc.header.projectName, "P1");
    doc.header.submittedTotal = fixed(20000);
    const int g = Item(0, -1, 0, "G", 10000, "", 0, 30000);
    const std::string longName = std::string(31, 'n') + "漢"_sj;
    // 31 bytes plus a double-byte character: the line keeps the 31 bytes with a blank in place of
    // the character, and the blank makes the name quoted.
    const int sheet = Item(1, g, 0, longName.c_str(), 20000, "m", 0, 20000);
    const int note = Row(2, sheet, RowComment, 0, "note");
    doc.Row(note)->remark.SetCut("r");
    BCSControl control;
    for (const tagBCSControl& r : std::vector<tagBCSControl>{{-1, -1, 'P'},
                                                             {g, 0, 'P'},
                                                             {sheet, 1, 'Q'},
                                                             {note, 2, 'A'},
                                                             {sheet, 2, 'T'}, // inside the sheet: no line
                                                             {sheet, 2, 'N'},
                                                             {g, 1, 'T'},
                                                             {-1, 0, 'Z'}})
        control.Append(r.rowId, r.letter, r.level);
    // Amount kind 1 writes submitted values: the project's raw 20000 gives 2, and G's submitted
    // raw 30000 gives 3.
    EXPECT_EQ(sorvi::estimate::FormatBcsLines(control, doc.rows, doc.header, 1),
              (std::vector<std::string>{
                  "1,,,,,,,,,P,P1,,1,式,2,,,,"_sj,
                  "2,,,,,,,1,,P,G,,1,-,3,,,,",
                  "2,,,,,,,2,1,Q,\"" + std::string(31, 'n') + " \",,2,m,2,,,,",
                  "2,,,,,,,3,1,A,note,,r,,,,,,",
                  "2,,,,,,,3,2,N,\"" + std::string(31, 'n') + " \",,,,,,,,",
                  "2,,,,,,,2,,T,\"G  合計\",,,,,,,,"_sj,
                  "1,,,,,,,,,T,\"P1  合計\",,,,,,,,"_sj,
              }));
}

TEST_F(BcsCsvTest, SubmittedAmountsAreWrittenWithAmountKindOne)
{
    BuildSmallEstimate();
    const fs::path file = temp / "BCS.CSV";
    EXPECT_EQ(doc.SaveBcsCsv(file, 1), 1);
    std::vector<std::string> expected = kSmallEstimateBudget;
    expected[0] = R"(1,,,,,,,,,P,倉庫新築工事,,1,式,1500000,,,,)"_sj;
    expected[1] = R"(2,,,,,,,1,,P,仮設工事,,1,式,162001,,,,)"_sj;
    expected[2] = R"(2,,,,,,,2,1,D,足場,,100,m2,1500,,,,)"_sj;
    expected[3] = "2,,,,,,,2,2,D,\x22養生, 清掃\x22,,1,式,12001,,,,"_sj; // 12000.5 rounded half up
    // Searching back from the fourth-last character finds the comma after the price, and the next
    // search back finds the comma before it; the text between them becomes 0.
    for (std::size_t i : {5u, 7u, 8u, 9u, 10u, 12u}) {
        // The other items have no submitted price.
        const std::size_t end = expected[i].rfind(',', expected[i].size() - 4);
        const std::size_t price = expected[i].rfind(',', end - 1);
        expected[i].replace(price + 1, end - price - 1, "0");
    }
    // The tax row's submitted raw 750000000 gives 75000.
    expected[14] = R"(4,,,,,,,1,,P,消費税,,1,式,75000,,,,)"_sj;
    EXPECT_EQ(ReadWholeFile(file), Lines(expected));
}

TEST_F(BcsCsvTest, ExportLeavesTheDocumentInFullOrderWithItsValues)
{
    BuildSmallEstimate();
    doc.Row(2)->hidden = 1; // hidden by a filter: written like the others
    std::vector<std::string> before;
    for (int id = 0; id < doc.RowCount(); ++id)
        before.push_back(doc.Row(id)->inUse ? doc.Row(id)->FormatLine() : "");
    EXPECT_EQ(doc.SaveBcsCsv(temp / "BCS.CSV", 0), 1);
    EXPECT_EQ(ReadWholeFile(temp / "BCS.CSV"), Lines(kSmallEstimateBudget));
    for (int id = 0; id < doc.RowCount(); ++id) {
        EXPECT_EQ(doc.Row(id)->inUse ? doc.Row(id)->FormatLine() : "", before[static_cast<std::size_t>(id)]) << id;
        // The export shows the hidden row again.
        EXPECT_EQ(doc.Row(id)->hidden, 0);
    }
    EXPECT_EQ(doc.Used, doc.UsedRowCount());
    EXPECT_EQ(doc.Row(doc.Items[0])->level, 0);
    // The view runs from the level-0 rows to the deepest rows, at level 2.
    EXPECT_EQ(doc.Row(doc.Items[doc.Used - 1])->level, 2);
}

// Read back at level 0 of an empty document: the project line becomes a
// comment row and the project name, groups and items come back in their
// places with a total row per group, the tax row comes back as an item and
// its total row, alone in it, is dropped.
TEST_F(BcsCsvTest, ReadingTheExportBackGivesTheSameTree)
{
    BuildSmallEstimate();
    const fs::path file = temp / "BCS.CSV";
    ASSERT_EQ(doc.SaveBcsCsv(file, 0), 1);

    RecordingMessageLine otherLine;
    KojiEstim back{&otherLine};
    back.Clear();
    back.BuildChildOrder(-1, 1);
    // All 17 lines are read at level 0 under no parent.
    EXPECT_EQ(back.LoadBcsCsv(file, 0, -1, 100000, 0), 17);
    EXPECT_STREQ(back.header.projectName, "倉庫新築工事"_sj);
    const std::string g1 = "仮設工事"_sj;
    const std::string g2 = "躯体工事"_sj;
    const std::string sg = "型枠"_sj;
    // Prices come back as the file carries them, so 養生 is 100000000 raw and 桟木 is 5330000 raw, not
    // the values built.
    const std::vector<RowShape> expected = {
        {0, RowComment, "倉庫新築工事"_sj, ""},
        {0, RowItem, g1, "", 10000, 1300000000},
        {1, RowItem, "足場"_sj, g1, 1000000, 12000000},
        {1, RowItem, "養生, 清掃"_sj, g1, 10000, 100000000},
        {1, RowTotal, "仮設工事  合計"_sj, g1},
        {0, RowItem, g2, "", 10000, 5000000000},
        {1, RowComment, "注記: 別途"_sj, g2},
        {1, RowItem, "H形鋼 \"SS400\""_sj, g2, 25000, 980000000},
        {1, RowItem, sg, g2, 10000, 400000000},
        {2, RowItem, "合板"_sj, sg, 300000, 8000000},
        {2, RowItem, "桟木"_sj, sg, 300000, 5330000},
        {2, RowTotal, sg, sg},
        {1, RowItem, "鉄筋"_sj, g2, 12500, 910000000},
        {1, RowTotal, "躯体工事  合計"_sj, g2},
        {0, RowItem, "消費税"_sj, "", 10000, 612345000},
        {0, RowTotal, "倉庫新築工事  合計"_sj, ""},
    };
    EXPECT_EQ(Tree(back), expected);
    EXPECT_EQ(otherLine.events.front(), "BCS.CSV読み込み中..."_sj);
    EXPECT_EQ(otherLine.events.back(), "");

    // The texts and the prices derived from the budget with the default
    // rates (cost 80 %, adjust 100 %).
    back.BuildTreeOrder(1, 0);
    const KojiEstim_Tag* steel = back.Row(back.Items[7]);
    EXPECT_STREQ(steel->unit, "t");
    // The budget of 98000 at the 80 % cost rate gives a standard price of 98000 / 0.8 = 122500,
    // and the 100 % adjust rate gives the same submitted price.
    EXPECT_EQ(steel->standardUnitPrice, fixed(1225000000));
    EXPECT_EQ(steel->submittedUnitPrice, fixed(1225000000));
    EXPECT_STREQ(back.Row(back.Items[8])->name2, "在来工法"_sj);
    EXPECT_STREQ(back.Row(back.Items[8])->unit, "-");
    // The first group's children are 足場, 養生 and its total row.
    EXPECT_EQ(back.Row(back.Items[1])->childCount, 3);
}

// Writing shows the rows a filter hid again, reading adds rows: both show in
// the next full order.
TEST_F(BcsCsvTest, WritingAndReadingShowInTheNextFullOrder)
{
    using sorvi::estimate::test::ExpectEditShowsInFullOrder;
    BuildSmallEstimate();
    doc.Row(2)->hidden = 1;
    doc.NoteRowEdit();
    const fs::path file = temp / "BCS.CSV";
    ExpectEditShowsInFullOrder(doc, [&] { ASSERT_EQ(doc.SaveBcsCsv(file, 0), 1); });
    EXPECT_EQ(doc.Used, doc.UsedRowCount());
    const int before = doc.Used;
    ExpectEditShowsInFullOrder(doc, [&] { EXPECT_EQ(doc.LoadBcsCsv(file, 0, -1, 100000, 0), 17); });
    // 16 rows are added for 17 lines, because the tax group's lone total gives no row.
    EXPECT_EQ(doc.Used, before + 16);
}

TEST_F(BcsCsvTest, ReadingAtADeeperLevelShiftsEveryLine)
{
    const int top = Item(0, -1, 0, "top", 10000, "", 0);
    const int holder = Item(1, top, 0, "holder", 10000, "", 0);
    const int before = Item(2, holder, 0, "before", 10000, "", 0);
    const int after = Item(2, holder, 1, "after", 10000, "", 0);
    doc.RepairLinks();
    const fs::path file = temp / "BCS.CSV";
    WriteWholeFile(file, Lines(kSmallEstimateBudget));
    std::strcpy(doc.header.projectName, "own"); // kept

    doc.BuildChildOrder(holder, 1);
    // Sixteen lines fit; the closing total line would stand above level 2.
    EXPECT_EQ(doc.LoadBcsCsv(file, 2, holder, 0, 1), 16);
    EXPECT_STREQ(doc.header.projectName, "own");
    const std::vector<RowShape> tree = Tree(doc);
    // top, holder, before and after, plus 15 rows from the 16 lines read.
    ASSERT_EQ(tree.size(), 2u + 2u + 15u); // the tax group's lone total is dropped
    EXPECT_EQ(tree[2], (RowShape{2, RowItem, "before", "holder", 10000, 0}));
    EXPECT_EQ(tree[3].name, std::string("倉庫新築工事"_sj));
    EXPECT_EQ(tree[3].level, 2);
    EXPECT_EQ(tree[3].parent, "holder");
    EXPECT_EQ(tree[4].name, std::string("仮設工事"_sj));
    EXPECT_EQ(tree[4].level, 2);
    EXPECT_EQ(tree[5].level, 3);
    EXPECT_EQ(tree[12].name, std::string("合板"_sj));
    EXPECT_EQ(tree[12].level, 4);
    EXPECT_EQ(tree.back(), (RowShape{2, RowItem, "after", "holder", 10000, 0}));
    // Read as standard-estimate prices: the budget price is derived (80 %).
    EXPECT_EQ(tree[5].unitPrice, 9600000);
    // after is moved past the inserted rows to sequence 10001, while before keeps 0.
    EXPECT_EQ(doc.Row(after)->sequence, 10001);
    EXPECT_EQ(doc.Row(before)->sequence, 0);
}

TEST_F(BcsCsvTest, LinesThatDoNotFitTheInsertionAreSkipped)
{
    const int holder = Item(0, -1, 0, "holder", 10000, "", 0);
    doc.RepairLinks();
    const fs::path file = temp / "BCS.CSV";
    // A line of more than 2000 bytes: the row is expected to be read as "long", and the "ghost"
    // record glued on after byte 1999 never becomes a row.
    const std::string longLine = "1,,,,,,,2,1,D,long,,1,m,100," + std::string(2000, 'x');
    WriteWholeFile(file, Lines({
                             "1,,,,,,,2,1,D,first,,1,m,100,,,,",
                             "1,,,,,,,1,1,D,above,,1,m,100,,,,", // above the insertion level
                             "1,,,,,,,4,1,D,jump,,1,m,100,,,,",  // two levels deeper
                             "1,,,,,,,9,1,D,nine,,1,m,100,,,,",  // beyond the levels of a file
                             "1,,,,,,,,1,D,none,,1,m,100,,,,",   // no level
                             "1,,,,,,,2,2,A,note,,rem,,,,,,",
                             "1,,,,,,,3,1,D,under a comment,,1,m,100,,,,",
                             "1,,,,,,,2,2,d,\"a \"\"quoted\"\" name\",,1,m,100,,,,",
                             longLine.substr(0, 1999) + "1,,,,,,,2,1,D,ghost,,1,m,1,,,,",
                             "1,,,,,,,2,3,D,last,,1,m,100,,,,",
                         }));
    doc.BuildChildOrder(holder, 1);
    // Five lines fit level 1 under holder: first, the comment, the lower-case "d" item, the long
    // line and last.
    EXPECT_EQ(doc.LoadBcsCsv(file, 1, holder, 100000, 0), 5);
    const std::vector<RowShape> tree = Tree(doc);
    std::vector<std::string> names;
    for (const RowShape& r : tree) {
        names.push_back(r.name);
        if (r.name != "holder") {
            EXPECT_EQ(r.level, 1) << r;
            EXPECT_EQ(r.parent, "holder") << r;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"holder", "first", "note", "a \"quoted\" name", "long", "last"}));
}

TEST_F(BcsCsvTest, AGroupWithOnlyItsTotalKeepsNoTotalRow)
{
    const fs::path file = temp / "BCS.CSV";
    WriteWholeFile(file, Lines({
                             "1,,,,,,,,,P,project,,1,m,100,,,,",
                             "2,,,,,,,1,,P,empty group,,1,m,100,,,,",
                             "2,,,,,,,2,,T,empty group  total,,,,,,,,",
                             "3,,,,,,,1,,P,group,,1,m,100,,,,",
                             "3,,,,,,,2,1,D,item,,2,m,50,,,,",
                             "3,,,,,,,2,,T,group  total,,,,,,,,",
                         }));
    EXPECT_EQ(doc.LoadBcsCsv(file, 0, -1, 100000, 0), 6);
    const std::vector<RowShape> tree = Tree(doc);
    std::vector<std::string> names;
    for (const RowShape& r : tree)
        names.push_back(r.name);
    // The project line becomes a row and the header's name, the empty group is kept without its
    // total, and the group with an item keeps its total.
    EXPECT_EQ(names, (std::vector<std::string>{"project", "empty group", "group", "item", "group  total"}));
    EXPECT_STREQ(doc.header.projectName, "project");
}

TEST_F(BcsCsvTest, CutBreakdownSheetsAreLeftOutAndCounted)
{
    std::strcpy(doc.header.projectName, "P1");
    const int g = Item(0, -1, 0, "G", 10000, "", 0);
    const int kept = Item(1, g, 0, "SHa", 10000, "", 0);
    doc.Row(kept)->isBreakdownSheet = 1;
    doc.Row(kept)->breakdownQuantity = fixed(10000);
    Item(2, kept, 0, "a1", 10000, "", 0);
    Item(2, kept, 1, "a2", 10000, "", 0);
    const int cut = Item(1, g, 1, "SHb", 10000, "", 0);
    doc.Row(cut)->isBreakdownSheet = 1;
    // SHb, with a breakdown quantity of 2, is left out of the file together with b1.
    doc.Row(cut)->breakdownQuantity = fixed(20000);
    Item(2, cut, 0, "b1", 10000, "", 0);
    Item(1, g, 2, "I", 10000, "", 0);
    doc.RepairLinks();
    doc.BuildChildOrder(-1, 1);

    const fs::path file = temp / "BCS.CSV";
    EXPECT_EQ(doc.SaveBcsCsv(file, 0), 1);
    // SHa is written as "Q" closed by "N"; I, a leaf after the sheets, is wrapped in "P" and "T"
    // as a group of its own.
    EXPECT_EQ(ReadWholeFile(file), Lines({
                                       "1,,,,,,,,,P,P1,,1,式,0,,,,"_sj,
                                       "2,,,,,,,1,,P,G,,1,-,0,,,,",
                                       "2,,,,,,,2,1,Q,SHa,,1,-,0,,,,",
                                       "2,,,,,,,3,1,D,a1,,1,-,0,,,,",
                                       "2,,,,,,,3,2,D,a2,,1,-,0,,,,",
                                       "2,,,,,,,3,3,N,SHa,,,,,,,,",
                                       "2,2,,,,,,2,,P,I,,1,-,0,,,,",
                                       "2,2,,,,,,3,,T,\"I  合計\",,,,,,,,"_sj,
                                       "2,,,,,,,2,,T,\"G  合計\",,,,,,,,"_sj,
                                       "1,,,,,,,,,T,\"P1  合計\",,,,,,,,"_sj,
                                   }));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The count of 10 lines is followed by the count of cut sheets.
    EXPECT_EQ(boxes[0].text, "10 行書き込みました.\n(切り捨てられた代価表が 1 発生しました.)"_sj);

    // Read back, the kept sheet is a sheet of breakdown quantity 1.
    KojiEstim back;
    back.Clear();
    back.BuildChildOrder(-1, 1);
    EXPECT_EQ(back.LoadBcsCsv(file, 0, -1, 100000, 0), 10);
    back.BuildTreeOrder(1, 0);
    const KojiEstim_Tag* sheet = back.Row(back.Items[2]);
    EXPECT_STREQ(sheet->name, "SHa");
    EXPECT_EQ(sheet->isBreakdownSheet, 1);
    EXPECT_EQ(sheet->breakdownQuantity, fixed(10000));
}

// A CR or LF inside a text is written as a blank: every record stays on its
// one line and reads back whole, so the group total comes back the same.
TEST_F(BcsCsvTest, LineEndsInTextsAreWrittenAsBlanks)
{
    std::strcpy(doc.header.projectName, "new\nhall");
    const int g = Item(0, -1, 0, "G", 10000, "", 0);
    const int a = Item(1, g, 0, "two\r\nlines", 20000, "m", 1000000);
    doc.Row(a)->name2.SetCut("cr\rhere");
    doc.Row(a)->remark.SetCut("lf\nhere");
    Item(1, g, 1, "b\n", 30000, "k\rg", 500000);
    doc.RepairLinks();
    doc.RecalculateSubtree(-1, nullptr, nullptr, 1);
    doc.UpdateHeaderTotals();
    // 2 x 100 + 3 x 50 = 350, which is 3500000 raw.
    ASSERT_EQ(doc.Row(g)->budgetAmount, fixed(3500000));

    const fs::path file = temp / "BCS.CSV";
    ASSERT_EQ(doc.SaveBcsCsv(file, 0), 1);
    // Each CR and each LF becomes one blank, so "two\r\nlines" becomes "two  lines" and the blanks
    // make texts quoted.
    EXPECT_EQ(ReadWholeFile(file), Lines({
                                       "1,,,,,,,,,P,\"new hall\",,1,式,350,,,,"_sj,
                                       "2,,,,,,,1,,P,G,,1,-,350,,,,",
                                       "2,,,,,,,2,1,D,\"two  lines\",\"cr here\",2,m,100,\"lf here\",,,",
                                       "2,,,,,,,2,2,D,\"b \",,3,\"k g\",50,,,,",
                                       "2,,,,,,,2,,T,\"G  合計\",,,,,,,,"_sj,
                                       "1,,,,,,,,,T,\"new hall  合計\",,,,,,,,"_sj,
                                   }));

    KojiEstim back;
    back.Clear();
    back.BuildChildOrder(-1, 1);
    EXPECT_EQ(back.LoadBcsCsv(file, 0, -1, 100000, 0), 6);
    back.RecalculateSubtree(-1, nullptr, nullptr, 1);
    back.BuildTreeOrder(1, 0);
    ASSERT_EQ(back.Used, 6);
    const KojiEstim_Tag* group = back.Row(back.Items[1]);
    EXPECT_STREQ(group->name, "G");
    EXPECT_EQ(group->budgetAmount, fixed(3500000));
    EXPECT_STREQ(back.Row(back.Items[2])->name, "two  lines");
    EXPECT_STREQ(back.Row(back.Items[2])->remark, "lf here");
    EXPECT_STREQ(back.Row(back.Items[3])->unit, "k g");
}

TEST_F(BcsCsvTest, LastTotalRowAtTheTopClosesTheFileWithItsOwnName)
{
    const int g = Item(0, -1, 0, "G", 10000, "", 0);
    Item(1, g, 0, "x", 10000, "", 0);
    Row(1, -1, RowComment, 1, "top comment"); // a comment at level 0: no line
    // The row just made is set to level 0 by hand.
    doc.Row(doc.Used - 1)->level = 0;
    Row(0, -1, RowSubtotal, 2, "sub"); // a childless subtotal: no line
    Row(0, -1, RowTotal, 3, "grand total");
    doc.RepairLinks();
    doc.BuildChildOrder(-1, 1);
    const fs::path file = temp / "BCS.CSV";
    EXPECT_EQ(doc.SaveBcsCsv(file, 0), 1);
    // With no project name, a fixed name is written; the closing line takes the total row's own
    // name.
    EXPECT_EQ(ReadWholeFile(file), Lines({
                                       R"(1,,,,,,,,,P,工事名:無し,,1,式,0,,,,)"_sj,
                                       "2,,,,,,,1,,P,G,,1,-,0,,,,",
                                       "2,,,,,,,2,1,D,x,,1,-,0,,,,",
                                       "2,,,,,,,2,,T,\"G  合計\",,,,,,,,"_sj,
                                       "1,,,,,,,,,T,\"grand total\",,,,,,,,",
                                   }));
}

TEST_F(BcsCsvTest, NothingToWriteAndFailedWritesSaySo)
{
    const fs::path file = temp / "BCS.CSV";
    // An empty document writes nothing, returns 0 and shows a warning.
    EXPECT_EQ(doc.SaveBcsCsv(file, 0), 0);
    auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Warning);
    EXPECT_EQ(boxes[0].text, "保存するデータがありません."_sj);
    EXPECT_EQ(boxes[0].caption, "BCS.CSV形式で保存"_sj);
    EXPECT_FALSE(fs::exists(file));

    // Decimal unit prices are announced before writing.
    BuildSmallEstimate();
    // Two unit-price decimals bring a notice before the write, so two boxes are shown: the notice
    // and the result.
    SetSettings([](INFORM& r) { r.unitPriceDecimals = 2; });
    services.boxes->Clear();
    EXPECT_EQ(doc.SaveBcsCsv(file, 0), 1);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Information);
    EXPECT_EQ(boxes[0].caption, "BCS.CSV形式で保存"_sj);
    EXPECT_EQ(
        boxes[0].text,
        "単価に小数点を使用していますので,受け取り側で誤差が発生する恐れがあります\n小数点を送りたくない場合は,システム情報で単価の小数点を０に設定してください."_sj);

    // A write that fails half way keeps the former file.
    const std::string former = ReadWholeFile(file);
    services.boxes->Clear();
    {
        // A write failure is injected while this block runs.
        sorvi::test::FileWriteFailure failure(200);
        EXPECT_EQ(doc.SaveBcsCsv(file, 1), 0);
    }
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[1].caption, "BCS.CSVファイルの保存"_sj);
    // The former file is kept whole, and no temporary file is left beside it.
    EXPECT_EQ(ReadWholeFile(file), former);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(line.events.back(), "");

    // A file that cannot be opened for reading.
    services.boxes->Clear();
    // A missing file gives 0 rows and one error box.
    EXPECT_EQ(doc.LoadBcsCsv(temp / "missing.csv", 0, -1, 100000, 0), 0);
    boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[0].caption, "BCS.CSVファイルの読み込み"_sj);
}

} // namespace
