// The screen's drawing surface: what a document thread draws reaches the
// back buffer in the order drawn and with the colours of the moment it was
// drawn, the screen font is loaded by the window's thread only, and drawing
// calls that show nothing on the window yet never pile up unseen.
#include "shell/qt/QtScreenSurface.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace {

using sorvi::screen::Rgb;
using sorvi::shellqt::QtScreenSurface;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// Runs the drawing on a thread of its own, as a document thread draws.
template <typename Draw>
void OnDrawingThread(Draw draw)
{
    std::thread thread(draw);
    thread.join();
}

// The back buffer as the window paints it.
QImage Painted(QtScreenSurface& surface, int width, int height)
{
    QImage shown(width, height, QImage::Format_RGB32);
    shown.fill(Qt::gray);
    QPainter painter(&shown);
    surface.Paint(painter, shown.rect());
    painter.end();
    return shown;
}

// How many times each font file is mapped into the process.
std::map<std::string, int> MappedFontFiles()
{
    std::map<std::string, int> mapped;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return mapped;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf('/');
        if (at < 0)
            continue;
        const QByteArray path = line.mid(at);
        if (path.endsWith(".ttf") || path.endsWith(".otf") || path.endsWith(".ttc"))
            ++mapped[path.toStdString()];
    }
    return mapped;
}

TEST(QtScreenSurface, DrawingOfAnotherThreadReachesTheBufferInOrderWithTheColoursOfItsMoment)
{
    QtScreenSurface surface;
    OnDrawingThread([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(80, 32);
        surface.FillRectangle(0, 0, 80, 16, kRed, false);
        surface.SetTextColour(kBlack);
        surface.SetTextBackground(kGreen);
        surface.DrawText(0, 0, "  ", true); // two cells of background over the red
        surface.SetTextBackground(kWhite);  // changes only what is drawn next
        surface.FillRectangle(4, 0, 8, 16, kBlue, true);
        const sorvi::screen::PixelPoint line[] = {{0, 20}, {79, 20}};
        surface.DrawPolyline(line, 2, kBlue, false);
        surface.CopyToWindow(0, 16, 80, 32);
    });
    EXPECT_EQ(surface.TakeChanged(), QRect(0, 0, 80, 32));
    const QImage shown = Painted(surface, 80, 32);
    const struct {
        int x, y;
        QColor colour;
        const char* why;
    } cases[] = {
        {1, 1, QColor(0, 128, 0), "the text's background, taken when the text was drawn"},
        {6, 8, QColor(0, 0, 255), "the fill drawn after the text covers it"},
        {20, 8, QColor(255, 0, 0), "the first fill beside the text"},
        {40, 20, QColor(0, 0, 255), "the line"},
        {40, 28, QColor(255, 255, 255), "the buffer starts white"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown.pixelColor(c.x, c.y), c.colour) << c.why;
    EXPECT_EQ(surface.TakeChanged(), QRect()) << "the changed rectangle is taken once";
}

TEST(QtScreenSurface, DrawingKeptForAnEarlierBufferIsDroppedWithIt)
{
    QtScreenSurface surface;
    OnDrawingThread([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(40, 16);
        surface.FillRectangle(0, 0, 40, 16, kRed, true);
        surface.CreateBackBuffer(40, 16);
    });
    EXPECT_EQ(Painted(surface, 40, 16).pixelColor(10, 8), QColor(Qt::white));
}

TEST(QtScreenSurface, TheScreenFontIsLoadedOnlyByTheWindowsThread)
{
    QtScreenSurface surface;
    // The drawing thread lives on until the fonts are counted, as a
    // document thread does: a thread's font engines end with it.
    std::atomic<bool> drawn{false};
    std::atomic<bool> counted{false};
    std::thread drawing([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(200, 16);
        surface.DrawText(0, 0, "ABC 012", true);
        drawn = true;
        while (!counted)
            std::this_thread::yield();
    });
    while (!drawn)
        std::this_thread::yield();
    // The window's thread draws with the screen font too (the function-key
    // buttons do), then paints the screen.
    QImage buttons(100, 20, QImage::Format_RGB32);
    QPainter painter(&buttons);
    painter.setFont(surface.Font());
    painter.drawText(QPoint(0, 16), QStringLiteral("ABC"));
    painter.end();
    surface.TakeChanged();
    const QImage shown = Painted(surface, 200, 16);
    const std::map<std::string, int> mapped = MappedFontFiles();
    counted = true;
    drawing.join();

    QImage blank(200, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_NE(shown, blank) << "the text was drawn";
    if (mapped.empty())
        GTEST_SKIP() << "no font file is mapped: the fonts are not read through mapped files here";
    for (const auto& [path, count] : mapped)
        EXPECT_EQ(count, 1) << path << " is mapped by more than one thread's font engine";
}

TEST(QtScreenSurface, DrawingThatShowsNothingYetTellsTheWindowBeforeItPilesUp)
{
    QtScreenSurface surface;
    std::atomic<int> told{0};
    QObject::connect(
        &surface, &QtScreenSurface::Changed, &surface, [&] { ++told; }, Qt::DirectConnection);
    OnDrawingThread([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(40, 16);
        for (std::size_t i = 0; i + 1 < QtScreenSurface::kDrawAfter; ++i)
            surface.FillRectangle(0, 0, 4, 4, kRed, false);
    });
    EXPECT_EQ(told.load(), 0) << "drawing that shows nothing waits while it is little";
    OnDrawingThread([&] {
        for (int i = 0; i < 10; ++i)
            surface.FillRectangle(0, 0, 40, 16, kBlue, false);
    });
    EXPECT_EQ(told.load(), 1) << "told once until the window takes the drawing";
    EXPECT_EQ(surface.TakeChanged(), QRect()) << "nothing shows on the window yet";
    EXPECT_EQ(Painted(surface, 40, 16).pixelColor(20, 8), QColor(0, 0, 255));
}

TEST(QtScreenSurface, WhileTheWindowDoesNotComeTheDrawingThreadDrawsWhatWouldPileUp)
{
    QtScreenSurface surface;
    OnDrawingThread([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(40, 16);
        for (std::size_t i = 0; i < 3 * QtScreenSurface::kKeepAtMost; ++i)
            surface.FillRectangle(0, 0, 40, 16, i % 2 == 0 ? kRed : kBlue, false);
        EXPECT_LT(surface.Waiting(), QtScreenSurface::kKeepAtMost);
        surface.FillRectangle(0, 0, 40, 8, kGreen, false);
    });
    const QImage shown = Painted(surface, 40, 16);
    EXPECT_EQ(shown.pixelColor(20, 4), QColor(0, 128, 0)) << "the last drawing lies on top";
    EXPECT_EQ(shown.pixelColor(20, 12), QColor(0, 0, 255)) << "then the one before it";
    EXPECT_EQ(surface.Waiting(), 0U);
}

} // namespace
