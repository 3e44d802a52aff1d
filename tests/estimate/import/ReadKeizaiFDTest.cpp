/*
 * Tests ReadKeizaiFD, which turns price data files of two publishers (kKeizai and kBukka) into a
 * three-level tree of rows in a KojiEstim: one major row per category, middle rows per group and
 * an item row per record. Read decides the data type from the first line and the file's base name
 * (ReadDataType), loads category and unit tables from the folder that SORVIMAX_HOME points at,
 * then parses the records, sorts them by code and inserts rows after the existing top-level ones.
 * The fixture's Read keeps the reader's documentFull flag, and Children lists a parent's live rows
 * in sequence order so a tree can be walked level by level.
 */
#include "estimate/import/ReadKeizaiFD.h"
#include "estimate/document/KojiEstim.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/KeizaiFixtures.h"
#include "tests/support/TempFolder.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;
using namespace sorvi::estimate::test::keizai;
using namespace std::string_literals;
namespace fs = std::filesystem;

class ReadKeizaiFDTest : public EstimateTest {
protected:
    void SetUp() override
    {
        // Each test starts from a cleared document, so Children(-1) sees only imported rows unless
        // a test adds its own.
        EstimateTest::SetUp();
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
    }
    // The name matters, because Read also takes the data type from the file's base name.
    fs::path Write(const std::string& name, const std::string& bytes)
    {
        const auto path = folder_ / name;
        sorvi::test::WriteWholeFile(path, bytes);
        return path;
    }
    // The live rows of a parent in sequence order.
    std::vector<int> Children(int parent)
    {
        std::vector<int> ids;
        for (int id = 0; id < doc.RowCount(); ++id)
            if (doc.Row(id)->inUse && doc.Row(id)->parentId == parent)
                ids.push_back(id);
        // Sorting is by sequence, because ids follow creation order and that need not match the
        // tree.
        std::sort(ids.begin(), ids.end(), [this](int a, int b) { return doc.Row(a)->sequence < doc.Row(b)->sequence; });
        return ids;
    }
    int Read(const fs::path& path, int publisher)
    {
        ReadKeizaiFD reader(&doc, publisher);
        const int count = reader.Read(path, nullptr);
        // The flag is copied before the reader goes out of scope.
        full_ = reader.documentFull;
        return count;
    }

    sorvi::test::TempFolder folder_{"keizai"};
    sorvi::test::ScopedEnv home_{"SORVIMAX_HOME", folder_.Path().c_str()};
    sorvi::platform::ScopedRecordingServices services_;
    KojiEstim doc;
    int full_ = 0;
};

TEST_F(ReadKeizaiFDTest, FixedWidthRecordsBecomeAThreeLevelTreeSortedByCode)
{
    WriteKeizaiCategories(folder_.Path());
    // The records are out of code order: major 21001 comes first, and item 002 comes before 001,
    // so the checks below show the sort.
    const std::string file = Lines({
        Type0Line("11", "", "", "HEADER", "", "", ""), // the first line is never a record
        Type0Line("21001", "0002", "001", "Bolt"_sj, "M12"_sj, "0000001000", "pc"),
        Type0Line("11001", "0001", "002", "Cement B", "25kg", "0000000550", "bag"),
        Type0Line("21001", "0001", "001", "Nut", "M10", "0001234567", "pc"),
        Type0Line("11001", "0001", "001", "Cement A", "40kg", "0000000990", "bag"),
    });
    EXPECT_EQ(Read(Write("DATA.TXT", file), ReadKeizaiFD::kKeizai), 4);
    EXPECT_EQ(full_, 0);
    // A successful Read shows no box; it marks the document changed and returns the count to the
    // caller.
    EXPECT_EQ(doc.changed, 1);
    EXPECT_TRUE(services_.boxes->Shown().empty());

    // Major codes B, A, B: two major rows, A first, both B records under B.
    const auto majors = Children(-1);
    ASSERT_EQ(majors.size(), 2u);
    // Major rows take their name from the category table under the major code and sit at level 0,
    // with sequences counted from 0.
    const KojiEstim_Tag* a = doc.Row(majors[0]);
    EXPECT_STREQ(a->name, "Earthwork");
    EXPECT_STREQ(a->itemCode, "11001");
    EXPECT_EQ(a->level, 0);
    EXPECT_EQ(a->sequence, 0);
    EXPECT_EQ(a->kind, RowItem);
    const KojiEstim_Tag* b = doc.Row(majors[1]);
    EXPECT_STREQ(b->name, "金物"_sj);
    EXPECT_STREQ(b->itemCode, "21001");
    EXPECT_EQ(b->sequence, 1);

    const auto middlesA = Children(majors[0]);
    ASSERT_EQ(middlesA.size(), 1u);
    EXPECT_STREQ(doc.Row(middlesA[0])->name, "Cement A"); // named by the group's first record
    EXPECT_STREQ(doc.Row(middlesA[0])->itemCode, "0001");
    EXPECT_EQ(doc.Row(middlesA[0])->level, 1);
    const auto itemsA = Children(middlesA[0]);
    ASSERT_EQ(itemsA.size(), 2u);
    EXPECT_STREQ(doc.Row(itemsA[0])->name, "Cement A");
    EXPECT_STREQ(doc.Row(itemsA[1])->name, "Cement B");
    EXPECT_EQ(doc.Row(itemsA[1])->sequence, 1);

    // Major 21001 has middle codes 0001 and 0002, so it gets two middle rows; 0001 (Nut) sorts
    // first although Bolt stands first in the file.
    const auto middlesB = Children(majors[1]);
    ASSERT_EQ(middlesB.size(), 2u);
    const auto nut = Children(middlesB[0]);
    ASSERT_EQ(nut.size(), 1u);
    const KojiEstim_Tag* item = doc.Row(nut[0]);
    EXPECT_STREQ(item->name, "Nut");
    EXPECT_STREQ(item->name2, "M10");
    EXPECT_STREQ(item->itemCode, "001");
    EXPECT_STREQ(item->unit, "pc");
    EXPECT_EQ(item->level, 2);
    // "0001234567" is 123456.7 yen, in all three unit-price columns.
    EXPECT_EQ(item->budgetUnitPrice, fixed(1234567000));
    EXPECT_EQ(item->standardUnitPrice, fixed(1234567000));
    EXPECT_EQ(item->submittedUnitPrice, fixed(1234567000));
    // The file carries no quantity, so quantity and amount stay zero.
    EXPECT_EQ(item->budgetQuantity, fixed(0));
    EXPECT_EQ(item->budgetAmount, fixed(0));
    EXPECT_EQ(item->costRate, fixed(800000)); // the cleared row's default
    EXPECT_EQ(item->changed, 1);
    const auto bolt = Children(middlesB[1]);
    ASSERT_EQ(bolt.size(), 1u);
    EXPECT_STREQ(doc.Row(bolt[0])->name, "Bolt"_sj);
    // Bolt's 0000001000 is read in tenths as 100.0, raw 1000000.
    EXPECT_EQ(doc.Row(bolt[0])->budgetUnitPrice, fixed(1000000));
    // The links are repaired: child counts follow the tree.
    EXPECT_EQ(doc.Row(majors[1])->childCount, 2);
    EXPECT_EQ(doc.Row(middlesA[0])->childCount, 2);
}

TEST_F(ReadKeizaiFDTest, TheDataTypeComesFromTheFirstLineAndLastFromTheBaseName)
{
    // firstLine is the file's first line and name its path under /floppy. type is the expected
    // dataType (-1 when ReadDataType returns 0), and fixed is the expected fixedWidth flag.
    struct Case {
        std::string firstLine;
        const char* name;
        int publisher;
        int type;
        int fixed;
    };
    const std::string line128 = Type0Line("11", "", "", "", "", "", "");
    const std::string line152 = Type1Line("91", "", "", "", "", "", "");
    // A plain data.txt takes its type from the first line. Base names such as cost2.dat, Cost.dat
    // or COST force type 1 or 0 whatever the line says, sekotan in the name gives 2, and so does a
    // leading S. Quoted lines clear fixedWidth, and publisher 1 always gives type 3.
    const std::vector<Case> cases = {
        {line128, "data.txt", 0, 0, 1},
        {line152, "data.txt", 0, 1, 1},
        {line128, "cost2.dat", 0, 1, 1}, // the name wins, in any case
        {line152, "Cost.dat", 0, 0, 1},
        {line128, "my_sekotan_cost2", 0, 2, 1},
        {"S3xxxx", "data.txt", 0, 2, 1},
        {"SExxxx", "data.txt", 0, 2, 1},
        {"\"92001\",\"a\"", "data.txt", 0, 0, 0},
        {"\"S1\",\"a\"", "data.txt", 0, 2, 0},
        {std::string(200, 'x').replace(0, 2, "13"), "data.txt", 0, 1, 1},
        {"12xxxx", "data.txt", 0, -1, 1},
        {"\"1\"", "data.txt", 0, -1, 0},
        {"12xxxx", "COST", 0, 0, 1},
        {"12xxxx", "anything", 1, 3, 1}, // the second body has one type
        {"\"x\"", "SEKOTAN", 1, 3, 0},
        // Only the file's own name counts, not the folders above it.
        {"12xxxx", "COST2/plain.txt", 0, -1, 1},
    };
    for (const auto& c : cases) {
        // Each first line gets a CRLF ending and a following line, as in a real file.
        const std::string text = c.firstLine + "\r\nrest\r\n";
        std::FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
        ASSERT_NE(file, nullptr);
        ReadKeizaiFD reader(&doc, c.publisher);
        // The return value is 1 exactly when a type was found.
        EXPECT_EQ(reader.ReadDataType(file, fs::path("/floppy") / c.name), c.type != -1 ? 1 : 0) << c.firstLine;
        EXPECT_EQ(reader.dataType, c.type) << c.firstLine << " " << c.name;
        EXPECT_EQ(reader.fixedWidth, c.fixed) << c.firstLine;
        std::fclose(file);
    }
}

TEST_F(ReadKeizaiFDTest, EachDataTypeImports)
{
    WriteKeizaiCategories(folder_.Path());
    WriteBukkaTables(folder_.Path());
    struct Case {
        const char* name;
        int publisher;
        std::string file;
        const char* category;
        const char* itemName;
        const char* grade;
        const char* unit;
        std::int64_t price;
    };
    // There is one case per data type: types 0 and 1 in fixed width, a SEKOTAN name for type 2,
    // bukka.dat for publisher 1, then quoted files. In the type-2 cases the category name comes
    // from the record itself.
    const std::vector<Case> cases = {
        {"type0.txt", 0,
         Lines({Type0Line("11", "", "", "", "", "", ""),
                Type0Line("11001", "0001", "001", "Sand", "fine", "0000012345", "m3")}),
         "Earthwork", "Sand", "fine", "m3", 12345000},
        {"type1.txt", 0,
         Lines({Type1Line("11", "", "", "", "", "", ""),
                Type1Line("21001", "0001", "001", "Pipe", std::string(40, 's') + "END", "0000000015", "m")}),
         "金物"_sj, "Pipe", "ssssssssssssssssssssssssssssssssssssssssEND", "m", 15000},
        {"SEKOTAN.txt", 0,
         Lines({Type2Line("S1", "", "", "", "", "", "", ""),
                Type2Line("S1001", "0001", "001", "Own category", "Labour", "day", "0000150000", "人"_sj)}),
         "Own category", "Labour", "day", "人"_sj, 150000000},
        {"bukka.dat", 1,
         Lines({Type3Line("0101", "", "", "", "", "", ""),
                Type3Line("0101", "02", "0003", "Gravel", "40mm", "02", "00000123456")}),
         "砂利"_sj, "Gravel", "40mm", "m3", 12345600},
        {"quoted0.csv", 0,
         Lines({"\"11\",\"header\"", "\"110010001001\",\"Cement\",\"  25kg\",\"\\1234.5\",\"x\",\"bag  \""}),
         "Earthwork", "Cement", "  25kg", "bag", 12345000},
        {"quoted2.csv", 0,
         Lines({"\"S2\",\"header\"", "\"S20010001001\",\"Cat\",\"Name\",\"Grade\",\"abc99\",\"x\",\"t\""}), "Cat",
         "Name", "Grade", "t", 990000},
        {"quoted3.csv", 1,
         Lines({"\"0101\",\"header\"", "\"0101020003\",\"Gravel\",\"20mm\",\"p\",\"1\",\"q\",\"\\\\12345\""}),
         "砂利"_sj, "Gravel", "20mm", "t", 1234500},
    };
    for (const auto& c : cases) {
        // A fresh document per case keeps each file's rows apart, so exactly one level-2 row is
        // expected.
        KojiEstim fresh;
        fresh.Clear();
        fresh.BuildChildOrder(-1, 1);
        ReadKeizaiFD reader(&fresh, c.publisher);
        ASSERT_EQ(reader.Read(Write(c.name, c.file), nullptr), 1) << c.name;
        int found = 0;
        for (int id = 0; id < fresh.RowCount(); ++id) {
            const KojiEstim_Tag* row = fresh.Row(id);
            if (!row->inUse)
                continue;
            if (row->level == 0) {
                EXPECT_STREQ(row->name, c.category) << c.name;
            }
            if (row->level == 2) {
                ++found;
                EXPECT_STREQ(row->name, c.itemName) << c.name;
                EXPECT_STREQ(row->name2, c.grade) << c.name;
                EXPECT_STREQ(row->unit, c.unit) << c.name;
                // Traced, with raw = value × 10000: type-0 0000012345 is 1234.5 and bukka
                // 00000123456 is 1234.56, so fixed-width fields have one implied decimal for
                // publisher 0 and two for publisher 1. Quoted Keizai \1234.5 is read as written,
                // abc99 keeps only 99, and quoted bukka 12345 becomes 123.45. The quoted grade
                // keeps its leading blanks, while the unit loses its trailing ones.
                EXPECT_EQ(row->submittedUnitPrice, fixed(c.price)) << c.name;
            }
        }
        EXPECT_EQ(found, 1) << c.name;
    }
    EXPECT_TRUE(services_.boxes->Shown().empty());
}

// Prices come from the digits of the file, scaled by powers of ten: halves
// of the last place go to even and every digit counts, where a price in a
// double would round the other way or lose its last digits.
TEST_F(ReadKeizaiFDTest, PricesAreTakenExactlyFromTheirDigits)
{
    WriteKeizaiCategories(folder_.Path());
    WriteBukkaTables(folder_.Path());
    struct Case {
        int publisher;
        std::string line;
        std::int64_t price; // raw fixed-point
    };
    // 0001234567 is 123456.7. 00000.0125 is 0.00125, raw 12.5, which goes to even: 12. -000000015
    // is -1.5. Quoted 900719925474.0993 gives raw 2^53+1, which a double cannot hold. Quoted
    // 0.00015 gives raw 1.5, to even: 2. The 17-digit value stops at the int64 maximum. Bukka
    // 99999999999 is 999999999.99, and quoted 1234.5 is 12.345.
    const Case cases[] = {
        {ReadKeizaiFD::kKeizai, Type0Line("11001", "0001", "001", "A", "", "0001234567", "m"), 1234567000},
        {ReadKeizaiFD::kKeizai, Type0Line("11001", "0001", "001", "A", "", "00000.0125", "m"), 12},
        {ReadKeizaiFD::kKeizai, Type0Line("11001", "0001", "001", "A", "", "-000000015", "m"), -15000},
        {ReadKeizaiFD::kKeizai, "\"110010001001\",\"A\",\"\",\"\\\\900719925474.0993\",\"x\",\"y\",\"m\"",
         9007199254740993},
        {ReadKeizaiFD::kKeizai, "\"110010001001\",\"A\",\"\",\"\\\\0.00015\",\"x\",\"y\",\"m\"", 2},
        {ReadKeizaiFD::kKeizai, "\"110010001001\",\"A\",\"\",\"99999999999999999\",\"x\",\"y\",\"m\"",
         std::numeric_limits<std::int64_t>::max()},
        {ReadKeizaiFD::kBukka, Type3Line("0101", "02", "0003", "A", "", "01", "99999999999"), 9999999999900},
        {ReadKeizaiFD::kBukka, "\"0101020003\",\"A\",\"\",\"p\",\"1\",\"q\",\"\\\\1234.5\"", 123450},
    };
    for (const Case& c : cases) {
        // A first line of the same form: quoted, or fixed-width of the type.
        const bool bukka = c.publisher == ReadKeizaiFD::kBukka;
        // The header must have the record's form, since the first line decides between quoted and
        // fixed width and sets the type.
        const std::string header = c.line[0] == '"' ? (bukka ? "\"0101\"" : "\"11\"")
                                   : bukka          ? Type3Line("0101", "", "", "", "", "", "")
                                                    : Type0Line("11", "", "", "", "", "", "");
        KojiEstim fresh;
        fresh.Clear();
        fresh.BuildChildOrder(-1, 1);
        ReadKeizaiFD reader(&fresh, c.publisher);
        ASSERT_EQ(reader.Read(Write("prices.csv", Lines({header, c.line})), nullptr), 1) << c.line;
        int found = 0;
        for (int id = 0; id < fresh.RowCount(); ++id) {
            const KojiEstim_Tag* row = fresh.Row(id);
            if (row->inUse && row->level == 2) {
                ++found;
                EXPECT_EQ(row->budgetUnitPrice, fixed(c.price)) << c.line;
            }
        }
        EXPECT_EQ(found, 1) << c.line;
    }
}

TEST_F(ReadKeizaiFDTest, UnitNumbersOutsideTheUnitFileLeaveTheUnitEmpty)
{
    // Only the bukka tables are written, because publisher 1 reads its own category and unit
    // files.
    WriteBukkaTables(folder_.Path());
    const std::string file = Lines({
        Type3Line("0101", "", "", "", "", "", ""),
        Type3Line("0101", "01", "0001", "Zero", "", "00", "00000000100"),
        Type3Line("0101", "01", "0002", "First", "", "01", "00000000100"),
        Type3Line("0101", "01", "0003", "Third", "", "03", "00000000100"),
        Type3Line("0101", "01", "0004", "Beyond", "", "04", "00000000100"),
    });
    // Unit numbers index the unit table from 1; 00, and 04 past the table's end, give an empty
    // unit.
    ASSERT_EQ(Read(Write("b.dat", file), ReadKeizaiFD::kBukka), 4);
    std::vector<std::string> units;
    // The file has a single major with a single middle, whose children are the four items in code
    // order.
    for (int id : Children(Children(Children(-1)[0])[0]))
        units.emplace_back(doc.Row(id)->unit);
    // Unit 3 of the file is "abc" and a lead byte: cut to 4 bytes, the split
    // character becomes a blank, and the trailing blank goes.
    EXPECT_EQ(units, (std::vector<std::string>{"", "t", "abc", ""}));
}

TEST_F(ReadKeizaiFDTest, ALineThatDoesNotParseEndsTheImportThere)
{
    WriteKeizaiCategories(folder_.Path());
    const std::string file = Lines({
        Type0Line("11", "", "", "", "", "", ""),
        Type0Line("11001", "0001", "001", "Kept", "", "0000000100", ""),
        Type0Line("11001", "0001", "002", "Short", "", "0000000100", "").substr(0, 127),
        Type0Line("11001", "0001", "003", "Lost", "", "0000000100", ""),
    });
    EXPECT_EQ(Read(Write("data", file), ReadKeizaiFD::kKeizai), 1);
    int live = 0;
    for (int id = 0; id < doc.RowCount(); ++id)
        live += doc.Row(id)->inUse;
    // There are three live rows: major, middle and Kept; the rows already inserted stay.
    EXPECT_EQ(live, 3);

    // A quoted record without a digit for the price fails the same way.
    KojiEstim other;
    other.Clear();
    other.BuildChildOrder(-1, 1);
    ReadKeizaiFD reader(&other, ReadKeizaiFD::kKeizai);
    // The price field none has no digit, so the first record already fails and the count is 0.
    EXPECT_EQ(
        reader.Read(Write("q.csv", Lines({"\"11\"", "\"110010001001\",\"A\",\"B\",\"none\",\"x\",\"u\""})), nullptr),
        0);
}

TEST_F(ReadKeizaiFDTest, TheRestOfAnOverlongLineIsPassedOverNotReadAsTheNextRecord)
{
    WriteKeizaiCategories(folder_.Path());
    // The line is cut after 299 bytes, where the rest of it would read as a
    // quoted record of its own.
    const std::string head = "\"110010001001\",\"Long\",\"\",\"100\",\"x\",";
    // The padding brings the line to exactly 299 bytes, so the Ghost text starts where the cut
    // falls.
    std::string longLine = head + std::string(299 - head.size(), 'y');
    longLine += "\"110010001003\",\"Ghost\",\"\",\"1\",\"x\",\"\"";
    const std::string file = Lines({"\"11\"", longLine, "\"110010001002\",\"Next\",\"\",\"200\",\"x\",\"m\""});
    // Long is cut at 299 bytes and the rest of its line is skipped, so Ghost never becomes a row
    // and Next follows.
    EXPECT_EQ(Read(Write("long.csv", file), ReadKeizaiFD::kKeizai), 2);
    std::vector<std::string> names;
    for (int id : Children(Children(Children(-1)[0])[0]))
        names.emplace_back(doc.Row(id)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Long", "Next"}));
}

TEST_F(ReadKeizaiFDTest, NewTopLevelRowsGoAfterTheExistingOnes)
{
    WriteKeizaiCategories(folder_.Path());
    // There are existing top-level rows with sequences 0 and 5, and a child with 9.
    const int first = doc.NewRow(0, -1, RowItem, 0);
    const int second = doc.NewRow(0, -1, RowItem, 5);
    const int child = doc.NewRow(1, first, RowItem, 9);
    const std::string file = Lines({
        Type0Line("11", "", "", "", "", "", ""),
        Type0Line("11001", "0001", "001", "A", "", "0000000100", ""),
        Type0Line("21001", "0001", "001", "B", "", "0000000100", ""),
    });
    ASSERT_EQ(Read(Write("data", file), ReadKeizaiFD::kKeizai), 2);
    const auto top = Children(-1);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0], first);
    EXPECT_EQ(top[1], second);
    EXPECT_EQ(doc.Row(second)->sequence, 5); // existing rows are not moved
    EXPECT_EQ(doc.Row(child)->sequence, 9);
    // New majors take 6 and 7, one past the highest top-level sequence 5; the child's 9 does not
    // count.
    EXPECT_EQ(doc.Row(top[2])->sequence, 6);
    EXPECT_EQ(doc.Row(top[3])->sequence, 7);
    EXPECT_STREQ(doc.Row(top[2])->itemCode, "11001");
}

TEST_F(ReadKeizaiFDTest, RecordsWithEmptyOrRepeatedCodesStillGetTheirOwnGroupRows)
{
    // Quoted codes shorter than the code widths leave the middle code empty.
    const std::string file = Lines({
        "\"S1\"",
        "\"S1001\",\"Cat\",\"One\",\"\",\"1\",\"\",\"\"",
        "\"S1002\",\"Cat\",\"Two\",\"\",\"2\",\"\",\"\"",
    });
    // No category file is written: type 2 names its major from the record, so Read still succeeds.
    ASSERT_EQ(Read(Write("sekotan.csv", file), ReadKeizaiFD::kKeizai), 2);
    const auto top = Children(-1);
    ASSERT_EQ(top.size(), 2u);
    // Each record ends up with its own major, middle and item, even with the middle code empty.
    for (int major : top) {
        const auto middles = Children(major);
        ASSERT_EQ(middles.size(), 1u);
        EXPECT_EQ(Children(middles[0]).size(), 1u);
        EXPECT_EQ(doc.Row(Children(middles[0])[0])->level, 2);
    }
}

TEST_F(ReadKeizaiFDTest, AFullDocumentStopsTheInsertionButCountsEveryRecord)
{
    WriteKeizaiCategories(folder_.Path());
    // A limit of 100 rows fits one major, one middle and 98 items; the other 22 records are still
    // counted.
    doc.maxRows = 100;
    std::vector<std::string> lines = {Type0Line("11", "", "", "", "", "", "")};
    for (int i = 0; i < 120; ++i) {
        char item[4];
        std::snprintf(item, sizeof item, "%03d", i);
        lines.push_back(Type0Line("11001", "0001", item, "R", "", "0000000100", ""));
    }
    EXPECT_EQ(Read(Write("data", Lines(lines)), ReadKeizaiFD::kKeizai), 120);
    // The reader sets documentFull once an insertion is refused.
    EXPECT_EQ(full_, 1);
    int live = 0;
    for (int id = 0; id < doc.RowCount(); ++id)
        live += doc.Row(id)->inUse;
    EXPECT_EQ(live, 100);
    // RowCount stops at maxRows, so the row store never grew past the limit.
    EXPECT_EQ(doc.RowCount(), 100);
}

TEST_F(ReadKeizaiFDTest, AMissingCategoryFileOrAnUnknownTypeImportsNothing)
{
    const std::string file = Lines({
        Type0Line("11", "", "", "", "", "", ""),
        Type0Line("11001", "0001", "001", "A", "", "0000000100", ""),
    });
    // Without DAICHU.K3 in the home folder the read stops before any record; an error box with an
    // empty caption names the missing path.
    EXPECT_EQ(Read(Write("data", file), ReadKeizaiFD::kKeizai), 0);
    auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Error);
    EXPECT_EQ(shown[0].caption, "");
    EXPECT_EQ(shown[0].text, "ﾌｧｲﾙ "_sj + (folder_.Path() / "DAICHU.K3").string() + " が読み込めません."_sj);

    // The second body needs its own category file.
    services_.boxes->Clear();
    WriteKeizaiCategories(folder_.Path());
    // The Keizai category file does not serve publisher 1, so this error names the bukka category
    // file.
    EXPECT_EQ(
        Read(Write("b", Lines({Type3Line("0101", "01", "0001", "A", "", "01", "00000000100")})), ReadKeizaiFD::kBukka),
        0);
    shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("物価調査会大項目.txt"_sj), std::string::npos);

    services_.boxes->Clear();
    // A first line of 12 in a file named x gives no data type: a warning is shown and nothing is
    // read.
    EXPECT_EQ(Read(Write("x", Lines({"12", Type0Line("11001", "0001", "001", "A", "", "0000000100", "")})),
                   ReadKeizaiFD::kKeizai),
              0);
    shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
    EXPECT_EQ(shown[0].text, "読み込めないデータタイプです."_sj);
    EXPECT_EQ(shown[0].caption, "Sorvi 単価FDの読み込み"_sj);

    // A file that cannot be opened: nothing said.
    services_.boxes->Clear();
    // A data file that cannot be opened returns 0 without a box, unlike a missing table.
    EXPECT_EQ(Read(folder_ / "missing", ReadKeizaiFD::kKeizai), 0);
    EXPECT_TRUE(services_.boxes->Shown().empty());
    // After all four failures no row is in use, and the document is not marked changed.
    for (int id = 0; id < doc.RowCount(); ++id)
        ASSERT_EQ(doc.Row(id)->inUse, 0);
    EXPECT_EQ(doc.changed, 0);
}

TEST_F(ReadKeizaiFDTest, CategoryAndUnitFilesInBothForms)
{
    // The category lines come in both forms: fixed-width code and name with trailing text, quoted
    // code and name with an extra field, a bare code, an empty line, and a quoted record whose
    // fields are too long.
    const std::string categories = Lines({
        "11001Earthwork" + std::string(40, ' ') + "ignored",
        "\"21001\",\"Quoted name\",\"ignored\"",
        "12",
        "",
        "\"1234567\",\"" + std::string(60, 'n') + "\"",
    });
    std::FILE* file = fmemopen(const_cast<char*>(categories.data()), categories.size(), "r");
    ReadKeizaiFD keizai(&doc, ReadKeizaiFD::kKeizai);
    // Every line counts, the empty one too, so Item(4) is the long quoted record.
    ASSERT_EQ(keizai.ReadCategories(file), 5);
    std::fclose(file);
    EXPECT_STREQ(keizai.categories.Item(0)->code, "11001");
    // Keizai codes take 5 bytes and names 40: Earthwork plus 31 blanks fills the name, and the
    // text after it is dropped.
    EXPECT_STREQ(keizai.categories.Item(0)->name, ("Earthwork" + std::string(31, ' ')).c_str());
    EXPECT_STREQ(keizai.categories.Item(1)->code, "21001");
    EXPECT_STREQ(keizai.categories.Item(1)->name, "Quoted name");
    EXPECT_STREQ(keizai.categories.Item(2)->code, "12");
    EXPECT_STREQ(keizai.categories.Item(2)->name, "");
    EXPECT_STREQ(keizai.categories.Item(4)->code, "12345");
    // Overlong quoted fields are cut: the code 1234567 to 5 bytes, and sixty n's to 49.
    EXPECT_EQ(std::string(keizai.categories.Item(4)->name), std::string(49, 'n'));

    // The second body's codes are 4 bytes.
    file = fmemopen(const_cast<char*>(categories.data()), categories.size(), "r");
    ReadKeizaiFD bukka(&doc, ReadKeizaiFD::kBukka);
    ASSERT_EQ(bukka.ReadCategories(file), 5);
    std::fclose(file);
    // With 4-byte codes, the fifth byte of 11001 moves into the name, which still takes 40 bytes.
    EXPECT_STREQ(bukka.categories.Item(0)->code, "1100");
    EXPECT_EQ(std::string(bukka.categories.Item(0)->name), "1Earthwork" + std::string(30, ' '));

    // Unit names keep at most 4 bytes: abcdef is cut, while ab plus a two-byte Shift_JIS
    // character, and a, that character and x, fit exactly.
    const std::string unitText = Lines({"m", "kg", "abcdef", "ab"s + "本"_sj, "a"s + "本"_sj + "x"});
    file = fmemopen(const_cast<char*>(unitText.data()), unitText.size(), "r");
    ASSERT_EQ(bukka.ReadUnits(file), 5);
    std::fclose(file);
    EXPECT_STREQ(bukka.units.Item(2)->name, "abcd");
    EXPECT_STREQ(bukka.units.Item(3)->name, ("ab"s + "本"_sj).c_str());
    EXPECT_STREQ(bukka.units.Item(4)->name, ("a"s + "本"_sj + "x").c_str());

    // Missing files give no entries.
    EXPECT_EQ(bukka.ReadUnits(folder_ / "none.txt"), 0);
    EXPECT_EQ(bukka.ReadCategories(folder_ / "none.txt"), 0);
}

} // namespace
