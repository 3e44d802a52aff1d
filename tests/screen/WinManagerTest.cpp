// The character-cell screen: geometry, cells and attributes, text runs,
// message line and prompts, cursor, requests to the window and numbering.
#include "tests/screen/ScreenFixture.h"

#include "screen/WindowMessages.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrinterManager.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <thread>
#include <vector>

namespace sorvi::screen::test {
namespace {

TEST_F(ScreenTest, GeometryComesFromTheSurfaceFontAndTheLineSpacing)
{
    RecordingSurface measuring(8, 16);
    WinManager s(nullptr, measuring, host, 100, 30, 8, 4);
    // The constructor asks the surface for a 16-pixel font when given font size 8.
    EXPECT_EQ(measuring.FontHeightAsked(), 16); // twice the font size
    EXPECT_EQ(s.CharWidth, 8);
    // The row height is the surface's 16-pixel font height plus the line spacing of 4, so 20.
    EXPECT_EQ(s.LineHeight, 20);
    EXPECT_EQ(s.LineHeight2, 20);
    // The text offset is half of the spacing 4, so 2 pixels down from the row top.
    EXPECT_EQ(s.TextOffset, 2);
    // The pixel size is 100 columns × 8 = 800 wide and 30 rows × 20 = 600 high.
    EXPECT_EQ(s.PixelWidth, 800);
    EXPECT_EQ(s.PixelHeight, 600);
    EXPECT_EQ(s.TextXLength, 100);
    EXPECT_EQ(s.MapWidth, 100);
    EXPECT_EQ(s.TextYLength, 30);
    EXPECT_EQ(s.LineCount, 30);
    EXPECT_EQ(s.FuncKeyRow, 30);
    // The message line is 29, one less than the row count 30, where the function-key row sits.
    EXPECT_EQ(s.MessageLine, 29);
    EXPECT_EQ(s.RuleOffset, -1);
    EXPECT_EQ(s.InsertMode, 1);
    EXPECT_EQ(s.FuncKeyShift, -1);
    EXPECT_EQ(s.ForeColor, 0);
    EXPECT_EQ(s.BackColor, 7);
    EXPECT_EQ(s.ScreenColor, 7);
    EXPECT_EQ(s.TextRuns.Size, 20);
    EXPECT_EQ(s.KeyRing.Size, 128);
    EXPECT_EQ(s.StringSlots.Slots.Count, 4);
    // SlotSize 101 is the column count 100 plus one.
    EXPECT_EQ(s.StringSlots.SlotSize, 101);
    // Exactly one back buffer is made, and it is sized to the whole 800 × 600 pixel area.
    const auto buffers = measuring.CallsOf(Kind::BackBuffer);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_EQ(buffers[0].right, 800);
    EXPECT_EQ(buffers[0].bottom, 600);
    // Every map cell starts at 7, the same value as ScreenColor.
    for (unsigned char c : s.BackMap)
        ASSERT_EQ(c, 7);
}

TEST_F(ScreenTest, EveryScreenSharesTheOneEngineAndKeepsItWhenTheSharedResourcesAreMadeAgain)
{
    ASSERT_NE(screen->PrintEngine, nullptr);
    // A second screen built while the first lives gets the same engine pointer, not a new one.
    WinManager second(nullptr, *surface, host, 100, 30, 8, 4);
    EXPECT_EQ(second.PrintEngine, screen->PrintEngine);

    // Start-up steps run again: the screens' engine is the process's still.
    CreateSharedResources();
    // Running the start-up steps again leaves the process-wide manager as the object the screens
    // already hold.
    EXPECT_EQ(sorvi::screen::CurrentPrinterManager(), screen->PrintEngine);

    // Freed and made again: the screens keep the live engine they took
    // (under AddressSanitizer a freed one fails here).
    FreeSharedResources();
    CreateSharedResources();
    // After freeing and remaking, the process has a new manager, but the screen keeps the old one
    // alive.
    EXPECT_NE(sorvi::screen::CurrentPrinterManager(), screen->PrintEngine);
    // The two owners are this screen and second; the new process-wide manager does not share
    // ownership.
    EXPECT_EQ(screen->PrintEngine.use_count(), 2);
    // The kept engine is still usable: it has no pages and is not closed.
    EXPECT_EQ(screen->PrintEngine->Pages(), 0);
    EXPECT_FALSE(screen->PrintEngine->Closed());
}

TEST_F(ScreenTest, TextOffsetIsHalfTheSpacingRoundedUp)
{
    // Each pair is (spacing, expected offset). Rounding up gives 3 → 2 and 5 → 3, and a spacing of
    // 0 gives an offset of 0.
    for (const auto& [spacing, offset] : std::vector<std::pair<int, int>>{{4, 2}, {3, 2}, {5, 3}, {0, 0}}) {
        RecordingSurface s(8, 16);
        WinManager w(nullptr, s, host, 10, 5, 8, spacing);
        EXPECT_EQ(w.TextOffset, offset) << spacing;
        // The row height tracks the spacing: 16 + spacing.
        EXPECT_EQ(w.LineHeight, 16 + spacing);
    }
}

TEST_F(ScreenTest, TheSecondScreenOfTheProcessIsNumberedTwo)
{
    ScreenCount = 0; // as at the start of the program
    RecordingSurface s1, s2;
    WinManager first(nullptr, s1, host, 10, 5, 8);
    WinManager second(nullptr, s2, host, 10, 5, 8);
    EXPECT_EQ(first.ScreenNumber, 1);
    // The mutex and semaphore names end in the screen number padded to three digits.
    EXPECT_EQ(first.MutexName, "TammerMutex001");
    EXPECT_EQ(second.ScreenNumber, 2);
    EXPECT_EQ(second.MutexName, "TammerMutex002");
    EXPECT_EQ(second.SemaphoreName, "TammerSemaphore002");
    // Building two screens advances the shared counter by exactly two.
    EXPECT_EQ(ScreenCount.load(), 2);
}

TEST_F(ScreenTest, PutTextStoresBytesAndColoursAndDrawsOneRunAtTheCellsPixel)
{
    // Colour 2 on 6 is used; the checks below show the surface gets 2 as red {255,0,0} and 6 as
    // Yellow.
    screen->SetColors(2, 6);
    // The text fills two single-byte cells and two double-byte characters of two cells each, so
    // columns 3 to 8.
    screen->PutText(3, 2, "AB見積"_sj);
    EXPECT_EQ(Row(2, 1, 10), std::string("  AB") + "見積"_sj + "  ");
    for (int c = 3; c <= 8; ++c) {
        EXPECT_EQ(Fore(c, 2), 2);
        EXPECT_EQ(Back(c, 2), 6);
    }
    EXPECT_EQ(Back(9, 2), 0); // untouched cell
    EXPECT_EQ(screen->ScreenChanged, 1);
    EXPECT_EQ(screen->LinesStale, 1);
    const auto texts = surface->CallsOf(Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // The pixel x is (3 − 1) × 8 = 16, the left edge of column 3.
    EXPECT_EQ(texts[0].x, 16);
    EXPECT_EQ(texts[0].y, 22); // row top 20 + text offset 2
    // The whole written text goes out as one run in one Text call.
    EXPECT_EQ(texts[0].bytes, std::string("AB") + "見積"_sj);
    EXPECT_TRUE(texts[0].toWindow);
    const auto fore = surface->CallsOf(Kind::TextColour);
    const auto back = surface->CallsOf(Kind::TextBackground);
    ASSERT_EQ(fore.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(fore[0].colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(back[0].colour, Yellow);
}

TEST_F(ScreenTest, UnchangedTextDrawsNothingAndLeavesScreenChanged)
{
    screen->PutText(1, 1, "金額"_sj);
    // TextsDrawn counts Text calls so far on the surface.
    ASSERT_EQ(TextsDrawn(), 1);
    screen->ScreenChanged = 0;
    screen->LinesStale = 0;
    screen->PutText(1, 1, "金額"_sj);
    EXPECT_EQ(TextsDrawn(), 1);
    EXPECT_EQ(screen->ScreenChanged, 0);
    EXPECT_EQ(screen->LinesStale, 0);
    // With nothing changed, Flush reports 0.
    EXPECT_EQ(screen->Flush(), 0);

    // The same bytes in another colour count as changed.
    screen->SetColors(1, 7);
    screen->PutText(1, 1, "金額"_sj);
    EXPECT_EQ(TextsDrawn(), 2);
    EXPECT_EQ(screen->ScreenChanged, 1);
}

TEST_F(ScreenTest, BackgroundMinusOneTakesTheColourOfTheFilledBoxUnderIt)
{
    // FillCells(5, 3, 10, 6) marks 10 columns, 5 to 14, of row 3 only with map colour 6. The
    // checks just outside each edge stay 7.
    screen->FillCells(5, 3, 10, 6);
    EXPECT_EQ(Map(5, 3), 6);
    EXPECT_EQ(Map(14, 3), 6);
    EXPECT_EQ(Map(15, 3), 7);
    EXPECT_EQ(Map(5, 2), 7);
    EXPECT_EQ(Map(5, 4), 7);
    surface->Forget();
    screen->SetColors(0, -1);
    screen->PutText(6, 3, "ABC");
    // A background of −1 is stored in the cell as 0xFF. The colour actually drawn comes from the
    // map under the text.
    EXPECT_EQ(Back(6, 3), 0xFF);
    const auto back = surface->CallsOf(Kind::TextBackground);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].colour, Yellow);
    // Outside the box the same text has the screen's white behind it.
    surface->Forget();
    screen->PutText(40, 3, "ABC");
    EXPECT_EQ(surface->CallsOf(Kind::TextBackground)[0].colour, White);
}

TEST_F(ScreenTest, TextIsCutAtTheLastColumnWithoutALoneLeadByte)
{
    // Writing 5 bytes at column 98 keeps only the 3 that fit in columns 98 to 100.
    screen->PutText(98, 1, "ABCDE");
    EXPECT_EQ(Row(1, 98, 100), "ABC");
    EXPECT_EQ(surface->CallsOf(Kind::Text).back().bytes, "ABC");

    // A double-byte character that would straddle the edge leaves a blank.
    surface->Forget();
    screen->PutText(97, 2, "Aあい"_sj);
    // A and あ fill columns 97 to 99. い would need columns 100 and 101, so column 100 gets a blank.
    EXPECT_EQ(Row(2, 97, 100), std::string("A") + "あ"_sj + " ");
    const std::string drawn = surface->CallsOf(Kind::Text).back().bytes;
    EXPECT_EQ(drawn, std::string("A") + "あ"_sj + " ");

    // A lead byte already in the last column (written byte by byte) is drawn
    // as a blank.
    surface->Forget();
    const std::string lead(1, "あ"_sj[0]);
    // The single lead byte lands in column 100, the last column.
    screen->PutText(100, 3, lead.c_str());
    EXPECT_EQ(Row(3, 100, 100), " ");
    EXPECT_EQ(surface->CallsOf(Kind::Text).back().bytes, " ");
}

TEST_F(ScreenTest, WritingOverHalfADoubleByteCharacterBlanksTheOtherHalf)
{
    const std::string a = "ア"_sj; // its trail byte is "A"
    const std::string kan = "漢"_sj;
    const std::string ji = "字"_sj;
    const std::string koto = "事"_sj; // 0x8E 0x96
    struct Case {
        const char* name;
        std::string under; // written at column 5 first
        int column;
        std::string text;
        std::string cells; // columns 4 to 9 afterwards
        int runColumn;     // the run drawn: its first column and bytes
        std::string drawn;
    };
    // In each case the under text is written at column 5 in colours 2/6, then the text is written
    // over it in 1/7. The run redrawn starts at runColumn and includes any half it blanked, so it
    // may start left of the written column.
    const Case cases[] = {
        {"a byte equal to the trail byte it covers", a, 6, "A", "  A   ", 5, " A"},
        {"a byte over a lead byte", kan, 5, "x", " x    ", 5, "x "},
        {"a byte over a trail byte", kan + ji, 6, "B", "  B" + ji + " ", 5, " B"},
        {"a character over two halves", kan + ji, 6, kan, "  " + kan + "  ", 5, " " + kan + " "},
        // Both bytes of 事 could lead a character: only the column the row
        // started the characters at tells its halves apart.
        {"a byte over a trail byte that could lead", koto + koto + koto, 8, "B", " " + koto + " B" + koto.substr(0, 1),
         7, " B"},
        {"a byte over the lead byte after such a trail", koto + koto + koto, 7, "B",
         " " + koto + "B " + koto.substr(0, 1), 7, "B "},
    };
    // For example, in the 事 cases the three characters take columns 5–10. Writing B at 8 hits the
    // trail of the pair at 7–8, so column 7 is blanked and " B" is drawn from 7, at x = 6 × 8 =
    // 48.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ClearBuffers resets the cells so each case starts from an empty row.
        screen->ClearBuffers();
        screen->SetColors(2, 6);
        screen->PutText(5, 1, c.under.c_str());
        surface->Forget();
        screen->SetColors(1, 7);
        screen->PutText(c.column, 1, c.text.c_str());
        EXPECT_EQ(Row(1, 4, 9), c.cells);
        // Every cell in the redrawn run, including a blanked half, takes the new colours 1/7.
        for (int column = c.runColumn; column < c.runColumn + static_cast<int>(c.drawn.size()); ++column) {
            EXPECT_EQ(Fore(column, 1), 1);
            EXPECT_EQ(Back(column, 1), 7);
        }
        const auto texts = surface->CallsOf(Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, (c.runColumn - 1) * 8);
        EXPECT_EQ(texts[0].bytes, c.drawn);
    }

    // Clearing cells clears a half left at either edge, drawing nothing.
    screen->ClearBuffers();
    screen->SetColors(2, 6);
    screen->PutText(5, 1, (kan + ji).c_str());
    surface->Forget();
    // Clearing columns 6–7 cuts 漢 at 5–6 and 字 at 7–8. The outer halves, columns 5 and 8, are
    // cleared too, both bytes and colours.
    screen->ClearArea(6, 1, 7, 1);
    EXPECT_EQ(Row(1, 4, 9), "      ");
    EXPECT_EQ(Fore(5, 1), 0);
    EXPECT_EQ(Back(8, 1), 0);
    // ClearArea only changes the buffers; no surface call is made.
    EXPECT_EQ(surface->Calls().size(), 0u);
}

TEST_F(ScreenTest, TextOutsideTheScreenWritesNothing)
{
    const std::vector<char> before = screen->CellChars;
    // Columns run 1 to 100 and rows 1 to 30, so each of these positions lies outside and the whole
    // write is dropped.
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{0, 1}, {101, 1}, {1, 0}, {1, 31}, {-5, -5}})
        screen->PutText(column, row, "XYZ");
    EXPECT_EQ(screen->CellChars, before);
    EXPECT_EQ(TextsDrawn(), 0);
}

TEST_F(ScreenTest, FieldsAndNumbersAlignInTheirWidth)
{
    struct Case {
        void (*write)(WinManager&);
        int column;
        std::string text;
    };
    // A negative width pads on the right and a positive one on the left. A number longer than its
    // width starts earlier: 6 digits in width 3 start at 10 − 3 = 7. A whole decimal value shows
    // no fraction, and 1234.5678 with 3 places rounds to 1234.568.
    const Case cases[] = {
        {[](WinManager& s) { s.PutField(10, 1, -6, "ab"); }, 10, "ab    "},
        {[](WinManager& s) { s.PutField(10, 1, 6, "ab"); }, 10, "    ab"},
        {[](WinManager& s) { s.PutNumber(10, 1, 5, 42); }, 10, "   42"},
        {[](WinManager& s) { s.PutNumber(10, 1, 5, -42); }, 10, "  -42"},
        {[](WinManager& s) { s.PutNumber(10, 1, 3, 123456); }, 7, "123456"}, // longer: starts 3 columns left
        {[](WinManager& s) { s.PutDecimal(10, 1, 6, 2, 12.0); }, 10, "    12"},
        {[](WinManager& s) { s.PutDecimal(10, 1, 6, 2, 12.5); }, 10, " 12.50"},
        {[](WinManager& s) { s.PutDecimal(10, 1, 1, 1, -3.0); }, 9, "-3"},
        {[](WinManager& s) { s.PutDecimal(10, 1, 8, 3, 1234.5678); }, 10, "1234.568"},
    };
    for (const Case& c : cases) {
        screen->ClearBuffers();
        c.write(*screen);
        EXPECT_EQ(Row(1, c.column, c.column + static_cast<int>(c.text.size()) - 1), c.text) << c.text;
        // The column before the expected start stays blank, so nothing was written further left.
        EXPECT_EQ(Row(1, c.column - 1, c.column - 1), " ") << c.text;
    }
}

TEST_F(ScreenTest, BlankFieldWritesAtMost190BlanksAndClearToEndReachesTheLastColumn)
{
    MakeScreen(200, 10);
    screen->PutText(1, 1, std::string(200, 'x').c_str());
    // Asking for 195 blanks clears only columns 1 to 190.
    screen->BlankField(1, 1, 195);
    EXPECT_EQ(Row(1, 1, 190), std::string(190, ' '));
    EXPECT_EQ(Row(1, 191, 200), std::string(10, 'x'));
    screen->ClearToEnd(195, 1);
    // ClearToEnd from 195 blanks columns 195 to 200; columns 191 to 194 keep their x.
    EXPECT_EQ(Row(1, 191, 200), "xxxx      ");
}

TEST_F(ScreenTest, ClearAreaBlanksOnlyCellsOnTheScreenAndDrawsNothing)
{
    for (int r = 1; r <= 30; ++r)
        screen->PutText(1, r, std::string(100, '#').c_str());
    surface->Forget();
    testing::internal::CaptureStderr();
    // The area is clipped to columns 95–100 and rows 28–30. The far corner is out of range, so a
    // diagnostic with 119, 30 and 39 goes to stderr.
    screen->ClearArea(95, 28, 120, 40);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_EQ(diagnostic, "x1=119\nTextYLength=30  y1=39\n");
    EXPECT_EQ(Row(27), std::string(100, '#'));
    EXPECT_EQ(Row(28), std::string(94, '#') + std::string(6, ' '));
    EXPECT_EQ(Row(30), std::string(94, '#') + std::string(6, ' '));
    EXPECT_EQ(Fore(95, 28), 0);
    EXPECT_EQ(Back(100, 30), 0);
    // Column 94 is outside the cleared area and keeps the background it was written with.
    EXPECT_EQ(Back(94, 30), 7);
    EXPECT_EQ(surface->Calls().size(), 0u);

    // Negative corners are clipped to column and row 1, so only columns 1 and 2 of row 1 are
    // blanked.
    screen->ClearArea(-3, -3, 2, 1);
    EXPECT_EQ(Row(1, 1, 3), "  #");
}

TEST_F(ScreenTest, ClearScreenFillsTheBufferAndResetsCellsAndMap)
{
    screen->PutText(1, 1, "abc");
    screen->FillCells(1, 2, 5, 6);
    screen->DrawHLine(1, 3, 10, 0, 0);
    screen->Deferred = 1;
    surface->Forget();
    // This runs with Deferred set, after text, a filled box and a line have been drawn.
    screen->ClearScreen();
    // One white fill covers the whole back buffer and not the window. It also empties the line
    // history, the cells and the map.
    const auto fills = surface->CallsOf(Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].x, 0);
    EXPECT_EQ(fills[0].y, 0);
    EXPECT_EQ(fills[0].right, 800);
    EXPECT_EQ(fills[0].bottom, 600);
    EXPECT_EQ(fills[0].colour, White);
    EXPECT_FALSE(fills[0].toWindow);
    EXPECT_EQ(screen->LineHistory.Count, 0);
    EXPECT_EQ(Row(1, 1, 3), "   ");
    EXPECT_EQ(Fore(1, 1), 0);
    EXPECT_EQ(Back(1, 1), 0);
    EXPECT_EQ(Map(1, 2), 7);
    EXPECT_EQ(screen->LinesStale, 1);
}

TEST_F(ScreenTest, DeferredDrawingStaysOnTheBackBufferUntilCopied)
{
    // While Deferred is set, every drawing call goes to the back buffer only.
    screen->Deferred = 1;
    screen->PutText(1, 1, "abc");
    screen->DrawHLine(1, 1, 5, 0, 0);
    screen->FillCells(1, 2, 3, 5);
    for (const SurfaceCall& c : surface->Calls())
        EXPECT_FALSE(c.toWindow);
    // CopyToWindow is the one call that puts the back buffer on the window, for the rectangle
    // given.
    screen->CopyToWindow(0, 0, 800, 600);
    const auto copies = surface->CallsOf(Kind::CopyToWindow);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].right, 800);
    EXPECT_EQ(copies[0].bottom, 600);
}

TEST_F(ScreenTest, ColourStackRestoresTheLastSavedPairAndIgnoresAnEmptyPop)
{
    screen->SetColors(2, 6);
    screen->PushColors();
    screen->SetColors(3, -1);
    screen->PushColors();
    screen->SetColors(4, 5);
    // The stack is last-in first-out: the first pop restores the pair pushed second, 3 on −1.
    screen->PopColors();
    EXPECT_EQ(screen->GetForeColor(), 3);
    EXPECT_EQ(screen->BackColor, -1);
    screen->PopColors();
    EXPECT_EQ(screen->ForeColor, 2);
    EXPECT_EQ(screen->BackColor, 6);
    screen->SetColors(9, 10);
    // A pop on an empty stack leaves the current colours as they are.
    screen->PopColors();
    EXPECT_EQ(screen->ForeColor, 9);
    EXPECT_EQ(screen->BackColor, 10);
}

// ---- Message line -------------------------------------------------------

struct PromptCase {
    // Passed to ShowPrompt as a C string.
    const char* given;
    // The expected start of the message line; the loop pads it with blanks to the 100 columns.
    std::string shown;
};

TEST_F(ScreenTest, PromptsAskPolitelyUnlessTheTextAlreadyDoes)
{
    // The polite ending is added unless the text already ends in the double-byte さい, with or
    // without a final period. An empty prompt gets only the ending.
    const PromptCase cases[] = {
        {"金額を入力"_sj, "金額を入力してください."_sj},
        {"金額を入力して下さい."_sj, "金額を入力して下さい."_sj},
        {"数量を入力してください"_sj, "数量を入力してください"_sj},
        {"少々お待ちください"_sj, "少々お待ちください"_sj},
        // The bytes of さい across a character boundary (the trail of モ, then
        // half-width ｳ and い) are not さい.
        {"モｳい"_sj, "モｳいしてください."_sj},
        {"", "してください."_sj},
    };
    for (const PromptCase& c : cases) {
        screen->ShowPrompt(c.given);
        std::string expected = c.shown;
        expected.resize(100, ' ');
        EXPECT_EQ(Row(29), expected) << c.shown;
    }
}

TEST_F(ScreenTest, ALongPromptIsCutWithoutSplittingACharacter)
{
    // "A" and 60 double-byte characters: the 104-byte bound keeps "A" and 51,
    // the 100-column message line "A" and 49 and a blank.
    std::string text = "A";
    for (int i = 0; i < 60; ++i)
        text += "あ"_sj;
    screen->ShowPrompt(text.c_str());
    const std::string line = Row(29);
    // The first 99 columns hold "A" and 49 characters, 1 + 98 bytes. The 50th character would need
    // columns 100 and 101, so column 100 is blank.
    EXPECT_EQ(line.substr(0, 99), text.substr(0, 99));
    EXPECT_EQ(line[99], ' ');
    // SafeCutLength accepts the line's full length, so it does not end on a lone lead byte.
    EXPECT_EQ(sorvi::sjis::SafeCutLength(line, line.size()), line.size());
    EXPECT_EQ(Row(28), std::string(100, ' ')); // nothing spilled

    // On a narrow screen the line holds what fits.
    MakeScreen(9, 5);
    screen->ShowPrompt("金額を入力"_sj);
    // 金額を入 fills 8 columns; 力 would need columns 9 and 10, so column 9 is blank.
    EXPECT_EQ(Row(4), std::string("金額を入"_sj) + " ");
}

TEST_F(ScreenTest, MessagesUseTheMessageColoursAndTheBusyCursor)
{
    screen->SetColors(2, 6);
    screen->ShowBusyMessage("計算中..."_sj);
    // Message text uses foreground 1 and background 0xFF (map-taken) across the whole line.
    EXPECT_EQ(Fore(1, 29), 1);
    EXPECT_EQ(Back(1, 29), 0xFF);
    EXPECT_EQ(Back(100, 29), 0xFF);
    // The caller's colours 2/6 come back, and nothing is left on the colour stack.
    EXPECT_EQ(screen->ForeColor, 2);
    EXPECT_EQ(screen->BackColor, 6);
    EXPECT_EQ(screen->ColourStack.Count, 0);

    screen->ShowMessage("終了"_sj);
    screen->ShowPrompt("入力"_sj);
    screen->ClearMessage();
    EXPECT_EQ(Row(29), std::string(100, ' '));
    using Event = sorvi::platform::RecordingPointer::Event;
    // Only the busy message sets the busy cursor. The later message, prompt and clear each clear
    // it again.
    const std::vector<Event> busy = {{Event::MainWindowBusy, sorvi::platform::CursorShape::Default, true},
                                     {Event::MainWindowBusy, sorvi::platform::CursorShape::Default, false},
                                     {Event::MainWindowBusy, sorvi::platform::CursorShape::Default, false},
                                     {Event::MainWindowBusy, sorvi::platform::CursorShape::Default, false}};
    EXPECT_EQ(services.pointer->Events(), busy);
}

TEST_F(ScreenTest, QuestionsWarningsAndErrorsUseTheProgramsMessageBoxes)
{
    using sorvi::platform::MessageAnswer;
    using sorvi::platform::MessageButtons;
    using sorvi::platform::MessageIcon;
    using sorvi::platform::RecordingBeeper;
    // Only one Yes is queued, for the first question.
    services.boxes->QueueAnswer(MessageAnswer::Yes);
    screen->ShowBusyMessage("計算中..."_sj);
    EXPECT_TRUE(screen->AskYesNo("削除しますか?"_sj, nullptr));
    EXPECT_FALSE(screen->AskYesNo("保存しますか?"_sj, "保存"_sj)); // unattended: No
    screen->Warn("省略できません."_sj, nullptr);
    screen->ShowError("書き込めません."_sj, "保存"_sj);
    const auto boxes = services.boxes->Shown();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(boxes[0].caption, std::string("確認"_sj));
    // A caption passed in replaces the default 確認 used for questions.
    EXPECT_EQ(boxes[1].caption, std::string("保存"_sj));
    EXPECT_EQ(boxes[2].icon, MessageIcon::Warning);
    // With no caption, a warning is titled Sorvimax.
    EXPECT_EQ(boxes[2].caption, "Sorvimax");
    EXPECT_EQ(boxes[3].icon, MessageIcon::Error);
    EXPECT_EQ(boxes[3].text, std::string("書き込めません."_sj));
    // Four boxes sound only two tones.
    const std::vector<sorvi::platform::RecordedBeep> beeps = {RecordingBeeper::ToneOf(400, 100),
                                                              RecordingBeeper::ToneOf(400, 200)};
    EXPECT_EQ(services.beeper->Beeps(), beeps);
    EXPECT_FALSE(services.pointer->MainWindowBusy()); // each box ends the busy cursor first
}

// ---- Cursor, caret and scroll bars ------------------------------------------------

TEST_F(ScreenTest, MoveCursorSendsTheCaretPositionAndRemakesAShownCaret)
{
    // The position is given 1-based; CursorX and CursorY keep it 0-based (10, 3).
    screen->MoveCursor(11, 4);
    int column = 0;
    int row = 0;
    screen->GetCursor(column, row);
    EXPECT_EQ(column, 11);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(screen->CursorX, 10);
    EXPECT_EQ(screen->CursorY, 3);
    auto caret = host.RequestsFor(UM_CARET);
    ASSERT_EQ(caret.size(), 1u);
    // lParam 2 carries a caret position, packed as x << 16 plus y.
    EXPECT_EQ(caret[0].lParam, 2);
    EXPECT_EQ(caret[0].wParam, (80u << 16) + 70u); // x 10 x 8, y 3 x 20 + 10
    EXPECT_EQ(caret[0].target, HostRequest::Target::Form);

    screen->ShowCursor(1);
    screen->MoveCursor(1, 1);
    caret = host.RequestsFor(UM_CARET);
    // Turning the caret on sends 1. Moving a shown caret sends the new position, then 1 again to
    // remake it.
    ASSERT_EQ(caret.size(), 4u);
    EXPECT_EQ(caret[1].lParam, 1);
    EXPECT_EQ(caret[2].lParam, 2);
    // Column 1, row 1 gives x 0 and y 0 × 20 + 10.
    EXPECT_EQ(caret[2].wParam, 10u);
    EXPECT_EQ(caret[3].lParam, 1);
    screen->ShowCursor(0);
    // Turning the caret off sends 0 and clears CaretOn.
    EXPECT_EQ(host.RequestsFor(UM_CARET).back().lParam, 0);
    EXPECT_EQ(screen->CaretOn, 0);
}

TEST_F(ScreenTest, ScrollBarRequestsCarryTheirRecord)
{
    EXPECT_EQ(screen->SetScrollBar(0, 20, 50, 10), 1);
    EXPECT_EQ(screen->SetScrollRange(60, 5), 1);
    EXPECT_EQ(screen->SetScrollPos(7), 1);
    screen->Command = 277; // the user drags the vertical bar
    // With Command 277 set, this position is not sent: only four requests are recorded for five
    // calls. Command is still cleared and 1 is still returned.
    EXPECT_EQ(screen->SetScrollPos(9), 1);
    EXPECT_EQ(screen->Command, 0);
    EXPECT_EQ(screen->HideScrollBar(), 1);
    const auto sent = host.RequestsFor(UM_SCROLLBAR);
    ASSERT_EQ(sent.size(), 4u);
    for (const HostRequest& r : sent) {
        // Sent to the own window with the record itself, no address.
        EXPECT_EQ(r.target, HostRequest::Target::Form);
        EXPECT_FALSE(r.posted);
        ASSERT_TRUE(r.scroll.has_value());
    }
    EXPECT_EQ(sent[0].scroll->kind, 0);
    EXPECT_EQ(sent[0].scroll->unused1, 0);
    // SetScrollBar's first argument becomes kind 0 and the second is stored in unused2.
    EXPECT_EQ(sent[0].scroll->unused2, 20);
    EXPECT_EQ(sent[0].scroll->range, 50);
    EXPECT_EQ(sent[0].scroll->page, 10);
    // The range request is kind 2, the position request kind 1 and hiding kind 3.
    EXPECT_EQ(sent[1].scroll->kind, 2);
    EXPECT_EQ(sent[1].scroll->range, 60);
    EXPECT_EQ(sent[1].scroll->position, 5);
    EXPECT_EQ(sent[2].scroll->kind, 1);
    EXPECT_EQ(sent[2].scroll->position, 7);
    // The fourth request is the hide, confirming the dragged position was never sent.
    EXPECT_EQ(sent[3].scroll->kind, 3);
}

TEST_F(ScreenTest, ClientRectAndPlainRequestsPassThroughTheHost)
{
    host.SetClientRect({0, 0, 805, 605});
    // The client rectangle is the host's, returned unchanged.
    EXPECT_EQ(screen->GetClientRect(), (PixelRect{0, 0, 805, 605}));
    host.QueueSendResult(42);
    // SendToForm returns the result the host was scripted to give, and is recorded as sent, not
    // posted.
    EXPECT_EQ(screen->SendToForm(UM_SCROLLBAR + 100, 1, 2), 42);
    screen->PostToForm(UM_LAYOUT_FUNCKEYS, 0, 0);
    const auto requests = host.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].posted);
    EXPECT_TRUE(requests[1].posted);
    EXPECT_EQ(requests[1].message, UM_LAYOUT_FUNCKEYS);
}

TEST_F(ScreenTest, ARegionSeesTheScreenFieldsByName)
{
    // The region holds references into the screen, so writes go through both ways.
    wmWrap region(*screen);
    EXPECT_EQ(region.Screen, screen.get());
    EXPECT_EQ(region.TextXLength, 100);
    EXPECT_EQ(region.MessageLine, 29);
    region.ForeColor = 3;
    // UserWord3 is the third entry, index 2, of UserWords.
    region.UserWord3 = 77;
    region.ModeWord = 1;
    EXPECT_EQ(screen->ForeColor, 3);
    EXPECT_EQ(screen->UserWords[2], 77);
    EXPECT_EQ(screen->ModeWord, 1);
    screen->LinesStale = 1;
    EXPECT_EQ(region.LinesStale, 1);
    EXPECT_EQ(&region.StringSlots, &screen->StringSlots);
    EXPECT_EQ(&region.FuncKeyStack, &screen->FuncKeyStack);
}

// The user-interface thread hands key records over under the screen's mutex
// and wakes the document thread through its semaphore.
TEST_F(ScreenTest, KeyRingIsHandedOverUnderTheMutexAndSemaphore)
{
    // 300 records is more than the ring's 128 slots. The writer must wait while the reader drains
    // it, and order has to survive the wrap.
    constexpr int records = 300;
    std::vector<int> received;
    std::thread reader([&] {
        while (static_cast<int>(received.size()) < records) {
            // The reader sleeps until the writer releases the semaphore, then empties the ring
            // under the mutex.
            screen->ScreenSemaphore.acquire();
            std::lock_guard lock(screen->ScreenMutex);
            GETKEY key{};
            while (screen->KeyRing.Get(key))
                received.push_back(key.code);
            screen->CommandX.store(key.x);
        }
    });
    for (int i = 0; i < records;) {
        {
            // A deadline on the system clock: ThreadSanitizer understands the
            // wait behind it (it does not see the steady-clock wait of
            // try_lock_for and would report false races).
            std::unique_lock lock(screen->ScreenMutex,
                                  std::chrono::system_clock::now() + std::chrono::milliseconds(20));
            // On a timeout, the writer retries without releasing the semaphore.
            if (!lock.owns_lock())
                continue;
            GETKEY key{};
            key.code = i;
            key.kind = 0;
            // Put fails on a full ring, so i only advances for a stored record and the same code
            // is offered again.
            if (screen->KeyRing.Put(key))
                ++i;
        }
        // A binary semaphore must not be released past 1: take a pending
        // wake-up back before giving it again.
        (void)screen->ScreenSemaphore.try_acquire();
        screen->ScreenSemaphore.release();
        std::this_thread::yield();
    }
    reader.join();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(records));
    // Every code arrives once, in the order it was put.
    for (int i = 0; i < records; ++i)
        ASSERT_EQ(received[static_cast<std::size_t>(i)], i);
}

} // namespace
} // namespace sorvi::screen::test
