// The estimate print's job on the fake printer with scripted requests:
// copies, the checked sheets, the warnings that abandon the job, a cancel
// in the middle, the PDF's title and notice, and the PDF opened and mailed
// after the notice.
#include "common/text/Sjis.h"
#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/PdfWriteEndParams.h"
#include "printing/estimprint/PrintEstimateJob.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/printing/fixtures/EstimPrintFixtures.h"
#include "tests/support/FileWriteFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace sorvi::sjis_literal;
using sorvi::estimprint::EstimPrintChoice;
using sorvi::estimprint::EstimPrintParam;
using sorvi::test::EstimateTree;
using Box = sorvi::test::ScriptedPrintUi::Box;

// Each test gets the same estimate tree and row layout from SetUp. Choose scripts the
// print-conditions dialog before a PrintEstimate call. The engine, fake device and scripted UI
// come from EngineTest.
class PrintEstimateJobTest : public sorvi::test::EngineTest {
protected:
    // Two level-0 rows, the first with one group of six items: a cover, a
    // summary-detail page and the items over two breakdown pages of five
    // lines.
    void SetUp() override
    {
        // Add takes the parent row's id, -1 for the top level, and returns the new row's id, which
        // is kept so the group can be added under the first row.
        const int first = tree_.Add(-1);
        tree_.Add(-1);
        // Six item lines at five lines per breakdown page need two breakdown pages. With the cover
        // and the summary detail the full print is 1 + 1 + 2 = 4 pages, the count the copies test
        // asserts.
        tree_.AddItems(tree_.Add(first), 6);
        // The 5 is the per-page line count that splits the six items. An ASSERT here stops the
        // test before any print if the layout can't be written.
        ASSERT_TRUE(sorvi::test::WriteRowLayout(layout_, 3, 5));
    }
    void Choose(int target, int copies = 1, EstimPrintParam options = EstimPrintParam::Defaults(),
                std::filesystem::path layout = {})
    {
        // The copies entry in the given options is always overwritten here, so callers pass
        // options only to change which sheets print.
        options[EstimPrintParam::Copies] = copies;
        EstimPrintChoice choice;
        choice.options = options;
        // An empty path means the fixture's own layout, so only tests needing a missing, damaged
        // or numbered layout pass one.
        choice.layoutPath = layout.empty() ? layout_ : layout;
        choice.target = target;
        sorvi::estimprint::SetEstimPrintChoice(choice);
        // The stored choice and this scripted answer are both read inside PrintEstimate, which is
        // why every print in these tests is preceded by its own Choose.
        ui_->AnswerPrintConditions(1);
    }
    std::vector<std::string> PageDumps() const
    {
        // The fake device's pages hold only the latest job: the copies test gets 4 and then 12,
        // not 16.
        std::vector<std::string> dumps;
        for (std::size_t i = 0; i < device_->pages.size(); ++i)
            dumps.push_back(device_->PageDump(i));
        return dumps;
    }

    EstimateTree tree_;
    std::filesystem::path layout_ = tmp_.Path() / "rows.qzLay";
};

TEST_F(PrintEstimateJobTest, CopiesRepeatEveryPrintedPageOnThePrinterOnly)
{
    KojiEstim& doc = tree_.Doc();
    Choose(sorvi::printing::kPrinterMode);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    const std::vector<std::string> once = PageDumps();
    // The single-copy run is the reference every later page is compared with.
    ASSERT_EQ(once.size(), 4u);

    Choose(sorvi::printing::kPrinterMode, 3);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    std::vector<std::string> thrice = PageDumps();
    ASSERT_EQ(thrice.size(), 12u);
    // Copy k's page j sits at index k*4 + j, so i % 4 finds the matching single-run page: index 9
    // is the third copy's page 1.
    for (std::size_t i = 0; i < thrice.size(); ++i)
        EXPECT_EQ(thrice[i], once[i % 4]) << "page " << i;

    // Preview ignores the copy count: one preview of 4 engine pages and no message box.
    Choose(sorvi::printing::kPreviewMode, 3);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    EXPECT_EQ(ui_->Previews(), 1);
    EXPECT_EQ(engine_->Pages(), 4);
    EXPECT_TRUE(ui_->Boxes().empty());
}

TEST_F(PrintEstimateJobTest, UncheckedSheetsAreSkipped)
{
    KojiEstim& doc = tree_.Doc();
    EstimPrintParam options = EstimPrintParam::Defaults();
    // Only the breakdown stays checked, so the two pages left are its two pages.
    options[EstimPrintParam::PrintCover] = 0;
    options[EstimPrintParam::PrintSummary] = 0;
    options[EstimPrintParam::PrintSummaryDetail] = 0;
    // The page fields of the breakdown's pages keep their numbers: the
    // cover (with row lines) and the summary detail leave a gap.
    const std::filesystem::path numbered = tmp_.Path() / "numbered.qzLay";
    ASSERT_TRUE(sorvi::test::WriteFieldLayout(
        numbered, 3, 5, {sorvi::test::kItemName1Field, sorvi::test::kSubmittedQuantityField}, {26}));
    Choose(sorvi::printing::kPrinterMode, 1, options, numbered);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    const std::vector<std::string> pages = PageDumps();
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The expected text is a quoted, space-led page number: page index 0 must show " 3" and
        // index 1 " 4", numbers 1 and 2 staying with the unprinted sheets.
        const std::string number = "\" " + std::to_string(i + 3) + "\"";
        EXPECT_NE(pages[i].find(number), std::string::npos) << number << "\n" << pages[i];
    }
}

TEST_F(PrintEstimateJobTest, AnUnreadableLayoutOrNothingToPrintWarnsAndAbandonsTheJob)
{
    KojiEstim& doc = tree_.Doc();
    // A layout path that doesn't exist gives the first warning.
    Choose(sorvi::printing::kPrinterMode, 1, EstimPrintParam::Defaults(), tmp_.Path() / "missing.qzLay");
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    // A layout whose reading stops at a damaged record, after the first row
    // line of its second page: every row would print on a page of its own.
    const std::filesystem::path damaged = tmp_.Path() / "damaged.qzLay";
    ASSERT_TRUE(sorvi::test::WriteRowLayout(damaged, 3, 5));
    ASSERT_TRUE(sorvi::test::DamageLayoutRecord(damaged, 8));
    Choose(sorvi::printing::kPrinterMode, 1, EstimPrintParam::Defaults(), damaged);
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);

    // A tree with no rows gives the third warning, nothing to print.
    EstimateTree empty;
    KojiEstim& none = empty.Doc();
    Choose(sorvi::printing::kPrinterMode);
    sorvi::estimprint::PrintEstimate(*engine_, none, false);

    // One warning per call, in call order, all under the same title: each job stops at its own
    // warning.
    EXPECT_EQ(ui_->Boxes(),
              (std::vector<Box>{
                  {sorvi::printing::BoxKind::Warning, "見積書レイアウトファイルが開けませんでした."_sj,
                   "Sorvi見積書の印刷"_sj},
                  {sorvi::printing::BoxKind::Warning, "見積書レイアウトファイルの一部が読み込めませんでした."_sj,
                   "Sorvi見積書の印刷"_sj},
                  {sorvi::printing::BoxKind::Warning, "対象データがありません."_sj, "Sorvi見積書の印刷"_sj},
              }));
    // No job got as far as ending a printer document.
    EXPECT_EQ(device_->endedDocuments, 0);
}

TEST_F(PrintEstimateJobTest, ACancelDuringTheSecondCopyPrintsNothingMoreAndRestoresTheView)
{
    KojiEstim& doc = tree_.Doc();
    doc.BuildChildOrder(-1, 1);
    // Snapshot of the first Used entries of Items, compared after the print to show the job leaves
    // the order as it found it.
    const std::vector<int> before(doc.Items, doc.Items + doc.Used);
    Choose(sorvi::printing::kPrinterMode, 2);
    // Cancelled at the second page of the second copy.
    std::size_t atCancel = 0;
    // The hook runs while the job handles UI events. At 6 pages (4 of the first copy plus 2 of the
    // second) it cancels, and atCancel keeps it from cancelling twice.
    ui_->OnEvents([this, &atCancel] {
        if (device_->pages.size() == 6 && atCancel == 0) {
            atCancel = device_->pages.size();
            engine_->RequestCancel();
        }
    });
    sorvi::estimprint::PrintEstimate(*engine_, doc, false);
    EXPECT_EQ(atCancel, 6u);
    // No page is added after the cancel: the count stays at 6.
    EXPECT_EQ(device_->pages.size(), atCancel);
    EXPECT_EQ(ui_->Previews(), 0);
    const std::vector<int> after(doc.Items, doc.Items + doc.Used);
    EXPECT_EQ(after, before);
    // Every row's printMark is back at 0 after the cancelled job.
    for (int id = 0; id < doc.RowCount(); ++id)
        EXPECT_EQ(doc.Row(id)->printMark, 0);
}

TEST_F(PrintEstimateJobTest, APdfGetsItsTitleAndTheNoticeWithItsPath)
{
    // The notice's OK opens and mails the file: through recording services,
    // not the desktop's programs.
    const sorvi::platform::ScopedRecordingServices services;
    KojiEstim& doc = tree_.Doc();
    // snprintf truncates anything longer than each fixed header array, and always ends it with a
    // null.
    std::snprintf(doc.header.projectName, sizeof doc.header.projectName, "%s", "新築工事"_sj);
    std::snprintf(doc.header.customer, sizeof doc.header.customer, "%s", "山田建設"_sj);
    std::snprintf(doc.header.honorific, sizeof doc.header.honorific, "%s", "様"_sj);
    const auto pdf = tmp_.Path() / "estimate.pdf";
    Choose(sorvi::printing::kPdfMode, 3);
    ui_->AnswerPdfPath(pdf);
    ui_->AnswerPdfWritten(1);
    const auto result = sorvi::estimprint::PrintEstimate(*engine_, doc, true);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.path, pdf);
    // Subject is the project name followed by the fixed suffix; body is the customer, a space,
    // then the honorific.
    EXPECT_EQ(result.subject, "新築工事 お見積書"_sj);
    EXPECT_EQ(result.body, "山田建設 様"_sj);
    const std::string bytes = [&pdf] {
        std::ifstream in(pdf, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // One pass of four pages whatever the copies.
    EXPECT_NE(bytes.find("/Count 4"), std::string::npos);
    // A PDF never goes through the fake printer's documents.
    EXPECT_EQ(device_->documents, 0);

    // Closed with Esc: the path is given but nothing is accepted.
    Choose(sorvi::printing::kPdfMode);
    ui_->AnswerPdfPath(tmp_.Path() / "second.pdf");
    // An answer of 0 closes the notice, and the result is then not accepted.
    ui_->AnswerPdfWritten(0);
    EXPECT_FALSE(sorvi::estimprint::PrintEstimate(*engine_, doc, true).accepted);
}

// The desktop's opener and mail program in one record, in the order they
// were started: {"open", target} or {program, arguments...}.
class StartRecord final : public sorvi::platform::Shell, public sorvi::platform::ProcessStarter {
public:
    // Every start is recorded and reported as succeeding, so the job never sees a failure from
    // this record.
    bool Open(const std::string& target) override { return Add({"open", target}); }
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        std::vector<std::string> entry{program};
        entry.insert(entry.end(), arguments.begin(), arguments.end());
        return Add(std::move(entry));
    }
    // Entries hands over the record and empties it, so each round of the notice loop sees only its
    // own print's starts.
    std::vector<std::vector<std::string>> Entries()
    {
        // Add and Entries share the mutex, so a start recorded off the test's thread is not lost
        // or torn while the test reads.
        const std::lock_guard lock(mutex_);
        return std::exchange(entries_, {});
    }

private:
    bool Add(std::vector<std::string> entry)
    {
        const std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        return true;
    }
    std::mutex mutex_;
    std::vector<std::vector<std::string>> entries_;
};

class PdfNoticeTest : public PrintEstimateJobTest {
protected:
    void SetUp() override
    {
        PrintEstimateJobTest::SetUp();
        // One record serves as both shell and process starter, so opens and mail starts land in
        // one list in call order.
        sorvi::platform::InstallShell(record_);
        sorvi::platform::InstallProcessStarter(record_);
        KojiEstim& doc = tree_.Doc();
        std::snprintf(doc.header.projectName, sizeof doc.header.projectName, "%s", "新築工事"_sj);
        std::snprintf(doc.header.customer, sizeof doc.header.customer, "%s", "山田建設"_sj);
        std::snprintf(doc.header.honorific, sizeof doc.header.honorific, "%s", "様"_sj);
    }
    // Clears the mailer and reader settings a test set so they don't carry into the next test.
    void TearDown() override { sorvi::estimprint::SetPdfWriteEndParams({}); }
    // Prints the estimate to a new PDF file with the notice's answer; the
    // file's path.
    std::filesystem::path PrintPdf(int answer)
    {
        // ++files_ gives each print its own file (estimate1.pdf, estimate2.pdf, …), so an exists
        // check can't pass on an earlier print.
        const auto pdf = tmp_.Path() / ("estimate" + std::to_string(++files_) + ".pdf");
        Choose(sorvi::printing::kPdfMode);
        ui_->AnswerPdfPath(pdf);
        ui_->AnswerPdfWritten(answer);
        sorvi::estimprint::PrintEstimate(*engine_, tree_.Doc(), true);
        return pdf;
    }
    int Notices() const
    {
        const std::vector<std::string> log = ui_->Log();
        // Counts over the whole log, so the number covers every print since SetUp.
        return static_cast<int>(std::count(log.begin(), log.end(), "2075"));
    }

    sorvi::platform::ScopedRecordingServices services_;
    std::shared_ptr<StartRecord> record_ = std::make_shared<StartRecord>();
    int files_ = 0;
};

TEST_F(PdfNoticeTest, OkOpensTheFileThenMailsItAsTheBoxesSayAndEscDoesNeither)
{
    using sorvi::sjis::ToDisplayUtf8;
    struct Case {
        bool mailer;
        bool reader;
        int answer;
        bool opened;
        bool mailed;
    };
    // Fields are mailer, reader, answer, then the expected open and mail. For example, {true,
    // false, 1, false, true}: the reader is off, so there is no open, only mail.
    for (const Case c :
         {Case{true, true, 1, true, true}, Case{true, true, 0, false, false}, Case{false, true, 1, true, false},
          Case{true, false, 1, false, true}, Case{false, false, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.mailer << c.reader << c.answer);
        sorvi::estimprint::SetPdfWriteEndParams({.mailer = c.mailer, .reader = c.reader});
        // Made absolute because the recorded starts carry the path in absolute form.
        const std::string pdf = std::filesystem::absolute(PrintPdf(c.answer)).native();
        ASSERT_TRUE(std::filesystem::exists(pdf));
        std::vector<std::vector<std::string>> expected;
        // When both happen, the open comes before the mail, the order Entries keeps.
        if (c.opened)
            expected.push_back({"open", pdf});
        if (c.mailed)
            expected.push_back({"xdg-email", "--utf8", "--subject", ToDisplayUtf8("新築工事 お見積書"_sj), "--body",
                                ToDisplayUtf8("山田建設 様"_sj), "--attach", pdf});
        EXPECT_EQ(record_->Entries(), expected);
    }
    // Five prints, five notices: the notice is shown even when it is answered 0 or nothing is
    // started.
    EXPECT_EQ(Notices(), 5);
}

TEST_F(PdfNoticeTest, APdfThatCouldNotBeWrittenIsNeitherAnnouncedOpenedNorMailed)
{
    std::filesystem::path pdf;
    {
        // The failure lives only inside this block, so only the PDF write in PrintPdf fails and
        // later writes in the test run normally.
        const sorvi::test::FileWriteFailure failure(64);
        ASSERT_TRUE(failure.Installed());
        pdf = PrintPdf(1);
    }
    // The failed write leaves no file and gives one error box naming the path.
    EXPECT_FALSE(std::filesystem::exists(pdf));
    const std::vector<Box> expected = {
        {sorvi::printing::BoxKind::Error, pdf.native() + "が書き込めません."_sj, "PDF保存"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(record_->Entries().empty());

    // A layout that cannot be read leaves no file behind either.
    Choose(sorvi::printing::kPdfMode, 1, EstimPrintParam::Defaults(), tmp_.Path() / "missing.qzLay");
    ui_->AnswerPdfPath(tmp_.Path() / "none.pdf");
    sorvi::estimprint::PrintEstimate(*engine_, tree_.Doc(), true);
    EXPECT_FALSE(std::filesystem::exists(tmp_.Path() / "none.pdf"));
    // The job stops at the layout, so no notice is shown and nothing is opened or mailed.
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(record_->Entries().empty());
}

// The desktop's opener and mail program as stand-ins on PATH: each notes
// its arguments beside itself and ends with the status it was made with,
// or is missing.
class PdfNoticeProgramsTest : public PdfNoticeTest {
protected:
    void SetUp() override
    {
        PdfNoticeTest::SetUp();
        // The real shell and starter replace the record that PdfNoticeTest::SetUp installed, so
        // the scripts in bin_ are what actually run.
        sorvi::platform::InstallShell(std::make_shared<sorvi::platform::XdgOpenShell>());
        sorvi::platform::InstallProcessStarter(std::make_shared<sorvi::platform::DetachedProcessStarter>());
        // PATH is saved, then replaced by bin_ alone so only the scripts there can be found;
        // TearDown puts the saved value back.
        if (const char* path = std::getenv("PATH"))
            oldPath_ = path;
        std::filesystem::create_directories(bin_);
        ::setenv("PATH", bin_.c_str(), 1);
        sorvi::estimprint::SetPdfWriteEndParams({.mailer = true, .reader = true});
    }
    void TearDown() override
    {
        ::setenv("PATH", oldPath_.c_str(), 1);
        PdfNoticeTest::TearDown();
    }
    // exit: the stand-in's exit status; none: no such program.
    void StandIn(const char* name, std::optional<int> exit)
    {
        const std::filesystem::path program = bin_ / name;
        // The old script and log are removed first, so a case with no program, or one that didn't
        // run, can't see the previous case's files.
        std::filesystem::remove(program);
        std::filesystem::remove(Log(name));
        if (!exit)
            return;
        // The script writes its arguments to its own path plus ".log" and exits with the given
        // status.
        std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$0.log\"\nexit " << *exit << "\n";
        // Makes the script executable for its owner.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    std::filesystem::path Log(const char* name) const { return bin_ / (std::string(name) + ".log"); }

    std::filesystem::path bin_ = tmp_.Path() / "bin";
    std::string oldPath_;
};

TEST_F(PdfNoticeProgramsTest, AViewerOrMailProgramThatIsMissingOrFailsIsReportedWithThePdfsPath)
{
    struct Case {
        std::optional<int> open;
        std::optional<int> email;
        const char* failed; // nullptr: no message
    };
    // Each case is {open status, mail status, expected message}. A non-zero exit or a missing
    // program gives a warning, and both failing gives the combined message.
    const Case cases[] = {
        {0, 0, nullptr},
        {4, 0, "表示するプログラムを起動できませんでした."_sj},
        {0, 3, "メーラーに渡せませんでした."_sj},
        {std::nullopt, 0, "表示するプログラムを起動できませんでした."_sj},
        {0, std::nullopt, "メーラーに渡せませんでした."_sj},
        {std::nullopt, 5, "表示するプログラムもメーラーも起動できませんでした."_sj},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open.value_or(-1) << " " << c.email.value_or(-1));
        StandIn("xdg-open", c.open);
        StandIn("xdg-email", c.email);
        // Only the boxes this round's print adds are compared, counted from this size on.
        const std::size_t before = ui_->Boxes().size();
        const std::filesystem::path pdf = std::filesystem::absolute(PrintPdf(1));
        ASSERT_TRUE(std::filesystem::exists(pdf));
        std::vector<Box> expected;
        if (c.failed != nullptr)
            expected.push_back(
                {sorvi::printing::BoxKind::Warning, pdf.native() + "\nを出力しましたが、"_sj + c.failed, "PDF保存"_sj});
        const std::vector<Box> boxes = ui_->Boxes();
        EXPECT_EQ(std::vector<Box>(boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.end()), expected);
        // Each program that ran was given the file.
        if (c.open) {
            // The open log holds just the path plus echo's newline.
            EXPECT_EQ(sorvi::test::ReadWholeFile(Log("xdg-open")), pdf.native() + "\n");
        }
        if (c.email) {
            EXPECT_NE(sorvi::test::ReadWholeFile(Log("xdg-email")).find("--attach " + pdf.native()), std::string::npos);
        }
    }
}

} // namespace
