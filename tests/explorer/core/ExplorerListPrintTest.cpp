// The printed list of estimate files on the fake printer with scripted
// dialogs: the clipboard's fields, the page heads and frames on small pages,
// cancelling, and the explorer's selection and idle turn while it prints.
#include "explorer/core/ExplorerListPrint.h"
#include "explorer/core/SelectEstimFileLogic.h"

#include "tests/explorer/core/ExplorerTestSupport.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using namespace sorvi::sjis_literal;
using sorvi::explorer::test::CountingReader;
using sorvi::explorer::test::Header;
using sorvi::explorer::test::WriteEstimate;

// Integer division makes this 21. The frame runs from half a step (10) to 222 steps (4662), and
// the page number starts at step 211 (4431).
constexpr int kPitch = 4680 / 222;

// n separators give n + 1 parts, so a text ending with the separator ends with an empty part.
std::vector<std::string> SplitOn(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The list on a printer whose pages hold `lines` lines of the grid.
sorvi::canvas::DeviceMetrics PageOfLines(int lines)
{
    auto metrics = sorvi::test::FakePrintDevice::GridMetrics();
    // kPitch * 2.1 is 44.1, cut to 44, so 12 lines give a page 660 high and 2 lines give 220.
    metrics.vertRes = (lines + 3) * static_cast<int>(kPitch * 2.1);
    return metrics;
}

class ExplorerListPrintTest : public sorvi::test::EngineTest {
protected:
    fs::path Estimate(const std::string& name, const char* project, long long budget, long long submitted)
    {
        KojiInformation h = Header(project);
        std::strcpy(h.customer, "山田商事"_sj);
        h.budgetTotal = sorvi::money::Amount::FromUnits(budget);
        h.submittedTotal = sorvi::money::Amount::FromUnits(submitted);
        WriteEstimate(folder_ / name, h);
        return folder_ / name;
    }
    fs::path Unreadable(const std::string& name)
    {
        // Writes text that is not an estimate, so reading its header fails.
        std::ofstream(folder_ / name) << "not an estimate\r\n";
        return folder_ / name;
    }
    std::vector<fs::path> ManyEstimates(int count)
    {
        std::vector<fs::path> files;
        for (int i = 0; i < count; ++i)
            files.push_back(Estimate("e" + std::to_string(100 + i) + ".qzDat", "工事"_sj, 1000, 2000));
        return files;
    }
    // Runs the print on the printer with a new engine over a device of the
    // metrics.
    void PrintOn(const sorvi::canvas::DeviceMetrics& metrics, const std::vector<fs::path>& files)
    {
        // A new device and engine each time, so the pages seen are only this print's.
        device_ = std::make_shared<sorvi::test::FakePrintDevice>(metrics);
        engine_ = std::make_unique<PrinterManager>(ui_, device_);
        // Output target 0 sends the list to the printer, and the printer dialog's answer is
        // scripted before the print starts.
        engine_->Conditions.OutputTarget = 0;
        ui_->AnswerSelectPrinter(1);
        PrintExplorerList(*engine_, files, ProjectHeaderReader());
    }
    std::vector<std::vector<sorvi::canvas::TextItem>> PageTexts() const
    {
        std::vector<std::vector<sorvi::canvas::TextItem>> pages;
        for (const auto& page : device_->pages)
            pages.push_back(Texts(page->Items()));
        return pages;
    }
    // Whether the page holds the frame: a thick outline from the table's
    // left edge to its right end.
    bool HasFrame(std::size_t page) const
    {
        for (const auto& item : device_->pages.at(page)->Items())
            if (const auto* outline = std::get_if<sorvi::canvas::PolylineItem>(&item))
                if (outline->points.size() == 5 && outline->points[0].x == kPitch / 2 &&
                    outline->points[1].x == 222 * kPitch)
                    return true;
        return false;
    }

    sorvi::test::TempFolder estimates_{"sorvi-list-print"};
    fs::path folder_ = estimates_.Path();
};

TEST_F(ExplorerListPrintTest, TheClipboardGetsElevenFieldsOfEachReadableFile)
{
    KojiInformation h = Header("倉庫新築工事"_sj);
    std::strcpy(h.site, "大阪市北区"_sj);
    std::strcpy(h.customer2, "株式会社 山田"_sj);
    std::strcpy(h.estimateNo, "A-123"_sj);
    std::strcpy(h.estimateClass, "建築一式工事"_sj);    // 12 bytes, cut after 式
    std::strcpy(h.personInCharge, "佐々木太郎次郎"_sj); // 14 bytes, cut after 次
    h.submissionDate = sorvi::date::PackedDate{5, 3, 26};
    h.budgetTotal = sorvi::money::Amount::FromUnits(1000000);
    h.submittedTotal = sorvi::money::Amount::FromUnits(1200000);
    WriteEstimate(folder_ / "a.qzDat", h);
    const std::vector<fs::path> files = {folder_ / "a.qzDat", Unreadable("b.qzDat"),
                                         Estimate("c.qzDat", "本社改修"_sj, 5000, 0)};
    // Output target 2 sends the fields to the clipboard instead of a printer.
    engine_->Conditions.OutputTarget = 2;
    ui_->AnswerSelectPrinter(1);
    PrintExplorerList(*engine_, files, ProjectHeaderReader());

    // The first dialog logged carries the list print title.
    EXPECT_EQ(ui_->Log().front(), std::string("2045 ") + kListPrintTitle);
    const std::vector<std::string> lines = SplitOn(ui_->Clipboard().value_or(""), "\r\n");
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) {
        std::vector<std::string> fields = SplitOn(line, "\t");
        // Only lines with exactly eleven tab-separated fields count as rows. The unreadable b
        // leaves none, so the titles, a and c remain.
        if (fields.size() == 11)
            rows.push_back(std::move(fields));
    }
    ASSERT_EQ(rows.size(), 3u) << ui_->Clipboard().value_or(""); // the titles and two files
    const std::vector<std::string> titles = {
        "工  事  名  称"_sj, "工  事  場  所"_sj, "顧  客  名  称"_sj, "見積書No"_sj,     "見積分類"_sj, "担当者"_sj,
        "提出日"_sj,         "実行予算金額"_sj,   "提出見積金額"_sj,   "予定利益金額"_sj, "利益率"_sj};
    EXPECT_EQ(rows[0], titles);
    // Amounts have no commas. The profit is 1,200,000 − 1,000,000 = 200,000, and its rate of
    // 200,000 / 1,200,000 = 16.67% shows to one place as 16.7. The date is year/month/day, with
    // month and day padded by a space.
    const std::vector<std::string> first = {
        "倉庫新築工事"_sj, "大阪市北区"_sj, "株式会社 山田"_sj, "A-123",  "建築一式"_sj, "佐々木太郎次"_sj,
        "26/ 3/ 5",        "1000000",       "1200000",          "200000", "16.7"};
    EXPECT_EQ(rows[1], first);
    EXPECT_EQ(rows[2][0], "本社改修"_sj);
    EXPECT_EQ(rows[2][2], "山田商事"_sj);
    // With nothing submitted, the profit is −5000 and the rate is 0.0.
    EXPECT_EQ(rows[2][9], "-5000");
    EXPECT_EQ(rows[2][10], "0.0");
    ASSERT_FALSE(ui_->ProgressLines().empty());
    EXPECT_EQ(ui_->ProgressLines().front(), "ただ今印刷中です..."_sj);
}

TEST_F(ExplorerListPrintTest, RecordsCutWithoutSplittingACharacterAndTakeTheProfitBeforeConverting)
{
    KojiInformation h = Header("x");
    std::strcpy(h.estimateClass, "a見積分類"_sj);              // 類 over bytes 8 and 9
    std::strcpy(h.personInCharge, "a山田太郎花子"_sj);         // 子 over bytes 12 and 13
    h.budgetTotal = sorvi::money::Amount::Saturated(12345);    // 1.2345
    h.submittedTotal = sorvi::money::Amount::Saturated(23456); // 2.3456
    // ListRecordOf cuts the class to 8 bytes and the person to 12. A double-byte character that
    // would straddle the cut is replaced by a space, which keeps the length.
    const ExplorerListRecord r = ListRecordOf(h);
    EXPECT_EQ(r.estimateClass, "a見積分 "_sj);
    EXPECT_EQ(r.estimateClass.size(), 8u);
    EXPECT_EQ(r.personInCharge, "a山田太郎花 "_sj);
    // The profit is taken from the raw amounts, 23456 − 12345 = 11111, and only then converted to
    // 1.1111.
    EXPECT_DOUBLE_EQ(r.profit, 11111 * 0.0001);
    // An empty date becomes eight spaces.
    EXPECT_EQ(r.submissionDate, "        ");
}

TEST_F(ExplorerListPrintTest, EveryPageBeginsWithItsHeadAndTheLastIsClosedByTheFrame)
{
    // 30 estimates at four rows a page fill seven pages and put two rows on an eighth; the
    // unreadable file adds no row.
    std::vector<fs::path> files = ManyEstimates(30);
    files.push_back(Unreadable("z.qzDat"));
    PrintOn(PageOfLines(12), files);
    const auto pages = PageTexts();
    ASSERT_EQ(pages.size(), 8u); // four rows a page
    for (std::size_t i = 0; i < pages.size(); ++i) {
        ASSERT_GE(pages[i].size(), 2u);
        EXPECT_EQ(pages[i][0].text, "見積書一覧表"_sj) << i;
        const std::string number = std::to_string(i + 1);
        // The page number is right-aligned after PAGE to six characters, as in "PAGE     1".
        EXPECT_EQ(pages[i][1].text, "PAGE" + std::string(6 - number.size(), ' ') + number) << i;
        EXPECT_EQ(pages[i][1].at.x, 211 * kPitch) << i;
        EXPECT_EQ(pages[i][2].text, "工  事  名  称"_sj) << i;
        EXPECT_TRUE(HasFrame(i)) << i;
    }
    // Counts the texts of a page that equal the project name, one per estimate row.
    const auto rows = [](const std::vector<sorvi::canvas::TextItem>& texts) {
        return std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "工事"_sj; });
    };
    EXPECT_EQ(rows(pages[0]), 4);
    EXPECT_EQ(rows(pages[7]), 2);
}

TEST_F(ExplorerListPrintTest, AHeadTallerThanThePageStillEndsEachPage)
{
    // A 2-line page is shorter than its head, yet each of the three estimates still gets a page
    // closed by the frame.
    PrintOn(PageOfLines(2), ManyEstimates(3));
    ASSERT_EQ(device_->pages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(HasFrame(i)) << i;
}

TEST_F(ExplorerListPrintTest, ACancelAfterTheFirstRowStopsAndACancelledDialogPrintsNothing)
{
    const std::vector<fs::path> files = ManyEstimates(5);
    CountingReader counter;
    // Wraps the counting reader: once one header has been read, the next read first asks the
    // engine to cancel.
    HeaderReader reader = [&, inner = counter.Reader()](const fs::path& path, KojiInformation& header) {
        if (counter.Reads() == 1)
            engine_->RequestCancel();
        return inner(path, header);
    };
    // Output target 1 is the preview, which never opens after the cancel.
    engine_->Conditions.OutputTarget = 1;
    ui_->AnswerSelectPrinter(1);
    PrintExplorerList(*engine_, files, reader);
    EXPECT_EQ(counter.Reads(), 2); // the second file's check stopped the loop
    EXPECT_EQ(ui_->Previews(), 0);

    // Nothing answered: the dialog is cancelled.
    counter.Reset();
    PrintExplorerList(*engine_, files, counter.Reader());
    EXPECT_EQ(counter.Reads(), 0);
    EXPECT_EQ(ui_->Log().back(), std::string("2045 ") + kListPrintTitle);
}

TEST_F(ExplorerListPrintTest, TheExplorerPrintsTheFilesSelectedAtTheStartWhateverHappensMeanwhile)
{
    for (const char* name : {"a.qzDat", "b.qzDat", "c.qzDat"})
        Estimate(name, name, 100, 200);
    sorvi::explorer::test::FakeFolderTree tree;
    CountingReader counter;
    // The logic reads headers through the counter, over the fake tree.
    SelectEstimFileLogic logic(tree, counter.Reader());
    tree.changed = [&] { logic.FolderView1Change(true, true); };
    tree.Pick(folder_);
    ASSERT_EQ(logic.GetFileCount(), 3);
    logic.SelectRows({0, 1});

    // While it prints, a click selects the third row only, and a new file
    // raises the folder watch.
    bool busyMeanwhile = false;
    int rowsMeanwhile = 0;
    // Runs while the print handles events, acting as a user would in the meantime.
    ui_->OnEvents([&] {
        busyMeanwhile = logic.Busy();
        logic.SelectRows({2});
        Estimate("d.qzDat", "d", 1, 2);
        // Twenty idle turns while busy leave the listing at three rows.
        for (int i = 0; i < 20; ++i)
            logic.IdleUpdate({true, true, true, true}, ClipboardFiles::None);
        rowsMeanwhile = logic.GetFileCount();
    });
    engine_->Conditions.OutputTarget = 2;
    ui_->AnswerSelectPrinter(1);
    logic.FilePrintClick(*engine_);
    // Removes the hook so later prints run without it.
    ui_->OnEvents(nullptr);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(rowsMeanwhile, 3);
    EXPECT_FALSE(logic.Busy());
    const std::string text = ui_->Clipboard().value_or("");
    EXPECT_NE(text.find("\r\na.qzDat\t"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\nb.qzDat\t"), std::string::npos) << text;
    // Only a and b, selected when printing began, reach the clipboard; c, selected meanwhile, does
    // not.
    EXPECT_EQ(text.find("c.qzDat"), std::string::npos) << text;

    // The change is seen once the print has ended.
    for (int i = 0; i < 500 && logic.GetFileCount() == 3; ++i) {
        logic.IdleUpdate({true, true, true, true}, ClipboardFiles::None);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(logic.GetFileCount(), 4);

    // A cancelled dialog leaves the flag clear as well.
    logic.FilePrintClick(*engine_);
    EXPECT_FALSE(logic.Busy());
}

} // namespace
