// The command-line driver runs a scripted job on an estimate file and
// writes what the job produced.
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;

namespace fs = std::filesystem;

namespace {

const fs::path kEstimate = fs::path(SORVI_SOURCE_DIR) / "tests" / "estimate" / "fixtures" / "Sample.qzDat";

} // namespace

class PrintJobDriverTest : public sorvi::test::EngineTest {
protected:
    int Run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--estimate", kEstimate.string(), "--job", "rows", "--out", out_.string()});
        const sorvi::test::ToolResult result = sorvi::test::RunTool(SORVI_PRINT_JOB_DRIVER, args);
        output_ = result.output;
        return result.exitCode;
    }
    std::string Out(const char* name) const { return sorvi::test::ReadWholeFile(out_ / name); }

    fs::path out_ = tmp_ / "out";
    std::string output_;
};

TEST_F(PrintJobDriverTest, WritesTheClipboardTextOfAJob)
{
    ASSERT_EQ(Run({"--target", "clipboard", "--title", "Sorvi rows"}), 0) << output_;
    const std::string text = Out("clipboard.txt");
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "建築工事\t278952"_sj);
    EXPECT_NE(text.find("\r\n" + std::string("基礎工事\t275988"_sj) + "\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n"));
    const std::string log = Out("log.txt");
    EXPECT_EQ(log.substr(0, log.find('\n')), "2045 Sorvi rows");
    EXPECT_NE(log.find(std::string("box information Sorvi rows: ") + "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに"_sj), std::string::npos);
}

TEST_F(PrintJobDriverTest, WritesThePageDumpOfAPreviewWithItsFooterDate)
{
    ASSERT_EQ(Run({"--target", "preview", "--level", "1", "--date", "2026-03-05"}), 0) << output_;
    const std::string pages = Out("pages.txt");
    EXPECT_TRUE(pages.starts_with("page 0\n"));
    EXPECT_NE(pages.find("\"" + std::string(" 8年 3月 5日作成   Page  1"_sj) + "\""), std::string::npos);
    EXPECT_NE(pages.find("\"" + std::string("建築工事"_sj) + "\""), std::string::npos);
    // Level 2 rows are left out.
    EXPECT_EQ(pages.find("コンクリート"_sj), std::string::npos);
    const std::string log = Out("log.txt");
    EXPECT_TRUE(log.starts_with("2053 "));
    EXPECT_NE(log.find("2040\n"), std::string::npos);
}

TEST_F(PrintJobDriverTest, WritesAPdfAndACancelledJobLeavesNone)
{
    const fs::path pdf = tmp_ / "rows.pdf";
    ASSERT_EQ(Run({"--target", "pdf", "--pdf", (tmp_ / "rows").string()}), 0) << output_;
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(sorvi::test::ReadWholeFile(pdf).starts_with("%PDF-1.3"));
    const std::string qpdf = sorvi::test::FindTool("qpdf");
    if (!qpdf.empty()) {
        EXPECT_EQ(sorvi::test::RunTool(qpdf, {"--check", pdf.string()}).exitCode, 0);
    }

    const fs::path cancelled = tmp_ / "cancelled.pdf";
    ASSERT_EQ(Run({"--target", "pdf", "--pdf", cancelled.string(), "--cancel-after", "0"}), 0) << output_;
    EXPECT_FALSE(fs::exists(cancelled));
    // An existing file answered No to is asked about and left alone.
    EXPECT_EQ(Run({"--target", "pdf", "--pdf", pdf.string(), "--overwrite", "no"}), 0) << output_;
    EXPECT_NE(Out("log.txt").find("question "), std::string::npos);
}

TEST_F(PrintJobDriverTest, RunsTheReportsOnTheRecalculatedEstimate)
{
    const fs::path fixtures = fs::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures";
    struct Case {
        const char* job;
        const char* level;
        const char* expected;
    };
    for (const Case c :
         {Case{"budget", "2", "ReportSample-budget-2.txt"}, Case{"budget-list", "1", "ReportSample-budget-list.txt"},
          Case{"detailed", "3", "ReportSample-detailed-3.txt"}}) {
        const sorvi::test::ToolResult result = sorvi::test::RunTool(
            SORVI_PRINT_JOB_DRIVER, {"--estimate", (fixtures / "ReportSample.qzDat").string(), "--job", c.job,
                                     "--target", "clipboard", "--level", c.level, "--out", out_.string()});
        ASSERT_EQ(result.exitCode, 0) << c.job << result.output;
        EXPECT_EQ(Out("clipboard.txt"), sorvi::test::ReadWholeFile(fixtures / c.expected)) << c.job;
    }
}

TEST_F(PrintJobDriverTest, RunsTheVendorCostElementAndMaterialsReports)
{
    // Two vendors A1 and B in the fixture master, rows of both and rows of
    // none; three level-0 items, the last the expenses; coded rows under two
    // item path codes.
    const fs::path fixtures = fs::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures";
    struct Case {
        const char* job;
        const char* level;
    };
    for (const Case c : {Case{"vendor-detail", "0"}, Case{"vendor-summary", "0"}, Case{"element-summary", "2"},
                         Case{"element-breakdown", "1"}, Case{"materials", "0"}}) {
        std::vector<std::string> args = {"--estimate", (fixtures / "ListReportSample.qzDat").string(),
                                         "--job",      c.job,
                                         "--target",   "clipboard",
                                         "--date",     "2026-03-05",
                                         "--vendors",  (fixtures / "vendors").string(),
                                         "--out",      out_.string()};
        if (std::string(c.level) != "0")
            args.insert(args.end(), {"--level", c.level});
        const sorvi::test::ToolResult result = sorvi::test::RunTool(SORVI_PRINT_JOB_DRIVER, args);
        ASSERT_EQ(result.exitCode, 0) << c.job << result.output;
        EXPECT_EQ(Out("clipboard.txt"),
                  sorvi::test::ReadWholeFile(fixtures / ("ListReportSample-" + std::string(c.job) + ".txt")))
            << c.job;
    }
}

TEST_F(PrintJobDriverTest, ThePreviewPageDumpsShowTheSummarysFramesAndTheMaterialsSiteHeaders)
{
    const fs::path fixtures = fs::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures";
    const auto preview = [&](const char* job, const char* level) {
        const sorvi::test::ToolResult result = sorvi::test::RunTool(
            SORVI_PRINT_JOB_DRIVER, {"--estimate", (fixtures / "ListReportSample.qzDat").string(), "--job", job,
                                     "--target", "preview", "--level", level, "--out", out_.string()});
        EXPECT_EQ(result.exitCode, 0) << job << result.output;
        return Out("pages.txt");
    };
    // 180 characters on 4680 pixels: 26 a column. The frame from half a
    // column to the table width (178) over the caption line; the spacer and
    // the right name column (111, 113) separated from the frame's top, the
    // amount columns (41 ... 97, 152, 166) from the line under the captions.
    const std::string summary = preview("element-summary", "2");
    EXPECT_NE(summary.find("\npolyline 13 364 4628 364 4628 "), std::string::npos) << summary;
    for (const int x : {111, 113})
        EXPECT_NE(summary.find("\nline " + std::to_string((x - 1) * 26 - 13) + " 364 "), std::string::npos) << x;
    for (const int x : {41, 55, 69, 83, 97, 152, 166})
        EXPECT_NE(summary.find("\nline " + std::to_string((x - 1) * 26 - 13) + " 460 "), std::string::npos) << x;
    // The captions spread from their columns (42 and 135).
    EXPECT_NE(summary.find("\ntext 1066 396 \"直\"\n"_sj), std::string::npos) << summary;
    EXPECT_NE(summary.find("\ntext 3484 396 \"経\"\n"_sj), std::string::npos) << summary;
    // 210 characters: 22 pixels a column. The first site is the level-0
    // materials' (no name); the two parents head the columns at 146 and 155.
    const std::string materials = preview("materials", "1");
    EXPECT_NE(materials.find("\ntext 3190 165 \"建築工事\"\n"_sj), std::string::npos) << materials;
    EXPECT_NE(materials.find("\ntext 3388 165 \"設備工事\"\n"_sj), std::string::npos) << materials;
    EXPECT_EQ(materials.find("\ntext 2992 165 "), std::string::npos) << materials;
}
