// The filling of estimate print pages: the texts of the row and header
// fields, the customer names with the honorific, and the bookmarks, on
// small estimates and layouts written by the layout model.
#include "common/canvas/RecordingCanvas.h"
#include "common/io/AtomicFile.h"
#include "common/settings/StartupOptions.h"
#include "common/text/SjisLiteral.h"
#include "layout/model/LayoutDraw.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace sorvi::sjis_literal;
using sorvi::estimprint::EstimPrintParam;
using sorvi::test::EstimateTree;
using sorvi::test::TempFolder;
using sorvi::test::WriteFieldLayout;

// Row-field and header-field types of the layouts.
constexpr int kNumber = 27;
constexpr int kName1 = 28;
constexpr int kRemark = 30;
constexpr int kUnit = 31;
constexpr int kSubmittedAmount = 37;
constexpr int kVendor = 42;
// Header-field types share the number range of the row-field types; the layouts keep them in
// separate lists.
constexpr int kCustomer1 = 2;
constexpr int kCustomer2 = 3;
constexpr int kHonorific = 4;
constexpr int kTotalProfitRate = 13;
constexpr int kSheetTitle = 25;
constexpr int kPageNumber = 26;

// A 300 dpi printer page without margins.
LayoutDrawContext PageContext()
{
    LayoutDrawContext context;
    context.pixelsPerInchX = context.pixelsPerInchY = 300;
    // Layout units are tenths of a millimetre, 254 to the inch, so 254 units map to 300 pixels.
    context.scaleX = context.scaleY = 300.0 / 254;
    return context;
}

void SetText(char* field, std::size_t size, const char* text)
{
    // strncpy does not terminate a text it cuts, so the last byte is set by hand; text longer than
    // size - 1 bytes is cut.
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}
// sizeof gives the array's full size only for char arrays; passed a pointer it would give the
// pointer's size.
#define SET_TEXT(field, text) SetText(field, sizeof(field), text)

class PrintEstimPageTest : public testing::Test {
protected:
    // One test changes the global ItemName1Len, so every test puts back the default afterwards.
    void TearDown() override { ItemName1Len = sorvi::settings::kDefaultItemName1Len; }

    std::filesystem::path Layout(int lines, const std::vector<int>& rowTypes, const std::vector<int>& headerTypes,
                                 int coverLines = -1)
    {
        // The counter gives each layout a file of its own within a test.
        const auto path = folder_ / ("layout" + std::to_string(++layouts_) + ".qzLay");
        // A negative cover count gives the cover as many lines as the following pages.
        EXPECT_TRUE(WriteFieldLayout(path, coverLines < 0 ? lines : coverLines, lines, rowTypes, headerTypes));
        return path;
    }

    // The texts of the page's fields of a type, by line index.
    static std::map<int, std::string> Field(const PrintEstimManager& m, int type)
    {
        std::map<int, std::string> out;
        for (const int id : m.PageObjects()) {
            const EstimFormData& object = *m.Layout().Object(id);
            if (object.insertType == type)
                out[object.lineIndex] = std::string(object.Text());
        }
        return out;
    }

    static EstimPrintParam Options() { return EstimPrintParam::Defaults(); }

    TempFolder folder_{"sorvi-estimpage"};
    int layouts_ = 0;
};

TEST_F(PrintEstimPageTest, RepeatedUnitsPrintTheSameMarkAcrossCommentsButNotAcrossPages)
{
    EstimateTree tree;
    const int group = tree.Add(-1);
    const int a = tree.Add(group);
    const int comment = tree.Add(group, RowComment);
    const int b = tree.Add(group);
    const int c = tree.Add(group);
    const int d = tree.Add(group);
    KojiEstim& doc = tree.Doc();
    for (const int id : {a, b, c, d})
        SET_TEXT(doc.Row(id)->unit, "m2");
    (void)comment;
    // Four lines a page: the heading, a, the comment and b on one page; c,
    // d and the closing line on the next.
    PrintEstimManager m(doc, Options(), Layout(4, {kName1, kUnit, kSubmittedAmount}, {}));
    ASSERT_GT(m.BuildPrintOrder(), 0);
    int firstPage = -1;
    for (const auto& control : m.OrderControls())
        if (control.row == a && control.kind == PrintEstimManager::kRowLine)
            firstPage = control.page;
    ASSERT_GE(firstPage, 0);
    // Four lines fill the first page: the heading, a, the comment and b.
    ASSERT_EQ(m.FillLayoutItems(firstPage, PageContext()), 4);
    // The heading and comment print no unit, and b's equal unit prints as the ditto mark because
    // the comment between does not end the run. On the next page c prints the full unit again, and
    // d gets the mark.
    EXPECT_EQ(Field(m, kUnit), (std::map<int, std::string>{{0, ""}, {1, "m2"}, {2, ""}, {3, "〃"_sj}}));
    ASSERT_EQ(m.FillLayoutItems(firstPage + 1, PageContext()), 3);
    EXPECT_EQ(Field(m, kUnit), (std::map<int, std::string>{{0, "m2"}, {1, "〃"_sj}, {2, ""}, {3, ""}}));
}

TEST_F(PrintEstimPageTest, HeadingsCarryTheParentsFullNumber)
{
    EstimateTree tree;
    tree.Add(-1);
    const int second = tree.Add(-1);
    tree.Add(second);
    tree.Add(second);
    const int third = tree.Add(second);
    tree.AddItems(third, 2);
    KojiEstim& doc = tree.Doc();
    doc.Row(third)->name.SetCut("基礎工事"_sj);
    // The same document is printed once with row numbers and once without.
    for (const bool numbered : {true, false}) {
        EstimPrintParam options = Options();
        if (!numbered)
            options[EstimPrintParam::FirstRowNumberStyle] = sorvi::estimprint::kNoNumbers;
        PrintEstimManager m(doc, options, Layout(20, {kName1, kSubmittedAmount}, {}));
        ASSERT_GT(m.BuildPrintOrder(), 0);
        int page = -1;
        for (const auto& control : m.OrderControls())
            if (control.kind == PrintEstimManager::kHeadingLine && doc.Row(control.row)->parentId == third)
                page = control.page;
        ASSERT_GE(page, 0);
        m.FillLayoutItems(page, PageContext());
        // second is the second level-0 row, hence B, and third is its third child, hence 3.
        // Without numbers only the leading blank stays.
        EXPECT_EQ(Field(m, kName1)[0], numbered ? "B-3 基礎工事"_sj : " 基礎工事"_sj);
        // The bookmark key and title come out the same with or without numbers.
        EXPECT_EQ(m.BookmarkKey(), "1-3-4");
        EXPECT_EQ(m.BookmarkTitle(), "3.基礎工事"_sj);
    }
}

TEST_F(PrintEstimPageTest, ASingleCustomerMovesToTheSecondFieldWithTheHonorificAfterIt)
{
    EstimateTree tree;
    tree.Add(-1);
    KojiEstim& doc = tree.Doc();
    SET_TEXT(doc.header.customer, "山田建設"_sj);
    SET_TEXT(doc.header.honorific, "様"_sj);
    // Two lines a page, with three header fields: two customer lines and the honorific.
    const auto path = Layout(2, {kName1, kSubmittedAmount}, {kCustomer1, kCustomer2, kHonorific});
    PrintEstimManager m(doc, Options(), path);
    ASSERT_GT(m.BuildPrintOrder(), 0);
    const LayoutDrawContext context = PageContext();
    m.FillLayoutItems(0, context);
    // With one customer the first field stays empty and the name goes to the second.
    EXPECT_EQ(Field(m, kCustomer1)[0], "");
    const std::string second = Field(m, kCustomer2)[0];
    // Eight bytes: the four double-byte characters of the name.
    EXPECT_EQ(second.substr(0, 8), "山田建設"_sj);
    EXPECT_GT(second.size(), 8u); // blanks cover the honorific
    EXPECT_EQ(Field(m, kHonorific)[0], "  様"_sj);
    // The honorific stands after the base field's text with the bottoms aligned.
    const EstimFormData* base = nullptr;
    const EstimFormData* honorific = nullptr;
    for (const int id : m.PageObjects()) {
        const EstimFormData& o = *m.Layout().Object(id);
        if (o.insertType == kCustomer2)
            base = &o;
        if (o.insertType == kHonorific)
            honorific = &o;
    }
    ASSERT_TRUE(base && honorific);
    EXPECT_GT(honorific->left, base->left);
    // The honorific field is 300 units wide.
    EXPECT_EQ(honorific->right - honorific->left, 300);
}

TEST_F(PrintEstimPageTest, AnHonorificBaseTooSmallToMeasureStillEnds)
{
    EstimateTree tree;
    tree.Add(-1);
    KojiEstim& doc = tree.Doc();
    SET_TEXT(doc.header.customer, "山田"_sj);
    SET_TEXT(doc.header.honorific, "様"_sj);
    const auto path = folder_ / "tiny.qzLay";
    ASSERT_TRUE(WriteFieldLayout(path, 1, 1, {kName1, kSubmittedAmount}, {kCustomer1, kHonorific}));
    PrintEstimManager m(doc, Options(), path);
    ASSERT_GT(m.BuildPrintOrder(), 0);
    // 25 pixels per inch, as a PDF job has: a 10-point font is 0 units high.
    LayoutDrawContext context;
    context.pixelsPerInchX = context.pixelsPerInchY = 25;
    context.scaleX = context.scaleY = 25.0 / 254;
    for (const int id : m.PageObjects())
        const_cast<EstimFormData*>(m.Layout().Object(id))->fontSize = 10;
    m.FillLayoutItems(0, context);
    // The check is that filling ends and leaves the text within the field's capacity.
    EXPECT_LE(Field(m, kCustomer1)[0].size(), PrintEstimManager::kFieldCapacity);
}

TEST_F(PrintEstimPageTest, LongValuesAreCutAtTheFieldAndItemName1Len)
{
    EstimateTree tree;
    const int row = tree.Add(-1);
    KojiEstim& doc = tree.Doc();
    // 30 double-byte characters.
    std::string name;
    for (int i = 0; i < 30; ++i)
        name += "あ"_sj;
    doc.Row(row)->name.SetCut(name.c_str());
    std::string project(40, 'x');
    SET_TEXT(doc.header.projectName, project.c_str());
    SET_TEXT(doc.header.notes[0], std::string(80, 'n').c_str());
    std::string over(120, 'y');
    EstimFormData field;
    PrintEstimManager::SetFieldText(field, over);
    // 120 bytes are cut to 99.
    EXPECT_EQ(field.Text().size(), 99u);

    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "あ"_sj;
    // Drops the first double-byte character: nine characters, 18 bytes.
    const std::string nine = ten.substr(2);
    struct Case {
        int length;
        std::string name;
        std::string printed;
    };
    // A cut that would split a character leaves a blank in its place.
    for (const Case& c : {Case{20, name, ten}, Case{21, name, ten + " "}, Case{20, "a" + name, "a" + nine + " "}}) {
        doc.Row(row)->name.SetCut(c.name.c_str());
        ItemName1Len = c.length;
        // Built inside the loop so each case's ItemName1Len is used.
        PrintEstimManager m(doc, Options(), Layout(3, {kName1, kSubmittedAmount}, {}));
        ASSERT_GT(m.BuildPrintOrder(), 0);
        m.FillLayoutItems(0, PageContext());
        EXPECT_EQ(Field(m, kName1)[0], c.printed) << c.length << " " << c.name.size();
    }
}

TEST_F(PrintEstimPageTest, TheUnitPriceBreakdownClosesWithTheSumOfItsRows)
{
    EstimateTree tree;
    const int top = tree.Add(-1);
    const int breakdown = tree.Add(top);
    const int item = tree.Add(breakdown);
    const int expense = tree.Add(breakdown, RowExpense);
    const int discount = tree.Add(breakdown, RowDiscount);
    KojiEstim& doc = tree.Doc();
    tree.CostBreakdown(breakdown);
    doc.Row(item)->submittedAmount = fixed::FromUnits(1000);
    doc.Row(expense)->submittedAmount = fixed::FromUnits(200);
    doc.Row(discount)->submittedAmount = fixed::FromUnits(-50);
    doc.Row(breakdown)->submittedAmount = fixed::FromUnits(99999);
    doc.Row(breakdown)->remark.SetCut("手間"_sj);
    SET_TEXT(doc.Row(breakdown)->unit, "m3");
    EstimPrintParam options = Options();
    options[EstimPrintParam::PrintUnitPrice] = 1;
    // Twelve lines a page with a sheet-title header field.
    PrintEstimManager m(tree.Doc(), options, Layout(12, {kName1, kRemark, kSubmittedAmount}, {kSheetTitle}));
    ASSERT_GT(m.BuildPrintOrder(), 0);
    int unitPricePage = -1;
    int breakdownPage = -1;
    for (const auto& control : m.OrderControls()) {
        if (control.sheet == sorvi::estimprint::kUnitPriceSheet)
            unitPricePage = control.page;
        if (control.row == breakdown && control.kind == PrintEstimManager::kRowLine)
            breakdownPage = control.page;
    }
    ASSERT_GE(unitPricePage, 0);
    ASSERT_GE(breakdownPage, 0);

    m.FillLayoutItems(breakdownPage, PageContext());
    std::string remarks;
    for (const auto& [line, text] : Field(m, kRemark))
        remarks += text + "|";
    // The breakdown row's remark is followed by the breakdown's number and sheet name.
    EXPECT_NE(remarks.find("手間 1号 代価表"_sj), std::string::npos) << remarks;

    m.FillLayoutItems(unitPricePage, PageContext());
    const auto names = Field(m, kName1);
    const auto amounts = Field(m, kSubmittedAmount);
    EXPECT_EQ(names.at(10), std::string(14, ' ') + "1 m3 当り単価"_sj);
    EXPECT_EQ(names.at(11), "  合      計"_sj);
    // 1000 + 200 - 50 = 1,150; the breakdown row's own amount of 99999 is not used.
    EXPECT_EQ(amounts.at(11), "1,150");
    EXPECT_EQ(Field(m, kSheetTitle)[0],
              "1号 "_sj + std::string(m.Layout().header.titles[LayoutHeader::UnitPriceTitle]));
    EXPECT_EQ(m.BookmarkTitle(), Field(m, kSheetTitle)[0]);
}

TEST_F(PrintEstimPageTest, HeaderTotalsVendorsAndPageNumbers)
{
    EstimateTree tree;
    const int row = tree.Add(-1);
    KojiEstim& doc = tree.Doc();
    SET_TEXT(doc.Row(row)->bunruiCode, "ZZ999");
    doc.header.budgetTotal = fixed::FromUnits(80000);
    doc.header.submittedTotal = fixed::FromUnits(100000);
    PrintEstimManager m(doc, Options(),
                        Layout(3, {kNumber, kName1, kVendor, kSubmittedAmount}, {kTotalProfitRate, kPageNumber}, 0));
    ASSERT_GT(m.BuildPrintOrder(), 0);
    // The cover holds no row lines, so no lines are filled.
    EXPECT_EQ(m.FillLayoutItems(0, PageContext()), 0);
    EXPECT_EQ(m.BookmarkKey(), "0");
    EXPECT_EQ(m.BookmarkTitle(), "表紙"_sj);
    // The profit rate comes from the header totals: (100000 - 80000) / 100000 is 20.0 percent.
    EXPECT_EQ(Field(m, kTotalProfitRate)[0], "20.0");
    // Page numbers print two characters wide.
    EXPECT_EQ(Field(m, kPageNumber)[0], " 0");
    EXPECT_EQ(m.FillLayoutItems(1, PageContext()), 2);
    EXPECT_EQ(Field(m, kVendor)[0], "");
    // The first level-0 row is numbered A.
    EXPECT_EQ(Field(m, kNumber)[0], "A");
    EXPECT_EQ(Field(m, kPageNumber)[0], " 1");
    EXPECT_EQ(m.BookmarkKey(), "1");
    EXPECT_EQ(m.BookmarkTitle(), "総括書"_sj);
}

} // namespace

namespace {

// A layout whose both pages hold a rectangle above (z 2) a project-name
// field (z 1), the rectangle written first.
std::filesystem::path DrawingLayout(const std::filesystem::path& path)
{
    LayoutDocument layout;
    // The rectangle comes first in the file but has the higher z order, so a drawing that follows
    // z order puts the field first.
    layout.header.paperType = A4Landscape;
    for (int page = 0; page <= 1; ++page) {
        // currentPage picks the page that NewObject adds to.
        layout.currentPage = page;
        EstimFormData& box = *layout.Object(layout.NewObject());
        box.kind = LayoutObjectKind::Rectangle;
        box.SetBounds({100, 100, 600, 400});
        box.zOrder = 2;
        EstimFormData& field = *layout.Object(layout.NewObject());
        field.kind = LayoutObjectKind::InsertData;
        field.insertType = 14;
        field.SetBounds({200, 200, 900, 260});
        field.fontSize = 100;
        field.zOrder = 1;
        field.SetText("<工事名称>"_sj);
        field.SetFontName("ＭＳ ゴシック"_sj);
    }
    EXPECT_TRUE(layout.SaveLayoutFile(path));
    return path;
}

TEST_F(PrintEstimPageTest, PagesDrawTheirObjectsInZOrderOnCanvasAndPdf)
{
    EstimateTree tree;
    tree.Add(-1);
    KojiEstim& doc = tree.Doc();
    SET_TEXT(doc.header.projectName, "新築工事"_sj);
    PrintEstimManager m(doc, Options(), DrawingLayout(folder_ / "drawing.qzLay"));
    ASSERT_TRUE(m.LayoutLoaded());
    m.BuildPrintOrder();

    sorvi::canvas::RecordingCanvas canvas;
    LayoutDrawContext context = PageContext();
    context.canvas = &canvas;
    // 100 units are 10 mm at the scale of the layout.
    context.pageOffsetX = 100; // 10 mm
    context.pageOffsetY = 0;
    m.PrintPage(context, 0);
    const std::string dump = canvas.Dump();
    const std::size_t text = dump.find("新築工事"_sj);
    const std::size_t rect = dump.find("rect ");
    ASSERT_NE(text, std::string::npos) << dump;
    ASSERT_NE(rect, std::string::npos) << dump;
    EXPECT_LT(text, rect);
    // The rectangle's left edge at 20 mm with the offset: 200 x 300 / 254.
    EXPECT_NE(dump.find("rect 236 118 "), std::string::npos) << dump;

    TagPDFDocument pdf("test");
    auto file = std::make_unique<sorvi::io::AtomicFile>(folder_ / "page.pdf");
    ASSERT_TRUE(file->Open());
    ASSERT_TRUE(pdf.BeginDocument(std::move(file)));
    pdf.SetPaper(9, 1);
    TagPDFContents* page = pdf.NewPage();
    LayoutDrawContext pdfContext = PageContext();
    pdfContext.pixelsPerInchX = pdfContext.pixelsPerInchY = 25;
    // 25 pixels per inch, as a PDF job has.
    pdfContext.scaleX = pdfContext.scaleY = 25.0 / 254;
    // A manager of its own: the page before (the printer's page 0) would
    // make this page's bookmark a repeat.
    PrintEstimManager pdfPages(doc, Options(), folder_ / "drawing.qzLay");
    pdfPages.BuildPrintOrder();
    pdfPages.PrintPagePdf(pdfContext, *page, 0);
    const std::string& ops = page->Buffer();
    const std::size_t textOp = ops.find("Tj");
    // The rectangle's path from (10 mm, 10 mm): no margin or offset.
    const std::size_t rectOp = ops.find("28.35 813.64 m");
    ASSERT_NE(textOp, std::string::npos) << ops;
    ASSERT_NE(rectOp, std::string::npos) << ops;
    EXPECT_LT(textOp, rectOp);
    // A pen of width value 1 is 0.15 mm.
    EXPECT_NE(ops.find("0.43 w"), std::string::npos) << ops;
    // Only page 0 was printed into the PDF, so there is one outline entry.
    ASSERT_EQ(pdf.Outlines().EntryCount(), 1);
    // The layout has no row lines: page 0 is a cover without lines.
    EXPECT_EQ(pdf.Outlines().EntryAt(0)->Key, "0");
    EXPECT_EQ(pdf.Outlines().EntryAt(0)->Title, "表紙"_sj);
}

} // namespace
