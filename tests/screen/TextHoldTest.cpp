// Text held back and drawn in one pass: the window must end up showing
// exactly what it shows when every write is drawn at once, pixel for pixel
// and cell for cell, whatever else is drawn between the writes.
#include "tests/screen/PaintedPixels.h"
#include "tests/screen/ScreenFixture.h"

#include "common/text/SjisLiteral.h"

#include <functional>
#include <string>
#include <vector>

namespace sorvi::screen::test {
namespace {

using Step = std::function<void(WinManager&)>;

// The same steps on a fresh screen, once drawing each write at once and
// once under a hold; the hold is let go before the last step, as a redraw
// of rows ends before the next key wait.
class TextHoldTest : public ScreenTest {
protected:
    // Holds one run's outcome three ways, every window pixel, every cell's byte and colours as
    // PaintedPixels reads them back, and the raw character buffer, so the held and unheld runs can
    // be compared on all three.
    struct Picture {
        std::vector<Rgb> pixels;
        std::vector<PaintedPixels::TextCell> cells;
        std::string buffers;
    };

    // Each call makes a fresh 40 x 8 screen, so both runs of the same steps start from identical
    // buffers and surface.
    Picture Draw(const std::vector<Step>& steps, bool held)
    {
        MakeScreen(40, 8);
        // Kept in a pointer so the hold can end at a chosen point, before the refresh, instead of
        // at the end of the scope; in the unheld run it stays empty.
        std::unique_ptr<WinManager::TextHold> hold;
        if (held)
            hold = std::make_unique<WinManager::TextHold>(*screen);
        for (const Step& step : steps)
            step(*screen);
        // Ending the hold here draws the queued text before RefreshLines replays the lines, in the
        // same order as in the unheld run; resetting an empty pointer does nothing.
        hold.reset();
        screen->RefreshLines();
        const PaintedPixels painted(*surface, *screen);
        Picture picture;
        // Pixels are pushed row by row, so index y * PixelWidth + x holds pixel (x, y) in both
        // pictures.
        for (int y = 0; y < screen->PixelHeight; ++y)
            for (int x = 0; x < screen->PixelWidth; ++x)
                picture.pixels.push_back(painted.At(x, y));
        // Columns and lines are counted from 1, matching the screen's cell coordinates.
        for (int line = 1; line <= screen->TextYLength; ++line)
            for (int column = 1; column <= screen->TextXLength; ++column)
                picture.cells.push_back(painted.Cell(column, line));
        picture.buffers.assign(screen->CellChars.begin(), screen->CellChars.end());
        return picture;
    }

    void ExpectSamePicture(const char* what, const std::vector<Step>& steps)
    {
        const Picture atOnce = Draw(steps, false);
        const Picture held = Draw(steps, true);
        EXPECT_EQ(held.buffers, atOnce.buffers) << what;
        ASSERT_EQ(held.pixels.size(), atOnce.pixels.size()) << what;
        // Mismatched pixels are counted and reported once, so one faulty run gives one failure
        // message instead of one per pixel.
        int differing = 0;
        for (std::size_t i = 0; i < held.pixels.size(); ++i)
            differing += held.pixels[i] == atOnce.pixels[i] ? 0 : 1;
        EXPECT_EQ(differing, 0) << what << ": pixels differ";
        for (std::size_t i = 0; i < held.cells.size(); ++i) {
            const auto& a = atOnce.cells[i];
            const auto& b = held.cells[i];
            EXPECT_TRUE(a.byte == b.byte && a.fore == b.fore && a.back == b.back)
                << what << ": cell " << i % 40 + 1 << " of line " << i / 40 + 1;
        }
    }
};

TEST_F(TextHoldTest, HeldTextShowsTheSameAsTextDrawnAtOnce)
{
    // The text is captured by value because the returned step runs after this call has returned;
    // each step sets its own colours, so earlier steps do not leak theirs into it.
    const auto field = [](int column, int row, int width, std::string text, int fore = 0, int back = 7) {
        return [=](WinManager& s) {
            s.SetColors(fore, back);
            s.PutField(column, row, width, text.c_str());
        };
    };
    // Clears rows 2 through 7 across the full width.
    const Step clearRows = [](WinManager& s) { s.ClearArea(1, 2, s.TextXLength, 7); };
    const Step filledTab = [](WinManager& s) { s.DrawBox(3, 3, 12, 3, 0, 0, 6); };
    // Horizontal rules in colour 8 on rows 2 to 6, plus a vertical rule at column 20 over rows 2
    // to 6.
    const Step rules = [](WinManager& s) {
        for (int line = 2; line < 7; ++line)
            s.DrawHLine(1, line, s.TextXLength, 8, 0);
        s.DrawVLine(20, 2, 6, 0, 0);
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"fields side by side and on several rows",
         {field(1, 2, 10, "ABC"), field(12, 2, -8, "見積"_sj, 1), field(1, 3, 5, "12345"), field(30, 4, 6, "END")}},
        {"a field written twice, the second time shorter and in another colour",
         {field(5, 2, -12, "直接工事費"_sj), field(5, 2, 4, "AB", 2, 6), field(7, 2, 2, "X")}},
        {"a field written again the same, and wider over a shorter one, between other fields",
         {field(5, 2, 9, "4830"), field(20, 2, -6, "m"), field(5, 2, 9, "4830"), field(6, 3, 3, "AB", 3, 6),
          field(1, 3, 4, "ZZ"), field(4, 3, -10, "上書き"_sj, 1), field(6, 3, 3, "CD", 2)}},
        {"a double-byte character cut by a later field and the last column",
         {field(1, 5, -6, "あいう"_sj), field(2, 5, 1, "Z"), field(38, 5, -3, "Aえ"_sj), field(36, 6, 5, "ABCDE")}},
        {"cleared rows written over, with rules drawn before and after",
         {field(1, 3, 30, "OLD TEXT OF THE ROW"), rules, clearRows, field(2, 3, 10, "NEW"), rules,
          field(25, 4, 6, "999")}},
        {"text taking the filled tab's colour, written before and after the tab",
         {field(2, 3, 14, "BEFORE", 0, -1), filledTab, field(4, 3, 8, "TAB", 0, -1), field(14, 3, 3, "OUT", 0, -1)}},
        {"more runs than the queue holds, blanks and a cleared end of line",
         [&] {
             // 45 fields on a grid of 10 per row: i = 23 lands at column 13, row 4, with fore
             // colour 2.
             std::vector<Step> many;
             for (int i = 0; i < 45; ++i)
                 many.push_back(field(1 + i % 10 * 4, 2 + i / 10, 3, std::to_string(i), i % 7, 7));
             many.push_back([](WinManager& s) { s.BlankField(5, 3, 12); });
             many.push_back([](WinManager& s) { s.ClearToEnd(30, 4); });
             many.push_back(clearRows);
             many.push_back(field(1, 6, 4, "LAST"));
             return many;
         }()},
        {"a filled box over held text, and a copy to the window",
         {field(1, 6, 20, "UNDER THE BOX"), [](WinManager& s) { s.FillBox(16, 100, 80, 140, 4); },
          field(15, 6, 3, "TOP"), [](WinManager& s) { s.CopyToWindow(0, 0, s.PixelWidth, s.PixelHeight); }}},
    };
    // Each case is drawn twice, once without and once with the hold, and the two pictures are
    // compared.
    for (const auto& c : cases)
        ExpectSamePicture(c.what, c.steps);
}

TEST_F(TextHoldTest, NothingHeldIsLeftUndrawnAfterTheLastHoldEnds)
{
    {
        const WinManager::TextHold outer(*screen);
        {
            // The inner hold ends while the outer one is still active, which shows that only the
            // last hold to end draws the queued text.
            const WinManager::TextHold inner(*screen);
            screen->PutField(1, 1, 5, "ABC");
        }
        // The outer hold still keeps the run.
        EXPECT_EQ(TextsDrawn(), 0);
        screen->PutText(10, 1, "DEF");
        EXPECT_EQ(TextsDrawn(), 0);
    }
    // Both runs are drawn once the outer hold ends, and the run queue is left empty.
    EXPECT_EQ(TextsDrawn(), 2);
    EXPECT_EQ(screen->TextRuns.Count, 0);

    // A line drawn while held goes over the text written before it, as it
    // would have without the hold.
    surface->Forget();
    {
        const WinManager::TextHold hold(*screen);
        screen->PutText(1, 2, "GHI");
        screen->DrawHLine(1, 2, 10, 0, 0);
        // The first call belongs to the held text and the last is the line, so the queued text was
        // drawn before the line was.
        EXPECT_EQ(surface->Calls().front().kind, Kind::TextColour);
        EXPECT_EQ(surface->Calls().back().kind, Kind::Polyline);
    }
}

} // namespace
} // namespace sorvi::screen::test
