/*
 * Exercises PrinterManager against a FakePrintDevice and a ScriptedPrintUi, checking how the grid,
 * margins and line heights follow from the device metrics and the characters per line. Further
 * tests cover how line spacing advances the line counter, footer era dates, and how text,
 * underlines, numbers and lines land in the recorded page dump. They also cover how a job ends
 * when it has no data, a cancelled dialog or failed metrics, how PrintOutCondition reads its
 * stored record, and how the process-wide engine is created and dropped. The engine tests use
 * EngineTest's engine_, device_, ui_ and BeginListJob, running each job as BeginJob, drawing calls
 * and EndPage, then EndJob or Abort.
 */
#include "common/settings/Registry.h"
#include "common/settings/StartupOptions.h"
#include "printing/engine/PrintEngine.h"
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace sorvi::sjis_literal;
using sorvi::printing::BoxKind;
using sorvi::test::EngineTest;
using sorvi::test::FakePrintDevice;
using sorvi::test::ScriptedPrintUi;

TEST_F(EngineTest, TheGridFollowsThePrintableWidthAndTheCharactersPerLine)
{
    BeginListJob(0);
    // 4680 printable pixels over 180 characters per line gives 26.
    EXPECT_EQ(engine_->Pitch(), 26);
    EXPECT_EQ(engine_->ColumnPitch, 26);
    EXPECT_EQ(engine_->BaseLineHeight(), 54);
    EXPECT_EQ(engine_->LineHeight(), 54);
    EXPECT_EQ(engine_->ThinLine(), 1);
    EXPECT_EQ(engine_->MediumLine(), 2);
    EXPECT_EQ(engine_->ThickLine(), 5);
    EXPECT_EQ(engine_->UnderlineDrop(), 52);
    EXPECT_EQ(engine_->LinesPerPage(), 55);
    EXPECT_EQ(device_->documentTitle, "Sorvi test");
    EXPECT_EQ(ui_->Log().front(), "2045 Sorvi test");
    // The first job is aborted so BeginListJob can start a second one.
    engine_->Abort();

    BeginListJob(2);
    // Level 2 sets the lines per page to INT_MAX, leaving no practical line limit.
    EXPECT_EQ(engine_->LinesPerPage(), 2147483647);
}

TEST_F(EngineTest, MarginsAreWholeMillimetresInHorizontalPixels)
{
    // 10.99 mm and 25.5 mm: 10 mm and 25 mm at 600 pixels per inch.
    BeginListJob(0, "t", 180, 1099, 2550);
    // 10 mm at 600 dpi is 10 / 25.4 * 600 = 236.2, truncated to 236; 25 mm gives 590.55, truncated
    // to 590.
    EXPECT_EQ(engine_->TopMargin(), 236);
    EXPECT_EQ(engine_->LeftMargin(), 590);
    // The left margin narrows the width: 4090 / 180 = 22.7, truncated to 22.
    EXPECT_EQ(engine_->Pitch(), (4680 - 590) / 180);
}

TEST_F(EngineTest, ANarrowPrintableWidthKeepsPitchAndLineHeightAtOnePixel)
{
    struct Case {
        int horzRes;
        int leftMargin; // 1/100 mm
    };
    // A width below the characters per line, and a left margin of 100 mm
    // wider than the page.
    for (const Case c : {Case{100, 0}, Case{1000, 10000}}) {
        auto metrics = FakePrintDevice::GridMetrics();
        metrics.horzRes = c.horzRes;
        auto device = std::make_shared<FakePrintDevice>(metrics);
        PrinterManager engine(ui_, device);
        engine.Conditions.LeftMargin = c.leftMargin;
        ui_->AnswerSelectPrinter(1);
        ASSERT_EQ(engine.BeginJob("t", 180, sorvi::printing::kSelectPrinter), 1);
        // Pitch and base line height are held at minimums instead of falling to zero; lines per
        // page then follows from the base height of 2.
        EXPECT_EQ(engine.Pitch(), 1) << c.horzRes;
        EXPECT_EQ(engine.BaseLineHeight(), 2) << c.horzRes;
        EXPECT_EQ(engine.LinesPerPage(), 3180 / 2 - 3) << c.horzRes;
        engine.PrintText(1, 0, "x");
        engine.NewLine();
        // After one line, Y equals the base line height of 2.
        EXPECT_EQ(engine.Y, 2);
        engine.Abort();
    }
}

TEST_F(EngineTest, TheLineCounterRoundsTheSpacingTenths)
{
    struct Case {
        int spacing;
        int afterOne;
        int afterTwo;
    };
    // Spacing is in tenths of a line. With 15, the steps are 1.5 and 3.0, which round to 2 and 3.
    // With 6, they are 0.6 and 1.2, which both round to 1.
    for (const Case c : {Case{15, 2, 3}, Case{6, 1, 1}, Case{10, 1, 2}}) {
        BeginListJob(1);
        engine_->SetLineSpacing(c.spacing);
        EXPECT_EQ(engine_->LineHeight(), c.spacing * 54 / 10);
        engine_->NewLine();
        EXPECT_EQ(engine_->LineCounter, c.afterOne) << c.spacing;
        engine_->NewLine();
        EXPECT_EQ(engine_->LineCounter, c.afterTwo) << c.spacing;
        // Y moves by the full line height each time, whatever the counter's rounding.
        EXPECT_EQ(engine_->Y, 2 * engine_->LineHeight());
        engine_->EndPage();
        // EndPage resets the counter to 0.
        EXPECT_EQ(engine_->LineCounter, 0);
        engine_->Abort();
    }
}

TEST_F(EngineTest, FooterPrintsTheEraYearOfItsDate)
{
    struct Case {
        bool useWmf;
        sorvi::printing::LocalDate date;
        const char* footer;
    };
    // The clock's 30 April and 1 May 2019 fall on either side of an era change, so the year goes
    // from 31 to 1; 1998 is year 10.
    const Case cases[] = {
        {true, {2026, 3, 5}, "10年 8月20日作成   Page  3"_sj},
        {false, {2026, 3, 5}, " 8年 3月 5日作成   Page  3"_sj},
        {false, {2019, 4, 30}, "31年 4月30日作成   Page  3"_sj},
        {false, {2019, 5, 1}, " 1年 5月 1日作成   Page  3"_sj},
        {false, {1998, 12, 31}, "10年12月31日作成   Page  3"_sj},
    };
    for (const Case& c : cases) {
        const sorvi::test::ScopedUseWmf wmf(c.useWmf);
        engine_->SetClock([date = c.date] { return date; });
        BeginListJob(0);
        engine_->PrintFooter(181, 3);
        EXPECT_EQ(engine_->EndJob(), 1);
        ASSERT_EQ(device_->pages.size(), 1u);
        const auto texts = Texts(device_->pages[0]->Items());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.footer);
        // It ends in column 180: its first byte in column 181 - length.
        const int length = static_cast<int>(std::strlen(c.footer));
        // For " 8年 3月 5日作成   Page  3" (26 bytes), x = (181 - 26 - 1) * 26 = 4004.
        EXPECT_EQ(texts[0].at.x, (181 - length - 1) * 26);
    }
}

TEST_F(EngineTest, TextSpreadsOverItsWidthAndUnderlinesFromItsFirstNonBlank)
{
    BeginListJob(0);
    engine_->PrintText(3, 10, " A"); // two glyphs over 10 columns
    engine_->SetUnderline(true);
    engine_->PrintText(1, 0, "  ab"); // no spreading: underline after the blanks
    engine_->SetUnderline(false);
    engine_->NewLine();
    // A double-byte glyph (its second byte 0x5C) is two widths wide.
    engine_->PrintText(1, 4, std::string("表"_sj) + "x");
    // Width 2 draws a box outlined with the thick pen (5); width 3 draws a dotted thin line.
    engine_->DrawLine(0, 0, 260, 54, 2);
    engine_->DrawLine(0, 60, 260, 60, 3);
    engine_->EndPage();
    EXPECT_EQ(engine_->EndJob(), 1);
    ASSERT_EQ(device_->pages.size(), 1u);
    // Column 3 is x 52; the spacing is (260 - 52) / 1 = 208. The underline
    // of "  ab" runs from x 52 (after two blanks of 26) to 104 at y 52.
    const std::string expected = std::string("font \"") + "ＭＳ 明朝"_sj + "\" 52 #000000\n" +
                                 "text 52 0 \" \"\n"
                                 "text 286 0 \"A\"\n"
                                 "font \"" +
                                 "ＭＳ 明朝"_sj + "\" 52 bold #000000\n" +
                                 "text 0 0 \"  ab\"\n"
                                 "pen 1 solid #000000\n"
                                 "line 52 52 104 52\n"
                                 "font \"" +
                                 "ＭＳ 明朝"_sj + "\" 52 #000000\n" + "text 0 54 \"" + "表"_sj +
                                 "\"\n"
                                 // (104 - 78) / 1 = 26: 表 ends at 52, x at 78.
                                 "text 78 54 \"x\"\n"
                                 "pen 5 solid #000000\n"
                                 "polyline 0 0 260 0 260 54 0 54 0 0\n"
                                 "pen 1 dot #000000\n"
                                 "line 0 60 260 60\n";
    EXPECT_EQ(device_->PageDump(0), expected);
}

TEST_F(EngineTest, TitleNumberAndPercentArePlacedByTheirColumns)
{
    BeginListJob(0);
    // With DigitGrouping, numbers get thousands separators.
    engine_->DigitGrouping = true;
    engine_->PrintTitle(180, "TITLE");
    engine_->PrintNumber(1, 10, 1234567.0);
    engine_->PrintPercent(11, 6, 1, 3);
    engine_->EndPage();
    engine_->EndJob();
    const auto texts = Texts(device_->pages.at(0)->Items());
    ASSERT_EQ(texts.size(), 3u);
    // Double glyphs of 52: (180 * 26 - 5 * 52) / 2.
    EXPECT_EQ(texts[0].at.x, (4680 - 260) / 2);
    EXPECT_EQ(texts[1].text, "1,234,567");
    // The number is right-aligned in its 10 columns starting at column 1; its 9 characters start
    // at column 2, so x is 26.
    EXPECT_EQ(texts[1].at.x, (1 + 10 - 9 - 1) * 26);
    EXPECT_EQ(texts[2].text, "33.3");
    // 1 / 3 prints as 33.3, right-aligned in 6 columns from column 11: (11 + 6 - 4 - 1) * 26 =
    // 312.
    EXPECT_EQ(texts[2].at.x, (11 + 6 - 4 - 1) * 26);
}

TEST_F(EngineTest, AJobThatDrewOnlyLinesEndsWithoutDataAndShowsNoPreview)
{
    // Both output targets are tried.
    for (const int target : {0, 1}) {
        auto ui = std::make_shared<ScriptedPrintUi>();
        PrinterManager engine(ui, device_);
        engine.Conditions.OutputTarget = target;
        ui->AnswerSelectPrinter(1);
        ASSERT_EQ(engine.BeginJob("Sorvi 一覧"_sj, 180, sorvi::printing::kSelectPrinterLevel), 1);
        engine.DrawLine(0, 0, 100, 0, 0);
        engine.EndPage();
        engine.DrawLine(0, 0, 100, 100, 1);
        engine.EndPage();
        EXPECT_EQ(engine.EndJob(), 1);
        // Lines alone make no counted page, so the job warns that it has no data, and the preview
        // shows nothing.
        EXPECT_EQ(engine.Pages(), 0);
        engine.ShowPrintPreview();
        const std::vector<ScriptedPrintUi::Box> expected = {
            {BoxKind::Warning, "印刷ﾃﾞｰﾀがありませんでした."_sj, "Sorvi 一覧"_sj}};
        EXPECT_EQ(ui->Boxes(), expected) << target;
        EXPECT_EQ(ui->Previews(), 0);
        EXPECT_EQ(ui->Log().front(), std::string("2053 ") + "Sorvi 一覧"_sj);
    }
}

TEST_F(EngineTest, ACancelledDialogStartsNothing)
{
    // No printer answer is scripted, so the selection dialog is cancelled: BeginJob returns 0, the
    // UI is not busy, and no document is opened.
    EXPECT_EQ(engine_->BeginJob("t", 180, sorvi::printing::kSelectPrinter), 0);
    EXPECT_FALSE(ui_->Busy());
    EXPECT_EQ(device_->documents, 0);
}

TEST_F(EngineTest, APrinterJobEndsItsDocumentAndCountsOnlyPagesWithText)
{
    BeginListJob(0);
    engine_->PrintText(1, 0, "p1");
    engine_->EndPage();
    engine_->EndPage(); // nothing drawn: no new page
    engine_->PrintText(1, 0, "p2");
    engine_->EndPage();
    EXPECT_EQ(engine_->EndJob(), 1);
    // Only pages with text count; the second EndPage had nothing drawn, so it made no page.
    EXPECT_EQ(engine_->Pages(), 2);
    EXPECT_EQ(device_->documents, 1);
    EXPECT_EQ(device_->endedDocuments, 1);
    EXPECT_EQ(device_->pages.size(), 2u);
    EXPECT_TRUE(ui_->Boxes().empty());
    // One progress line is shown for each page printed.
    EXPECT_EQ(ui_->ProgressLines(), (std::vector<std::string>{"印刷中...  1 ﾍﾟｰｼﾞ"_sj, "印刷中...  2 ﾍﾟｰｼﾞ"_sj}));
}

TEST_F(EngineTest, APrinterWhoseMetricsAreUnavailableStopsTheJob)
{
    device_->failMetrics = true;
    engine_->Conditions.OutputTarget = 0;
    ui_->AnswerSelectPrinter(1);
    // Failing metrics make BeginJob return 0 with an error box, and the UI is left not busy.
    EXPECT_EQ(engine_->BeginJob("Sorvi a"_sj, 180, sorvi::printing::kSelectPrinter), 0);
    const std::vector<ScriptedPrintUi::Box> expected = {
        {BoxKind::Error, "プリンターの情報が取得できません.処理を中止します."_sj, "Sorvi a"_sj}};
    EXPECT_EQ(ui_->Boxes(), expected);
    EXPECT_FALSE(ui_->Busy());
}

using PrintOutConditionTest = sorvi::test::SettingsTestEnvironment;

TEST_F(PrintOutConditionTest, ReadsItsTwentyBytesAndTheDefaultsForAnythingElse)
{
    PrintOutCondition condition;
    // With nothing stored, Load gives paper size 9 and orientation 2.
    condition.Load();
    EXPECT_EQ(condition.PaperSize, 9);
    EXPECT_EQ(condition.Orientation, 2);

    condition = {1, 1500, 2000, 13, 1};
    ASSERT_TRUE(condition.Save());
    PrintOutCondition read;
    read.Load();
    // The whole record must survive a save and load byte for byte.
    EXPECT_EQ(std::memcmp(&read, &condition, sizeof read), 0);

    const char shorter[16] = {1};
    // A stored record of 16 bytes instead of 20 is ignored, and Load falls back to every default.
    ASSERT_TRUE(RegWriteBinary("PrintOutCondition", shorter, sizeof shorter));
    read.Load();
    const PrintOutCondition defaults;
    EXPECT_EQ(std::memcmp(&read, &defaults, sizeof read), 0);
    EXPECT_EQ(defaults.OutputTarget, 0);
    EXPECT_EQ(defaults.TopMargin, 0);
    EXPECT_EQ(defaults.LeftMargin, 0);
}

TEST(PrintEngineLifetime, TheProcessEngineUsesTheInstalledRequestsAndDevice)
{
    auto ui = std::make_shared<ScriptedPrintUi>();
    auto device = std::make_shared<FakePrintDevice>();
    sorvi::printing::InstallPrintUi(ui);
    sorvi::printing::InstallPrintDevice(device);
    // The engine is built from whatever UI and device are installed at the time.
    CreatePrinterManager();
    const std::shared_ptr<PrinterManager> engine = sorvi::screen::CurrentPrinterManager();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(&engine->Ui(), ui.get());
    EXPECT_EQ(&engine->Device(), device.get());
    DestroyPrinterManager();
    EXPECT_EQ(sorvi::screen::CurrentPrinterManager(), nullptr);
    sorvi::printing::InstallPrintUi(nullptr);
    sorvi::printing::InstallPrintDevice(nullptr);
    // Without installed ones: no printer, an A4 portrait page at 600 dpi.
    EXPECT_FALSE(sorvi::printing::CurrentPrintDevice()->HasPrinter());
    // An A4 width of 210 mm at 600 dpi is 210 / 25.4 * 600 = 4960.6, truncated to 4960.
    EXPECT_EQ(sorvi::printing::CurrentPrintDevice()->Metrics()->horzRes, 4960);
}

TEST(PrintEngineLifetime, ASecondCreationKeepsTheEngineAndAHeldEngineOutlivesItsDrop)
{
    CreatePrinterManager();
    // What a screen takes when it is made.
    std::shared_ptr<PrinterManager> held = sorvi::screen::CurrentPrinterManager();
    ASSERT_NE(held, nullptr);

    // A second start-up step gets the same engine; the screen's is not lost.
    CreatePrinterManager();
    // A second creation returns the same engine instead of replacing it.
    EXPECT_EQ(sorvi::screen::CurrentPrinterManager(), held);

    // A preview job leaves its page folder; the process drops the engine
    // while the screen still holds it: the engine and its pages stay usable.
    ASSERT_EQ(held->BeginJobTo("Sorvi held", sorvi::printing::kPreviewMode), 1);
    held->PrintText(1, 0, "page");
    held->EndJob();
    const std::filesystem::path folder = held->PageFolder();
    DestroyPrinterManager();
    EXPECT_EQ(sorvi::screen::CurrentPrinterManager(), nullptr);
    EXPECT_EQ(held->Pages(), 1);
    // The held engine still answers for its pages after DestroyPrinterManager.
    EXPECT_TRUE(std::filesystem::exists(held->PreviewPagePath(0)));

    // A new engine after the drop is another one; the held one goes with its
    // last holder, and its page folder with it.
    CreatePrinterManager();
    // After the drop, a new creation gives a different engine.
    EXPECT_NE(sorvi::screen::CurrentPrinterManager(), held);
    DestroyPrinterManager();
    held->DeletePageFiles();
    const std::weak_ptr<PrinterManager> watch = held;
    held.reset();
    EXPECT_TRUE(watch.expired());
    // Once the page files are deleted and the last holder is reset, the engine is gone and so is
    // its folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
}
