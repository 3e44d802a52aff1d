// The estimate layout shipped in data/defaults: the generator's own output
// in the current file version, copied into a new data folder at the first
// start, listed by the set-up dialog there, and an estimate prints through
// it: the cover's particulars, the summary and the breakdown with their
// titles, rows and page numbers.
#include "common/canvas/RecordingCanvas.h"
#include "common/settings/ProgramFolders.h"
#include "estimate/document/KojiEstim.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/LayoutDraw.h"
#include "layout/model/PaperType.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/LayoutFiles.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/estimprint/PrintEstimateJob.h"
#include "shell/startup/DataFolderDefaults.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::sjis_literal;

const fs::path kShippedDefaults = fs::path(SORVI_SOURCE_DIR) / "data" / "defaults";
const fs::path kShippedLayout = kShippedDefaults / fs::path(u8"見積書A4縦.qzLay");
const fs::path kShippedSampleEstimate = fs::path(SORVI_SOURCE_DIR) / "tests" / "estimate" / "fixtures" / "Sample.qzDat";

class ShippedLayoutTest : public sorvi::test::EngineTest {};

} // namespace

// SORVI_WRITE_FIXTURES=1 writes the shipped file again.
TEST_F(ShippedLayoutTest, TheShippedLayoutIsTheGeneratorsOutputInTheCurrentVersion)
{
    if (std::getenv("SORVI_WRITE_FIXTURES") != nullptr) {
        ASSERT_EQ(sorvi::test::RunTool(SORVI_DEFAULT_LAYOUT_GEN, {kShippedLayout.string()}).exitCode, 0);
    }
    const fs::path again = tmp_.Path() / "again.qzLay";
    const sorvi::test::ToolResult run = sorvi::test::RunTool(SORVI_DEFAULT_LAYOUT_GEN, {again.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(sorvi::test::ReadWholeFile(kShippedLayout), sorvi::test::ReadWholeFile(again));

    LayoutDocument layout;
    ASSERT_TRUE(layout.LoadLayoutFile(kShippedLayout));
    EXPECT_TRUE(layout.ReadWholeFile());
    EXPECT_EQ(layout.header.version, LayoutHeader::CurrentVersion);
    EXPECT_EQ(layout.header.paperType, A4Portrait);
    // The cover holds no row fields, the following page 30 lines of each.
    int coverRows = 0;
    int followingNames = 0;
    for (int id = 0; id < layout.SlotCount(); ++id) {
        const EstimFormData& o = *layout.Object(id);
        if (o.live == 0 || o.kind != LayoutObjectKind::InsertData)
            continue;
        coverRows += o.page == 0 && o.insertType >= 27 ? 1 : 0;
        followingNames += o.page == 1 && o.insertType == 28 ? 1 : 0;
    }
    EXPECT_EQ(coverRows, 0);
    EXPECT_EQ(followingNames, 30);

    // Opened and saved unchanged, it keeps every byte.
    const fs::path resaved = tmp_.Path() / "resaved.qzLay";
    ASSERT_TRUE(layout.SaveLayoutFile(resaved));
    const std::string shipped = sorvi::test::ReadWholeFile(kShippedLayout);
    const std::string written = sorvi::test::ReadWholeFile(resaved);
    ASSERT_EQ(written.size(), shipped.size());
    int changedRecords = 0;
    for (std::size_t at = LayoutHeader::Size; at + 40 <= shipped.size(); ++at)
        if (shipped.compare(at, 4, std::string("Chk\0", 4)) == 0 && shipped.compare(at, 40, written, at, 40) != 0)
            ++changedRecords;
    EXPECT_EQ(changedRecords, 0);
    EXPECT_TRUE(written == shipped);
}

TEST_F(ShippedLayoutTest, ANewDataFolderListsItAndAnEstimatePrintsThroughIt)
{
    const sorvi::startup::DefaultsCopy copy = sorvi::startup::FillDataFolder(kShippedDefaults, home_.Path());
    ASSERT_TRUE(copy.failed.empty());
    std::vector<std::string> names;
    ASSERT_EQ(sorvi::estimprint::ListLayoutFiles(names), 1);
    EXPECT_EQ(names[0], "見積書A4縦"_sj);
    const fs::path layout = sorvi::estimprint::LayoutFilePath(names[0]);
    ASSERT_TRUE(fs::is_regular_file(layout)) << layout;

    KojiEstim doc;
    ASSERT_EQ(doc.Load(kShippedSampleEstimate), 1);
    PrintEstimManager manager(doc, sorvi::estimprint::EstimPrintParam::Defaults(), layout);
    ASSERT_TRUE(manager.LayoutLoaded());
    const int pages = manager.BuildPrintOrder();
    ASSERT_GE(pages, 3);
    const LayoutDrawContext context = PrinterDrawContext(nullptr, 300, 300, 0, 0, manager.Layout().header);
    std::vector<std::string> dumps;
    std::vector<int> sheets;
    for (int page = 0; page < pages; ++page) {
        manager.FillLayoutItems(page, context);
        dumps.push_back(manager.DumpFilledFields());
        sheets.push_back(manager.SheetOfPage(page));
    }
    // The cover: a cover without lines, with the project and the customer.
    EXPECT_EQ(sheets[0], 0);
    EXPECT_NE(dumps[0].find(" 14 0 テスト工事"_sj), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find(" 3 0 株式会社サンプル"_sj), std::string::npos) << dumps[0];
    // The summary and the breakdown under their titles, with page numbers.
    const auto titled = [&](const char* title) {
        for (const std::string& dump : dumps)
            if (dump.find(std::string(" 25 0 ") + title + "\n") != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(titled("総  括  書"_sj));
    EXPECT_TRUE(titled("内  訳  書"_sj));
    EXPECT_NE(dumps[1].find(" 26 0  1\n"), std::string::npos) << dumps[1];
    EXPECT_NE(dumps[1].find(" 28 0 "), std::string::npos) << dumps[1];
}

// The cover's amounts (with tax, without, the tax) at the ends of what an
// amount holds: each drawn whole inside its field, right of its label, and
// over no other text. A PDF of that cover is kept with the test's artefacts.
TEST_F(ShippedLayoutTest, TheLargestAmountsStayInTheirFieldsRightOfTheirLabels)
{
    struct Pair {
        int type;          // the amount's insert-data type
        const char* label; // the free string before it
    };
    const Pair pairs[] = {{8, "御見積金額"_sj}, {6, "(税抜金額)"_sj}, {7, "(消費税額)"_sj}};
    for (const std::int64_t raw :
         {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(raw);
        KojiEstim doc;
        ASSERT_EQ(doc.Load(kShippedSampleEstimate), 1);
        doc.header.hasTaxRow = 0;
        doc.header.submittedTotal = sorvi::money::Amount(raw);
        doc.header.submittedTax = sorvi::money::Amount(raw);
        PrintEstimManager manager(doc, sorvi::estimprint::EstimPrintParam::Defaults(), kShippedLayout);
        ASSERT_TRUE(manager.LayoutLoaded());
        ASSERT_GE(manager.BuildPrintOrder(), 1);
        sorvi::canvas::RecordingCanvas page;
        const LayoutDrawContext context = PrinterDrawContext(&page, 300, 300, 0, 0, manager.Layout().header);
        manager.PrintPage(context, 0);

        // Every text of the page with its box in pixels.
        struct Box {
            std::string text;
            std::int64_t left, top, right, bottom;
        };
        std::vector<Box> boxes;
        sorvi::canvas::RecordingCanvas measure;
        std::int32_t height = 0;
        for (const sorvi::canvas::DisplayItem& item : page.Items()) {
            if (const auto* font = std::get_if<sorvi::canvas::SetFontItem>(&item)) {
                measure.SetFont(font->font);
                height = font->font.pixelHeight;
            } else if (const auto* text = std::get_if<sorvi::canvas::TextItem>(&item)) {
                const std::int64_t width = measure.MeasureText(text->text).width;
                boxes.push_back({text->text, text->at.x, text->at.y, text->at.x + width, text->at.y + height});
            }
        }
        // The box of a text drawn at a height (-1 any).
        const auto find = [&](const std::string& text, std::int64_t top) -> const Box* {
            for (const Box& box : boxes)
                if (box.text == text && (top < 0 || box.top == top))
                    return &box;
            return nullptr;
        };
        for (const Pair& pair : pairs) {
            SCOPED_TRACE(pair.type);
            const EstimFormData* field = nullptr;
            for (int id = 0; id < manager.Layout().SlotCount(); ++id) {
                const EstimFormData& o = *manager.Layout().Object(id);
                if (o.live != 0 && o.page == 0 && o.kind == LayoutObjectKind::InsertData && o.insertType == pair.type)
                    field = &o;
            }
            ASSERT_NE(field, nullptr);
            const std::string amount = PrintEstimManager::HeaderMoneyText(sorvi::money::Amount(raw), 0);
            const Box* label = find(pair.label, -1);
            const Box* value = find(amount, static_cast<std::int64_t>(field->top * context.scaleY));
            ASSERT_NE(label, nullptr);
            ASSERT_NE(value, nullptr) << amount;
            EXPECT_GT(value->left, label->right);
            EXPECT_GE(value->left, static_cast<std::int64_t>(field->left * context.scaleX));
            EXPECT_LE(value->right, static_cast<std::int64_t>(field->right * context.scaleX));
            for (const Box& other : boxes) {
                if (&other == value)
                    continue;
                const bool overlaps = other.left < value->right && value->left < other.right &&
                                      other.top < value->bottom && value->top < other.bottom;
                EXPECT_FALSE(overlaps) << "over " << other.text;
            }
        }
    }

    // The cover with the largest amount as a PDF, to be looked at.
    KojiEstim doc;
    ASSERT_EQ(doc.Load(kShippedSampleEstimate), 1);
    doc.header.hasTaxRow = 0;
    doc.header.submittedTotal = sorvi::money::Amount(std::numeric_limits<std::int64_t>::min());
    doc.header.submittedTax = doc.header.submittedTotal;
    sorvi::estimprint::EstimPrintChoice choice;
    choice.options = sorvi::estimprint::EstimPrintParam::Defaults();
    choice.layoutPath = kShippedLayout;
    choice.target = sorvi::printing::kPdfMode;
    sorvi::estimprint::SetEstimPrintChoice(choice);
    ui_->AnswerPrintConditions(1);
    const fs::path artefacts = fs::path(SORVI_ARTEFACT_DIR) / "shipped-layout";
    fs::create_directories(artefacts);
    const fs::path pdf = artefacts / "largest-amount.pdf";
    fs::remove(pdf);
    ui_->AnswerPdfPath(pdf);
    ui_->AnswerPdfWritten(1);
    sorvi::estimprint::PrintEstimate(*engine_, doc, true);
    EXPECT_TRUE(fs::is_regular_file(pdf));
}
