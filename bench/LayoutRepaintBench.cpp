// The designer's repaint of a whole B5 landscape page at 100 % holding 600
// objects (300 texts, 200 lines, 90 hollow and 8 filled rectangles and
// rounded rectangles, 2 pictures of 300 x 200): painted through QPainter on
// an offscreen image (one frame is 16 ms), and recorded, which shows the
// cost of the drawing logic without the painting. And one step of a drag of
// a rectangle on that page: the controller's mouse move and the painting of
// the regions it invalidated, as the window does it (under 8 ms).
#include "common/canvas/RecordingCanvas.h"
#include "common/text/SjisLiteral.h"
#include "layout/designer-core/DesignerController.h"
#include "layout/designer-core/DesignerUi.h"
#include "layout/designer-core/PageRepaint.h"
#include "layout/model/PaperType.h"
#include "platform/qt/QPainterCanvas.h"
#include "bench/LayoutBenchPage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace sorvi::sjis_literal;
using layout_bench::FillPage;

namespace {

constexpr std::int32_t kDivisor = 2;

void BM_RedrawRegionQPainter(benchmark::State& state)
{
    LayoutDocument doc;
    FillPage(doc);
    const std::int32_t w = 2570 / kDivisor;
    const std::int32_t h = 1820 / kDivisor;
    QImage image(w + 1, h + 1, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        sorvi::platform::qt::QPainterCanvas canvas(painter);
        RedrawRegion(doc, ScreenDrawContext(&canvas, kDivisor, doc.header), kDivisor, 0, 0, w, h);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RedrawRegionQPainter)->Unit(benchmark::kMillisecond);

void BM_RedrawRegionRecording(benchmark::State& state)
{
    LayoutDocument doc;
    FillPage(doc);
    for (auto _ : state) {
        sorvi::canvas::RecordingCanvas canvas;
        RedrawRegion(doc, ScreenDrawContext(&canvas, kDivisor, doc.header), kDivisor, 0, 0, 2570 / kDivisor,
                     1820 / kDivisor);
        benchmark::DoNotOptimize(canvas.Items().size());
    }
}
BENCHMARK(BM_RedrawRegionRecording)->Unit(benchmark::kMillisecond);

void BM_DragStepQPainter(benchmark::State& state)
{
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter measurePainter(&measure);
    sorvi::platform::qt::QPainterCanvas measureCanvas(measurePainter);
    ScriptedDesignerUi ui;
    DesignerController controller(ui, measureCanvas, {"ＭＳ 明朝"_sj, "ＭＳ ゴシック"_sj});
    FillPage(controller.Document());
    controller.ShowPageZero();
    QImage image(2570 / kDivisor + 1, 1820 / kDivisor + 1, QImage::Format_RGB32);
    const auto paintInvalidated = [&] {
        QPainter painter(&image);
        sorvi::platform::qt::QPainterCanvas canvas(painter);
        for (const sorvi::canvas::Rect& r : controller.TakeInvalidated()) {
            painter.setClipRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            controller.Paint(canvas, r);
        }
    };
    paintInvalidated();
    // The first rectangle's left edge (0.1 mm 150..300 x 150..340) grabbed
    // at canvas pixel (75, 120).
    controller.CanvasMouseDown(MouseButton::Left, 75, 120);
    paintInvalidated();
    int step = 0;
    for (auto _ : state) {
        ++step;
        controller.CanvasMouseMove(75 + (step % 40), 120 + (step % 25));
        paintInvalidated();
        benchmark::DoNotOptimize(image.constBits());
    }
    controller.CanvasMouseUp(75, 120);
}
BENCHMARK(BM_DragStepQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
