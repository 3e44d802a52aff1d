// The estimate screen's drawing surface on Qt: a screen of 100 x 30 cells
// (8 x 16 pixel glyphs, lines of 20 pixels) drawn as the editor draws it
// (a fill over the screen, the header's and the rows' fields, the grid's
// lines, the message line) and painted as the window paints it, on an
// offscreen image the size of the window: the whole screen drawn again and
// painted (entering a level); a cursor key (two rows' fields, the message
// line and the lines drawn again) with the paint of what it changed; and a
// paint of the whole screen after a hundred cursor keys (the window
// uncovered or shown again). The drawing is timed with the paint: each
// iteration hands the calls over and takes the painted pixels.
#include "common/text/SjisLiteral.h"
#include "shell/qt/QtScreenSurface.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace sorvi::sjis_literal;
using sorvi::screen::PixelPoint;
using sorvi::screen::Rgb;
using sorvi::shellqt::QtScreenSurface;

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 30;
constexpr int kCellWidth = 8;
constexpr int kLineHeight = 20;
constexpr int kTextOffset = 2;
constexpr int kFirstRow = 5; // the rows of the estimate start here
constexpr int kLastRow = 27; // and end before the total's line
constexpr int kFields[] = {0, 10, 16, 20, 50, 60, 66, 76, 86, 100};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kYellow{255, 255, 0};

// The text of a field of the given row, as many bytes as the field has
// cells.
std::string FieldText(int row, int field, int width)
{
    std::string text;
    if (field == 3)
        text = "工事区分"_sj + std::to_string(row * 7 + 3);
    else
        text = std::to_string((row + 1) * (field + 3) * 1234);
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

void DrawRowFields(QtScreenSurface& surface, int row, bool cursor)
{
    for (int f = 0; f + 1 < static_cast<int>(std::size(kFields)); ++f) {
        const int width = kFields[f + 1] - kFields[f];
        surface.SetTextColour(kBlack);
        surface.SetTextBackground(cursor && f == 3 ? kYellow : kWhite);
        surface.DrawText(kFields[f] * kCellWidth, row * kLineHeight + kTextOffset, FieldText(row, f, width), false);
    }
}

// The grid drawn again, as the screen draws its lines before it waits.
void DrawLines(QtScreenSurface& surface)
{
    for (const int column : kFields) {
        const PixelPoint line[] = {{column * kCellWidth, kFirstRow * kLineHeight - 1},
                                   {column * kCellWidth, kLastRow * kLineHeight - 1}};
        surface.DrawPolyline(line, 2, kCyan, false);
    }
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        const PixelPoint line[] = {{0, row * kLineHeight - 1}, {kColumns * kCellWidth - 1, row * kLineHeight - 1}};
        surface.DrawPolyline(line, 2, kCyan, false);
    }
}

void DrawMessage(QtScreenSurface& surface, int n)
{
    surface.SetTextColour(kBlack);
    surface.SetTextBackground(kWhite);
    std::string message = "数量を入力してください. "_sj + std::to_string(n);
    message.resize(kColumns, ' ');
    surface.DrawText(0, (kRows - 2) * kLineHeight + kTextOffset, message, false);
}

void DrawScreen(QtScreenSurface& surface)
{
    surface.FillRectangle(0, 0, kColumns * kCellWidth, kRows * kLineHeight, kWhite, false);
    for (int row = 0; row < kFirstRow; ++row) {
        surface.FillRectangle(0, row * kLineHeight, kColumns * kCellWidth, (row + 1) * kLineHeight, kGreen, false);
        surface.SetTextColour(kWhite);
        surface.SetTextBackground(kGreen);
        surface.DrawText(0, row * kLineHeight + kTextOffset, "《 基 準 見 積 入 力 》"_sj, false);
    }
    for (int row = kFirstRow; row < kLastRow; ++row)
        DrawRowFields(surface, row, row == kFirstRow);
    DrawMessage(surface, 0);
    DrawLines(surface);
    surface.CopyToWindow(0, 0, kColumns * kCellWidth, kRows * kLineHeight);
}

// A cursor key from row to the next: both rows' fields, the message line,
// the lines.
void DrawCursorDown(QtScreenSurface& surface, int row)
{
    const int next = row + 1 < kLastRow ? row + 1 : kFirstRow;
    DrawRowFields(surface, row, false);
    DrawRowFields(surface, next, true);
    DrawMessage(surface, row);
    DrawLines(surface);
    for (const int r : {row, next, kRows - 2})
        surface.CopyToWindow(0, r * kLineHeight, kColumns * kCellWidth, (r + 1) * kLineHeight);
}

// The window: the screen and a margin, as the backing store holds it.
QImage Window()
{
    QImage window(kColumns * kCellWidth + 40, kRows * kLineHeight + 40, QImage::Format_RGB32);
    window.fill(Qt::white);
    return window;
}

void PaintChanged(QtScreenSurface& surface, QImage& window)
{
    // The window repaints what it is asked for, clipped to it.
    const QRegion changed = surface.TakeChanged();
    QPainter painter(&window);
    painter.setClipRegion(changed);
    surface.Paint(painter, changed);
    painter.end();
    benchmark::DoNotOptimize(window.constBits());
}

QtScreenSurface& Prepared(QtScreenSurface& surface)
{
    surface.CreateScreenFont(16);
    surface.CreateBackBuffer(kColumns * kCellWidth, kRows * kLineHeight);
    return surface;
}

void BM_WholeScreenDrawnAndPainted(benchmark::State& state)
{
    QtScreenSurface surface;
    Prepared(surface);
    QImage window = Window();
    for (auto _ : state) {
        DrawScreen(surface);
        PaintChanged(surface, window);
    }
}
BENCHMARK(BM_WholeScreenDrawnAndPainted)->Unit(benchmark::kMicrosecond);

void BM_CursorKeyDrawnAndPainted(benchmark::State& state)
{
    QtScreenSurface surface;
    Prepared(surface);
    QImage window = Window();
    DrawScreen(surface);
    PaintChanged(surface, window);
    int row = kFirstRow;
    for (auto _ : state) {
        DrawCursorDown(surface, row);
        PaintChanged(surface, window);
        row = row + 1 < kLastRow ? row + 1 : kFirstRow;
    }
}
BENCHMARK(BM_CursorKeyDrawnAndPainted)->Unit(benchmark::kMicrosecond);

void BM_WholeScreenRepainted(benchmark::State& state)
{
    QtScreenSurface surface;
    Prepared(surface);
    QImage window = Window();
    DrawScreen(surface);
    PaintChanged(surface, window);
    for (int k = 0; k < 100; ++k) {
        DrawCursorDown(surface, kFirstRow + k % (kLastRow - kFirstRow));
        PaintChanged(surface, window);
    }
    for (auto _ : state) {
        QPainter painter(&window);
        surface.Paint(painter, window.rect());
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(BM_WholeScreenRepainted)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
