// The vendor detail report and the vendor summary over a small estimate
// whose rows carry the vendors "A1" and "B", and rows without a known
// vendor.
#include "estimate/masters/Bunrui.h"
#include "printing/reports/BunruiSyukeiData.h"
#include "printing/reports/VendorReports.h"
#include "tests/printing/reports/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::reports::PrintVendorDetailReport;
using sorvi::reports::PrintVendorSummaryReport;

namespace {

class VendorReportTest : public sorvi::test::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        LoadVendors("A1,業者エー\nB,業者ビー\n"_sj);
        // 建築工事: 基礎 (A1, 1,000), 鉄骨 (B, 2,000), 雑 (no vendor, 500);
        // 設備工事 (A1, 3,000); 電気 (B, 0).
        sorvi::estimate::test::TreeBuilder tree(doc_);
        tree.Reset();
        const int building = Named(tree.Add(-1, RowItem, Yen(1)), "建築工事"_sj, "");
        foundation = Named(tree.Item(building, 1000), "基礎"_sj, "A1");
        steel = Named(tree.Item(building, 2000), "鉄骨"_sj, "B");
        Named(tree.Item(building, 500), "雑"_sj, "");
        Named(tree.Item(-1, 3000), "設備工事"_sj, "A1");
        Named(tree.Item(-1, 0), "電気"_sj, "B");
        tree.Finish();
        Recalculate();
    }
    void TearDown() override { std::filesystem::remove(BUNRUI::VendorFile(folder, folder)); }
    void LoadVendors(const std::string& text)
    {
        std::FILE* file = std::fopen(BUNRUI::VendorFile(folder, folder).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(text.c_str(), file);
        std::fclose(file);
        master.Load(1, folder, folder);
    }
    int Named(int id, const std::string& name, const char* vendor)
    {
        doc_.Row(id)->name.SetCut(name.c_str());
        std::strcpy(doc_.Row(id)->bunruiCode, vendor);
        return id;
    }
    static fixed Yen(long long yen) { return fixed::FromUnits(yen); }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = folder / name;
        EXPECT_EQ(doc_.Save(path), 1);
        std::string bytes = sorvi::test::ReadWholeFile(path);
        std::filesystem::remove(path);
        return bytes;
    }
    // The vendor's one-line text of the master as a clipboard field starts:
    // without leading blanks.
    std::string VendorText(int id)
    {
        char text[61];
        master.Snapshot()->Format(id, text);
        const std::string field = text;
        return field.substr(field.find_first_not_of(' '));
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::filesystem::path folder = testing::TempDir();
    BUNRUI master;
    int foundation = -1;
    int steel = -1;
};

TEST_F(VendorReportTest, TheDetailListsEachVendorsShareShorterCodesFirstUnknownLast)
{
    const std::string text = ToClipboard(PrintVendorDetailReport);
    EXPECT_EQ(ui_->Log().front(), "2045 Sorvi 業者集計明細表"_sj);
    const std::vector<std::string> lines = Lines(text);
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto b = at("B 業者ビー"_sj);
    const auto a1 = at("A1 業者エー"_sj);
    const auto other = at("その他業者"_sj);
    ASSERT_LT(b, a1) << text;
    ASSERT_LT(a1, other) << text;
    ASSERT_LT(other, static_cast<long>(lines.size()));
    // The parent under each vendor with that vendor's share only.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "建築工事\t\t1\t\t2000\t2000"_sj), 1) << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "建築工事\t\t1\t\t1000\t1000"_sj), 1) << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "建築工事\t\t1\t\t500\t500"_sj), 1) << text;
    EXPECT_TRUE(Has(lines, "鉄骨\t\t1\t\t2000\t2000"_sj)) << text;
    // Each vendor closed by its one-line text (code, name, padded) and total.
    EXPECT_TRUE(Has(lines, VendorText(1) + " 合計\t2,000"_sj)) << text;
    EXPECT_TRUE(Has(lines, VendorText(0) + " 合計\t4,000"_sj)) << text;
    EXPECT_TRUE(Has(lines, "その他業者 合計\t500"_sj)) << text;
    // A vendor whose total is 0 still has its rows here.
    EXPECT_TRUE(Has(lines, "電気\t\t1\t\t0\t0"_sj)) << text;
    EXPECT_EQ(lines.back(), "合 計\t6,500"_sj) << text;
}

TEST_F(VendorReportTest, BothReportsPrintTheExpectedClipboardTexts)
{
    EXPECT_EQ(ToClipboard(PrintVendorDetailReport), Expected("VendorSample-detail.txt"));
    EXPECT_EQ(ToClipboard(PrintVendorSummaryReport), Expected("VendorSample-summary.txt"));
}

TEST_F(VendorReportTest, TheSummaryHasOneLinePerVendorWithATotal)
{
    const std::vector<std::string> lines = Lines(ToClipboard(PrintVendorSummaryReport));
    EXPECT_EQ(ui_->Log().front(), "2045 Sorvi 業者集計総括表"_sj);
    std::vector<std::string> body;
    for (const std::string& line : lines)
        if (line.find('\t') != std::string::npos && !line.starts_with("業  者"_sj) && !line.starts_with("業者"_sj))
            body.push_back(line);
    // Master order (A1 was read first), the rows without a vendor last, B
    // only through 鉄骨 (電気 is 0), the closing sum of the printed lines.
    const std::vector<std::string> expected = {"A1 業者エー\t4000"_sj, "B 業者ビー\t2000"_sj, "その他業者\t500"_sj,
                                               "合 計\t6500"_sj};
    EXPECT_EQ(body, expected) << ::testing::PrintToString(lines);
}

TEST_F(VendorReportTest, TheEstimatesOwnVendorFilterLimitsBothReportsToItsVendor)
{
    std::strcpy(doc_.vendorFilterCode, "B");
    doc_.FilterViewByVendor("B");
    const std::vector<std::string> detail = Lines(ToClipboard(PrintVendorDetailReport));
    EXPECT_TRUE(Has(detail, "B 業者ビー"_sj));
    EXPECT_FALSE(Has(detail, "A1 業者エー"_sj));
    EXPECT_FALSE(Has(detail, "その他業者"_sj));
    EXPECT_EQ(detail.back(), "合 計\t2,000"_sj);
    const std::vector<std::string> summary = Lines(ToClipboard(PrintVendorSummaryReport));
    EXPECT_TRUE(Has(summary, "B 業者ビー\t2000"_sj));
    EXPECT_EQ(summary.back(), "合 計\t2000"_sj);
}

TEST_F(VendorReportTest, TheEstimateIsSavedTheSameAfterEitherReportAlsoWhenCancelled)
{
    const std::string before = Saved("before.qzDat");
    ToClipboard(PrintVendorDetailReport);
    EXPECT_EQ(Saved("detail.qzDat"), before);
    ToClipboard(PrintVendorSummaryReport);
    EXPECT_EQ(Saved("summary.qzDat"), before);
    EXPECT_EQ(doc_.Row(steel)->hidden, 0);

    // Cancelled while the first rows print.
    engine_->Conditions.OutputTarget = 1;
    Answer(0);
    ui_->OnEvents([this] { engine_->RequestCancel(); });
    PrintVendorDetailReport(*engine_, doc_);
    EXPECT_EQ(Saved("cancelled.qzDat"), before);
}

TEST_F(VendorReportTest, AnExceptionDuringTheAggregationLeavesNoVendorShareInTheDocument)
{
    const fixed parentAmount = doc_.Row(doc_.Row(foundation)->parentId)->budgetAmount;
    BunruiSyukeiData data(doc_, master.Snapshot());
    // Every node fills the tree until the third vendor throws.
    int calls = 0;
    data.Compare = [&calls](const void*, const void*) -> int {
        if (++calls > 12)
            throw std::runtime_error("stop");
        return 1;
    };
    EXPECT_THROW(data.Aggregate(), std::runtime_error);
    EXPECT_EQ(doc_.Row(doc_.Row(foundation)->parentId)->budgetAmount, parentAmount);
    for (int id = 0; id < doc_.RowCount(); ++id)
        EXPECT_EQ(doc_.Row(id)->hidden, 0);
}

TEST_F(VendorReportTest, AMasterReloadDuringTheSummaryChangesNeitherOrderNorNames)
{
    // The report over each of the two masters the reload switches between:
    // the second one lists B first and names it otherwise.
    LoadVendors("B,別の業者\nA1,業者エー\n"_sj);
    const std::string swappedText = ToClipboard(PrintVendorSummaryReport);
    LoadVendors("A1,業者エー\nB,業者ビー\n"_sj);
    const std::string expected = ToClipboard(PrintVendorSummaryReport);
    ASSERT_LT(swappedText.find("B 別の業者"_sj), swappedText.find("A1 業者エー"_sj)) << swappedText;
    std::atomic<bool> stop{false};
    std::thread reloader([&] {
        const std::filesystem::path other = folder / "vendors-swapped.txt";
        for (int i = 0; !stop.load(); ++i) {
            std::FILE* file = std::fopen(other.c_str(), "w");
            std::fputs(i % 2 == 0 ? "B,別の業者\nA1,業者エー\n"_sj : "A1,業者エー\nB,業者ビー\n"_sj, file);
            std::fclose(file);
            file = std::fopen(other.c_str(), "r");
            master.Load(file, std::filesystem::file_time_type::clock::now());
        }
        std::filesystem::remove(other);
    });
    // Each report sees one table: either the first one's lines or the
    // swapped master's, in that master's order, never a mixture.
    for (int round = 0; round < 20; ++round) {
        const std::string text = ToClipboard(PrintVendorSummaryReport);
        EXPECT_TRUE(text == expected || text == swappedText) << text;
    }
    stop = true;
    reloader.join();
}

} // namespace
