// The estimate layout shipped in data/defaults: the generator's own output
// in the current file version, copied into a new data folder at the first
// start, listed by the set-up dialog there, and an estimate prints through
// it: the cover's particulars, the summary and the breakdown with their
// titles, rows and page numbers.
#include "common/settings/ProgramFolders.h"
#include "estimate/document/KojiEstim.h"
#include "layout/model/LayoutDocument.h"
#include "layout/model/LayoutDraw.h"
#include "layout/model/PaperType.h"
#include "printing/estimprint/LayoutFiles.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "shell/startup/DataFolderDefaults.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
