// The designer's page repaint painted through QPainter on an offscreen
// image: the paper frame where the user sees it.
#include "layout/designer-core/PageRepaint.h"
#include "layout/model/PaperType.h"
#include "platform/qt/QPainterCanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(PageRepaintPixels, A4PortraitAtHalfSizeShowsItsFrameOnTheExpectedPixels)
{
    LayoutDocument doc;
    doc.header.paperType = A4Portrait;
    QImage image(1100, 1520, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    {
        QPainter painter(&image);
        sorvi::platform::qt::QPainterCanvas canvas(painter);
        RedrawRegion(doc, ScreenDrawContext(&canvas, 2, doc.header), 2, 0, 0, 1050, 1485);
    }
    const QRgb black = qRgb(0, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb white = qRgb(255, 255, 255);
    // The bottom and right edges of the paper, solid black.
    for (int x = 0; x <= 1050; ++x)
        ASSERT_EQ(image.pixel(x, 1485), black) << x;
    for (int y = 0; y <= 1485; ++y)
        ASSERT_EQ(image.pixel(1050, y), black) << y;
    // The mark at the middle of the top edge, dashed blue.
    int markBlue = 0;
    for (int y = 0; y <= 25; ++y) {
        markBlue += image.pixel(525, y) == blue ? 1 : 0;
        if (y < 25) { // row 25 is the frame's
            EXPECT_NE(image.pixel(524, y), blue) << y;
            EXPECT_NE(image.pixel(526, y), blue) << y;
        }
    }
    EXPECT_GT(markBlue, 10);
    EXPECT_LT(markBlue, 26);
    // The frame 5 mm inside: dashed blue on columns 25 and 1024 and rows 25
    // and 1459, and no blue just outside and inside (but for the mark).
    const auto dashed = [&](auto pixelAt, int from, int to) {
        int n = 0;
        for (int i = from; i <= to; ++i)
            n += pixelAt(i) == blue ? 1 : 0;
        return n;
    };
    const auto offMark = [&](int x, int y) { return x == 525 && y < 25 ? white : image.pixel(x, y); };
    for (const int y : {25, 1459}) {
        const int n = dashed([&](int x) { return image.pixel(x, y); }, 25, 1024);
        EXPECT_GT(n, 500) << y;
        EXPECT_LT(n, 1000) << y;
        EXPECT_EQ(dashed([&](int x) { return offMark(x, y - 1); }, 26, 1023), 0) << y;
        EXPECT_EQ(dashed([&](int x) { return image.pixel(x, y + 1); }, 26, 1023), 0) << y;
    }
    for (const int x : {25, 1024}) {
        const int n = dashed([&](int y) { return image.pixel(x, y); }, 25, 1459);
        EXPECT_GT(n, 700) << x;
        EXPECT_LT(n, 1435) << x;
        EXPECT_EQ(dashed([&](int y) { return image.pixel(x - 1, y); }, 26, 1458), 0) << x;
        EXPECT_EQ(dashed([&](int y) { return image.pixel(x + 1, y); }, 26, 1458), 0) << x;
    }
    // The region is white; beyond the paper nothing was painted.
    EXPECT_EQ(image.pixel(500, 700), white);
    EXPECT_EQ(image.pixel(0, 0), white);
    EXPECT_EQ(image.pixel(1049, 1484), white);
    EXPECT_EQ(image.pixel(1051, 700), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(500, 1486), qRgb(128, 128, 128));
}
