// The command-line driver runs a scripted job on an estimate file (or the
// explorer's list of estimate files) and writes what the job produced.
#include "common/text/Sjis.h"
#include "estimate/document/KojiInformation.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/ExternalTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace sorvi::sjis_literal;

namespace fs = std::filesystem;

namespace {

// The estimate that Run puts first on every driver command line, ahead of the arguments each test
// adds.
const fs::path kEstimate = fs::path(SORVI_SOURCE_DIR) / "tests" / "estimate" / "fixtures" / "Sample.qzDat";

// The titles of the bookmarks in qpdf's JSON of the outlines, in document
// order, each with its depth (1 for the top level): the number of arrays
// open where its title stands.
std::vector<std::pair<int, std::string>> OutlineTitles(const std::string& json)
{
    // Each entry pairs a bookmark's depth with its raw title bytes, still escaped as qpdf wrote
    // them.
    std::vector<std::pair<int, std::string>> titles;
    const std::string key = "\"title\": \"";
    int depth = 0;
    bool inString = false;
    // Scanning starts at the "outlines" key, so arrays earlier in the JSON add nothing to the
    // depth. If the key is absent, find returns npos and the loop never runs, so the list comes
    // back empty.
    for (std::size_t i = json.find("\"outlines\""); i != std::string::npos && i < json.size(); ++i) {
        const char c = json[i];
        // Inside a string literal, a backslash skips the escaped byte. An escaped quote therefore
        // does not end the string, and brackets inside the string never change the depth.
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        // The title key is tested before the plain quote test below; otherwise its opening quote
        // would switch to string mode and the title would be passed over. For example, `"title":
        // "A"` read with two arrays open records {2, "A"}.
        if (json.compare(i, key.size(), key) == 0) {
            const std::size_t begin = i + key.size();
            const std::size_t end = json.find('"', begin);
            titles.emplace_back(depth, json.substr(begin, end - begin));
            // Setting i to the closing quote, followed by the loop's ++i, steps past the title, so
            // its bytes are never scanned for brackets.
            i = end;
            continue;
        }
        // Any other quote starts a key or value string whose contents are skipped by the branch
        // above.
        if (c == '"')
            inString = true;
        else if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
    }
    return titles;
}

} // namespace

// Fixture that runs the driver binary against the default estimate with the "rows" job, writing
// into out_. It keeps the tool's console output so a failed assertion can print it.
class PrintJobDriverTest : public sorvi::test::EngineTest {
protected:
    int Run(std::vector<std::string> args)
    {
        // The defaults go in front, so a test passes only its target and options.
        args.insert(args.begin(), {"--estimate", kEstimate.string(), "--job", "rows", "--out", out_.string()});
        const sorvi::test::ToolResult result = sorvi::test::RunTool(SORVI_PRINT_JOB_DRIVER, args);
        output_ = result.output;
        return result.exitCode;
    }
    // Reads one file the driver wrote into the output folder, such as clipboard.txt, pages.txt,
    // log.txt or fields.txt.
    std::string Out(const char* name) const { return sorvi::test::ReadWholeFile(out_ / name); }

    // A folder under tmp_, which is inherited from EngineTest.
    fs::path out_ = tmp_ / "out";
    std::string output_;
};

TEST_F(PrintJobDriverTest, WritesTheClipboardTextOfAJob)
{
    // The --title value appears both in the log's first line and in the message box logged for the
    // clipboard target.
    ASSERT_EQ(Run({"--target", "clipboard", "--title", "Sorvi rows"}), 0) << output_;
    const std::string text = Out("clipboard.txt");
    // Rows are separated by CRLF, with a tab between a row's name and its amount; the first line
    // is the first level-0 row.
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "建築工事\t278952"_sj);
    EXPECT_NE(text.find("\r\n" + std::string("基礎工事\t275988"_sj) + "\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n"));
    const std::string log = Out("log.txt");
    // The log's first line is code 2045 followed by the job title.
    EXPECT_EQ(log.substr(0, log.find('\n')), "2045 Sorvi rows");
    EXPECT_NE(log.find(std::string("box information Sorvi rows: ") + "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに"_sj), std::string::npos);
}

TEST_F(PrintJobDriverTest, WritesThePageDumpOfAPreviewWithItsFooterDate)
{
    // The fixed --date 2026-03-05 makes the footer deterministic; it prints as era year 8,
    // matching the footer test in the engine tests.
    ASSERT_EQ(Run({"--target", "preview", "--level", "1", "--date", "2026-03-05"}), 0) << output_;
    const std::string pages = Out("pages.txt");
    EXPECT_TRUE(pages.starts_with("page 0\n"));
    EXPECT_NE(pages.find("\"" + std::string(" 8年 3月 5日作成   Page  1"_sj) + "\""), std::string::npos);
    EXPECT_NE(pages.find("\"" + std::string("建築工事"_sj) + "\""), std::string::npos);
    // Level 2 rows are left out.
    EXPECT_EQ(pages.find("コンクリート"_sj), std::string::npos);
    const std::string log = Out("log.txt");
    // A preview job's log starts with 2053 instead of the 2045 seen for the clipboard job.
    EXPECT_TRUE(log.starts_with("2053 "));
    EXPECT_NE(log.find("2040\n"), std::string::npos);
}

TEST_F(PrintJobDriverTest, WritesAPdfAndACancelledJobLeavesNone)
{
    const fs::path pdf = tmp_ / "rows.pdf";
    // The --pdf path is given without an extension; the driver writes rows.pdf next to it, and
    // that file is what the assertions check.
    ASSERT_EQ(Run({"--target", "pdf", "--pdf", (tmp_ / "rows").string()}), 0) << output_;
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(sorvi::test::ReadWholeFile(pdf).starts_with("%PDF-1.3"));
    const std::string qpdf = sorvi::test::FindTool("qpdf");
    // The structural check runs only where qpdf is installed; otherwise only the header bytes are
    // checked.
    if (!qpdf.empty()) {
        EXPECT_EQ(sorvi::test::RunTool(qpdf, {"--check", pdf.string()}).exitCode, 0);
    }

    const fs::path cancelled = tmp_ / "cancelled.pdf";
    // --cancel-after 0 cancels the job, yet the driver still exits with 0; the cancelled job
    // leaves no file.
    ASSERT_EQ(Run({"--target", "pdf", "--pdf", cancelled.string(), "--cancel-after", "0"}), 0) << output_;
    EXPECT_FALSE(fs::exists(cancelled));
    // An existing file named without extension (the dialog asked about no
    // such file) is asked about, and left alone when the answer is No.
    const std::string before = sorvi::test::ReadWholeFile(pdf);
    // The same extensionless name as the first run, whose rows.pdf already exists, makes the
    // driver ask before overwriting. Answering "no" keeps the earlier bytes unchanged, and the
    // question is recorded in the log.
    EXPECT_EQ(Run({"--target", "pdf", "--pdf", (tmp_ / "rows").string(), "--overwrite", "no"}), 0) << output_;
    EXPECT_EQ(sorvi::test::ReadWholeFile(pdf), before);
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
    // Each job's clipboard text is compared byte for byte with a stored expected file; --level
    // picks how deep each report goes.
    for (const Case c :
         {Case{"budget", "2", "ReportSample-budget-2.txt"}, Case{"budget-list", "1", "ReportSample-budget-list.txt"},
          Case{"detailed", "3", "ReportSample-detailed-3.txt"}}) {
        // RunTool is called directly rather than through Run, because this test needs
        // ReportSample.qzDat and a different job than Run's defaults.
        const sorvi::test::ToolResult result = sorvi::test::RunTool(
            SORVI_PRINT_JOB_DRIVER, {"--estimate", (fixtures / "ReportSample.qzDat").string(), "--job", c.job,
                                     "--target", "clipboard", "--level", c.level, "--out", out_.string()});
        ASSERT_EQ(result.exitCode, 0) << c.job << result.output;
        EXPECT_EQ(Out("clipboard.txt"), sorvi::test::ReadWholeFile(fixtures / c.expected)) << c.job;
    }
}

TEST_F(PrintJobDriverTest, PrintsTheExplorersListOfTheNamedFilesLeavingOutAnUnreadableOne)
{
    // Writes a minimal estimate file, the file mark line followed by the header that
    // KojiInformation::Write produces, each ended by CRLF. It returns the file's path for a --file
    // argument.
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
    // This file lacks the file mark, so the driver cannot read it as an estimate.
    sorvi::test::WriteWholeFile(broken, "no estimate\r\n");
    const sorvi::test::ToolResult result = sorvi::test::RunTool(
        SORVI_PRINT_JOB_DRIVER,
        {"--job", "explorer-list", "--file", estimate("a.qzDat", "倉庫新築工事"_sj, 1000000, 1200000), "--file", broken,
         "--file", estimate("b.qzDat", "本社改修工事"_sj, 3000, 0), "--target", "clipboard", "--out", out_.string()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> rows;
    const std::string text = Out("clipboard.txt");
    std::size_t from = 0;
    // Splits the text on CRLF and keeps only lines with exactly ten tabs (eleven columns); the
    // list's heading lines and any others are dropped.
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        const std::string line = text.substr(from, end - from);
        if (std::count(line.begin(), line.end(), '\t') == 10)
            rows.push_back(line);
    }
    // The unreadable file contributes no row, and the run still exits with 0.
    ASSERT_EQ(rows.size(), 3u) << text; // the column titles, then the two files
    EXPECT_TRUE(rows[1].starts_with("倉庫新築工事\t"_sj)) << rows[1];
    // The difference is submitted minus budget: 1200000 - 1000000 = 200000. The rate is 200000 /
    // 1200000 = 16.7 percent.
    EXPECT_TRUE(rows[1].ends_with("\t1000000\t1200000\t200000\t16.7")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("本社改修工事\t"_sj)) << rows[2];
    // With a submitted total of 0, the difference is -3000 and the rate prints 0.0.
    EXPECT_TRUE(rows[2].ends_with("\t3000\t0\t-3000\t0.0")) << rows[2];
    EXPECT_TRUE(Out("log.txt").starts_with("2045 Sorvi "));
}

TEST_F(PrintJobDriverTest, PrintsTheEstimateThroughALayoutToAPdfAndAFieldDump)
{
    // The layout's name is Japanese, so it is built from a UTF-8 literal for fs::path.
    const fs::path layout = fs::path(SORVI_TEST_DATA_DIR) / "fixtures" / fs::path(u8"見積書B5横.qzLay");
    const fs::path pdf = tmp_ / "estimate.pdf";
    ASSERT_EQ(Run({"--job", "estimate", "--layout", layout.string(), "--target", "pdf", "--pdf", pdf.string(),
                   "--copies", "3"}),
              0)
        << output_;
    const std::string bytes = sorvi::test::ReadWholeFile(pdf);
    // 728.59 by 515.97 points is 257 by 182 mm, a B5 sheet in landscape.
    EXPECT_NE(bytes.find("/MediaBox [ 0 0 728.59 515.97 ]"), std::string::npos);
    if (const std::string qpdf = sorvi::test::FindTool("qpdf"); !qpdf.empty()) {
        EXPECT_EQ(sorvi::test::RunTool(qpdf, {"--check", pdf.string()}).exitCode, 0);
    }
    if (const std::string pdfinfo = sorvi::test::FindTool("pdfinfo"); !pdfinfo.empty()) {
        // pdfinfo prints UTF-8, so the CP932 literal is converted before searching for the
        // document title.
        EXPECT_NE(sorvi::test::RunTool(pdfinfo, {pdf.string()}).output.find(sorvi::sjis::ToDisplayUtf8(" お見積書"_sj)),
                  std::string::npos);
    }

    // The fields target writes fields.txt, a dump of each page; the estimate fills at least two
    // pages.
    ASSERT_EQ(Run({"--job", "estimate", "--layout", layout.string(), "--target", "fields"}), 0) << output_;
    const std::string fields = Out("fields.txt");
    EXPECT_TRUE(fields.starts_with("page 0\n")) << fields;
    EXPECT_NE(fields.find("page 1\n"), std::string::npos);
    // An unreadable layout is an error of the job.
    EXPECT_EQ(Run({"--job", "estimate", "--layout", (tmp_ / "none.qzLay").string(), "--target", "fields"}), 1);
}

// An estimate of two level-0 rows, the second with a group whose name is
// longer than a bookmark title, printed to a PDF through a layout whose
// cover has no row lines.
TEST_F(PrintJobDriverTest, AnEstimatePdfHasItsTitleTextsAndBookmarks)
{
    // Add(-1) makes a level-0 row, Add(id) a child of id, and AddItems(parent, n) n item rows
    // under parent.
    sorvi::test::EstimateTree tree;
    const int building = tree.Add(-1);
    const int services = tree.Add(-1);
    const int group = tree.Add(services);
    const std::vector<int> items = tree.AddItems(group, 2);
    tree.AddItems(building, 1);
    KojiEstim& doc = tree.Doc();
    const auto name = [&doc](int id, const char* text) { doc.Row(id)->name.SetCut(text); };
    name(building, "建築工事"_sj);
    name(services, "設備工事"_sj);
    // As a bookmark this name is cut to 20 bytes: "1." plus nine double-byte characters, 2 + 18
    // bytes, which gives 1.給排水衛生設備工事.
    name(group, "給排水衛生設備工事一式"_sj); // 22 bytes
    name(items[0], "衛生陶器"_sj);
    doc.Row(items[0])->submittedUnitPrice = fixed::FromUnits(12345);
    doc.Row(items[0])->submittedAmount = fixed::FromUnits(12345);
    // snprintf keeps the copy within the header's fixed array.
    std::snprintf(doc.header.projectName, sizeof doc.header.projectName, "%s", "新築工事"_sj);
    const fs::path estimate = tmp_ / "new.qzDat";
    // Save reports success with 1.
    ASSERT_EQ(doc.Save(estimate), 1);
    const fs::path layout = tmp_ / "fields.qzLay";
    ASSERT_TRUE(sorvi::test::WriteFieldLayout(layout, 0, 5, {sorvi::test::kItemName1Field, 37}, {14}));

    const fs::path pdf = tmp_ / "new.pdf";
    ASSERT_EQ(Run({"--estimate", estimate.string(), "--job", "estimate", "--layout", layout.string(), "--target", "pdf",
                   "--pdf", pdf.string()}),
              0)
        << output_;
    const std::string qpdf = sorvi::test::FindTool("qpdf");
    const std::string pdfinfo = sorvi::test::FindTool("pdfinfo");
    const std::string pdftotext = sorvi::test::FindTool("pdftotext");
    // The PDF is already written by this point; only the checks that need the external tools are
    // skipped.
    if (qpdf.empty() || pdfinfo.empty() || pdftotext.empty())
        GTEST_SKIP() << "qpdf and poppler-utils are needed";
    EXPECT_EQ(sorvi::test::RunTool(qpdf, {"--check", pdf.string()}).exitCode, 0);
    const std::string info = sorvi::test::RunTool(pdfinfo, {pdf.string()}).output;
    // The PDF title is the project name followed by " お見積書".
    EXPECT_NE(info.find("Title:           " + sorvi::sjis::ToDisplayUtf8("新築工事 お見積書"_sj) + "\n"),
              std::string::npos)
        << info;
    const std::string text = sorvi::test::RunTool(pdftotext, {pdf.string(), "-"}).output;
    for (const char* value : {"新築工事"_sj, "衛生陶器"_sj, "12,345", "給排水衛生設備工事一式"_sj})
        EXPECT_NE(text.find(sorvi::sjis::ToDisplayUtf8(value)), std::string::npos) << value << "\n" << text;

    // The cover without lines is 表紙 (key 0); the level-0 rows' pages are
    // 総括書 (key 1); a group's page is under its parent's by key (1-3-2
    // under 1-3), its title cut to 20 bytes. qpdf writes a bookmark's title
    // after its kids.
    const std::string json = sorvi::test::RunTool(qpdf, {"--json", "--json-key=outlines", pdf.string()}).output;
    const auto utf8 = [](const char* cp932) { return sorvi::sjis::ToDisplayUtf8(cp932); };
    // Because qpdf writes a parent's title after its kids, B.設備工事 comes after its depth-3 child,
    // and 総括書 comes after both of its depth-2 rows.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, utf8("表紙"_sj)},       {2, utf8("A.建築工事"_sj)}, {3, utf8("1.給排水衛生設備工事"_sj)},
        {2, utf8("B.設備工事"_sj)}, {1, utf8("総括書"_sj)},
    };
    EXPECT_EQ(OutlineTitles(json), expected) << json;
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
    // A level of "0" means no --level argument is passed at all.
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
        // Each job's clipboard text must match a stored file named after the job.
        EXPECT_EQ(Out("clipboard.txt"),
                  sorvi::test::ReadWholeFile(fixtures / ("ListReportSample-" + std::string(c.job) + ".txt")))
            << c.job;
    }
}

TEST_F(PrintJobDriverTest, ThePreviewPageDumpsShowTheSummarysFramesAndTheMaterialsSiteHeaders)
{
    const fs::path fixtures = fs::path(SORVI_SOURCE_DIR) / "tests" / "printing" / "fixtures";
    // Runs the driver in preview mode on the list fixture and returns pages.txt; a failing run is
    // reported without stopping the test.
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
    // 4680 pixels over 180 characters gives 26 per column. The frame starts half a column in, at
    // 13, and its right edge is 178 * 26 = 4628.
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
    // 4680 / 210 rounds down to 22 per column, so column 146 gives 145 * 22 = 3190 and column 155
    // gives 154 * 22 = 3388.
    EXPECT_NE(materials.find("\ntext 3190 165 \"建築工事\"\n"_sj), std::string::npos) << materials;
    EXPECT_NE(materials.find("\ntext 3388 165 \"設備工事\"\n"_sj), std::string::npos) << materials;
    // 2992 is 136 * 22, the position of column 137; the level-0 site has no name there, so no text
    // is drawn.
    EXPECT_EQ(materials.find("\ntext 2992 165 "), std::string::npos) << materials;
}
