// Lines, boxes and pop-up areas: the pixel formulas of the cell shapes, the
// line history and its replay, the background map of filled boxes, and the
// saving, restoring and placing of pop-up areas.
#include "tests/screen/PaintedCells.h"
#include "tests/screen/PaintedPixels.h"
#include "tests/screen/ScreenFixture.h"

#include "common/text/SjisLiteral.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace sorvi::screen::test {
namespace {

std::vector<PixelPoint> Line(int x1, int y1, int x2, int y2)
{
    return {{x1, y1}, {x2, y2}};
}

std::vector<PixelPoint> Frame(int x1, int y1, int x2, int y2)
{
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
}

struct Recorded {
    int x1, y1, x2, y2, style, colour, kind;
};

void ExpectHistory(const WinManager& s, int index, Recorded r)
{
    ASSERT_LT(index, s.LineHistory.Count);
    const tagGHIST& g = s.LineHistory.Data[index];
    EXPECT_EQ(g.x1, r.x1);
    EXPECT_EQ(g.y1, r.y1);
    EXPECT_EQ(g.x2, r.x2);
    EXPECT_EQ(g.y2, r.y2);
    EXPECT_EQ(g.style, r.style);
    EXPECT_EQ(g.colour, r.colour);
    EXPECT_EQ(g.kind, r.kind);
}

// Cell shapes on 8 x 20 cells, each with the record it leaves and what it
// draws.
TEST_F(ScreenTest, CellShapesRecordAndDrawTheirPixelRectangles)
{
    screen->DrawHLine(2, 4, 10, 3, 0);
    ExpectHistory(*screen, 0, {11, 79, 75, 79, 0, 3, 0});
    screen->DrawVLine(1, 2, 5, 0, 0);
    ExpectHistory(*screen, 1, {0, 19, 0, 99, 0, 0, 0});
    screen->DrawVLine(5, 2, 5, 0, 0);
    ExpectHistory(*screen, 2, {35, 19, 35, 99, 0, 0, 0});
    screen->DrawColumnRule(10, 2, 5, 0, 0);
    ExpectHistory(*screen, 3, {79, 19, 79, 99, 0, 0, 0});
    screen->DrawBox(2, 3, 10, 5, 0, 0, 0);
    ExpectHistory(*screen, 4, {11, 39, 75, 99, 0, 0, 1});
    ASSERT_EQ(screen->LineHistory.Count, 5);

    const auto lines = surface->CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].points, Line(11, 79, 75, 79));
    EXPECT_EQ(lines[0].colour, (Rgb{255, 0, 255}));
    EXPECT_EQ(lines[1].points, Line(0, 19, 0, 99));
    EXPECT_EQ(lines[2].points, Line(35, 19, 35, 99));
    EXPECT_EQ(lines[3].points, Line(79, 19, 79, 99));
    EXPECT_EQ(lines[4].points, Frame(11, 39, 75, 99));
    EXPECT_EQ(lines[4].colour, Black);
    EXPECT_TRUE(lines[4].toWindow);
    EXPECT_EQ(surface->CountOf(Kind::FillRectangle), 0);
}

TEST_F(ScreenTest, FilledShapesFillAndColourTheBackgroundMap)
{
    screen->DrawBox(2, 3, 10, 5, 0, 0, 6);
    ExpectHistory(*screen, 0, {11, 39, 75, 99, 0, 0, 1});
    ExpectHistory(*screen, 1, {12, 40, 75, 99, 0, 6, 2});
    auto fills = surface->CallsOf(Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].x, 12);
    EXPECT_EQ(fills[0].y, 40);
    EXPECT_EQ(fills[0].right, 75);
    EXPECT_EQ(fills[0].bottom, 100);
    EXPECT_EQ(fills[0].colour, Yellow);
    // Columns 2..10 and rows 3..5 lie behind the box.
    for (int r = 2; r <= 6; ++r) {
        for (int c = 1; c <= 11; ++c) {
            const bool inside = c >= 2 && c <= 10 && r >= 3 && r <= 5;
            ASSERT_EQ(Map(c, r), inside ? 6 : 7) << c << "," << r;
        }
    }

    surface->Forget();
    screen->DrawBar(3, 8, 10);
    ExpectHistory(*screen, 2, {15, 140, 96, 159, 0, 0, 2});
    screen->FillCells(3, 9, 10, 5);
    ExpectHistory(*screen, 3, {16, 160, 95, 178, 0, 5, 2});
    fills = surface->CallsOf(Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].x, 15);
    EXPECT_EQ(fills[0].bottom, 160);
    EXPECT_EQ(fills[0].colour, Black);
    EXPECT_EQ(fills[1].right, 95);
    EXPECT_EQ(fills[1].bottom, 179);
    EXPECT_EQ(Map(2, 8), 0); // the bar reaches one pixel into column 2
    EXPECT_EQ(Map(12, 8), 0);
    EXPECT_EQ(Map(13, 8), 7);
    EXPECT_EQ(Map(3, 9), 5);
    EXPECT_EQ(Map(12, 9), 5);
    EXPECT_EQ(Map(2, 9), 7);
    EXPECT_EQ(Map(13, 9), 7);
    EXPECT_EQ(Map(3, 10), 7);
}

// A filled box paints over the text of the cells it touches: written again
// unchanged, that text is drawn again (once), while text the box did not
// touch stays unchanged and undrawn.
TEST_F(ScreenTest, TextUnderAFilledShapeIsDrawnAgainWhenWrittenUnchanged)
{
    struct Case {
        const char* what;
        std::function<void(WinManager&)> paint;
    };
    const Case cases[] = {
        {"cells filled", [](WinManager& s) { s.FillCells(1, 3, 20, 6); }},
        {"bar", [](WinManager& s) { s.DrawBar(4, 3, 2); }},
        {"filled box", [](WinManager& s) { s.DrawBox(1, 2, 30, 4, 5, 0, 13); }},
        {"box in pixels", [](WinManager& s) { s.FillBox(40, 45, 48, 50, 2); }},
        {"unrecorded shape", [](WinManager& s) { s.PaintShape(0, 40, 799, 59, 9, sorvi::screen::ShapeFilledBox, 0); }},
    };
    for (const Case& c : cases) {
        screen->ClearScreen();
        screen->PutText(5, 3, "abc");
        screen->PutText(60, 3, "far");
        c.paint(*screen);
        const std::string shown = PaintedRows(*surface, *screen)[2];
        surface->Forget();
        screen->PutText(5, 3, "abc");
        screen->PutText(5, 3, "abc");
        const auto texts = surface->CallsOf(Kind::Text);
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0].bytes, "abc") << c.what;
        EXPECT_EQ(texts[0].x, 32) << c.what;
        surface->Forget();
        screen->PutText(60, 3, "far");
        EXPECT_EQ(TextsDrawn(), shown.substr(59, 3) == "far" ? 0 : 1) << c.what;
    }
    // A frame only crosses the cells; its lines come back at the next
    // refresh, and unchanged text stays undrawn.
    screen->DrawBox(1, 2, 30, 4, 5, 0, 0);
    surface->Forget();
    screen->PutText(5, 3, "abc");
    EXPECT_EQ(TextsDrawn(), 0);
}

// Cells blanked in the buffers only keep their old pixels until they are
// written, or until the next refresh (the line editor's key wait), which
// blanks, in the screen colour, the cells that neither text nor a filled
// box covered in the meantime, and then replays the lines. The background
// map behind them is the screen's colour again. While a pop-up is saved the
// blanking waits for its restore.
TEST_F(ScreenTest, ClearedCellsAreBlankedOnTheWindowAtTheNextRefresh)
{
    screen->FillCells(1, 4, 40, 13);
    for (int r = 3; r <= 5; ++r)
        screen->PutText(1, r, "0123456789012345678901234567890123456789");
    screen->DrawHLine(1, 6, 40, 0, 0);
    screen->ClearArea(11, 3, 30, 5);
    EXPECT_EQ(Map(11, 4), 7);
    EXPECT_EQ(Map(10, 4), 13);
    // The last row gets a box again; the cells it covers only partly, at
    // its ends, are blanked before it is drawn.
    const auto fillsFrom = [&](std::size_t from) {
        std::vector<SurfaceCall> fills;
        for (std::size_t i = from; i < surface->Calls().size(); ++i)
            if (surface->Calls()[i].kind == Kind::FillRectangle)
                fills.push_back(surface->Calls()[i]);
        return fills;
    };
    const std::size_t beforeBox = surface->Calls().size();
    screen->DrawBox(11, 5, 30, 5, 0, 0, 6);
    const std::vector<SurfaceCall> boxFills = fillsFrom(beforeBox);
    ASSERT_EQ(boxFills.size(), 3u);
    const int boxRects[3][4] = {{80, 80, 88, 100}, {232, 80, 240, 100}, {84, 80, 235, 100}};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ((std::array{boxFills[i].x, boxFills[i].y, boxFills[i].right, boxFills[i].bottom}),
                  (std::array{boxRects[i][0], boxRects[i][1], boxRects[i][2], boxRects[i][3]}))
            << i;
    EXPECT_EQ(boxFills[0].colour, White);
    EXPECT_EQ(boxFills[2].colour, Yellow);
    screen->PutText(21, 3, "new"); // and the first a text
    // Text covers only the font's band of its cells: the whole cells are
    // blanked first.
    const std::vector<SurfaceCall>& calls = surface->Calls();
    const auto blanked =
        std::find_if(calls.rbegin(), calls.rend(), [](const SurfaceCall& c) { return c.kind == Kind::FillRectangle; });
    ASSERT_NE(blanked, calls.rend());
    EXPECT_EQ((std::array{blanked->x, blanked->y, blanked->right, blanked->bottom}), (std::array{160, 40, 184, 60}));
    EXPECT_EQ(calls.back().bytes, "new");
    EXPECT_EQ(std::count_if(calls.rbegin(), blanked, [](const SurfaceCall& c) { return c.kind == Kind::Text; }), 1);
    PopupRect rect;
    screen->PlacePopup(4, 1, rect);
    const std::size_t before = surface->Calls().size();
    screen->RefreshLines();
    EXPECT_EQ(surface->Calls().size(), before);
    screen->RestoreArea(0);

    const std::vector<SurfaceCall> fills = fillsFrom(before);
    ASSERT_EQ(fills.size(), 3u);
    const int rects[3][4] = {{80, 40, 160, 60}, {184, 40, 240, 60}, {80, 60, 240, 80}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((std::array{fills[i].x, fills[i].y, fills[i].right, fills[i].bottom}),
                  (std::array{rects[i][0], rects[i][1], rects[i][2], rects[i][3]}))
            << i;
        EXPECT_EQ(fills[i].colour, White) << i;
    }
    EXPECT_EQ(surface->Calls().back().kind, Kind::Polyline); // the line comes back over the blanks
    const std::vector<std::string> painted = PaintedRows(*surface, *screen);
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(painted[static_cast<std::size_t>(r - 1)].substr(0, 40), Row(r, 1, 40)) << r;

    surface->Forget();
    screen->RefreshLines();
    EXPECT_EQ(surface->Calls().size(), 0u);
}

// A tall box over cleared rows blanks the cells it covers only partly: the
// whole of a row it covers only partly in height, and at its ends one
// rectangle per column for the rows it covers in full.
TEST_F(ScreenTest, ATallBoxBlanksItsPartlyCoveredEndColumnsInOneRectangleEach)
{
    screen->SetColors(0, 4);
    for (int r = 3; r <= 9; ++r)
        screen->PutText(1, r, "0123456789012345678901234567890123456789");
    screen->ClearArea(1, 3, 40, 8);
    const std::size_t before = surface->Calls().size();
    screen->FillBox(84, 50, 235, 160, 6);
    std::vector<SurfaceCall> fills;
    std::copy_if(surface->Calls().begin() + static_cast<std::ptrdiff_t>(before), surface->Calls().end(),
                 std::back_inserter(fills), [](const SurfaceCall& c) { return c.kind == Kind::FillRectangle; });
    ASSERT_EQ(fills.size(), 4u);
    const int rects[4][4] = {{80, 40, 240, 60}, {80, 60, 88, 160}, {232, 60, 240, 160}, {84, 50, 235, 160}};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ((std::array{fills[i].x, fills[i].y, fills[i].right, fills[i].bottom}),
                  (std::array{rects[i][0], rects[i][1], rects[i][2], rects[i][3]}))
            << i;

    // The pixels of the text drawn before are gone from the end columns of
    // every cleared row, and only there.
    screen->RefreshLines();
    const PaintedPixels painted(*surface, *screen);
    const Rgb blank = ScreenPalette[static_cast<std::size_t>(screen->ScreenColor)];
    const Rgb textBack = ScreenPalette[4];
    for (int y = 42; y < 158; y += 4) {
        EXPECT_EQ(painted.At(81, y), blank) << y;
        EXPECT_EQ(painted.At(238, y), blank) << y;
    }
    EXPECT_EQ(painted.At(100, 100), ScreenPalette[6]);
    EXPECT_EQ(painted.At(81, 165), textBack);
    EXPECT_EQ(painted.At(238, 165), textBack);
}

// A filled box that covers cleared cells only partly blanks their whole
// height first, and with it the line along their lower edge: the next
// refresh draws the lines again, so that the window shows the same line
// whether or not a pop-up was opened and closed over it in between.
TEST_F(ScreenTest, ALineBlankedBeforeAPartFilledBoxComesBackAtTheNextRefresh)
{
    screen->PutText(1, 3, "0123456789012345678901234567890123456789");
    screen->DrawHLine(1, 3, 40, 5, 0);
    screen->ClearArea(11, 3, 30, 3);
    surface->Forget();
    screen->FillCells(11, 3, 20, 6);
    const auto fills = surface->CallsOf(Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ((std::array{fills[0].x, fills[0].y, fills[0].right, fills[0].bottom}), (std::array{80, 40, 240, 60}));
    surface->Forget();
    screen->RefreshLines();
    const auto lines = surface->CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, Line(3, 59, 315, 59));
    surface->Forget();
    screen->RefreshLines();
    EXPECT_EQ(surface->CountOf(Kind::Polyline), 0);
}

TEST_F(ScreenTest, ShapesOutsideTheScreenTouchNoCellOutsideIt)
{
    const std::vector<unsigned char> before = screen->BackMap;
    screen->FillCells(200, 5, 10, 3);
    screen->FillCells(1, 40, 10, 3);
    screen->DrawShape(-500, -500, -10, -10, 3, 2, 0);
    screen->DrawBox(-20, -20, -5, -5, 0, 0, 4);
    EXPECT_EQ(screen->BackMap, before);

    // Partly on the screen: only the cells on it.
    screen->FillCells(95, 30, 20, 3);
    EXPECT_EQ(Map(95, 30), 3);
    EXPECT_EQ(Map(100, 30), 3);
    EXPECT_EQ(Map(94, 30), 7);
    screen->DrawShape(-100, -100, 15, 15, 4, 2, 0);
    EXPECT_EQ(Map(1, 1), 4);
    EXPECT_EQ(Map(2, 1), 4);
    EXPECT_EQ(Map(3, 1), 7);
    EXPECT_EQ(Map(1, 2), 7);
}

TEST_F(ScreenTest, AStyledFrameIsSilverAndItsRecordBecomesSilverOnReplay)
{
    screen->DrawShape(10, 10, 100, 60, 2, 1, 1);
    ExpectHistory(*screen, 0, {10, 10, 100, 60, 1, 2, 1});
    auto lines = surface->CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, Silver);
    EXPECT_EQ(lines[0].points, Frame(10, 10, 100, 60));

    screen->ReplayLines();
    ExpectHistory(*screen, 0, {10, 10, 100, 60, 0, 8, 1});
    lines = surface->CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].colour, Silver);
    EXPECT_EQ(lines[1].points, Frame(10, 10, 100, 60));
}

TEST_F(ScreenTest, ReplayDrawsLinesAndFramesButNotFilledBoxes)
{
    screen->DrawHLine(1, 2, 20, 0, 0);
    screen->FillCells(1, 5, 4, 6);
    screen->DrawBox(3, 3, 8, 6, 2, 0, 0);
    surface->Forget();
    screen->ReplayLines();
    const auto lines = surface->CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, Line(3, 39, 155, 39));
    EXPECT_EQ(lines[1].points, Frame(19, 39, 59, 119));
    EXPECT_EQ(lines[1].colour, (Rgb{255, 0, 0}));
    EXPECT_EQ(surface->CountOf(Kind::FillRectangle), 0);
}

TEST_F(ScreenTest, TextOverLinesBringsThemBackAtTheNextRefreshUnlessAShapeCameBetween)
{
    screen->DrawBox(1, 1, 20, 5, 0, 0, 0);
    EXPECT_EQ(screen->LinesStale, 0);
    screen->PutText(2, 2, "erases the frame");
    EXPECT_EQ(screen->LinesStale, 1);
    surface->Forget();
    screen->RefreshLines();
    EXPECT_EQ(surface->CountOf(Kind::Polyline), 1);
    EXPECT_EQ(screen->LinesStale, 0);

    // Nothing written since: nothing replayed.
    surface->Forget();
    screen->RefreshLines();
    EXPECT_EQ(surface->CountOf(Kind::Polyline), 0);

    // A shape drawn after the text clears the stale flag.
    screen->PutText(2, 3, "more");
    screen->DrawHLine(1, 8, 5, 0, 0);
    surface->Forget();
    screen->RefreshLines();
    EXPECT_EQ(surface->CountOf(Kind::Polyline), 0);

    // Clearing the screen empties the history.
    screen->ClearScreen();
    surface->Forget();
    screen->RefreshLines();
    EXPECT_EQ(surface->CountOf(Kind::Polyline), 0);
}

TEST_F(ScreenTest, UnknownShapeKindsAndMissingPensDrawNothing)
{
    EXPECT_EQ(screen->PaintShape(0, 0, 10, 10, 0, 3, 0), 0);
    FreeSharedResources();
    EXPECT_EQ(screen->PaintShape(0, 0, 10, 10, 0, 0, 0), 0);
    EXPECT_EQ(surface->Calls().size(), 0u);
    CreateSharedResources();
    EXPECT_EQ(screen->PaintShape(0, 0, 10, 10, 0, 0, 0), 1);
}

// ---- Pop-up areas ----------------------------------------------------------------

TEST_F(ScreenTest, ShapesDrawnWhileAnAreaIsSavedAreNotRecorded)
{
    screen->DrawHLine(1, 1, 10, 0, 0);
    PopupRect rect;
    screen->PlacePopup(10, 3, rect);
    EXPECT_EQ(screen->AreaSaved, 1);
    screen->DrawBox(rect.x1, rect.y1, rect.x2, rect.y2, 5, 0, 0);
    EXPECT_EQ(screen->LineHistory.Count, 1);
    screen->RestoreArea(0);
    EXPECT_EQ(screen->AreaSaved, 0);
    surface->Forget();
    screen->ReplayLines();
    ASSERT_EQ(surface->CountOf(Kind::Polyline), 1);
    EXPECT_EQ(surface->CallsOf(Kind::Polyline)[0].points, Line(3, 19, 75, 19));
}

TEST_F(ScreenTest, NestedAreasRestoreTheirCellsInReverseOrder)
{
    for (int r = 1; r <= 12; ++r)
        screen->PutText(1, r, "0123456789ABCDEFGHIJ");
    screen->SetColors(2, -1);
    const std::vector<char> original = screen->CellChars;
    const std::vector<unsigned char> originalAttrs = screen->CellAttrs;
    const std::vector<unsigned char> originalMap = screen->BackMap;

    EXPECT_EQ(screen->SaveArea({3, 2, 8, 5}), 0);
    // The pop-up covers its rectangle with a filled body and text.
    screen->DrawPopupFrame({3, 2, 8, 5}, 0, 6, 2);
    screen->PutText(3, 3, "first!");
    const std::vector<char> withFirst = screen->CellChars;
    const std::vector<unsigned char> withFirstMap = screen->BackMap;
    EXPECT_NE(withFirstMap, originalMap);

    EXPECT_EQ(screen->SaveArea({6, 4, 15, 10}), 1);
    screen->DrawPopupFrame({6, 4, 15, 10}, 0, 5, 2);
    screen->PutText(6, 6, "second pop");
    EXPECT_EQ(screen->SavedAreas.size(), 2u);

    screen->RestoreArea(0);
    EXPECT_EQ(screen->CellChars, withFirst);
    EXPECT_EQ(screen->BackMap, withFirstMap);
    EXPECT_EQ(screen->AreaSaved, 1);
    EXPECT_EQ(screen->RepaintPending, 1);
    // Columns 6..16 (the extra column), rows 4..10, widened by 2 pixels.
    EXPECT_EQ(screen->RepaintRect, (PixelRect{40 - 2, 60 - 2, 16 * 8 - 1 + 2, 10 * 20 - 1 + 2}));

    screen->RepaintPending = 0;
    screen->RestoreArea(0);
    EXPECT_EQ(screen->CellChars, original);
    EXPECT_EQ(screen->CellAttrs, originalAttrs);
    EXPECT_EQ(screen->BackMap, originalMap);
    EXPECT_EQ(screen->AreaSaved, 0);
    EXPECT_EQ(screen->RepaintPending, 1);
    EXPECT_EQ(screen->RepaintRect, (PixelRect{16 - 2, 20 - 2, 9 * 8 - 1 + 2, 5 * 20 - 1 + 2}));
    EXPECT_EQ(screen->SavedAreas.size(), 0u);
}

TEST_F(ScreenTest, RestoringAllUnwindsEveryAreaAndRepaintsTheFirst)
{
    screen->DrawHLine(1, 20, 30, 0, 0);
    screen->PutText(1, 1, "base");
    const std::vector<char> original = screen->CellChars;
    screen->SaveArea({1, 1, 10, 4});
    screen->PutText(1, 1, "one");
    screen->SaveArea({5, 2, 20, 8});
    screen->PutText(5, 2, "two");
    screen->SaveArea({2, 3, 4, 3});
    screen->PutText(2, 3, "3");
    surface->Forget();
    screen->RestoreArea(1);
    EXPECT_EQ(screen->CellChars, original);
    EXPECT_EQ(screen->SavedAreas.size(), 0u);
    EXPECT_EQ(screen->AreaSaved, 0);
    EXPECT_EQ(screen->RepaintRect, (PixelRect{-2, -2, 11 * 8 - 1 + 2, 4 * 20 - 1 + 2}));
    EXPECT_EQ(screen->RepaintPending, 1);
    // The lines come back once no area is left; nothing else is drawn.
    EXPECT_EQ(surface->CountOf(Kind::Polyline), 1);
    EXPECT_EQ(surface->CountOf(Kind::Text), 0);
    EXPECT_EQ(screen->LinesStale, 0);

    // With nothing saved a restore only refreshes and reports.
    screen->RepaintPending = 0;
    screen->RestoreArea(0);
    EXPECT_EQ(screen->AreaSaved, 0);
    EXPECT_EQ(screen->RepaintPending, 1);
}

TEST_F(ScreenTest, SavedAreasAreClippedToTheScreen)
{
    screen->PutText(96, 29, "WXYZ!");
    const std::vector<char> original = screen->CellChars;
    // Right edge: the extra column would be 101.
    EXPECT_EQ(screen->SaveArea({95, 28, 100, 35}), 0);
    const HIDE_PARA& area = screen->SavedAreas[0];
    EXPECT_EQ(area.x1, 95);
    EXPECT_EQ(area.x2, 100);
    EXPECT_EQ(area.y2, 30);
    EXPECT_EQ(area.size, 6 * 3 * 4);
    screen->ClearBuffers();
    // Entirely off the screen: nothing saved, but the pair still matches.
    EXPECT_EQ(screen->SaveArea({150, 40, 160, 50}), 1);
    EXPECT_EQ(screen->SavedAreas[1].size, 0);
    screen->RestoreArea(1);
    for (int r = 28; r <= 30; ++r)
        EXPECT_EQ(Row(r, 95, 100), std::string(original.begin() + (r - 1) * 100 + 94, original.begin() + r * 100));
}

struct PlacementCase {
    int width, height, column, row, margin;
    PopupRect content;
};

TEST_F(ScreenTest, PopupsArePlacedByTheCursorAndKeptOnTheScreen)
{
    const PlacementCase cases[] = {
        // 20 x 10 at column 90, row 5: no room to the right, so left of the
        // cursor (90 - (1 + 22) = 67), below it (row 6).
        {20, 10, 90, 5, 1, {68, 7, 87, 16}},
        // Room on the right: three columns right of the cursor.
        {20, 10, 10, 5, 1, {14, 7, 33, 16}},
        // A wider margin moves a left pop-up further left.
        {20, 10, 90, 5, 6, {63, 7, 82, 16}},
        // Near the bottom: above the cursor.
        {20, 10, 10, 25, 1, {14, 14, 33, 23}},
        // Too wide for either side: centred.
        {60, 3, 40, 5, 1, {20, 7, 79, 9}},
        // Wider than the screen: from column 1; near the top: from row 1.
        {120, 20, 50, 12, 1, {2, 2, 121, 21}},
    };
    for (const PlacementCase& c : cases) {
        MakeScreen(100, 30);
        screen->MoveCursor(c.column, c.row);
        PopupRect rect;
        EXPECT_EQ(screen->PlacePopup(c.width, c.height, rect, c.margin), 0);
        EXPECT_EQ(rect, c.content) << c.width << "x" << c.height << " at " << c.column << "," << c.row;
        EXPECT_EQ(screen->AreaSaved, 1);
        const HIDE_PARA& area = screen->SavedAreas[0];
        EXPECT_EQ(area.x1, std::max(rect.x1 - 1, 1));
        EXPECT_EQ(area.y1, rect.y1 - 1);
        EXPECT_EQ(area.x2, std::min(rect.x2 + 2, 100)); // the border and one more column
        EXPECT_EQ(area.y2, std::min(rect.y2 + 1, 30));
    }
}

TEST_F(ScreenTest, PopupFramesAndShadowsFollowTheirPixelFormulasAndAreNotRecorded)
{
    const PopupRect rect{68, 7, 87, 16};
    screen->DrawPopupShadow(rect, 7, 0);
    screen->DrawPopupFrame(rect, 4, 0, 2);
    screen->DrawPopupFrame(rect, 3, 5, 1);
    EXPECT_EQ(screen->LineHistory.Count, 0);
    const auto fills = surface->CallsOf(Kind::FillRectangle);
    ASSERT_EQ(fills.size(), 3u);
    // Right shadow: (87 x 8, 6 x 20 + 7) to (87 x 8 + 11, 16 x 20 + 12).
    EXPECT_EQ(fills[0].x, 696);
    EXPECT_EQ(fills[0].y, 127);
    EXPECT_EQ(fills[0].right, 707);
    EXPECT_EQ(fills[0].bottom, 333);
    // Bottom shadow: (67 x 8 + 7, 16 x 20) to the same corner.
    EXPECT_EQ(fills[1].x, 543);
    EXPECT_EQ(fills[1].y, 320);
    EXPECT_EQ(fills[1].right, 707);
    // Filled band: (67 x 8 - 4, 6 x 20 - 4) to (87 x 8 - 1 + 4, 16 x 20 - 2 + 4).
    EXPECT_EQ(fills[2].x, 532);
    EXPECT_EQ(fills[2].y, 116);
    EXPECT_EQ(fills[2].right, 699);
    EXPECT_EQ(fills[2].bottom, 323);
    const auto lines = surface->CallsOf(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, Frame(533, 117, 698, 321));
    EXPECT_EQ(lines[0].colour, (Rgb{0, 255, 255}));
    // The band's colour lies behind the pop-up's cells.
    EXPECT_EQ(Map(68, 7), 0);
    EXPECT_EQ(Map(87, 16), 0);
}

} // namespace
} // namespace sorvi::screen::test
