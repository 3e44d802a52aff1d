// The repaint of the designer's page, read back from a recording canvas.
#include "common/canvas/RecordingCanvas.h"
#include "layout/designer-core/PageRepaint.h"
#include "layout/model/PaperType.h"

#include <gtest/gtest.h>

#include <string>

using sorvi::canvas::RecordingCanvas;

namespace {

// The frame of an A4 portrait page at d = 2, and the rubber band's pen.
const std::string kA4Frame = "pen 1 solid #000000\n"
                             "brush none\n"
                             "line 0 1485 1050 1485\n"
                             "line 1050 1485 1050 0\n"
                             "pen 1 dash #FF0000\n"
                             "line 525 0 525 25\n"
                             "rect 25 25 1025 1460\n"
                             "pen 1 dot #000000\n";

// The expected dumps begin with this white pen and brush, followed by a rect over the repainted
// region, before any object is drawn.
const std::string kWhiteFill = "pen 1 solid #FFFFFF\nbrush #FFFFFF\n";

// Adds a fresh object as a Line on the given page, with the given z-order and bounds, and returns
// its id so a caller can change it further, as the dead line below does.
int AddLine(LayoutDocument& doc, std::int32_t page, LayoutRect r, std::int32_t zOrder)
{
    const int id = doc.NewObject();
    EstimFormData& o = *doc.Object(id);
    o.kind = LayoutObjectKind::Line;
    o.page = page;
    o.zOrder = zOrder;
    o.SetBounds(r);
    return id;
}

} // namespace

TEST(PageRepaintTest, DrawsTheObjectsReachingIntoTheRegionInZOrderThenTheFrame)
{
    LayoutDocument doc;
    doc.header.paperType = A4Portrait;
    doc.header.leftMargin = 300;              // the screen draws without the margins
    AddLine(doc, 0, {200, 200, 200, 400}, 5); // repaint rectangle 96..104 x 96..204
    AddLine(doc, 0, {100, 100, 300, 100}, 2); // 46..154 x 46..54
    AddLine(doc, 1, {100, 100, 300, 100}, 0); // on the other page
    const int dead = AddLine(doc, 0, {150, 150, 150, 300}, 1);
    doc.Object(dead)->live = 0;
    AddLine(doc, 0, {2000, 2000, 2100, 2000}, 3); // far away
    RecordingCanvas canvas;
    // At d = 2 a document unit of 200 lands on pixel 100, as the expected lines show.
    const LayoutDrawContext screen = ScreenDrawContext(&canvas, 2, doc.header);

    // The region 50,50 to 120,120 meets the z = 2 line (46..154 x 46..54) and the z = 5 line
    // (96..104 x 96..204), so both are drawn, lower z-order first. The other page's line, the dead
    // one and the far one are not drawn, and the page frame comes last.
    RedrawRegion(doc, screen, 2, 50, 50, 120, 120);
    EXPECT_EQ(canvas.Dump(), kWhiteFill +
                                 "rect 50 50 120 120\n"
                                 "pen 1 solid #000000\nbrush none\nline 50 50 150 50\n"
                                 "pen 1 solid #000000\nbrush none\nline 100 100 100 200\n" +
                                 kA4Frame);
}

TEST(PageRepaintTest, OverlapIsStrictOnAllFourSides)
{
    LayoutDocument doc;
    doc.header.paperType = A4Portrait;
    AddLine(doc, 0, {200, 200, 200, 400}, 0); // repaint rectangle 96, 96, 104, 204
    RecordingCanvas canvas;
    const LayoutDrawContext screen = ScreenDrawContext(&canvas, 2, doc.header);
    struct Case {
        std::int32_t left, top, right, bottom;
        bool drawn;
    };
    // Each pair puts one side of the region on the edge of the rectangle 96..104 x 96..204, where
    // nothing is drawn, then one pixel inside it, where the line is drawn: a left of 104, a right
    // of 96, a top of 204 or a bottom of 96 all miss.
    const Case cases[] = {
        {104, 100, 200, 150, false}, {103, 100, 200, 150, true}, {0, 100, 96, 150, false}, {0, 100, 97, 150, true},
        {90, 204, 100, 300, false},  {90, 203, 100, 300, true},  {90, 0, 100, 96, false},  {90, 0, 100, 97, true},
    };
    for (const Case& c : cases) {
        // Drops what earlier cases recorded, so the search below sees only this case's repaint.
        canvas.TakeItems();
        RedrawRegion(doc, screen, 2, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(canvas.Dump().find("line 100 100 100 200") != std::string::npos, c.drawn)
            << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    }
}

TEST(PageRepaintTest, ARegionWithoutWidthPaintsNothing)
{
    LayoutDocument doc;
    AddLine(doc, 0, {200, 200, 200, 400}, 0);
    RecordingCanvas canvas;
    const LayoutDrawContext screen = ScreenDrawContext(&canvas, 2, doc.header);
    // A right equal to the left, and then one below it, give no fill, no objects and no frame.
    RedrawRegion(doc, screen, 2, 100, 0, 100, 500);
    RedrawRegion(doc, screen, 2, 100, 0, 90, 500);
    EXPECT_EQ(canvas.Dump(), "");
    // B5 landscape (the fresh header's paper) at d = 3.
    RedrawRegion(doc, ScreenDrawContext(&canvas, 3, doc.header), 3, 0, 0, 10, 10);
    // Even a 10-pixel region brings the whole page frame. At d = 3 the page corner is 856 by 606
    // pixels, the margin rectangle sits 16 pixels in, and the red dashed mark stands at half the
    // width, 856 / 2 = 428, down to that margin.
    EXPECT_EQ(canvas.Dump(), kWhiteFill + "rect 0 0 10 10\n"
                                          "pen 1 solid #000000\nbrush none\n"
                                          "line 0 606 856 606\nline 856 606 856 0\n"
                                          "pen 1 dash #FF0000\nline 428 0 428 16\nrect 16 16 840 590\n"
                                          "pen 1 dot #000000\n");
}
