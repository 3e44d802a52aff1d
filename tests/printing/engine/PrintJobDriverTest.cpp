// The command-line driver runs a scripted job on an estimate file (or the
// explorer's list of estimate files) and writes what the job produced.
#include "tests/printing/engine/EngineTestSupport.h"
#include "estimate/document/KojiInformation.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

TEST_F(PrintJobDriverTest, PrintsTheExplorersListOfTheNamedFilesLeavingOutAnUnreadableOne)
{
    const auto estimate = [this](const char* name, const char* project, long long budget, long long submitted) {
        KojiInformation h;
        std::strcpy(h.projectName, project);
        h.lastInputScreen = 0;
        h.budgetTotal = sorvi::money::Amount::FromUnits(budget);
        h.submittedTotal = sorvi::money::Amount::FromUnits(submitted);
        sorvi::test::WriteWholeFile(tmp_ / name, std::string(KojiInformation::kFileMark) + "\r\n" + h.Write() + "\r\n");
        return (tmp_ / name).string();
    };
    const std::string broken = (tmp_ / "broken.qzDat").string();
    sorvi::test::WriteWholeFile(broken, "no estimate\r\n");
    const sorvi::test::ToolResult result = sorvi::test::RunTool(
        SORVI_PRINT_JOB_DRIVER,
        {"--job", "explorer-list", "--file", estimate("a.qzDat", "倉庫新築工事"_sj, 1000000, 1200000), "--file", broken,
         "--file", estimate("b.qzDat", "本社改修工事"_sj, 3000, 0), "--target", "clipboard", "--out", out_.string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> rows;
    const std::string text = Out("clipboard.txt");
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        const std::string line = text.substr(from, end - from);
        if (std::count(line.begin(), line.end(), '\t') == 10)
            rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 3u) << text; // the column titles, then the two files
    EXPECT_TRUE(rows[1].starts_with("倉庫新築工事\t"_sj)) << rows[1];
    EXPECT_TRUE(rows[1].ends_with("\t1000000\t1200000\t200000\t16.7")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("本社改修工事\t"_sj)) << rows[2];
    EXPECT_TRUE(rows[2].ends_with("\t3000\t0\t-3000\t0.0")) << rows[2];
    EXPECT_TRUE(Out("log.txt").starts_with("2045 Sorvi "));
}
