// The mouse on the designer's canvas: selecting, moving and resizing by
// drags, the drawing tools and what they make, and picture insertion.
#include "common/text/Sjis.h"
#include "layout/designer-core/DrawTools.h"
#include "layout/model/InsertDataCatalogue.h"
#include "layout/model/PaperType.h"
#include "platform/DataFolder.h"
#include "tests/layout/DesignerHarness.h"
#include "tests/layout/LayoutBytes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using designer_test::DesignerHarness;
using sorvi::canvas::Point;
using sorvi::canvas::Rect;

namespace {

// Flattens a rectangle into left, top, right and bottom, so that whole bounds compare in a single
// EXPECT_EQ.
std::array<std::int32_t, 4> Edges(const LayoutRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Does the same for an object of the controller's document, looked up by its id.
std::array<std::int32_t, 4> EdgesOf(DesignerController& c, int id)
{
    return Edges(c.Document().Object(id)->Bounds());
}

} // namespace

TEST(DesignerMouseTest, AClickMovesTheSelectionOnlyAfterEnoughMoves)
{
    // Canvas pixels at 100 % are half the document's units. The press at 750 pixels lands at 1500,
    // inside the rectangle.
    struct Case {
        bool alreadySelected;
        int moves;
        bool moved;
    };
    // A press on an object that is already selected moves it from the second move on. A press that
    // first selects it needs four moves, so one move or three moves leave it where it was.
    const Case cases[] = {{true, 1, false}, {true, 2, true}, {false, 3, false}, {false, 4, true}};
    for (const Case& k : cases) {
        DesignerHarness h;
        DesignerController& c = h.controller;
        int id = -1;
        // paint = 1 fills the rectangle, so a press inside it, not only on its edges, hits it.
        h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &id).paint = 1;
        if (k.alreadySelected)
            c.SelectObject(id);
        // The press selects the object and leaves select mode until the button is released.
        c.CanvasMouseDown(MouseButton::Left, 750, 750);
        EXPECT_EQ(c.Selected(), id);
        EXPECT_FALSE(c.SelectMode());
        for (int i = 1; i <= k.moves; ++i)
            c.CanvasMouseMove(750 + i * 5, 750);
        c.CanvasMouseUp(750 + k.moves * 5, 750);
        // Each move is 5 pixels, which is 10 units, so four moves shift both vertical edges by 40.
        const std::int32_t dx = k.moved ? k.moves * 10 : 0;
        EXPECT_EQ(EdgesOf(c, id), (std::array<std::int32_t, 4>{1000 + dx, 1000, 2000 + dx, 2000}))
            << k.alreadySelected << " " << k.moves;
        EXPECT_EQ(c.Document().modified, k.moved);
        EXPECT_TRUE(c.SelectMode());
        EXPECT_FALSE(c.IsDragging());
        EXPECT_EQ(c.HandleCode(), -1);
        EXPECT_EQ(c.Selected(), id);
        if (k.moved) { // the handles follow
            // Handle 0 sits at half the left edge less 4 pixels: for a left of 1040, (1040 - 8) /
            // 2 = 516.
            EXPECT_EQ(c.Handles().rects[0].left, (1000 + dx - 8) / 2);
        }
    }
}

TEST(DesignerMouseTest, DragRulesMoveTheEdgesOfTheirHandle)
{
    struct Case {
        int code;
        std::array<std::int32_t, 4> expected; // after a step of (+10, -5) from 100, 100 to 300, 200
    };
    // Each handle code moves its own edges by the step: 0 left and top, 1 top, 2 right and top, 3
    // left, 4 right, 5 left and bottom, 6 bottom, 7 right and bottom, 8 all four. With 9 the right
    // and bottom go to the pointer itself, 510 and 395.
    const Case cases[] = {
        {0, {110, 95, 300, 200}},  {1, {100, 95, 300, 200}},  {2, {100, 95, 310, 200}},  {3, {110, 100, 300, 200}},
        {4, {100, 100, 310, 200}}, {5, {110, 100, 300, 195}}, {6, {100, 100, 300, 195}}, {7, {100, 100, 310, 195}},
        {8, {110, 95, 310, 195}},  {9, {100, 100, 510, 395}},
    };
    for (const Case& k : cases) {
        DesignerHarness h;
        int id = -1;
        h.Add(LayoutObjectKind::Rectangle, {100, 100, 300, 200}, &id);
        TDrawTool& tool = *h.controller.Tools()[kRectangleTool];
        // The drag starts at 500, 400, away from the shape, so only the step between the two
        // points counts.
        tool.BeginDrag({500, 400}, id, k.code);
        tool.Track({510, 395}, k.code);
        EXPECT_EQ(Edges(tool.Rubber()), k.expected) << k.code;
        tool.FinishDrag();
    }
}

TEST(DesignerMouseTest, TheLineToolSnapsToVerticalOrHorizontal)
{
    struct Case {
        Point to;
        std::array<std::int32_t, 4> expected; // from 1000, 1000
    };
    // The larger of the two distances wins and the other coordinate stays at the start; a tie of
    // 30 and 30 goes vertical. The ends are not swapped: 960, 990 leaves a right end of 960, left
    // of the start.
    const Case cases[] = {
        {{1030, 1031}, {1000, 1000, 1000, 1031}}, {{1031, 1030}, {1000, 1000, 1031, 1000}},
        {{1030, 1030}, {1000, 1000, 1000, 1030}}, {{970, 1031}, {1000, 1000, 1000, 1031}},
        {{960, 990}, {1000, 1000, 960, 1000}},
    };
    for (const Case& k : cases) {
        DesignerHarness h;
        TDrawTool& tool = *h.controller.Tools()[kLineTool];
        tool.BeginDrag({1000, 1000}, -1, -1);
        tool.Track(k.to, -1);
        EXPECT_EQ(Edges(tool.Rubber()), k.expected) << k.to.x << "," << k.to.y;
        tool.FinishDrag();
    }

    // Through the canvas: a new line at 100 % is horizontal, in 0.1 mm.
    DesignerHarness h;
    DesignerController& c = h.controller;
    c.SelectTool(kLineTool);
    // The drag ends 60 pixels right and 10 down, so the line is horizontal. Doubled into document
    // units, it runs from 200 to 320.
    h.Drag({100, 100}, {{120, 105}, {160, 110}}, {160, 110});
    ASSERT_EQ(c.Document().SlotCount(), 1);
    EXPECT_EQ(EdgesOf(c, 0), (std::array<std::int32_t, 4>{200, 200, 320, 200}));
    EXPECT_EQ(c.Document().Object(0)->kind, LayoutObjectKind::Line);
}

TEST(DesignerMouseTest, ARectangleToolClickMakesAnEmptyRectangleSelectableByItsEdges)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    // frontCounter becomes the new object's zOrder and is then raised by one.
    c.Document().frontCounter = 7;
    c.Document().defaults.lineColor = 0x0000FF;
    c.Document().defaults.paintColor = 0x00FF00;
    c.SelectTool(kRectangleTool);
    c.TakeInvalidated();
    // A press and release with no moves still makes a shape. It has zero size at 200, 200 and
    // takes its colours from the defaults.
    h.Drag({100, 100}, {}, {100, 100});

    ASSERT_EQ(c.Document().SlotCount(), 1);
    const EstimFormData& o = *c.Document().Object(0);
    EXPECT_EQ(o.kind, LayoutObjectKind::Rectangle);
    EXPECT_EQ(Edges(o.Bounds()), (std::array<std::int32_t, 4>{200, 200, 200, 200}));
    EXPECT_EQ(o.zOrder, 7);
    EXPECT_EQ(c.Document().frontCounter, 8);
    EXPECT_EQ(o.live, 1);
    EXPECT_EQ(o.lineColor, 0x0000FF);
    EXPECT_EQ(o.paintColor, 0x00FF00);
    EXPECT_EQ(o.insertType, 0);
    EXPECT_TRUE(c.Document().modified);
    // Not selected; the tool stays, for the next one.
    EXPECT_EQ(c.Selected(), -1);
    EXPECT_EQ(c.CurrentTool(), kRectangleTool);
    // Its repaint rectangle is painted again, after the rubber's place.
    const auto invalidated = c.TakeInvalidated();
    ASSERT_FALSE(invalidated.empty());
    // The last rectangle invalidated is the press point widened by 4 pixels on each side.
    EXPECT_EQ(invalidated.back(), (Rect{96, 96, 104, 104}));

    c.SelectTool(kSelectTool);
    // The empty rectangle has no fill, yet a press at its place selects it, because its edges pass
    // through that point.
    c.CanvasMouseDown(MouseButton::Left, 100, 100);
    EXPECT_EQ(c.Selected(), 0);
    c.CanvasMouseUp(100, 100);
}

TEST(DesignerMouseTest, DraggedShapesAreNormalisedAndTheRubberIsPaintedWhileDragging)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    c.SelectTool(kRoundRectTool);
    c.CanvasMouseDown(MouseButton::Left, 300, 300);
    // The drag from 300, 300 to 200, 250 goes up and left, and the rubber is drawn with its
    // corners put in order.
    c.CanvasMouseMove(200, 250);
    EXPECT_TRUE(c.IsDragging());
    // With no selection the location box follows the mouse: 200 pixels is 400 tenths of a
    // millimetre, 40 mm.
    EXPECT_EQ(c.Location().texts[0], "40mm"); // nothing selected: the mouse
    sorvi::canvas::RecordingCanvas paint;
    c.Paint(paint, {150, 200, 350, 350});
    const std::string dump = paint.Dump();
    // The rubber is painted in pixels with a dotted pen and no brush, with a corner size of 15.
    EXPECT_NE(dump.find("pen 0 dot #000000\nbrush none\nroundrect 200 250 300 300 15 15\n"), std::string::npos) << dump;
    c.CanvasMouseUp(200, 250);
    ASSERT_EQ(c.Document().SlotCount(), 1);
    // The finished shape is normalised as well and doubled into document units.
    EXPECT_EQ(EdgesOf(c, 0), (std::array<std::int32_t, 4>{400, 500, 600, 600}));
    sorvi::canvas::RecordingCanvas after;
    c.Paint(after, {150, 200, 350, 350});
    // Once the button is released, no dotted pen is painted.
    EXPECT_EQ(after.Dump().find("pen 0 dot"), std::string::npos);

    // The select tool's rubber band selects nothing and is painted away.
    c.SelectTool(kSelectTool);
    c.TakeInvalidated();
    h.Drag({10, 10}, {{30, 40}}, {30, 40});
    EXPECT_EQ(c.Selected(), -1);
    EXPECT_EQ(c.Document().SlotCount(), 1);
    const auto invalidated = c.TakeInvalidated();
    ASSERT_FALSE(invalidated.empty());
    // The band from 10, 10 to 30, 40 is invalidated widened by 8 pixels on each side.
    EXPECT_EQ(invalidated.back(), (Rect{2, 2, 38, 48}));
}

TEST(DesignerMouseTest, HandleDragsResizeAndEndNormalised)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int line = -1, rect = -1;
    h.Add(LayoutObjectKind::Line, {200, 300, 600, 300}, &line);
    h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &rect);

    c.SelectObject(line);
    // Handle 3 on a line moves only its left end; the press is given in pixels.
    c.ShapeHandleMouseDown(3, 100, 150); // W
    EXPECT_FALSE(c.SelectMode());
    c.ShapeHandleMouseMove(80, 170);
    // During the handle drag the location box shows 16 mm for the pointer at 80 pixels, which is
    // 160 tenths.
    EXPECT_EQ(c.Location().texts[0], "16mm");
    c.ShapeHandleMouseUp(60, 190);
    // The release at 60 pixels puts the left end at 120, and y stays at 300.
    EXPECT_EQ(EdgesOf(c, line), (std::array<std::int32_t, 4>{120, 300, 600, 300}));
    EXPECT_TRUE(c.SelectMode());
    EXPECT_TRUE(c.Document().modified);

    c.SelectObject(rect);
    c.ShapeHandleMouseDown(4, 1000, 750); // E, dragged 700 pixels left: past the left edge
    c.ShapeHandleMouseMove(600, 750);
    c.TakeInvalidated();
    c.ShapeHandleMouseUp(300, 750);
    // Released at 300 pixels, the right edge becomes 600, left of the left edge at 1000, and the
    // two edges are swapped.
    EXPECT_EQ(EdgesOf(c, rect), (std::array<std::int32_t, 4>{600, 1000, 1000, 2000}));
    // ObjectAt takes document units, and the unfilled rectangle is hit on both of its vertical
    // edges.
    EXPECT_EQ(c.ObjectAt(600, 1500), rect);
    EXPECT_EQ(c.ObjectAt(1000, 1500), rect);
    EXPECT_TRUE(c.Handles().visible[0]);
    EXPECT_EQ(c.Handles().rects[0].left, (600 - 8) / 2);
    // The last repaint covers where it was and where it is.
    const auto invalidated = c.TakeInvalidated();
    ASSERT_FALSE(invalidated.empty());
    // The last repaint spans at least from the new left edge, 300 pixels, to the old right edge,
    // 1000, each widened by 4.
    EXPECT_LE(invalidated.back().left, 296);
    EXPECT_GE(invalidated.back().right, 1004);
}

TEST(DesignerMouseTest, AMoveByTheCanvasTakesAllFourEdges)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int id = -1;
    h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &id).paint = 1;
    c.SelectObject(id);
    // The object is already selected, so two moves suffice. In all they go 5 and -3 pixels,
    // shifting it by 10 and -6.
    h.Drag({700, 700}, {{702, 699}, {705, 697}}, {705, 697});
    EXPECT_EQ(EdgesOf(c, id), (std::array<std::int32_t, 4>{1010, 994, 2010, 1994}));
    // The right button only commits an editor; the pop-up menu opens.
    c.CanvasMouseDown(MouseButton::Right, 10, 10);
    EXPECT_EQ(c.Selected(), id);
    EXPECT_FALSE(c.IsDragging());
}

TEST(DesignerMouseTest, InsertDataFieldsTakeTheDefaultTypeWithItsAlignment)
{
    struct Case {
        std::int32_t type;
        std::int32_t format; // the default format, as the type box sets it
        std::int32_t alignment;
        std::int32_t formatIndex;
        std::string text;
    };
    // A default format of -1 comes out on the field as -1, and the other formats come out as
    // given.
    const Case cases[] = {
        {32, 0, 2, 0, " 999,999.__"},
        {28, -1, 1, -1, InsertDataCatalogue::Row(28).sample},
        {5, 0, 0, 0, "99年99月99日"_sj},
        {39, -1, 2, -1, "99.0"},
        {43, -1, 0, -1, InsertDataCatalogue::Row(43).sample},
        {0, -1, 0, -1, ""},
        {36, 5, 2, 5, " 999,999,999._"},
    };
    for (const Case& k : cases) {
        DesignerHarness h;
        DesignerController& c = h.controller;
        c.Document().defaults.insertType = k.type;
        c.Document().defaults.formatIndex = k.format;
        c.Document().defaults.fontSize = 120;
        // The field's alignment comes from DefaultInsertAlignment of its type, not from this
        // default.
        c.Document().defaults.alignment = 1; // for free strings only
        c.SelectTool(kInsertDataTool);
        h.Drag({50, 60}, {}, {50, 60});
        ASSERT_EQ(c.Document().SlotCount(), 1);
        const EstimFormData& o = *c.Document().Object(0);
        EXPECT_EQ(o.kind, LayoutObjectKind::InsertData);
        EXPECT_EQ(o.insertType, k.type);
        EXPECT_EQ(o.alignment, k.alignment) << k.type;
        EXPECT_EQ(o.formatIndex, k.formatIndex) << k.type;
        EXPECT_EQ(o.Text(), k.text) << k.type;
        EXPECT_EQ(o.fontSize, 120);
        EXPECT_EQ(o.FontName(), "ＭＳ 明朝"_sj);
        EXPECT_EQ(o.text.Size, 101);
        EXPECT_EQ(o.fontName.Size, 41);
        // Fitted to its text, a tenth to spare: the recording canvas measures a
        // 12-point font at 100 % 21 pixels high and 10.5 pixels a byte.
        const std::int32_t width =
            static_cast<std::int32_t>(static_cast<std::int32_t>(k.text.size()) * 21 / 2 * 2 * 1.1);
        // The click at 50, 60 pixels puts the top left at 100, 120. For type 32 the sample has 11
        // bytes: 11 * 21 / 2 = 115 in integers, doubled to 230, times 1.1 is 253. The height is 21
        // doubled, 42, times 1.1 cut to 46. Type 0 has no text, so its width is 0.
        EXPECT_EQ(Edges(o.Bounds()), (std::array<std::int32_t, 4>{100, 120, 100 + width, 120 + 46})) << k.type;
    }
}

TEST(DesignerMouseTest, DefaultAlignmentOfEveryType)
{
    for (std::int32_t type = 0; type <= 43; ++type) {
        // Types 23 and 28 expect 1. Types 24, 25 and 29 through 41 expect 2. Every other type from
        // 0 to 43 expects 0.
        const std::int32_t expected = type == 23 || type == 28                                   ? 1
                                      : (type == 24 || type == 25 || (type >= 29 && type <= 41)) ? 2
                                                                                                 : 0;
        EXPECT_EQ(DefaultInsertAlignment(type), expected) << type;
    }
}

class DesignerBitmapTest : public testing::Test {
protected:
    // Each bitmap test gets its own temporary folder and a fresh harness.
    const sorvi::test::TempFolder folder{"designer-bitmap"};
    DesignerHarness h;
};

TEST_F(DesignerBitmapTest, APictureIsPlacedAtTheScrollPositionWithItsPixelsAsTenths)
{
    const auto bmp = folder / "logo.bmp";
    // The bytes after the bitmap are not kept: the picture's size equals the bitmap's alone.
    sorvi::test::WriteWholeFile(bmp, layout_test::BlackBitmap(300, 200).Str() + "trailing bytes");
    struct Case {
        Point scroll;
        std::array<std::int32_t, 4> expected;
    };
    // The picture's top left is the scroll position plus 100, 100. Its 300 by 200 pixels become
    // 300 by 200 tenths.
    const Case cases[] = {{{0, 0}, {100, 100, 400, 300}}, {{50, 20}, {150, 120, 450, 320}}};
    DesignerController& c = h.controller;
    int expectedId = 0;
    for (const Case& k : cases) {
        c.SetScrollPosition(k.scroll);
        h.ui.QueuePicture(bmp);
        c.TakeInvalidated();
        // Each read adds the picture under the next id. It is left unselected, and exactly one
        // rectangle is invalidated.
        ASSERT_TRUE(c.EditReadBitmapClick());
        const EstimFormData& o = *c.Document().Object(expectedId);
        EXPECT_EQ(o.kind, LayoutObjectKind::Bitmap);
        EXPECT_EQ(Edges(o.Bounds()), k.expected);
        EXPECT_EQ(o.Picture().size(), layout_test::BlackBitmap(300, 200).Size());
        EXPECT_EQ(c.Selected(), -1);
        EXPECT_TRUE(c.Document().modified);
        EXPECT_EQ(c.TakeInvalidated().size(), 1u);
        ++expectedId;
    }
    // The first recorded chooser call carries the title, filter and starting folder checked below.
    const auto request = h.ui.Calls().front().request;
    EXPECT_EQ(request.title, "ビットマップファイルを開く"_sj);
    EXPECT_EQ(request.filter, "ﾋﾞｯﾄﾏｯﾌﾟ (*.bmp)|*.bmp|"_sj);
    EXPECT_EQ(request.initialFolder, sorvi::platform::DataFolder());
    // The hourglass while it was read, and the cursor it had again.
    const auto events = h.services.pointer->Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].shape, sorvi::platform::CursorShape::Hourglass);
    EXPECT_EQ(h.services.pointer->Shape(), sorvi::platform::CursorShape::Default);
}

TEST_F(DesignerBitmapTest, AFileThatIsNoBitmapIsRefusedAndNothingChanges)
{
    const std::string whole = layout_test::BlackBitmap(30, 20).Str();
    const auto truncated = folder / "cut.bmp";
    sorvi::test::WriteWholeFile(truncated, whole.substr(0, whole.size() - 10));
    const auto metafile = folder / "drawing.wmf";
    sorvi::test::WriteWholeFile(metafile, std::string("\xD7\xCD\xC6\x9A\0\0", 6) + std::string(40, '\x01'));
    const auto missing = folder / "missing.bmp";
    DesignerController& c = h.controller;
    // The three refused paths are a bitmap cut short by 10 bytes, a file that begins with other
    // bytes and a path with no file.
    for (const auto& path : {truncated, metafile, missing}) {
        h.services.boxes->Clear();
        h.ui.QueuePicture(path);
        EXPECT_FALSE(c.EditReadBitmapClick());
        EXPECT_EQ(c.Document().SlotCount(), 0);
        EXPECT_FALSE(c.Document().modified);
        const auto shown = h.services.boxes->Shown();
        // Each refusal shows exactly one warning box. It names the path as PathToSjis gives it,
        // under the chooser's title.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, *sorvi::sjis::PathToSjis(path) +
                                     " を読み込めませんでした.\nビットマップ(BMP)ファイルを指定してください."_sj);
        EXPECT_EQ(shown[0].caption, "ビットマップファイルを開く"_sj);
        EXPECT_EQ(shown[0].icon, sorvi::platform::MessageIcon::Warning);
    }
    // A cancelled chooser changes nothing and says nothing.
    h.services.boxes->Clear();
    // No picture is queued, so the chooser returns none, as if cancelled.
    EXPECT_FALSE(c.EditReadBitmapClick());
    EXPECT_EQ(c.Document().SlotCount(), 0);
    EXPECT_EQ(h.services.boxes->Count(), 0u);
    // There are four chooser calls in all: the three refused files and the cancelled one.
    EXPECT_EQ(h.ui.Count(ScriptedDesignerUi::CallKind::ChoosePicture), 4u);
}
