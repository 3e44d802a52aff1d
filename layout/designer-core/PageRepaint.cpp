/*
 * Repaints one rectangle of the current page. It gathers the live objects on that page whose
 * repaint bounds overlap the region and orders them by z-order. It then whitens the region, draws
 * each object and draws the paper frame at the zoom divisor, leaving a dotted black pen.
 */
#include "layout/designer-core/PageRepaint.h"

#include "layout/model/PaperType.h"

#include <algorithm>
#include <vector>

using sorvi::canvas::Brush;
using sorvi::canvas::Pen;
using sorvi::canvas::PenStyle;
using sorvi::canvas::Point;
using sorvi::canvas::Rect;

namespace {

constexpr sorvi::canvas::Colour kBlack = 0x000000;
constexpr sorvi::canvas::Colour kWhite = 0xFFFFFF;
constexpr sorvi::canvas::Colour kBlue = 0xFF0000; // 0x00BBGGRR

} // namespace

void RedrawRegion(LayoutDocument& document, const LayoutDrawContext& screen, std::int32_t divisor, std::int32_t left,
                  std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // A non-positive divisor returns early because every frame coordinate below divides by it.
    if (right - left <= 0 || screen.canvas == nullptr || divisor <= 0)
        return;
    sorvi::canvas::Canvas& canvas = *screen.canvas;

    std::vector<const EstimFormData*> objects;
    for (int id = 0; id < document.SlotCount(); ++id) {
        const EstimFormData* o = document.Object(id);
        if (o->live == 0 || o->page != document.currentPage)
            continue;
        const LayoutRect r = o->RepaintBounds(divisor);
        // The comparisons are strict, so an object that only touches the region's edge is skipped.
        if (r.left < right && r.right > left && r.top < bottom && r.bottom > top)
            objects.push_back(o);
    }
    // A stable sort keeps slot order among objects with equal zOrder, so ties always draw in the
    // same order.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const EstimFormData* a, const EstimFormData* b) { return a->zOrder < b->zOrder; });

    // White without outline: the pen is white as well.
    canvas.SetPen(Pen{1, PenStyle::Solid, kWhite});
    canvas.SetBrush(Brush{true, kWhite});
    canvas.Rectangle(Rect{left, top, right, bottom});

    for (const EstimFormData* o : objects)
        o->Draw(screen, false);

    // The paper frame: its bottom and right edges, then the dashed mark at
    // the middle of the top edge and the rectangle 5 mm inside the paper.
    const PaperTypeInfo* paper = FindPaperType(document.header.paperType);
    if (paper == nullptr)
        paper = FindPaperType(B5Landscape);
    const std::int32_t w = paper->width;
    const std::int32_t h = paper->height;
    canvas.SetPen(Pen{1, PenStyle::Solid, kBlack});
    canvas.SetBrush(Brush{});
    canvas.Line(Point{0, h / divisor}, Point{w / divisor, h / divisor});
    canvas.Line(Point{w / divisor, h / divisor}, Point{w / divisor, 0});
    canvas.SetPen(Pen{1, PenStyle::Dash, kBlue});
    // Paper sizes are in 0.1 mm, so 50 is 5 mm; at divisor 2 the inner rectangle sits 25 pixels
    // in.
    canvas.Line(Point{w / divisor / 2, 0}, Point{w / divisor / 2, 50 / divisor});
    canvas.Rectangle(Rect{50 / divisor, 50 / divisor, (w - 50) / divisor, (h - 50) / divisor});

    canvas.SetPen(Pen{1, PenStyle::Dot, kBlack});
}
