// The layouts kept in tests/printing/fixtures for the journeys are the
// layout writer's own files, and the print job driver writes the order of
// an estimate print through one of them as the manager builds it.
#include "printing/estimprint/PrintEstimManager.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using sorvi::estimprint::EstimPrintParam;
using namespace sorvi::sjis_literal;

// The fixture folder is found through the SORVI_SOURCE_DIR definition, so these tests read the
// source tree at run time, and with SORVI_WRITE_FIXTURES set they also write into it.
const fs::path kFixtures = fs::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures";
const fs::path kSampleEstimate = fs::path(SORVI_SOURCE_DIR) / "tests" / "estimate" / "fixtures" / "Sample.qzDat";

// Each fixture file is paired with the paper it was written for. That paper is passed to the
// writer when the file is made again, and it is compared with the header of the file once loaded.
struct FixtureLayout {
    const char8_t* file;
    PaperType paper;
};
// The names are UTF-8 literals, so the paths are built from UTF-8 whatever the narrow character
// set is.
const FixtureLayout kLayouts[] = {{u8"見積書A4横.qzLay", A4Landscape}, {u8"見積書B5横.qzLay", B5Landscape}};
// These row counts go to every WriteRowLayout call here. Changing them changes the written bytes,
// so the stored fixtures stop matching until they are written again.
constexpr int kCoverLines = 5;
constexpr int kFollowingLines = 20;

} // namespace

// SORVI_WRITE_FIXTURES=1 writes the files again.
TEST(EstimPrintFixtures, TheJourneyLayoutsAreTheWritersFiles)
{
    for (const FixtureLayout& f : kLayouts) {
        const fs::path path = kFixtures / f.file;
        // Any value of the variable, even an empty one, rewrites the stored file first. The
        // comparison below then passes in that run by construction.
        if (std::getenv("SORVI_WRITE_FIXTURES") != nullptr) {
            ASSERT_TRUE(sorvi::test::WriteRowLayout(path, kCoverLines, kFollowingLines, f.paper));
        }
        sorvi::test::TempFolder tmp("sorvi-fixture");
        // A second write into a temporary folder must equal the stored file byte for byte. This
        // shows that the writer gives the same bytes each time and that the stored file is up to
        // date.
        ASSERT_TRUE(sorvi::test::WriteRowLayout(tmp / "again.qzLay", kCoverLines, kFollowingLines, f.paper));
        EXPECT_EQ(sorvi::test::ReadWholeFile(path), sorvi::test::ReadWholeFile(tmp / "again.qzLay")) << path;
        LayoutDocument layout;
        ASSERT_TRUE(layout.LoadLayoutFile(path)) << path;
        EXPECT_EQ(layout.header.paperType, f.paper);
    }
}

class EstimateOrderDriverTest : public sorvi::test::EngineTest {};

TEST_F(EstimateOrderDriverTest, TheDriverWritesTheOrderTheManagerBuilds)
{
    const fs::path layout = kFixtures / kLayouts[0].file;
    const fs::path out = tmp_ / "out";
    // The driver runs twice, once without and once with packing. The --pack argument and
    // PackFewLines must agree, or the two dumps differ.
    for (const bool pack : {false, true}) {
        // Passing --with-zero corresponds to setting WithoutZeroQuantity to 0 below. The driver
        // and the in-process manager must get the same options.
        std::vector<std::string> args = {"--estimate", kSampleEstimate.string(), "--job", "estimate-order",
                                         "--layout",   layout.string(),          "--out", out.string(),
                                         "--with-zero"};
        if (pack)
            args.push_back("--pack");
        const sorvi::test::ToolResult result = sorvi::test::RunTool(SORVI_PRINT_JOB_DRIVER, args);
        ASSERT_EQ(result.exitCode, 0) << result.output;

        // The same estimate and layout are built in this process, so the expected text comes from
        // the manager itself rather than from a stored copy.
        KojiEstim doc;
        ASSERT_EQ(doc.Load(kSampleEstimate), 1);
        EstimPrintParam options = EstimPrintParam::Defaults();
        options[EstimPrintParam::WithoutZeroQuantity] = 0;
        options[EstimPrintParam::PackFewLines] = pack ? 1 : 0;
        PrintEstimManager manager(doc, options, layout);
        const int pages = manager.BuildPrintOrder();
        // More than one page means the compared order crosses at least one page break.
        ASSERT_GT(pages, 1);
        // The driver writes a line "pages N" followed by the manager's dump of its order controls.
        EXPECT_EQ(sorvi::test::ReadWholeFile(out / "order.txt"),
                  "pages " + std::to_string(pages) + "\n" + manager.DumpOrderControls());
    }

    // A layout path that does not exist makes the driver exit with code 1.
    const sorvi::test::ToolResult missing = sorvi::test::RunTool(
        SORVI_PRINT_JOB_DRIVER, {"--estimate", kSampleEstimate.string(), "--job", "estimate-order", "--layout",
                                 (tmp_ / "none.qzLay").string(), "--out", out.string()});
    EXPECT_EQ(missing.exitCode, 1);
}
