/*
 * Drives the price-floppy import through the document's ImportPriceFloppy with recorded services.
 * Each test queues the answers that the message box and the file dialog will give, writes a data
 * file with DataFile, then checks the boxes shown, the dialog's settings, the status-line events
 * and the rows added. SetUp writes the category and unit tables into the temporary folder that
 * SORVIMAX_HOME points at, so the reader's lookups find them there. Answers have to be queued
 * before the import call, because the import uses them while it runs.
 */
#include "estimate/document/KojiEstim.h"
#include "estimate/document/MessageLine.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/KeizaiFixtures.h"
#include "tests/support/CookieFile.h"
#include "tests/support/TempFolder.h"
#include "tests/estimate/ViewReference.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;
using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using namespace sorvi::estimate::test::keizai;

class PriceSurveyImportTest : public EstimateTest {
protected:
    // Each test starts from a cleared document, so every live row afterwards comes from the
    // imported file.
    void SetUp() override
    {
        EstimateTest::SetUp();
        doc.Clear();
        doc.BuildChildOrder(-1, 1);
        WriteKeizaiCategories(folder_.Path());
        WriteBukkaTables(folder_.Path());
    }
    // Writes a header line and then `records` type-0 records that share one major and middle code
    // and differ only in item code (100, 101, ...). So n records make one major row, one middle
    // row and n items. The name COST.DAT gets type 0 from the reader's name rule.
    std::filesystem::path DataFile(int records)
    {
        std::vector<std::string> lines = {Type0Line("11", "", "", "", "", "", "")};
        for (int i = 0; i < records; ++i)
            lines.push_back(Type0Line("11001", "0001", std::to_string(100 + i), "R", "", "0000000100", "m"));
        const auto path = folder_ / "COST.DAT";
        sorvi::test::WriteWholeFile(path, Lines(lines));
        return path;
    }

    sorvi::test::TempFolder folder_{"price_survey"};
    sorvi::test::ScopedEnv home_{"SORVIMAX_HOME", folder_.Path().c_str()};
    sorvi::platform::ScopedRecordingServices services_;
    sorvi::estimate::RecordingMessageLine line_;
    // The document reports its status text to line_, whose events the tests compare.
    KojiEstim doc{&line_};
};

TEST_F(PriceSurveyImportTest, AsksForTheFloppyThenTheFileAndReportsTheCount)
{
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    services_.dialogs->QueueAnswer(DataFile(2));
    // Publisher 0 asks the first question; the Yes answer lets the dialog open and return the
    // written file, and the result is the record count.
    EXPECT_EQ(doc.ImportPriceFloppy(0), 2);

    const auto boxes = services_.boxes->Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes[0].text,
              "経済調査会のデータフロッピーをドライブにセットし\n準備が出来ましたら\"はい\"をクリックしてください."_sj);
    EXPECT_EQ(boxes[0].caption, "単価ＦＤの読み込み"_sj);
    EXPECT_EQ(boxes[1].icon, MessageIcon::Information);
    EXPECT_EQ(boxes[1].text, "2 データ読み込みました."_sj);
    EXPECT_EQ(boxes[1].caption, "Sorvi 単価FDの読み込み"_sj);

    const auto dialogs = services_.dialogs->Shown();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "単価ＦＤの選択"_sj);
    EXPECT_EQ(dialogs[0].filter, "すべてのﾌｧｲﾙ|*.*"_sj);
    EXPECT_EQ(dialogs[0].initialFolder, std::filesystem::path("/media"));
    EXPECT_EQ(dialogs[0].fileName, "");

    // The status text is set while reading and cleared with an empty text afterwards.
    EXPECT_EQ(line_.events, (std::vector<std::string>{"読み込み中..."_sj, ""}));
    int live = 0;
    for (int id = 0; id < doc.RowCount(); ++id)
        live += doc.Row(id)->inUse;
    // Two records give four live rows: the major, the middle and the two items.
    EXPECT_EQ(live, 4);
}

TEST_F(PriceSurveyImportTest, ImportedRowsShowInTheNextFullOrder)
{
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    services_.dialogs->QueueAnswer(DataFile(2));
    sorvi::estimate::test::ExpectEditShowsInFullOrder(doc, [&] { EXPECT_EQ(doc.ImportPriceFloppy(0), 2); });
    EXPECT_EQ(doc.Used, 4);
}

TEST_F(PriceSurveyImportTest, NoOrACancelledChoiceReadsNothing)
{
    services_.dialogs->QueueAnswer(DataFile(1)); // not reached: the question answers No
    EXPECT_EQ(doc.ImportPriceFloppy(1), 0);
    auto boxes = services_.boxes->Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("建設物価調査会のデータフロッピー"_sj, 0), 0u);
    EXPECT_EQ(services_.dialogs->Count(), 0u);

    services_.boxes->Clear();
    services_.dialogs->Clear();
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(doc.ImportPriceFloppy(0), 0); // the dialog is cancelled
    EXPECT_EQ(services_.dialogs->Count(), 1u);
    // Only the question box was shown: a cancelled choice brings no result box and no status text,
    // and leaves the document unchanged.
    EXPECT_EQ(services_.boxes->Count(), 1u);
    EXPECT_TRUE(line_.events.empty());
    EXPECT_EQ(doc.changed, 0);
}

TEST_F(PriceSurveyImportTest, AFullDocumentIsReportedBesideTheCount)
{
    // With at most 100 rows, all 120 records still count; the result box adds a second line saying
    // the document is full.
    doc.maxRows = 100;
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    services_.dialogs->QueueAnswer(DataFile(120));
    EXPECT_EQ(doc.ImportPriceFloppy(0), 120);
    const auto boxes = services_.boxes->Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "120 データ読み込みました.\nデータが一杯です."_sj);
}

TEST_F(PriceSurveyImportTest, AFileThatCannotBeOpenedIsAnError)
{
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    // The dialog returns a path with no file behind it, so the open fails and the error box names
    // that path.
    services_.dialogs->QueueAnswer(folder_ / "MISSING.DAT");
    EXPECT_EQ(doc.ImportPriceFloppy(0), 0);
    const auto boxes = services_.boxes->Shown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[1].text, "ﾌｧｲﾙ "_sj + (folder_ / "MISSING.DAT").string() + " が読み込めません."_sj);
    EXPECT_EQ(boxes[1].caption, "Sorvi 単価FDの読み込み"_sj);
    EXPECT_EQ(doc.changed, 0);
}

// A read that fails half-way through the data file (a damaged floppy) is
// no end of the data: the import says the file cannot be read and adds
// nothing, neither when the first line fails nor after records were read.
TEST_F(PriceSurveyImportTest, AReadErrorInTheDataFileIsAnErrorAndImportsNothing)
{
    const auto data = DataFile(3);
    const std::string bytes = sorvi::test::ReadWholeFile(data);
    const std::size_t line = bytes.find('\n') + 1;
    // Type0Line lines share one width. line/2 breaks inside the header, and 2*line+10 lets the
    // header and the first record through and breaks inside the next record, so both an early and
    // a late failure are covered.
    for (const std::size_t readable : {line / 2, 2 * line + 10}) {
        SCOPED_TRACE(readable);
        services_.boxes->Clear();
        // Only the data file is replaced by one that fails after `readable` bytes; other paths,
        // such as the tables, open normally.
        sorvi::test::ScopedInputFileOpener failing([&](const std::filesystem::path& path) {
            return path == data ? sorvi::test::OpenCookieFile(bytes, readable)
                                : sorvi::io::InputFile(std::fopen(path.c_str(), "r"));
        });
        services_.boxes->QueueAnswer(MessageAnswer::Yes);
        services_.dialogs->QueueAnswer(data);
        EXPECT_EQ(doc.ImportPriceFloppy(0), 0);
        const auto boxes = services_.boxes->Shown();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].icon, MessageIcon::Error);
        EXPECT_EQ(boxes[1].text, "ﾌｧｲﾙ "_sj + data.string() + " が読み込めません."_sj);
        EXPECT_EQ(boxes[1].caption, "Sorvi 単価FDの読み込み"_sj);
        // All or nothing: rows read before the failure are not kept.
        EXPECT_EQ(doc.UsedRowCount(), 0);
        EXPECT_EQ(doc.changed, 0);
    }
}

} // namespace
