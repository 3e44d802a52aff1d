/*
 * Tests PDF jobs started with BeginJobTo in PDF mode. The scripted UI answers the save dialog and
 * any overwrite question. Pages are drawn through BeginPagePdf and ended with EndPageNow, and only
 * EndJob puts the file under its chosen name. The tests check the ".pdf" added to a bare name, the
 * dialog's start folder and file name, and that a cancelled or failed write leaves no new file and
 * an existing one as it was. They also cover an open failure at the start and a job with no text.
 */
#include "common/settings/Registry.h"
#include "printing/pdf/PdfContents.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/ExternalTool.h"
#include "tests/support/FileWriteFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::printing::BoxKind;
using sorvi::test::EngineTest;
using sorvi::test::ScriptedPrintUi;

namespace fs = std::filesystem;

namespace {

// This is the job title, and it is also the caption expected on boxes about the job.
const std::string kTitle = "Sorvi 見積書"_sj;
const std::string kOldBytes = "the old file\n";

// The path is built from a UTF-8 literal, so names on disk are in UTF-8.
fs::path Utf8Path(const fs::path& folder, const char8_t* name)
{
    return folder / std::u8string(name);
}

} // namespace

class PdfJobTest : public EngineTest {
protected:
    // Starts a PDF job on the path the dialog answers, with Yes to an
    // overwrite question.
    int Begin(const fs::path& chosen, bool overwrite = true)
    {
        ui_->AnswerPdfPath(chosen);
        // This answer is used only if the job asks about overwriting.
        ui_->AnswerConfirm(overwrite);
        return engine_->BeginJobTo(kTitle, sorvi::printing::kPdfMode);
    }

    // One page with a line of text.
    void DrawPage(std::string_view text)
    {
        TagPDFContents* page = engine_->BeginPagePdf();
        ASSERT_NE(page, nullptr);
        page->SetFont(0);
        page->SetFontSize(5);
        page->DrawText(20, 20, text);
        page->DrawLine(20, 30, 100, 30);
        // EndPageNow ends the PDF page at once.
        engine_->EndPageNow();
    }

    // folder_ must stay declared before made_: members are built in declaration order, and made_
    // creates this folder.
    fs::path folder_ = tmp_ / "out";
    const bool made_ = fs::create_directories(folder_);
};

TEST_F(PdfJobTest, ANameWithoutExtensionGetsPdfAndTheFinishedFilePassesQpdf)
{
    ASSERT_TRUE(RegWriteString("PDFFolder", folder_.native()));
    ASSERT_EQ(Begin(Utf8Path(folder_, u8"見積")), 1);
    // The dialog answered a name with no extension, and the job added ".pdf".
    EXPECT_EQ(engine_->PdfPath, Utf8Path(folder_, u8"見積.pdf"));
    const auto dialogs = ui_->PdfDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, std::string("PDF形式での出力"_sj));
    EXPECT_EQ(dialogs[0].filter, std::string("Adobe Acrobat ファイル|*.pdf"_sj));
    EXPECT_EQ(dialogs[0].initialFolder, folder_);
    EXPECT_EQ(engine_->Metrics.logPixelsX, 25);

    DrawPage("見積書"_sj);
    DrawPage("2"_sj);
    // Nothing is under the name before the job has ended.
    EXPECT_FALSE(fs::exists(engine_->PdfPath));
    EXPECT_EQ(engine_->EndJob(), 1);
    EXPECT_EQ(engine_->Pages(), 2);
    EXPECT_TRUE(ui_->Boxes().empty());
    EXPECT_EQ(ui_->ProgressLines(),
              (std::vector<std::string>{"PDF出力中...  1 ﾍﾟｰｼﾞ"_sj, "PDF出力中...  2 ﾍﾟｰｼﾞ"_sj, "保存中..."_sj}));
    // After saving, the output folder holds just one entry, the finished PDF.
    EXPECT_EQ(sorvi::test::FolderEntries(folder_).size(), 1u);

    const std::string qpdf = sorvi::test::FindTool("qpdf");
    // The checks above have already run before the test skips for lack of qpdf.
    if (qpdf.empty())
        GTEST_SKIP() << "qpdf is not installed";
    const auto checked = sorvi::test::RunTool(qpdf, {"--check", engine_->PdfPath.native()});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
}

// The save dialog asks before it answers an existing file: the job asks
// again only about a name it gave ".pdf" itself, which the dialog never saw.
TEST_F(PdfJobTest, AnExistingFileIsAskedAboutOnceAndNoAsksForAnotherName)
{
    const fs::path existing = folder_ / "old.pdf";
    sorvi::test::WriteWholeFile(existing, kOldBytes);
    ui_->AnswerPdfPath(existing);
    // The dialog named an existing file outright, so the job asks no question of its own.
    ASSERT_EQ(engine_->BeginJobTo(kTitle, sorvi::printing::kPdfMode), 1);
    EXPECT_TRUE(ui_->Questions().empty());
    EXPECT_EQ(engine_->PdfPath, existing);
    engine_->Abort();

    // "old" becomes "old.pdf", which exists. The job asks about it, and No is the answer.
    ui_->AnswerPdfPath(folder_ / "old");
    ui_->AnswerConfirm(false);
    // The second dialog is cancelled.
    EXPECT_EQ(engine_->BeginJobTo(kTitle, sorvi::printing::kPdfMode), 0);
    // After No, a third dialog opens across the two jobs. It is the one that ends the start with
    // 0.
    EXPECT_EQ(ui_->PdfDialogs().size(), 3u);
    const std::vector<std::string> questions = {existing.native() + " は既に存在します。\n上書きしますか?"_sj};
    EXPECT_EQ(ui_->Questions(), questions);
    EXPECT_NE(std::find(ui_->Log().begin(), ui_->Log().end(),
                        std::string("question ") + "PDF形式での出力"_sj + ": " + questions[0]),
              ui_->Log().end());
    // The existing file keeps its old bytes.
    EXPECT_EQ(sorvi::test::ReadWholeFile(existing), kOldBytes);
}

// The dialog starts in the folder of the estimate with its name until a PDF
// has been written; then in that PDF's folder, while it exists.
TEST_F(PdfJobTest, TheDialogStartsInTheLastPdfsFolderElseTheEstimatesWithTheEstimatesName)
{
    const fs::path estimates = tmp_ / "estimates";
    fs::create_directories(estimates);
    // Every dialog takes its file name from this estimate's stem, which gives 市民会館.pdf.
    engine_->PdfSourceFile = Utf8Path(estimates, u8"市民会館.qzDat");
    engine_->PdfSourceProject = "市民会館改修工事"_sj;
    // No PDF has been written yet, so the first dialog starts in the estimate's folder.
    ASSERT_EQ(Begin(folder_ / "first.pdf"), 1);
    DrawPage("1");
    ASSERT_EQ(engine_->EndJob(), 1);
    ASSERT_EQ(Begin(folder_ / "second.pdf"), 1);
    engine_->Abort();
    // The last PDF's folder is removed, so the third dialog goes back to the estimate's folder.
    fs::remove_all(folder_);
    ASSERT_EQ(Begin(estimates / "third.pdf"), 1);
    engine_->Abort();

    const auto dialogs = ui_->PdfDialogs();
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0].initialFolder, estimates);
    EXPECT_EQ(dialogs[1].initialFolder, folder_);
    EXPECT_EQ(dialogs[2].initialFolder, estimates);
    for (const auto& dialog : dialogs)
        EXPECT_EQ(dialog.fileName, "市民会館.pdf"_sj);
}

TEST_F(PdfJobTest, ACancelledJobLeavesNoNewFileAndTheOverwrittenOneAsItWas)
{
    const fs::path existing = folder_ / "old.pdf";
    sorvi::test::WriteWholeFile(existing, kOldBytes);
    for (const fs::path& target : {folder_ / "new.pdf", existing}) {
        ASSERT_EQ(Begin(target), 1);
        DrawPage("1");
        // The hook requests the cancel while CheckCancel handles events, so CheckCancel returns 1
        // and closes the job.
        ui_->OnEvents([this] { engine_->RequestCancel(); });
        EXPECT_EQ(engine_->CheckCancel(), 1);
        ui_->OnEvents({});
        EXPECT_TRUE(engine_->Closed());
        // A cancelled job still ends with 1 and shows no box, whether its target was new or
        // existing.
        EXPECT_EQ(engine_->EndJob(), 1);
        EXPECT_EQ(sorvi::test::FolderEntries(folder_), std::vector<std::string>{"old.pdf"});
        EXPECT_EQ(sorvi::test::ReadWholeFile(existing), kOldBytes);
    }
    EXPECT_TRUE(ui_->Boxes().empty());
}

TEST_F(PdfJobTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing)
{
    const fs::path existing = folder_ / "old.pdf";
    sorvi::test::WriteWholeFile(existing, kOldBytes);
    for (const fs::path& target : {folder_ / "new.pdf", existing}) {
        ASSERT_EQ(Begin(target), 1);
        DrawPage("1");
        int ended = 0;
        {
            // The failure is in place only around EndJob, so it hits the save and not the pages.
            const sorvi::test::FileWriteFailure failure(64);
            ASSERT_TRUE(failure.Installed());
            ended = engine_->EndJob();
        }
        EXPECT_EQ(ended, 0) << target;
        const std::vector<ScriptedPrintUi::Box> expected = {
            {BoxKind::Error, target.native() + "が書き込めません."_sj, "PDF保存"_sj}};
        EXPECT_EQ(ui_->Boxes(), expected);
        EXPECT_EQ(sorvi::test::FolderEntries(folder_), std::vector<std::string>{"old.pdf"});
        EXPECT_EQ(sorvi::test::ReadWholeFile(existing), kOldBytes);
        // The job is over: a second end reports nothing more.
        EXPECT_EQ(engine_->EndJob(), 1);
        EXPECT_EQ(ui_->Boxes().size(), 1u);
        // A fresh UI and engine for each target make the next round start with no boxes.
        ui_ = std::make_shared<ScriptedPrintUi>();
        engine_ = std::make_unique<PrinterManager>(ui_, device_);
    }
}

TEST_F(PdfJobTest, AFileThatCannotBeCreatedEndsTheStart)
{
    // The parent folder does not exist, so the file cannot be opened. The start returns 0 and
    // clears PdfPath.
    const fs::path target = folder_ / "missing" / "a.pdf";
    EXPECT_EQ(Begin(target), 0);
    EXPECT_TRUE(engine_->PdfPath.empty());
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Error, target.native() + "がオープンできません."_sj, "PDF保存"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
}

TEST_F(PdfJobTest, APdfJobWithoutTextReportsNoData)
{
    ASSERT_EQ(Begin(folder_ / "empty.pdf"), 1);
    // A page is begun but nothing is drawn on it. It is not counted, and the box reports that
    // there was no data.
    engine_->BeginPagePdf();
    EXPECT_EQ(engine_->EndJob(), 1);
    EXPECT_EQ(engine_->Pages(), 0);
    EXPECT_EQ(ui_->Boxes().at(0).text, std::string("印刷ﾃﾞｰﾀがありませんでした."_sj));
    EXPECT_EQ(ui_->Boxes().at(0).caption, kTitle);
}
