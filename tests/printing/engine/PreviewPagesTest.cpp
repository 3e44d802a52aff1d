/*
 * Tests the preview target (1). Each page is saved as a serialised display list in a 0700 folder
 * under TMPDIR, together with an owner file naming this process. Page files are named from the
 * title plus a three-digit page number with EMF, or WMF while UseWmf is on. ShowPrintPreview
 * deletes the page files, and destroying the engine removes the folder. The tests also cover
 * failed saves, long titles, how pages are fitted into a paint box, and printing page ranges from
 * inside the preview hook.
 */
#include "common/canvas/PrintDevice.h"
#include "common/io/AtomicFile.h"
#include "common/settings/StartupOptions.h"
#include "common/text/Sjis.h"
#include "tests/printing/engine/EngineTestSupport.h"
#include "tests/support/FileWriteFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::printing::BoxKind;
using sorvi::test::EngineTest;
using sorvi::test::ScriptedPrintUi;

namespace fs = std::filesystem;

namespace {

const std::string kPreviewTitle = "Sorvi 実行予算書"_sj;

// The name of a page file of kPreviewTitle, as the file system shows it.
std::string PageFileName(int page, const char* extension = "EMF")
{
    // The title appears in UTF-8, as it does on disk. "00" makes three digits only for pages 0 to
    // 9, which are all that these tests use.
    return std::string(reinterpret_cast<const char*>(u8"Sorvi 実行予算書")) + "00" + std::to_string(page) + "." +
           extension;
}

sorvi::canvas::DisplayList ReadPage(const fs::path& file)
{
    const std::string bytes = sorvi::test::ReadWholeFile(file);
    sorvi::canvas::DisplayList items;
    // Bytes that do not deserialise fail the test, and the list comes back empty.
    EXPECT_TRUE(sorvi::canvas::DeserialiseDisplayList(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, items));
    return items;
}

} // namespace

class PreviewTest : public EngineTest {
protected:
    // A preview list print of pages, each with the text "page <n>".
    void PrintPreviewJob(int pages)
    {
        BeginListJob(1, kPreviewTitle.c_str());
        for (int i = 0; i < pages; ++i) {
            engine_->PrintText(1, 0, "page " + std::to_string(i));
            engine_->EndPage();
        }
        ASSERT_EQ(engine_->EndJob(), 1);
        ASSERT_EQ(engine_->Pages(), pages);
    }
};

TEST_F(PreviewTest, PagesAreFilesOfAPrivateFolderUntilThePreviewCloses)
{
    PrintPreviewJob(3);
    const fs::path folder = engine_->PageFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.parent_path(), tmp_.Path());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // Only the owner may read, write or enter the folder.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(sorvi::test::PageFiles(folder),
              (std::vector<std::string>{PageFileName(0), PageFileName(1), PageFileName(2)}));
    EXPECT_EQ(engine_->PreviewPagePath(1), folder / PageFileName(1));

    const auto page1 = ReadPage(folder / PageFileName(1));
    EXPECT_EQ(Texts(page1).at(0).text, "page 1");
    EXPECT_EQ(ui_->ProgressLines().front(), std::string("ﾌﾟﾚﾋﾞｭｰ準備中...  1 ﾍﾟｰｼﾞ"_sj));

    std::vector<std::string> seenDuringPreview;
    // The hook runs during ShowPrintPreview and sees all three pages. After it returns they are
    // deleted, but the folder stays until the engine goes.
    ui_->OnPreview([&](PrinterManager& job) { seenDuringPreview = sorvi::test::PageFiles(job.PageFolder()); });
    engine_->ShowPrintPreview();
    EXPECT_EQ(ui_->Previews(), 1);
    EXPECT_EQ(seenDuringPreview.size(), 3u);
    EXPECT_TRUE(sorvi::test::PageFiles(folder).empty());

    engine_.reset();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PreviewTest, ThePageFolderNamesItsProcessSoThatTheStartSweepLeavesIt)
{
    PrintPreviewJob(2);
    const fs::path folder = engine_->PageFolder();
    EXPECT_TRUE(sorvi::printing::IsPreviewFolderName(folder.filename().native()));
    EXPECT_EQ(
        sorvi::printing::ParsePreviewOwner(sorvi::test::ReadWholeFile(folder / sorvi::printing::kPreviewOwnerFile)),
        sorvi::printing::CurrentPreviewOwner());
    // Another start of the program while this preview is open.
    EXPECT_EQ(sorvi::printing::SweepStalePreviewFolders(tmp_.Path()), 0);
    EXPECT_EQ(sorvi::test::PageFiles(folder), (std::vector<std::string>{PageFileName(0), PageFileName(1)}));
    engine_->ShowPrintPreview();
    engine_.reset();
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(PreviewTest, APreviewWhoseFolderCannotBeGivenItsOwnerFileIsRefusedAndLeavesNoFolder)
{
    {
        // The write of the owner file fails, so the preview is refused. The error box has an empty
        // caption.
        const sorvi::test::FileWriteFailure failure(16);
        ASSERT_TRUE(failure.Installed());
        EXPECT_EQ(engine_->BeginJobTo(kPreviewTitle, sorvi::printing::kPreviewMode), 0);
    }
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Error, "ﾌﾟﾚﾋﾞｭｰの準備中にｴﾗｰが発生しました.処理を中止します."_sj, ""}};
    EXPECT_EQ(ui_->Boxes(), expected);
    // The test's own data folder lies in the temporary folder too.
    for (const std::string& name : sorvi::test::FolderEntries(tmp_.Path()))
        EXPECT_FALSE(sorvi::printing::IsPreviewFolderName(name)) << name;
    EXPECT_TRUE(engine_->PageFolder().empty());

    // The next preview makes its folder afresh.
    PrintPreviewJob(1);
    EXPECT_TRUE(fs::exists(engine_->PageFolder() / sorvi::printing::kPreviewOwnerFile));
}

TEST_F(PreviewTest, WhileUseWmfIsOnPagesAreNamedWmf)
{
    // ScopedUseWmf puts the old UseWmf value back when the test ends.
    const sorvi::test::ScopedUseWmf wmf(true);
    PrintPreviewJob(1);
    EXPECT_EQ(sorvi::test::PageFiles(engine_->PageFolder()), std::vector<std::string>{PageFileName(0, "WMF")});
}

TEST_F(PreviewTest, APageThatCannotBeSavedAbortsTheJobAndLeavesNoPages)
{
    BeginListJob(1, kPreviewTitle.c_str());
    engine_->PrintText(1, 0, "page 0");
    engine_->EndPage();
    // This second page fails to save. The job then closes, a cancel is requested, and page 0's
    // file is deleted too.
    engine_->PrintText(1, 0, std::string(100, 'x'));
    {
        const sorvi::test::FileWriteFailure failure(16);
        ASSERT_TRUE(failure.Installed());
        engine_->EndPage();
    }
    EXPECT_TRUE(engine_->Closed());
    EXPECT_TRUE(engine_->CancelRequested());
    EXPECT_TRUE(sorvi::test::PageFiles(engine_->PageFolder()).empty());
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Error, "ﾌﾟﾚﾋﾞｭｰの準備中にｴﾗｰが発生しました.処理を中止します."_sj, ""}};
    EXPECT_EQ(ui_->Boxes(), expected);
    // Even so, EndJob returns 1, and the preview that follows is never shown.
    EXPECT_EQ(engine_->EndJob(), 1);
    engine_->ShowPrintPreview();
    EXPECT_EQ(ui_->Previews(), 0);
}

TEST_F(PreviewTest, PageFileNamesFitTheFileSystemWhateverTheTitle)
{
    // A double-byte character takes three bytes in a file name: 90 of them
    // with the page number, or the temporary name a page is written under,
    // are over the limit of a name.
    std::string kanji90;
    for (int i = 0; i < 90; ++i)
        kanji90 += "見"_sj;
    // The extra one or two leading bytes shift where the cut falls within the three-byte
    // characters. The last title is 306 single bytes.
    const std::string titles[] = {kanji90, "x" + kanji90, "xx" + kanji90, "Sorvi " + std::string(300, 't')};
    const std::size_t nameMax = static_cast<std::size_t>(::pathconf(tmp_.Path().c_str(), _PC_NAME_MAX));
    for (const std::string& title : titles) {
        SCOPED_TRACE(title.size());
        const std::string wholeName = sorvi::sjis::PathFromSjis(title).value().native();
        BeginListJob(1, title.c_str());
        for (int i = 0; i < 2; ++i) {
            engine_->PrintText(1, 0, "page " + std::to_string(i));
            engine_->EndPage();
        }
        EXPECT_EQ(engine_->EndJob(), 1);
        EXPECT_EQ(engine_->Pages(), 2);
        EXPECT_TRUE(ui_->Boxes().empty());
        const auto names = sorvi::test::PageFiles(engine_->PageFolder());
        ASSERT_EQ(names.size(), 2u);
        // The title is cut at a character boundary; the pages differ by
        // their numbers, whose longest still fits.
        const std::string stem = names[0].substr(0, names[0].size() - std::string("000.EMF").size());
        EXPECT_EQ(names, (std::vector<std::string>{stem + "000.EMF", stem + "001.EMF"}));
        EXPECT_GT(stem.size(), 200u);
        EXPECT_TRUE(wholeName.starts_with(stem));
        ASSERT_LT(stem.size(), wholeName.size());
        // The byte just after the stem is not a UTF-8 continuation byte (10xxxxxx), so the cut is
        // on a character boundary.
        EXPECT_NE(static_cast<unsigned char>(wholeName[stem.size()]) & 0xC0, 0x80);
        // The largest int gives the longest page number. With kTempNameExtra added for the
        // temporary name, the name must still fit NAME_MAX.
        const std::string longest = engine_->PreviewPagePath(2147483647).filename().native();
        EXPECT_LE(longest.size() + sorvi::io::kTempNameExtra, nameMax) << longest;
        engine_->ShowPrintPreview();
        EXPECT_TRUE(sorvi::test::PageFiles(engine_->PageFolder()).empty());
    }
    EXPECT_EQ(ui_->Previews(), 4);
}

TEST_F(PreviewTest, ALandscapePageIsFittedByWidthIntoATallBox)
{
    BeginListJob(1, kPreviewTitle.c_str());
    engine_->PrintText(1, 0, "A");
    engine_->DrawLine(0, 100, 1000, 100, 0);
    engine_->EndPage();
    ASSERT_EQ(engine_->EndJob(), 1);

    // Paper 4800 x 3300 at 380 / 4800 in a box of 400 x 600: 261 high,
    // centred; the printable area starts 60 paper pixels in.
    sorvi::canvas::RecordingCanvas box;
    // The box is 400 by 600 with a margin of 10, so 380 wide. The page is 3300·380/4800 ≈ 261
    // high, its top is (600−261)/2 ≈ 169 and its bottom 430. Text sits at 10 + 60·380/4800 ≈ 14,
    // and the line ends at 14 + 1000·380/4800 ≈ 93.
    engine_->PaintPreviewPage(box, 400, 600, 0);
    const std::string expected = std::string("pen 1 solid #FFFFFF\n"
                                             "brush #FFFFFF\n"
                                             "rect 10 169 390 430\n"
                                             "font \"") +
                                 "ＭＳ 明朝"_sj +
                                 "\" 4 #000000\n"
                                 "text 14 173 \"A\"\n"
                                 "pen 1 solid #000000\n"
                                 "line 14 180 93 180\n"
                                 "pen 1 solid #000000\n"
                                 "brush none\n"
                                 "rect 10 169 390 430\n";
    EXPECT_EQ(box.Dump(), expected);
}

TEST_F(PreviewTest, APortraitPageIsFittedByHeightIntoAWideBoxOnThePrinterlessDevice)
{
    // No printer: the A4 page of 4960 x 7015 pixels at 600 dpi.
    PrinterManager engine(ui_, std::make_shared<sorvi::canvas::PaperPageDevice>());
    ASSERT_EQ(engine.BeginJobTo(kPreviewTitle, sorvi::printing::kPreviewMode), 1);
    sorvi::canvas::Canvas* canvas = engine.BeginPageCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->SetFont({.face = "x", .pixelHeight = 54});
    canvas->Text({100, 200}, "B");
    engine.EndPageNow();
    ASSERT_EQ(engine.EndJob(), 1);
    EXPECT_EQ(engine.Pages(), 1);

    sorvi::canvas::RecordingCanvas box;
    // The box is 800 by 400, leaving 380 high. The page is 4960·380/7015 ≈ 268 wide, so its left
    // edge is (800−268)/2 = 266. The text at (100, 200) lands at 266 + 100·380/7015 ≈ 271 and 10 +
    // 200·380/7015 ≈ 20.
    engine.PaintPreviewPage(box, 800, 400, 0);
    const auto& items = box.Items();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(std::get<sorvi::canvas::RectangleItem>(items[2]).rect, (sorvi::canvas::Rect{266, 10, 534, 390}));
    EXPECT_EQ(Texts(items).at(0).at, (sorvi::canvas::Point{271, 20}));
    EXPECT_EQ(std::get<sorvi::canvas::RectangleItem>(items.back()).rect, (sorvi::canvas::Rect{266, 10, 534, 390}));

    // A printer job cannot run there.
    ASSERT_EQ(engine.BeginJobTo(kPreviewTitle, sorvi::printing::kPrinterMode), 0);
    EXPECT_EQ(ui_->Boxes().back().text, std::string("プリンターの情報が取得できません.処理を中止します."_sj));
}

TEST_F(PreviewTest, TheLoadedPageIsPaintedWithoutItsFileAndACorruptedPageNotAtAll)
{
    PrintPreviewJob(3);
    // Page 2 was saved last and is loaded: painting it needs no file.
    fs::remove(engine_->PreviewPagePath(2));
    sorvi::canvas::RecordingCanvas loaded;
    engine_->PaintPreviewPage(loaded, 400, 600, 2);
    EXPECT_EQ(Texts(loaded.Items()).at(0).text, "page 2");

    std::string bytes = sorvi::test::ReadWholeFile(engine_->PreviewPagePath(1));
    // The page file is cut short by three bytes, so it no longer deserialises. Only the white pen
    // and brush are recorded, with no page rectangle or content.
    bytes.resize(bytes.size() - 3);
    sorvi::test::WriteWholeFile(engine_->PreviewPagePath(1), bytes);
    sorvi::canvas::RecordingCanvas corrupted;
    engine_->PaintPreviewPage(corrupted, 400, 600, 1);
    EXPECT_EQ(corrupted.Dump(), "pen 1 solid #FFFFFF\nbrush #FFFFFF\n");

    sorvi::canvas::RecordingCanvas whole;
    // Page 0 is read from its own file, which is still whole.
    engine_->PaintPreviewPage(whole, 400, 600, 0);
    EXPECT_EQ(Texts(whole.Items()).at(0).text, "page 0");
}

TEST_F(PreviewTest, PrintingFromThePreviewShowsProgressFromTenPagesOn)
{
    struct Case {
        int last;
        bool progress;
    };
    // The range is inclusive, so 0 to 9 prints ten pages with no progress and 0 to 10 prints
    // eleven with progress. device_ is shared across both rounds, so the page count grows and
    // endedDocuments reaches 2 in the second round.
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        PrintPreviewJob(11);
        const int shown = ui_->ProgressShown();
        const std::size_t lines = ui_->ProgressLines().size();
        ui_->OnPreview([last = c.last](PrinterManager& job) { job.PrintPreviewPages(0, last); });
        engine_->ShowPrintPreview();
        EXPECT_EQ(ui_->ProgressShown() - shown, c.progress ? 1 : 0) << c.last;
        const std::vector<std::string> after = ui_->ProgressLines();
        if (c.progress)
            EXPECT_EQ(after.at(lines), std::string("印刷中...  1 ﾍﾟｰｼﾞ"_sj));
        else
            EXPECT_EQ(after.size(), lines);
        ASSERT_EQ(device_->pages.size(), static_cast<std::size_t>(c.last + 1));
        EXPECT_EQ(Texts(device_->pages[4]->Items()).at(0).text, "page 4");
        EXPECT_EQ(device_->endedDocuments, c.progress ? 2 : 1);
    }
}

TEST_F(PreviewTest, ARangeWhoseFirstPageIsAfterItsLastBeginsNoDocument)
{
    PrintPreviewJob(6);
    // When the first page comes after the last, no document is begun and no box is shown.
    ui_->OnPreview([](PrinterManager& job) { job.PrintPreviewPages(4, 2); });
    engine_->ShowPrintPreview();
    EXPECT_EQ(device_->documents, 0);
    EXPECT_EQ(device_->endedDocuments, 0);
    EXPECT_TRUE(device_->pages.empty());
    EXPECT_TRUE(ui_->Boxes().empty());
}
