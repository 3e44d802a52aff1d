// The screen's drawing surface: what a document thread draws reaches the
// back buffer in the order drawn and with the colours of the moment it was
// drawn, the screen font is loaded by the window's thread only, and drawing
// calls that show nothing on the window yet never pile up unseen.
#include "shell/qt/QtScreenSurface.h"
#include "tests/support/qt/MappedFontFiles.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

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

// The programs set the font configuration's language to Japanese, and the
// list of families then names IPAGothic in Japanese ("IPAゴシック"); the
// screen still takes IPAGothic rather than a stand-in.
TEST(QtScreenSurface, TheScreenFontIsFoundUnderAJapaneseFontLanguage)
{
    ::setenv("FC_LANG", "ja", 1);
    // Made first, as in the program: nothing has read the list of families
    // before.
    QtScreenSurface surface;
    surface.CreateScreenFont(16);
    if (!QFontDatabase::families().contains(QString::fromUtf16(u"IPAゴシック")))
        GTEST_SKIP() << "the font configuration was read before the language was set";
    EXPECT_EQ(surface.Font().family().toStdString(), "IPAGothic");
    EXPECT_EQ(surface.Font().pixelSize(), 16);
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
    const QRegion changed = surface.TakeChanged();
    EXPECT_TRUE(QRegion(0, 0, 80, 16).subtracted(changed).isEmpty()) << "the fill and the text drawn over it";
    EXPECT_TRUE(changed.contains(QPoint(40, 20))) << "the line, copied to the window";
    EXPECT_FALSE(changed.contains(QPoint(40, 28))) << "nothing was drawn below the line";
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
    EXPECT_TRUE(surface.TakeChanged().isEmpty()) << "the changed rectangle is taken once";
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
    const std::map<std::string, int> mapped = sorvi::test::MappedFontFiles();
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

TEST(QtScreenSurface, DrawingThatShowsNothingYetWaitsWithoutTellingTheWindow)
{
    QtScreenSurface surface;
    std::atomic<int> told{0};
    QObject::connect(
        &surface, &QtScreenSurface::Changed, &surface, [&] { ++told; }, Qt::DirectConnection);
    OnDrawingThread([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(40, 16);
        for (int i = 0; i < 10; ++i)
            surface.FillRectangle(0, 0, 40, 16, i % 2 == 0 ? kRed : kBlue, false);
    });
    EXPECT_EQ(told.load(), 0) << "nothing shows on the window yet";
    EXPECT_TRUE(surface.TakeChanged().isEmpty());
    EXPECT_EQ(Painted(surface, 40, 16).pixelColor(20, 8), QColor(0, 0, 255)) << "a repaint shows the last drawing";
}

TEST(QtScreenSurface, CallsDrawnOverAreForgottenSoThatWhatIsKeptStaysAboutOneScreen)
{
    QtScreenSurface surface;
    const sorvi::screen::PixelPoint frame[] = {{1, 1}, {38, 1}, {38, 14}, {1, 14}, {1, 1}};
    OnDrawingThread([&] {
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(40, 16);
        // A screen redrawn over and over as a routine redraws it: its
        // fields, a frame drawn again each time, and a fill over part of it.
        for (std::size_t i = 0; i < 3 * QtScreenSurface::kForgetAfter; ++i) {
            surface.SetTextBackground(i % 2 == 0 ? kRed : kBlue);
            surface.DrawText(0, 0, "abcd", false);
            surface.DrawText(0, 0, "ab", false);
            surface.DrawPolyline(frame, 5, kBlack, false);
            surface.FillRectangle(0, 8, 20, 16, i % 2 == 0 ? kGreen : kWhite, false);
        }
        EXPECT_LT(surface.Kept(), QtScreenSurface::kForgetAfter);
        surface.FillRectangle(0, 0, 40, 8, kGreen, false);
    });
    const QImage shown = Painted(surface, 40, 16);
    EXPECT_EQ(shown.pixelColor(30, 4), QColor(0, 128, 0)) << "the last drawing lies on top";
    EXPECT_EQ(shown.pixelColor(10, 12), QColor(255, 255, 255)) << "then the last fill below it";
    EXPECT_EQ(shown.pixelColor(31, 15), QColor(0, 0, 255)) << "the last text's background beside the fill";
    EXPECT_EQ(shown.pixelColor(38, 12), QColor(0, 0, 0)) << "and the frame's edge";
}

// One drawing call of a screen, as data.
struct Call {
    enum class Kind { Text, Polyline, Fill } kind = Kind::Fill;
    int left = 0, top = 0, right = 0, bottom = 0; // fill; text: left and top
    std::string bytes;
    std::vector<sorvi::screen::PixelPoint> points;
    Rgb colour{};
    Rgb background{};
};

QColor ToColour(Rgb c)
{
    return QColor(c.red, c.green, c.blue);
}

// Calls of every kind at random over a width x height screen of 8 x 16
// cells, some partly outside it; lines level, upright or slanted.
std::vector<Call> RandomCalls(std::size_t count, int width, int height, unsigned seed)
{
    const Rgb colours[] = {kRed, kBlue, kGreen, kWhite, kBlack};
    const char* texts[] = {"ab", "12 3", " ", "xyz ", "\\5", "\x82\xa0\x82\xa2"};
    std::mt19937 random(seed);
    const auto at = [&](int size) { return static_cast<int>(random() % static_cast<unsigned>(size + 16)) - 8; };
    std::vector<Call> calls(count);
    for (Call& call : calls) {
        call.kind = static_cast<Call::Kind>(random() % 3);
        call.colour = colours[random() % 5];
        call.background = colours[random() % 5];
        if (call.kind == Call::Kind::Text) {
            call.left = 8 * (static_cast<int>(random() % static_cast<unsigned>(width / 8 + 2)) - 1);
            call.top = at(height);
            call.bytes = texts[random() % 6];
        } else if (call.kind == Call::Kind::Fill) {
            call.left = at(width);
            call.top = at(height);
            call.right = at(width);
            call.bottom = at(height);
        } else {
            call.points.push_back({at(width), at(height)});
            const unsigned more = random() % 5;
            const bool slanted = random() % 4 == 0;
            for (unsigned k = 0; k < more; ++k) {
                sorvi::screen::PixelPoint next = call.points.back();
                if (slanted)
                    next = {at(width), at(height)};
                else if (random() % 2 != 0)
                    next.x = at(width);
                else
                    next.y = at(height);
                call.points.push_back(next);
            }
        }
    }
    return calls;
}

void Draw(QtScreenSurface& surface, const Call& call)
{
    switch (call.kind) {
    case Call::Kind::Text:
        surface.SetTextColour(call.colour);
        surface.SetTextBackground(call.background);
        surface.DrawText(call.left, call.top, call.bytes, false);
        break;
    case Call::Kind::Polyline:
        surface.DrawPolyline(call.points.data(), static_cast<int>(call.points.size()), call.colour, false);
        break;
    case Call::Kind::Fill: surface.FillRectangle(call.left, call.top, call.right, call.bottom, call.colour, false);
    }
}

// The calls drawn one after another on one picture of the screen, as a
// back buffer holds them: text as a screen that drew only it shows it.
QImage DrawnInTurn(const std::vector<Call>& calls, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (const Call& call : calls) {
        QPainter painter(&picture);
        if (call.kind == Call::Kind::Fill) {
            painter.fillRect(QRect(QPoint(call.left, call.top), QPoint(call.right - 1, call.bottom - 1)),
                             ToColour(call.colour));
        } else if (call.kind == Call::Kind::Polyline) {
            painter.setPen(QPen(ToColour(call.colour), 0));
            QPolygon polygon;
            for (const sorvi::screen::PixelPoint p : call.points)
                polygon << QPoint(p.x, p.y);
            if (polygon.size() == 1)
                painter.drawPoint(polygon.first());
            else
                painter.drawPolyline(polygon);
        } else {
            QtScreenSurface alone;
            alone.CreateScreenFont(16);
            alone.CreateBackBuffer(width, height);
            Draw(alone, call);
            const QRect run(call.left, call.top, 8 * static_cast<int>(call.bytes.size()), 16);
            painter.drawImage(run.topLeft(), Painted(alone, width, height), run);
        }
    }
    return picture;
}

TEST(QtScreenSurface, TheCallsKeptPaintWhatAllTheCallsDrewOneAfterAnother)
{
    constexpr int width = 64;
    constexpr int height = 40;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::vector<Call> calls = RandomCalls(3 * QtScreenSurface::kForgetAfter, width, height, seed);
        QtScreenSurface surface;
        OnDrawingThread([&] {
            surface.CreateScreenFont(16);
            surface.CreateBackBuffer(width, height);
            for (const Call& call : calls)
                Draw(surface, call);
        });
        EXPECT_LT(surface.Kept(), calls.size() / 2) << "calls drawn over are forgotten";
        const QImage expected = DrawnInTurn(calls, width, height);
        EXPECT_EQ(Painted(surface, width, height), expected) << "seed " << seed;
        // A part of the window painted alone, as a window uncovered there
        // repaints it.
        const QRect part(13, 7, 29, 21);
        QImage shown(width, height, QImage::Format_RGB32);
        shown.fill(Qt::gray);
        QPainter painter(&shown);
        surface.Paint(painter, part);
        painter.end();
        EXPECT_EQ(shown.copy(part), expected.copy(part)) << "seed " << seed;
        EXPECT_EQ(shown.pixelColor(part.left() - 1, part.top()), QColor(Qt::gray)) << "nothing outside the part";
    }
}

TEST(QtScreenSurface, AWindowThatRepaintsWhatItIsAskedForShowsTheWholeChangedRectangleAsDrawn)
{
    // The window repaints only the parts of the changed rectangle drawn on
    // since they were last asked for: the rest of the rectangle it already
    // shows as drawn, however the calls were drawn, copied and taken.
    constexpr int width = 64;
    constexpr int height = 40;
    const std::vector<Call> calls = RandomCalls(2000, width, height, 5);
    QtScreenSurface surface;
    surface.CreateScreenFont(16);
    surface.CreateBackBuffer(width, height);
    QImage window(width, height, QImage::Format_RGB32);
    window.fill(Qt::white);
    std::mt19937 random(9);
    QRect copied;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        Draw(surface, calls[i]);
        // A call drawn again after a few others, as a screen draws its lines
        // and fields again.
        if (i >= 8 && random() % 2 != 0)
            Draw(surface, calls[i - 1 - random() % 8]);
        if (random() % 3 != 0)
            continue;
        const QRect copy(static_cast<int>(random() % width), static_cast<int>(random() % height),
                         1 + static_cast<int>(random() % width), 1 + static_cast<int>(random() % height));
        surface.CopyToWindow(copy.left(), copy.top(), copy.left() + copy.width(), copy.top() + copy.height());
        copied |= copy;
        if (random() % 2 != 0)
            continue;
        const QRegion asked = surface.TakeChanged();
        QPainter painter(&window);
        painter.setClipRegion(asked);
        surface.Paint(painter, asked);
        painter.end();
        const QRect shown = copied.intersected(window.rect());
        ASSERT_EQ(window.copy(shown), Painted(surface, width, height).copy(shown)) << "call " << i;
        copied = QRect();
    }
}

TEST(QtScreenSurface, AScaledWindowShowsTheScreenScaledUpAsAPicture)
{
    constexpr int width = 64;
    constexpr int height = 40;
    const std::vector<Call> calls = RandomCalls(200, width, height, 11);
    QtScreenSurface surface;
    surface.CreateScreenFont(16);
    surface.CreateBackBuffer(width, height);
    for (const Call& call : calls)
        Draw(surface, call);
    QImage scaled(2 * width, 2 * height, QImage::Format_RGB32);
    scaled.setDevicePixelRatio(2.0);
    scaled.fill(Qt::gray);
    QPainter painter(&scaled);
    surface.Paint(painter, QRect(0, 0, width, height));
    painter.end();
    scaled.setDevicePixelRatio(1.0);
    EXPECT_EQ(scaled, Painted(surface, width, height).scaled(2 * width, 2 * height))
        << "each pixel of the screen shows as two by two, the text's glyphs as at one to one";
}

TEST(QtScreenSurface, LinesLayThePixelsTheForgettingOfCallsDrawnOverCountsOn)
{
    // One point lays its pixel; a level or upright line lays pixels of its
    // segments only, and every pixel between each segment's ends; a slanted
    // one stays within its points' bounds.
    constexpr int width = 64;
    constexpr int height = 40;
    std::vector<Call> calls = RandomCalls(900, width, height, 7);
    std::erase_if(calls, [](const Call& call) { return call.kind != Call::Kind::Polyline; });
    for (const Call& call : calls) {
        QtScreenSurface surface;
        surface.CreateScreenFont(16);
        surface.CreateBackBuffer(width, height);
        surface.DrawPolyline(call.points.data(), static_cast<int>(call.points.size()), kRed, false);
        const QImage shown = Painted(surface, width, height);
        QRegion reached;
        QRegion surely;
        const bool straight = std::adjacent_find(call.points.begin(), call.points.end(), [](auto a, auto b) {
                                  return a.x != b.x && a.y != b.y;
                              }) == call.points.end();
        for (std::size_t i = 0; i < call.points.size(); ++i) {
            const sorvi::screen::PixelPoint a = call.points[i == 0 ? 0 : i - 1];
            const sorvi::screen::PixelPoint b = call.points[i];
            const QRect segment(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                                QPoint(std::max(a.x, b.x), std::max(a.y, b.y)));
            if (!straight) {
                reached += segment;
                continue;
            }
            reached += segment;
            if (call.points.size() == 1)
                surely += segment;
            else if (a.y == b.y && segment.width() > 2)
                surely += segment.adjusted(1, 0, -1, 0);
            else if (a.x == b.x && segment.height() > 2)
                surely += segment.adjusted(0, 1, 0, -1);
        }
        if (!straight)
            reached = reached.boundingRect();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool drawn = shown.pixelColor(x, y) == QColor(255, 0, 0);
                if ((drawn && !reached.contains(QPoint(x, y))) || (!drawn && surely.contains(QPoint(x, y)))) {
                    ADD_FAILURE() << "pixel " << x << "," << y << (drawn ? " drawn" : " not drawn") << " by a line of "
                                  << call.points.size() << " points from " << call.points[0].x << ","
                                  << call.points[0].y;
                    break;
                }
            }
        }
    }
}

} // namespace
