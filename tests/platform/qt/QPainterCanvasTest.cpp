// The canvas on QPainter, checked by the pixels it paints on offscreen
// images.
#include "platform/qt/QPainterCanvas.h"

#include "common/canvas/FontSubstitution.h"
#include "common/text/SjisLiteral.h"
#include "layout/model/EstimFormData.h"
#include "layout/model/LayoutDraw.h"
#include "tests/printing/pdf/BitmapFileBuilder.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>

using namespace sorvi::sjis_literal;
using sorvi::canvas::Brush;
using sorvi::canvas::Pen;
using sorvi::canvas::PenStyle;
using sorvi::platform::qt::QPainterCanvas;

namespace {

// Paints on a white RGB32 image through a QPainterCanvas laid over a plain QPainter; the callback
// gets both so an expected image can be drawn with raw QPainter calls under the same conditions,
// and the painter is ended before the image is copied out so that all painting has reached it.
QImage Paint(int width, int height, const std::function<void(QPainter&, QPainterCanvas&)>& draw)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    draw(painter, canvas);
    painter.end();
    return image;
}

bool IsWhite(const QImage& image, int x, int y)
{
    // Exact comparison: RGB32 pixels come back with alpha 255, as qRgb makes them, so any tint or
    // antialiased edge counts as not white.
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// A context of one pixel per 0.1 mm, so that layout units are pixels.
LayoutDrawContext UnitContext(sorvi::canvas::Canvas& canvas)
{
    LayoutDrawContext c;
    c.canvas = &canvas;
    // 254 pixels per inch of 25.4 mm makes 10 pixels per mm, so one layout unit of 0.1 mm is one
    // pixel when the scale is 1.
    c.pixelsPerInchX = c.pixelsPerInchY = 254;
    c.scaleX = c.scaleY = 1.0;
    return c;
}

} // namespace

// The rectangle (10, 10, 20, 15) paints columns 10 to 19 and rows 10 to 14: its right and bottom
// edges are left out, and the outline lies on the outermost covered pixels.
TEST(QPainterCanvas, RectanglesCoverLeftToRightLessOne)
{
    const QImage image = Paint(100, 100, [](QPainter&, QPainterCanvas& c) {
        c.SetPen(Pen{1, PenStyle::Solid, 0x000000});
        c.SetBrush(Brush{true, 0x0000FF}); // red
        c.Rectangle({10, 10, 20, 15});
        c.SetBrush(Brush{});
        c.RoundRect({30, 30, 70, 60}, 16, 16);
    });
    for (int x = 10; x < 20; ++x) {
        EXPECT_EQ(image.pixel(x, 10), qRgb(0, 0, 0)) << x;
        EXPECT_EQ(image.pixel(x, 14), qRgb(0, 0, 0)) << x;
        EXPECT_TRUE(IsWhite(image, x, 15)) << x;
        EXPECT_TRUE(IsWhite(image, x, 9)) << x;
    }
    for (int y = 10; y < 15; ++y) {
        EXPECT_EQ(image.pixel(19, y), qRgb(0, 0, 0)) << y;
        EXPECT_TRUE(IsWhite(image, 20, y)) << y;
        EXPECT_TRUE(IsWhite(image, 9, y)) << y;
    }
    // The brush of 0x0000FF paints pure red, so canvas colours carry red in their lowest byte.
    EXPECT_EQ(image.pixel(15, 12), qRgb(255, 0, 0));
    // The rounded rectangle: straight edges on its outer pixels, corners cut
    // by the ellipse's quarter (radius 8), hollow inside.
    EXPECT_EQ(image.pixel(50, 30), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(50, 59), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(30, 45), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(69, 45), qRgb(0, 0, 0));
    EXPECT_TRUE(IsWhite(image, 50, 60));
    EXPECT_TRUE(IsWhite(image, 70, 45));
    // (30, 30) and (31, 31) lie outside the corner's quarter ellipse, so they stay white though
    // they are inside the bounding rectangle.
    EXPECT_TRUE(IsWhite(image, 30, 30));
    EXPECT_TRUE(IsWhite(image, 31, 31));
    EXPECT_TRUE(IsWhite(image, 50, 45));
}

TEST(QPainterCanvas, DashedPensKeepTheirDashesAtEveryWidth)
{
    // Each width is painted on a fresh image; the dark count on row 20 must fall between 100 and
    // 280 of the 300 pixels, so dashes are neither lost nor run together.
    for (const int width : {1, 3, 6}) {
        const QImage image = Paint(300, 40, [&](QPainter&, QPainterCanvas& c) {
            c.SetPen(Pen{width, PenStyle::Dash, 0x000000});
            c.Line({0, 20}, {299, 20});
        });
        int dark = 0;
        for (int x = 0; x < 300; ++x)
            dark += IsWhite(image, x, 20) ? 0 : 1;
        EXPECT_GT(dark, 100) << width;
        EXPECT_LT(dark, 280) << width; // gaps remain
        // The pen is as wide as asked.
        int rows = 0;
        // Column 2 lies in the first dash, which starts where the line starts, so the dark rows
        // there give the pen's thickness.
        for (int y = 0; y < 40; ++y)
            rows += IsWhite(image, 2, y) ? 0 : 1;
        EXPECT_EQ(rows, width);
    }
}

// The layout draws at d = 2, halving coordinates: the top-left corner (200, 100) lands on (100,
// 50); the expected image puts its baseline one ascent below y = 50 so both texts share the same
// top.
TEST(QPainterCanvas, TextOfALayoutFaceIsItsIpaFontAtThePixelHeightByItsTopLeftCorner)
{
    // "ABC" in 「ＭＳ 明朝」 of size 100 at d = 2: IPAMincho 17 pixels high,
    // drawn by the top-left corner (200, 100) / 2.
    const QImage drawn = Paint(300, 120, [](QPainter&, QPainterCanvas& c) {
        EstimFormData o;
        o.Clear();
        o.live = 1;
        o.SetText("ABC");
        o.SetFontName("ＭＳ 明朝"_sj);
        o.fontSize = 100;
        o.SetBounds({200, 100, 600, 200});
        LayoutHeader h;
        h.Init();
        o.Draw(ScreenDrawContext(&c, 2, h), false);
    });
    const QImage expected = Paint(300, 120, [](QPainter& p, QPainterCanvas&) {
        QFont font("IPAMincho");
        font.setPixelSize(17);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(100, 50 + QFontMetrics(font).ascent()), "ABC");
    });
    EXPECT_EQ(drawn, expected);
    // Outside the exact comparison, the dark pixels must lie in rows 50 to 66, the 17-pixel band
    // below the top corner.
    int top = 120;
    int bottom = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 300; ++x)
            if (!IsWhite(drawn, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GE(top, 50);
    EXPECT_LT(bottom, 50 + 17);
}

TEST(QPainterCanvas, TheByte5CIsShownAsTheYenSign)
{
    const sorvi::canvas::Font font{"ＭＳ 明朝"_sj, 24};
    const auto text = [&](const char* cp932) {
        return Paint(200, 40, [&](QPainter&, QPainterCanvas& c) {
            c.SetFont(font);
            c.Text({5, 5}, cp932);
        });
    };
    // The expected image draws a real yen sign with the same converted font, so equality shows
    // that the backslash byte is turned into that sign; the slash case shows the comparison is not
    // met by any text.
    const QImage yen = Paint(200, 40, [&](QPainter& p, QPainterCanvas&) {
        const QFont f = sorvi::platform::qt::CanvasFont(font);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPoint(5, 5 + QFontMetrics(f).ascent()), QString::fromUtf8(u8"\u00A512,345"));
    });
    EXPECT_EQ(text("\\12,345"), yen);
    EXPECT_NE(text("/12,345"), yen);
}

// Each two-by-two picture is stretched to 40 by 40, so every source pixel becomes a 20-pixel
// block; the first and last pixel of each block are checked, e.g. qx = 1, qy = 0 gives (40, 20)
// and (59, 39), both green.
TEST(QPainterCanvas, PicturesOfEveryDepthAreStretchedIntoTheirRectangles)
{
    // Two by two pictures: red, green / blue, white (1 bit: black, white /
    // white, black), stretched into (20, 20) - (60, 60).
    const std::vector<pdftest::Bgr> palette = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    const std::uint32_t colours24[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
    struct Case {
        int bitCount;
        std::vector<std::uint8_t> file;
        // Indexed [row][column], as the checks read them with [qy][qx].
        QRgb quadrants[2][2];
    };
    const Case cases[] = {
        {1,
         pdftest::BuildBitmapFile(2, 2, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int y) { return (x + y) % 2u; }),
         {{qRgb(0, 0, 0), qRgb(255, 255, 255)}, {qRgb(255, 255, 255), qRgb(0, 0, 0)}}},
        {8,
         pdftest::BuildBitmapFile(2, 2, 8, palette, [](int x, int y) { return static_cast<std::uint32_t>(y * 2 + x); }),
         {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 255)}}},
        {24,
         pdftest::BuildBitmapFile(2, 2, 24, {}, [&](int x, int y) { return colours24[y][x]; }),
         {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 255)}}},
    };
    for (const Case& c : cases) {
        const QImage image = Paint(80, 80, [&](QPainter&, QPainterCanvas& canvas) {
            EstimFormData o;
            o.Clear();
            o.live = 1;
            o.kind = LayoutObjectKind::Bitmap;
            o.SetBounds({20, 20, 60, 60});
            o.SetPicture(c.file);
            o.Draw(UnitContext(canvas), false);
        });
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx) {
                EXPECT_EQ(image.pixel(20 + 20 * qx, 20 + 20 * qy), c.quadrants[qy][qx]) << c.bitCount;
                EXPECT_EQ(image.pixel(39 + 20 * qx, 39 + 20 * qy), c.quadrants[qy][qx]) << c.bitCount;
            }
        // Nothing outside the rectangle; the corners are painted.
        for (const QPoint p : {QPoint(19, 40), QPoint(60, 40), QPoint(40, 19), QPoint(40, 60)})
            EXPECT_EQ(image.pixel(p), qRgb(255, 255, 255)) << c.bitCount << " " << p.x() << "," << p.y();
    }
}

TEST(QPainterCanvas, MeasuresWithTheFontOfTheDevice)
{
    // The image is never filled: only measuring is done on it.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    const sorvi::canvas::Font font{"ＭＳ ゴシック"_sj, 20};
    canvas.SetFont(font);
    // The metrics are built for the image, so the canvas must measure at the resolution of the
    // device it paints on and not at the screen's.
    const QFontMetrics metrics(sorvi::platform::qt::CanvasFont(font), &image);
    EXPECT_EQ(canvas.MeasureText("ABCD").width, metrics.horizontalAdvance("ABCD"));
    EXPECT_EQ(canvas.MeasureText("ABCD").height, metrics.height());
    // IPAGothic is monospaced: a double-byte character is two single ones wide.
    EXPECT_EQ(canvas.MeasureText("見"_sj).width, canvas.MeasureText("AB").width);
}

TEST(QPainterCanvas, FontsGoThroughTheSubstitutionTableAndKeepAValidHeight)
{
    // The three trues turn on bold, italic and underline; a size of 0 still becomes a pixel size
    // of 1, since Qt takes only positive sizes.
    const QFont mincho = sorvi::platform::qt::CanvasFont({"ＭＳ Ｐ明朝"_sj, 0, true, true, true});
    EXPECT_EQ(mincho.family(), "IPAPMincho");
    EXPECT_EQ(mincho.pixelSize(), 1);
    EXPECT_TRUE(mincho.bold());
    EXPECT_TRUE(mincho.italic());
    EXPECT_TRUE(mincho.underline());
    // A name missing from the substitution table passes through unchanged.
    EXPECT_EQ(sorvi::platform::qt::CanvasFont({"DejaVu Sans", 30}).family(), "DejaVu Sans");
}

// The programs set the font configuration's language to Japanese, and the
// list of families then names the IPA fonts in Japanese ("IPA明朝"); the
// logical names are offered all the same.
TEST(QPainterCanvas, TheLogicalNamesStayUnderAJapaneseFontLanguage)
{
    ::setenv("FC_LANG", "ja", 1);
    // Asked first, as the designer does: nothing has read the list of
    // families before.
    const std::vector<std::string> faces = sorvi::platform::qt::DesignerFaceNames();
    // The Japanese family name appears only when the font configuration was read after FC_LANG was
    // set; otherwise nothing here can be tested.
    if (!QFontDatabase::families().contains(QString::fromUtf16(u"IPA明朝")))
        GTEST_SKIP() << "the font configuration was read before the language was set";
    const auto table = sorvi::canvas::FontSubstitutes();
    // Every logical name of the table must come first, in the table's order, even when the
    // families are listed under Japanese names.
    ASSERT_GE(faces.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(faces[i], table[i].logicalName);
}

TEST(QPainterCanvas, TheDesignerOffersTheLogicalNamesFirstThenJapaneseFamilies)
{
    const std::vector<std::string> faces = sorvi::platform::qt::DesignerFaceNames();
    ASSERT_GE(faces.size(), 4u); // the IPA fonts are installed
    const auto table = sorvi::canvas::FontSubstitutes();
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(faces[i], table[i].logicalName);
    for (const std::string& face : faces) {
        // Every offered name is at most 39 bytes long and carries neither '@' nor '$'.
        EXPECT_LE(face.size(), 39u) << face;
        EXPECT_EQ(face.find('@'), std::string::npos) << face;
        EXPECT_EQ(face.find('$'), std::string::npos) << face;
    }
    // IPAMincho is looked for only after the first four entries, so it is offered as a real family
    // and not only through a logical name.
    EXPECT_NE(std::find(faces.begin() + 4, faces.end(), "IPAMincho"), faces.end());
}
