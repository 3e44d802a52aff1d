// The designer's view: rulers, zoom and the size of the scroll range, the
// hit test of objects and what a page or paper switch does.
#include "layout/designer-core/Rulers.h"
#include "layout/model/PaperType.h"
#include "tests/layout/DesignerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using designer_test::DesignerHarness;
using sorvi::canvas::Point;
using sorvi::canvas::Rect;

namespace {

// Position and text must both match, so a label with the right text in the wrong place fails.
bool HasLabel(const std::vector<RulerText>& labels, Point at, const std::string& text)
{
    return std::find(labels.begin(), labels.end(), RulerText{at, text}) != labels.end();
}

} // namespace

TEST(DesignerRulerTest, TicksFollowThePeriodsOfEachZoom)
{
    struct Case {
        std::int32_t divisor;
        std::vector<std::pair<int, int>> ticks; // position, length
    };
    // The ticks are indexed by pixel position, and a length of 0 means no tick there. At divisor
    // 5, there is a 15 every 100 pixels, a 10 every 20 and a 5 on the odd tens. At divisor 2 (100
    // %), 50 gets a 15, 25 and 75 get a 10, and 5 and 10 get a 5.
    const Case cases[] = {
        {5, {{0, 15}, {10, 5}, {20, 10}, {30, 5}, {40, 10}, {100, 15}, {5, 0}, {1540, 10}, {1500, 15}}},
        {2, {{5, 5}, {25, 10}, {50, 15}, {75, 10}, {10, 5}, {3, 0}}},
        {3, {{10, 10}, {50, 15}, {5, 0}, {20, 10}}},
        {4, {{5, 10}, {25, 15}, {10, 10}, {3, 0}}},
    };
    for (const Case& c : cases) {
        const RulerData rulers = BuildRulers(c.divisor);
        for (const auto& [position, length] : c.ticks)
            EXPECT_EQ(rulers.ticks[static_cast<std::size_t>(position)], length) << c.divisor << " at " << position;
    }
}

TEST(DesignerRulerTest, LabelsAreCentimetresAtTheirPlacesOnBothRulers)
{
    // At divisor 5, 100 pixels are 500 units, i.e. 5 cm. Each label sits 3 pixels past its tick on
    // the horizontal ruler and 2 pixels past it on the vertical one.
    const RulerData at40 = BuildRulers(5);
    EXPECT_TRUE(HasLabel(at40.horizontal, {103, 5}, "5"));
    EXPECT_TRUE(HasLabel(at40.horizontal, {203, 5}, "10"));
    EXPECT_TRUE(HasLabel(at40.vertical, {10, 102}, "5"));
    // Two digits: the first above the position, the others below it.
    EXPECT_TRUE(HasLabel(at40.vertical, {10, 182}, "1"));
    EXPECT_TRUE(HasLabel(at40.vertical, {10, 202}, "0"));
    EXPECT_EQ(at40.horizontal.size(), 16u); // 0, 100, ..., 1500

    // At divisor 2, 100 pixels are 200 units, so the labels count 2 cm per 100 pixels.
    const RulerData at100 = BuildRulers(2);
    EXPECT_TRUE(HasLabel(at100.horizontal, {103, 5}, "2"));
    EXPECT_TRUE(HasLabel(at100.horizontal, {203, 5}, "4"));
    const RulerData at50 = BuildRulers(4);
    // At divisor 4, 50 pixels already make 2 cm, so the labels come twice as often.
    EXPECT_TRUE(HasLabel(at50.horizontal, {53, 5}, "2")); // every 50 pixels
}

TEST(DesignerViewTest, ZoomSetsTheSizeControlContextRulersAndRepaintsThePage)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    EXPECT_EQ(c.Divisor(), 2);
    EXPECT_EQ(c.SizeControlPosition(), (Point{1275, 900})); // B5 landscape at 100 %

    c.Document().header.paperType = A4Portrait;
    c.ShowPageZero();
    // A nonzero scroll position is set, so the reset that zoom performs can be seen.
    c.SetScrollPosition({40, 60});
    c.TakeInvalidated();
    // The click argument is not the stored index: ZoomClick(3) gives zoom index 4 and divisor 5.
    c.ZoomClick(3); // 40 %
    EXPECT_EQ(c.ZoomIndex(), 4);
    EXPECT_EQ(c.Divisor(), 5);
    // A4 portrait is 2100 by 2970 units. At divisor 5 the repaint below covers 420 by 594 pixels,
    // and the size control sits 10 pixels inside that on each axis.
    EXPECT_EQ(c.SizeControlPosition(), (Point{410, 584}));
    EXPECT_EQ(c.Screen().pixelsPerInchY, 50);
    // The screen context follows the divisor: scale 1/5 and 50 pixels per inch.
    EXPECT_DOUBLE_EQ(c.Screen().scaleX, 0.2);
    EXPECT_EQ(c.Rulers().divisor, 5);
    EXPECT_EQ(c.ScrollPosition(), (Point{0, 0}));
    EXPECT_EQ(c.TakeInvalidated(), (std::vector<Rect>{{0, 0, 420, 594}}));
    EXPECT_EQ(c.Idle().zoomDivisor, 5);

    c.SetZoom(5); // no such zoom
    // An unknown zoom leaves the divisor unchanged.
    EXPECT_EQ(c.Divisor(), 5);
}

TEST(DesignerHitTest, ContainsAndHitEdgeReachFiveUnitsOut)
{
    EstimFormData o;
    o.SetBounds({1000, 1000, 2000, 2000});
    struct Case {
        std::int32_t x, y;
        bool contains;
        int edge;
    };
    // The reach is 5 units on the left and top sides (995 is in, 994 out) and 4 units on the right
    // and bottom sides (2004 is in, 2005 out). The edge codes are 1 for top, 2 for left, 3 for
    // bottom and 4 for right, with 0 deeper inside. Near a corner the nearer edge wins, and on a
    // tie top beats left and bottom beats right.
    const Case cases[] = {
        {995, 1500, true, 2},  {994, 1500, false, 0}, {2004, 1500, true, 4},  {2005, 1500, false, 0},
        {1500, 995, true, 1},  {1500, 2004, true, 3}, {1500, 2005, false, 0}, {1500, 1500, true, 0},
        {1002, 1500, true, 2}, {1005, 1500, true, 0}, {1004, 1004, true, 1},  {1004, 1006, true, 2},
        {1996, 1996, true, 3}, {1996, 1994, true, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(o.Contains(c.x, c.y), c.contains) << c.x << "," << c.y;
        EXPECT_EQ(o.HitEdge(c.x, c.y), c.edge) << c.x << "," << c.y;
    }
}

TEST(DesignerHitTest, FilledByAreaHollowByEdgesHigherZFirst)
{
    DesignerHarness h;
    DesignerController& c = h.controller;
    int below = -1, hollow = -1;
    h.Add(LayoutObjectKind::Rectangle, {1400, 1400, 1600, 1600}, &below).paint = 1;
    h.Add(LayoutObjectKind::Rectangle, {1000, 1000, 2000, 2000}, &hollow);
    // A hollow rectangle is not hit inside its edge band, so the point falls through to the
    // painted one beneath it. At 1300, 1300 neither is hit.
    EXPECT_EQ(c.ObjectAt(1500, 1500), below);
    EXPECT_EQ(c.ObjectAt(1300, 1300), -1);
    EXPECT_EQ(c.ObjectAt(1002, 1500), hollow);
    // Once painted, the outer rectangle is hit over its whole area, including its reach beyond the
    // edges.
    c.Document().Object(hollow)->paint = 1;
    struct Case {
        std::int32_t x, y;
        int expected;
    };
    const Case filled[] = {
        {995, 1500, hollow}, {994, 1500, -1}, {2004, 1500, hollow}, {2005, 1500, -1}, {1500, 1500, hollow}};
    for (const Case& k : filled)
        EXPECT_EQ(c.ObjectAt(k.x, k.y), k.expected) << k.x;

    // The same place: the higher z-order wins, whatever the id order.
    c.Document().Object(below)->zOrder = 50;
    EXPECT_EQ(c.ObjectAt(1500, 1500), below);
    // Texts are hit by area; objects of the other page and cut ones not at all.
    int text = -1;
    h.Add(LayoutObjectKind::FreeString, {100, 100, 300, 150}, &text);
    EXPECT_EQ(c.ObjectAt(200, 120), text);
    c.Document().Object(text)->page = 1;
    // Only objects on the shown page are hit.
    EXPECT_EQ(c.ObjectAt(200, 120), -1);
    // An object with live 0 is skipped, and the painted rectangle around it is found instead.
    c.Document().Object(below)->live = 0;
    EXPECT_EQ(c.ObjectAt(1500, 1500), hollow);
}
