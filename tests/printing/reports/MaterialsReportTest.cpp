// The materials report over small estimates built in the test: materials
// grouped by item path code and item code, quantities per site, page sets.
#include "printing/reports/MaterialsReport.h"
#include "tests/printing/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::reports::MaterialsFirstSite;
using sorvi::reports::MaterialsPageSets;
using sorvi::reports::PrintMaterialsReport;

namespace {

// SetUp runs tree.Reset() after the base has loaded and recalculated the fixture estimate, so each
// test builds its own rows on doc_ through the builder.
class MaterialsReportTest : public sorvi::test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        tree.Reset();
    }
    // A named row of quantity 1. Its id becomes the parent of materials, giving each site its own
    // quantity column.
    int Site(int parent, const std::string& name)
    {
        const int id = tree.Add(parent, RowItem, fixed::FromUnits(1));
        doc_.Row(id)->name.SetCut(name.c_str());
        return id;
    }
    // strcpy copies code and unit into the row's fixed buffers, so a code must fit itemCode. D13
    // is the spec field the clipboard lines show third.
    int Material(int parent, const char* code, long long quantity, const std::string& name = "鉄筋"_sj)
    {
        const int id = tree.Add(parent, RowItem, fixed::FromUnits(quantity), fixed::FromUnits(100), "D13");
        doc_.Row(id)->name.SetCut(name.c_str());
        std::strcpy(doc_.Row(id)->itemCode, code);
        std::strcpy(doc_.Row(id)->unit, "t");
        return id;
    }
    // Finish and Recalculate must run in this order before printing: the report reads recalculated
    // quantities.
    std::vector<std::string> Print()
    {
        tree.Finish();
        Recalculate();
        return Lines(ToClipboard(PrintMaterialsReport));
    }
    // The report shown in the preview: its first page as drawn.
    sorvi::canvas::DisplayList PreviewFirstPage()
    {
        tree.Finish();
        Recalculate();
        engine_->Conditions.OutputTarget = 1;
        Answer(0);
        sorvi::canvas::DisplayList page;
        ui_->OnPreview([&page](PrinterManager& job) {
            const auto bytes = sorvi::test::ReadWholeFile(job.PreviewPagePath(0));
            sorvi::canvas::DeserialiseDisplayList({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                                  page);
        });
        PrintMaterialsReport(*engine_, doc_);
        return page;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // The builder writes into doc_, which the base class constructs first.
    sorvi::estimate::test::TreeBuilder tree{doc_};
};

// The total is 2 + 3 = 5. There are eight site columns: 2 and 3 in the first two, then six empty
// ones.
TEST_F(MaterialsReportTest, OneItemCodeUnderTwoSitesIsOneLineWithTwoQuantitiesAndTheirTotal)
{
    Material(Site(-1, "一階"_sj), "A-1", 2);
    Material(Site(-1, "二階"_sj), "A-1", 3);
    const std::vector<std::string> lines = Print();
    // The job's title is the first log entry.
    EXPECT_EQ(ui_->Log().front(), "2045 Sorvi 材料調書"_sj);
    // Every line goes into the failure message.
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    EXPECT_TRUE(Has(lines, "A-1\t鉄筋\tD13\t\t5\tt\t2\t3\t\t\t\t\t\t"_sj)) << all;
}

TEST_F(MaterialsReportTest, TwoItemPathCodesGiveTwoGroupsWithTheirHeadings)
{
    const int first = Site(-1, "一階"_sj);
    std::strcpy(doc_.Row(first)->itemCode, "K1");
    const int second = Site(-1, "二階"_sj);
    std::strcpy(doc_.Row(second)->itemCode, "K2");
    Material(first, "A-1", 2);
    Material(second, "A-1", 3);
    const std::vector<std::string> lines = Print();
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    // The sites are coded rows too: level-0 materials with a blank site.
    const std::string blankFields(13, '\t');
    EXPECT_TRUE(Has(lines, "K1  一階"_sj + blankFields)) << all;
    EXPECT_TRUE(Has(lines, "K2  二階"_sj + blankFields)) << all;
    // Each group's first site column is the blank site of level-0 rows. 一階 fills the second column
    // and 二階 the third.
    EXPECT_TRUE(Has(lines, "A-1\t鉄筋\tD13\t\t2\tt\t\t2\t\t\t\t\t\t"_sj)) << all;
    EXPECT_TRUE(Has(lines, "A-1\t鉄筋\tD13\t\t3\tt\t\t\t3\t\t\t\t\t"_sj)) << all;
}

// The first page set has eight columns for 1 to 8, and its total is 1 + … + 9 = 45. The ninth
// quantity prints in a set of its own.
TEST_F(MaterialsReportTest, NineSitesPrintASecondPageSetWithTheNinthAlone)
{
    for (int i = 0; i < 9; ++i)
        Material(Site(-1, "現場"_sj + std::to_string(i)), "A-1", i + 1);
    const std::vector<std::string> lines = Print();
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    EXPECT_TRUE(Has(lines, "A-1\t鉄筋\tD13\t\t45\tt\t1\t2\t3\t4\t5\t6\t7\t8"_sj)) << all;
    // The second page set: one column, the ninth site's quantity.
    EXPECT_TRUE(Has(lines, "9"_sj)) << all;
    // Each page set repeats the title, so two titles mean two sets.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "材料調書"_sj), 2) << all;
}

TEST_F(MaterialsReportTest, AQuantityInsideABreakdownSheetIsCarriedThroughIt)
{
    // A sheet of quantity 3 for a breakdown quantity of 2: 3 x 3 / 2 = 4.5,
    // which the effective quantity rounds half up to a whole unit.
    const int sheet = Site(-1, "代価"_sj);
    doc_.Row(sheet)->isBreakdownSheet = 1;
    doc_.Row(sheet)->budgetQuantity = fixed::FromUnits(3);
    doc_.Row(sheet)->breakdownQuantity = fixed::FromUnits(2);
    Material(sheet, "B-1", 3);
    const std::vector<std::string> lines = Print();
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    // The sheet is the only site, so 5 fills its column and seven site columns stay empty.
    EXPECT_TRUE(Has(lines, "B-1\t鉄筋\tD13\t\t5\tt\t5\t\t\t\t\t\t\t"_sj)) << all;
}

// The site carries no item code, so nothing is coded.
TEST_F(MaterialsReportTest, AnEstimateWithoutCodedRowsPrintsNothing)
{
    Site(-1, "一階"_sj);
    tree.Finish();
    Recalculate();
    engine_->Conditions.OutputTarget = 1;
    Answer(0);
    PrintMaterialsReport(*engine_, doc_);
    // With no data no preview opens, and a message box reports that there is nothing to print.
    EXPECT_EQ(ui_->Previews(), 0);
    std::string boxes;
    for (const auto& box : ui_->Boxes())
        boxes += box.text + "\n";
    EXPECT_NE(boxes.find("印刷ﾃﾞｰﾀがありませんでした."_sj), std::string::npos) << boxes;
}

TEST_F(MaterialsReportTest, ThePreviewShowsTheCodeRightAlignedAndTheSiteHeadersInTheirColumns)
{
    Material(Site(-1, "一階"_sj), "A-1", 2);
    Material(Site(-1, "二階"_sj), "A-1", 3);
    const sorvi::canvas::DisplayList page = PreviewFirstPage();
    ASSERT_EQ(ui_->Previews(), 1);
    const std::vector<sorvi::canvas::TextItem> texts = Texts(page);
    std::string all;
    for (const auto& t : texts)
        all += std::to_string(t.at.x) + " " + t.text + "\n";
    const auto find = [&](const std::string& prefix) {
        return std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text.starts_with(prefix); });
    };
    // Column c of the engine's grid starts at (c - 1) pitches.
    const int pitch = 4680 / 210;
    ASSERT_NE(find("材料調書"_sj), texts.end()) << all;
    ASSERT_NE(find("         A-1"), texts.end()) << all;
    EXPECT_EQ(find("         A-1")->at.x, 1 * pitch) << all;
    ASSERT_NE(find("一階"_sj), texts.end()) << all;
    EXPECT_EQ(find("一階"_sj)->at.x, 136 * pitch) << all;
    ASSERT_NE(find("二階"_sj), texts.end()) << all;
    EXPECT_EQ(find("二階"_sj)->at.x, 145 * pitch) << all;
}

// The first set holds sites 0 to 7 and each later set 23, so 31 = 8 + 23 fits two sets and 32
// needs a third. An estimate without sites still prints one set.
TEST_F(MaterialsReportTest, PageSetsHoldEightSitesThenTwentyThree)
{
    const struct {
        int sites;
        int sets;
    } cases[] = {{0, 1}, {1, 1}, {8, 1}, {9, 2}, {31, 2}, {32, 3}, {54, 3}, {55, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(MaterialsPageSets(c.sites), c.sets) << c.sites;
    EXPECT_EQ(MaterialsFirstSite(0), 0);
    EXPECT_EQ(MaterialsFirstSite(1), 8);
    EXPECT_EQ(MaterialsFirstSite(2), 31);
}

} // namespace

namespace {

// MaterialField cuts text to field - 1 bytes. Where the cut would fall on the first byte of a
// double-byte character, that byte becomes a blank.
TEST_F(MaterialsReportTest, FixedFieldsAreCutWithoutSplittingACharacter)
{
    std::string wide;
    for (int i = 0; i < 30; ++i)
        wide += "業"_sj;
    const struct {
        std::string text;
        int field;
        std::string expected;
    } cases[] = {
        // A 60-byte vendor text into the 51-byte vendor field: 50 bytes.
        {wide, 51, wide.substr(0, 50)},
        // Byte 50 would split a character: it becomes a blank.
        {"x" + wide.substr(0, 58), 51, "x" + wide.substr(0, 48) + " "},
        {"A-1", 51, "A-1"},
        // A site name padded with six blanks, cut to 8 bytes.
        {"一階      "_sj, 9, "一階    "_sj},
        {"あいうえお      "_sj, 9, "あいうえ"_sj},
        {"aあいうえ      "_sj, 9, "aあいう "_sj},
    };
    // Case two holds 59 bytes: x plus 24 characters is 49 bytes and byte 50 starts the 25th, hence
    // the blank. For "aあいうえ", a plus three characters is 7 bytes and え would end at 9, past 8.
    for (const auto& c : cases) {
        const std::string cut = sorvi::reports::MaterialField(c.text, c.field);
        EXPECT_EQ(cut, c.expected) << c.text;
        // No case ever exceeds field - 1 bytes.
        EXPECT_LE(static_cast<int>(cut.size()), c.field - 1);
    }
}

// Without sites the header is a single line, so the column titles share it.
TEST_F(MaterialsReportTest, ACodedLevelZeroRowHasABlankSiteHeaderAndADepthOfZeroStillOneHeaderLine)
{
    Material(-1, "A-1", 2);
    Material(-1, "B-1", 4);
    tree.Finish();
    Recalculate();
    // Only level-0 rows: one header line, the column titles on it.
    const std::vector<std::string> flat = Lines(ToClipboard(PrintMaterialsReport));
    std::string all;
    for (const auto& line : flat)
        all += line + "\n";
    EXPECT_NE(std::find_if(flat.begin(), flat.end(), [](const auto& l) { return l.starts_with("コード\t"_sj); }),
              flat.end())
        << all;
    // The level-0 material's quantity falls in the first, blank site column.
    EXPECT_TRUE(Has(flat, "A-1\t鉄筋\tD13\t\t2\tt\t2\t\t\t\t\t\t\t"_sj)) << all;

    // A level-0 material's site has no name; the site beside it has its own.
    Material(Site(-1, "一階"_sj), "A-1", 3);
    const sorvi::canvas::DisplayList page = PreviewFirstPage();
    ASSERT_EQ(ui_->Previews(), 1);
    const int pitch = 4680 / 210;
    const std::vector<sorvi::canvas::TextItem> texts = Texts(page);
    const auto title =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text.starts_with("コード"_sj); });
    ASSERT_NE(title, texts.end());
    std::vector<std::string> firstSite;
    std::vector<std::string> secondSite;
    // Texts more than two pitches below the title line are material lines, so only the header is
    // kept.
    for (const auto& t : texts) {
        if (t.at.y > title->at.y + 2 * pitch)
            continue; // the material lines
        // The first site column spans pitches 136 to 144 and the second 145 to 153.
        if (t.at.x >= 136 * pitch && t.at.x < 145 * pitch)
            firstSite.push_back(t.text);
        if (t.at.x >= 145 * pitch && t.at.x < 154 * pitch)
            secondSite.push_back(t.text);
    }
    EXPECT_TRUE(firstSite.empty()) << ::testing::PrintToString(firstSite);
    // The site name is padded to the 8-byte site field: four bytes of 一階 and four blanks.
    EXPECT_EQ(secondSite, std::vector<std::string>{"一階    "_sj}) << ::testing::PrintToString(secondSite);
}

} // namespace

namespace {

TEST_F(MaterialsReportTest, ThirtyOneSitesPrintTwoPageSetsAndThirtyTwoThreeTheLastWithOneColumn)
{
    const struct {
        int sites;
        std::vector<int> columns; // site columns of each page set
    } cases[] = {{31, {8, 23}}, {32, {8, 23, 1}}};
    for (const auto& c : cases) {
        // Each case starts over, so the 32-site case does not add to the 31 sites.
        tree.Reset();
        for (int i = 0; i < c.sites; ++i)
            Material(Site(-1, "現場"_sj + std::to_string(i)), "A-1", i + 1);
        const std::vector<std::string> lines = Print();
        std::string all;
        for (const auto& line : lines)
            all += line + "\n";
        // One page a set, each with the title; the material line of each
        // set holds its sites' quantities (the first set after the six
        // material fields).
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "材料調書"_sj), static_cast<long>(c.columns.size()))
            << c.sites << all;
        int first = 0;
        for (std::size_t set = 0; set < c.columns.size(); ++set) {
            std::string expected =
                set == 0 ? std::string("A-1\t鉄筋\tD13\t\t"_sj) + std::to_string(c.sites * (c.sites + 1) / 2) + "\tt\t"
                         : "";
            for (int i = 0; i < c.columns[set]; ++i)
                expected += (i == 0 ? "" : "\t") + std::to_string(first + i + 1);
            EXPECT_TRUE(Has(lines, expected)) << c.sites << " set " << set << ": " << expected << "\n" << all;
            first += c.columns[set];
        }
    }
}

} // namespace
