// The decisions of the print dialogs, the preview and the progress window,
// on the fake printer with a settings store of the test's own.
#include "common/settings/Registry.h"
#include "platform/Services.h"
#include "printing/dialogs/PreviewModel.h"
#include "printing/dialogs/PrintSetUpModel.h"
#include "printing/dialogs/ProgressModel.h"
#include "printing/dialogs/SetPrintPageModel.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;
using sorvi::printing::PageRange;
using sorvi::printing::PaperTypeLabel;
using sorvi::printing::PreviewKey;
using sorvi::printing::PreviewModel;
using sorvi::printing::PreviewPlacement;
using sorvi::printing::PrintSetUpModel;
using sorvi::printing::ProgressModel;
using sorvi::printing::SetPrintPageModel;

namespace {

// Fixture over the engine test base, whose engine_ and fake device_ every test drives; services_
// records the message boxes shown, lets a test queue the answers to questions, and reports whether
// the main window was left busy.
class PrintDialogsTest : public sorvi::test::EngineTest {
protected:
    // The braced lists passed here give the output target, top margin, left margin, paper size and
    // orientation, in that order. The save must succeed, so a test stops at once if the settings
    // store cannot be written.
    static void StoreConditions(PrintOutCondition c) { ASSERT_TRUE(c.Save()); }
    // Load's result is not checked, so a read that fails returns whatever a default-constructed
    // condition holds.
    static PrintOutCondition StoredConditions()
    {
        PrintOutCondition c;
        c.Load();
        return c;
    }

    // A preview job of pages whose only text is "page <i>".
    void PreviewJob(int pages)
    {
        BeginListJob(1, "Sorvi preview");
        for (int i = 0; i < pages; ++i) {
            // Texts count from 0, so preview page N carries "page N-1"; the printed range {3, 5}
            // therefore yields "page 2" to "page 4".
            engine_->PrintText(1, 0, "page " + std::to_string(i));
            engine_->EndPage();
        }
        ASSERT_EQ(engine_->EndJob(), 1);
    }
    // The pages the printer printed, each by its text.
    std::vector<std::string> PrintedPages() const
    {
        std::vector<std::string> pages;
        // Takes the first text item of each page; at(0) throws if a printed page has none.
        // device_->pages holds only the pages of the latest document, so each call shows one
        // document.
        for (const auto& page : device_->pages)
            pages.push_back(Texts(page->Items()).at(0).text);
        return pages;
    }

    sorvi::platform::ScopedRecordingServices services_;
};

// Paper codes 8, 9, 12 and 13 are named A3, A4, B4 and B5, and any other code, 0 included, falls
// back to その他. Orientation 1 gives 縦, while both 2 and 0 give 横.
TEST(PaperTypeLabel, NamesThePaperThenPortraitOrLandscape)
{
    struct Case {
        int paper;
        int orientation;
        const char* label;
    };
    for (const Case c : {Case{8, 1, "A3縦"_sj}, Case{9, 2, "A4横"_sj}, Case{12, 1, "B4縦"_sj}, Case{13, 2, "B5横"_sj},
                         Case{11, 1, "その他縦"_sj}, Case{11, 2, "その他横"_sj}, Case{0, 0, "その他横"_sj}})
        EXPECT_EQ(PaperTypeLabel(c.paper, c.orientation), c.label) << c.paper << " " << c.orientation;
}

// With nothing stored, Execute selects target 0 and A4 landscape, and also pushes paper 9 and
// orientation 2 to the device, replacing the B5 portrait set before it.
TEST_F(PrintDialogsTest, WithoutStoredConditionsThePrinterTargetAndA4LandscapeAreSet)
{
    device_->SetPaperCode(sorvi::canvas::kPaperB5);
    device_->SetOrientation(sorvi::canvas::kPortrait);
    PrintSetUpModel model;
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.Target(), 0);
    EXPECT_EQ(model.PaperLabel(), "A4横"_sj);
    EXPECT_EQ(model.PrinterName(), "fake");
    EXPECT_EQ(device_->PaperCode(), 9);
    EXPECT_EQ(device_->Orientation(), 2);

    // A value of another size counts as none.
    const std::int32_t wrong[4] = {1, 2, 3, 4};
    // A 16-byte value is not a stored condition. The defaults apply again and no error box is
    // shown.
    ASSERT_TRUE(RegWriteBinary(sorvi::printing::kPrintOutConditionValue, wrong, sizeof wrong));
    device_->SetPaperCode(sorvi::canvas::kPaperB5);
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.Target(), 0);
    EXPECT_EQ(model.PaperLabel(), "A4横"_sj);
    EXPECT_TRUE(services_.boxes->Shown().empty());
}

TEST_F(PrintDialogsTest, StoredConditionsChooseTargetAndPaper)
{
    StoreConditions({2, 0, 0, 11, 1});
    PrintSetUpModel model;
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.Target(), 2);
    EXPECT_EQ(model.PaperLabel(), "その他縦"_sj);
    StoreConditions({1, 0, 0, 11, 2});
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.Target(), 1);
    EXPECT_EQ(model.PaperLabel(), "その他横"_sj);
    // A target of no button selects none; OK keeps the target then.
    StoreConditions({7, 0, 0, 9, 2});
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.Target(), -1);
}

TEST_F(PrintDialogsTest, MarginsShowInWholeMillimetresAndOnlyOkStoresThem)
{
    // Margins are kept in hundredths of a millimetre and shown truncated: 1550 shows as 15, and
    // saving 15 back stores 1500, so the extra 50 is lost.
    StoreConditions({0, 1550, 0, 9, 2});
    PrintSetUpModel model;
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.TopMarginMm(), 15);
    EXPECT_EQ(model.LeftMarginMm(), 0);

    // Changed, then the set-up dialog cancelled: the next report finds the
    // stored margins again.
    model.SetMarginsMm(30, 20);
    // Execute rereads the store, so margins changed without Accept are dropped.
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.TopMarginMm(), 15);
    EXPECT_EQ(StoredConditions().TopMargin, 1550);

    // The margin dialog's positions, then OK.
    model.SetMarginsMm(15, 0);
    model.SelectTarget(1);
    // Accept writes the margins and target to the store and also sets the engine's
    // Conditions.OutputTarget.
    model.Accept();
    const PrintOutCondition stored = StoredConditions();
    EXPECT_EQ(stored.TopMargin, 1500);
    EXPECT_EQ(stored.LeftMargin, 0);
    EXPECT_EQ(stored.OutputTarget, 1);
    EXPECT_EQ(engine_->Conditions.OutputTarget, 1);
}

TEST_F(PrintDialogsTest, APrinterThatGivesNoInformationStopsTheDialog)
{
    // Failing metrics makes Execute return 0 after one error box. It must not leave the main
    // window's busy pointer on.
    device_->failMetrics = true;
    PrintSetUpModel model;
    EXPECT_EQ(model.Execute(*engine_), 0);
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "プリンターの情報が取得できません.\n処理を中止します."_sj);
    EXPECT_EQ(shown[0].caption, "Sorvimax 見積書データの印刷"_sj);
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);
    EXPECT_FALSE(services_.pointer->MainWindowBusy());
}

TEST_F(PrintDialogsTest, AFailedPrinterSetUpStoresTheDefaults)
{
    // After a failed printer set-up, the store holds the same defaults a fresh start uses: target
    // 0, zero margins, paper 9 and orientation 2, whatever was stored before.
    StoreConditions({2, 1000, 500, 12, 1});
    PrintSetUpModel model;
    ASSERT_EQ(model.Execute(*engine_), 1);
    model.PrinterSetUpFailed();
    const PrintOutCondition stored = StoredConditions();
    EXPECT_EQ(stored.OutputTarget, 0);
    EXPECT_EQ(stored.TopMargin, 0);
    EXPECT_EQ(stored.PaperSize, 9);
    EXPECT_EQ(stored.Orientation, 2);
}

TEST_F(PrintDialogsTest, TheLevelIsTheReportsAndComesBackOnOkOnly)
{
    // The label and position come from the engine's Level. The model changes only its own copy
    // until Accept writes it back, and positions are clamped to 1 through 6, so 9 becomes 6 and 0
    // becomes 1.
    engine_->Level = {"  \"工種\"の階層"_sj, 3};
    PrintSetUpModel model;
    ASSERT_EQ(model.Execute(*engine_), 1);
    EXPECT_EQ(model.LevelLabel(), "  \"工種\"の階層"_sj);
    EXPECT_EQ(model.LevelPosition(), 3);
    model.SetLevelPosition(5);
    EXPECT_EQ(engine_->Level.Position, 3); // not before OK
    model.Accept();
    EXPECT_EQ(engine_->Level.Position, 5);
    // The range is 1 to 6.
    model.SetLevelPosition(9);
    EXPECT_EQ(model.LevelPosition(), 6);
    model.SetLevelPosition(0);
    EXPECT_EQ(model.LevelPosition(), 1);
}

TEST_F(PrintDialogsTest, ThePageChoiceOffersEveryPageAndStoresWhichWasChosen)
{
    SetPrintPageModel pages;
    // With no stored choice, Prepare(12) selects the displayed page, disables the range, and
    // offers 1 to 12. SetFirst and SetLast clamp into that span. When the displayed page is
    // chosen, GetRange gives {0, 0}, and the stored select value is 1.
    pages.Prepare(12);
    EXPECT_TRUE(pages.DisplayedPage()); // nothing stored
    EXPECT_FALSE(pages.RangeEnabled());
    EXPECT_EQ(pages.First(), 1);
    EXPECT_EQ(pages.Last(), 12);
    pages.SetFirst(0);
    pages.SetLast(13);
    EXPECT_EQ(pages.First(), 1);
    EXPECT_EQ(pages.Last(), 12);
    pages.Accept();
    EXPECT_EQ(pages.GetRange(), (PageRange{0, 0}));
    std::int32_t select = -1;
    ASSERT_TRUE(RegReadBinary(sorvi::printing::kSetPrintPageSelectValue, &select, sizeof select));
    EXPECT_EQ(select, 1);

    // The range, chosen and stored, is offered next time; a first page
    // after the last is handed on as it is.
    pages.SelectDisplayedPage(false);
    EXPECT_TRUE(pages.RangeEnabled());
    pages.SetFirst(5);
    pages.SetLast(3);
    pages.Accept();
    EXPECT_EQ(pages.GetRange(), (PageRange{5, 3}));
    SetPrintPageModel next;
    next.Prepare(4);
    EXPECT_FALSE(next.DisplayedPage());
    EXPECT_EQ(next.GetRange(), (PageRange{1, 4}));
}

TEST_F(PrintDialogsTest, APreviewPagesWithinItsJob)
{
    PreviewJob(1);
    PreviewModel preview;
    preview.SetJob(engine_.get());
    // The label pads both numbers to two columns. PageUp and PageDown return false when there is
    // no page to move to.
    EXPECT_EQ(preview.PageLabel(), "Page  1/ 1");
    EXPECT_FALSE(preview.PrevEnabled());
    EXPECT_FALSE(preview.NextEnabled());
    EXPECT_FALSE(preview.HandleKey(PreviewKey::PageUp));
    EXPECT_FALSE(preview.HandleKey(PreviewKey::PageDown));
    // The page files of one job are deleted before the next preview job is built.
    engine_->DeletePageFiles();

    PreviewJob(12);
    preview.SetJob(engine_.get());
    EXPECT_FALSE(preview.HandleKey(PreviewKey::PageUp));
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_TRUE(preview.HandleKey(PreviewKey::PageDown));
    EXPECT_EQ(preview.PageLabel(), "Page  2/12");
    EXPECT_TRUE(preview.PrevEnabled());
    for (int i = 0; i < 10; ++i)
        preview.Next();
    EXPECT_EQ(preview.PageLabel(), "Page 12/12");
    EXPECT_FALSE(preview.NextEnabled());
    EXPECT_FALSE(preview.HandleKey(PreviewKey::PageDown));
    EXPECT_EQ(preview.CurrentPage(), 12);
    // A new job starts at its first page.
    preview.SetJob(engine_.get());
    EXPECT_EQ(preview.CurrentPage(), 1);
}

TEST_F(PrintDialogsTest, TheZoomStepsFromOneHundredToTwoHundredPercent)
{
    // The zoom moves in steps of 25 from 100 % to 200 %, five levels in all. ZoomUp returns false
    // at the top, where the factor is 2.0, and zooming down is disabled at the bottom.
    PreviewModel preview;
    EXPECT_EQ(preview.ZoomLabel(), "100%");
    EXPECT_FALSE(preview.ZoomDownEnabled());
    std::vector<std::string> labels;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(preview.ZoomUp());
        labels.push_back(preview.ZoomLabel());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"125%", "150%", "175%", "200%"}));
    EXPECT_FALSE(preview.ZoomUpEnabled());
    EXPECT_FALSE(preview.ZoomUp());
    EXPECT_DOUBLE_EQ(preview.ZoomFactor(), 2.0);
    EXPECT_TRUE(preview.ZoomDownEnabled());
}

TEST_F(PrintDialogsTest, ThePrintButtonPrintsTheRangeOrThePageOnDisplayInOneDocument)
{
    PreviewJob(6);
    PreviewModel preview;
    preview.SetJob(engine_.get());
    // A range prints its pages, counted from 1 and inclusive, as one document. {0, 0} prints only
    // the page on display, here page 3 after two Next calls. An inverted range like {5, 3} prints
    // nothing and adds no document.
    preview.Print({3, 5});
    EXPECT_EQ(device_->documents, 1);
    EXPECT_EQ(PrintedPages(), (std::vector<std::string>{"page 2", "page 3", "page 4"}));

    preview.Next();
    preview.Next();
    preview.Print({0, 0});
    EXPECT_EQ(device_->documents, 2);
    EXPECT_EQ(PrintedPages(), (std::vector<std::string>{"page 2"}));

    preview.Print({5, 3});
    EXPECT_EQ(device_->documents, 2);
    engine_->DeletePageFiles();
}

TEST_F(PrintDialogsTest, ThePlacementKeepsTheZoomAndBringsAMinimisedWindowBackNormal)
{
    PreviewModel first;
    // With nothing stored, there is no placement to restore and the zoom stays at 100 %.
    first.LoadPlacement();
    EXPECT_FALSE(first.PlacementToRestore()); // nothing stored: maximised at 100 %
    first.ZoomUp();
    first.ZoomUp();
    PreviewPlacement closed;
    closed.state = PreviewPlacement::kMinimised;
    closed.left = 10;
    closed.top = 20;
    closed.width = 800;
    closed.height = 600;
    closed.window.showState = sorvi::settings::WindowPlacement::kShowMinimised;
    first.SavePlacement(closed);

    // The stored value is read back as 68 bytes. At offset 20 is the zoom step as a 32-bit
    // little-endian integer, 2 after two ZoomUp calls, and at offset 24 is the window placement's
    // length, 44.
    std::string bytes(68, '\0');
    ASSERT_TRUE(RegReadBinary(sorvi::printing::kPreviewPlacementValue, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes.substr(20, 4), std::string("\x02\0\0\0", 4)); // the zoom level
    EXPECT_EQ(bytes.substr(24, 4), std::string("\x2c\0\0\0", 4)); // the window placement's length

    PreviewModel next;
    // Loading restores the zoom step as 150 %. A minimised window comes back in the normal state,
    // with the normal show state and its stored size.
    next.LoadPlacement();
    EXPECT_EQ(next.ZoomLabel(), "150%");
    ASSERT_TRUE(next.PlacementToRestore());
    EXPECT_EQ(next.PlacementToRestore()->state, PreviewPlacement::kNormal);
    EXPECT_EQ(next.PlacementToRestore()->window.showState, sorvi::settings::WindowPlacement::kShowNormal);
    EXPECT_EQ(next.PlacementToRestore()->width, 800);

    // A value of another size is none.
    ASSERT_TRUE(RegWriteBinary(sorvi::printing::kPreviewPlacementValue, bytes.data(), 44));
    PreviewModel other;
    other.LoadPlacement();
    EXPECT_FALSE(other.PlacementToRestore());
    EXPECT_EQ(other.ZoomLabel(), "100%");
}

TEST(ProgressTexts, TheFirstTwoLinesDropTheProgramPrefix)
{
    ProgressModel progress;
    // Only Line1 and Line2 drop the leading "Sorvi " from the title and text, while the caption
    // and Line3 keep it. A title of just "Sorvi", or one in lower case like "sorvi x", stays
    // whole.
    progress.SetCaption("Sorvi 見積書一覧表"_sj);
    progress.SetTitle("Sorvi 見積書一覧表"_sj);
    progress.SetText("Sorvi a");
    progress.SetText3("Sorvi b");
    EXPECT_EQ(progress.Caption(), "Sorvi 見積書一覧表"_sj);
    EXPECT_EQ(progress.Line1(), "見積書一覧表"_sj);
    EXPECT_EQ(progress.Line2(), "a");
    EXPECT_EQ(progress.Line3(), "Sorvi b");
    progress.SetTitle("Sorvi");
    EXPECT_EQ(progress.Line1(), "Sorvi");
    progress.SetTitle("sorvi x");
    EXPECT_EQ(progress.Line1(), "sorvi x");
}

TEST_F(PrintDialogsTest, AbortAsksAndOnlyYesCancelsTheJob)
{
    ProgressModel progress;
    progress.Attach(engine_.get());
    // Each Abort shows a Yes/No question and takes the next queued answer. No returns false and
    // leaves the job uncancelled, while Yes returns true and requests cancellation on the attached
    // engine.
    services_.boxes->QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(progress.Abort());
    EXPECT_FALSE(engine_->CancelRequested());
    services_.boxes->QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(progress.Abort());
    EXPECT_TRUE(engine_->CancelRequested());
    const auto shown = services_.boxes->Shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "中止しますか?"_sj);
    EXPECT_EQ(shown[0].caption, "印刷中止の確認"_sj);
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
}

} // namespace
