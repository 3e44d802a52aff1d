// Preview pages painted into offscreen images, as the preview window shows
// them.
#include "common/canvas/FontSubstitution.h"
#include "platform/qt/QPainterCanvas.h"
#include "tests/printing/engine/EngineTestSupport.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace sorvi::sjis_literal;
using sorvi::platform::qt::QPainterCanvas;
using sorvi::test::EngineTest;

namespace {

constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// The page painted into a box of the size on a grey image; `after` draws
// more with the same painter.
QImage PaintPage(PrinterManager& engine, int width, int height, int page,
                 const std::function<void(QPainter&)>& after = {})
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kGrey);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    engine.PaintPreviewPage(canvas, width, height, page);
    if (after)
        after(painter);
    painter.end();
    return image;
}

struct Pixel {
    int x;
    int y;
    QRgb colour;
};

void ExpectPixels(const QImage& image, std::initializer_list<Pixel> pixels)
{
    for (const Pixel& p : pixels)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

} // namespace

TEST_F(EngineTest, ThePreviewFitsThePaperIntoTheBoxWithTenPixelsOnTheFittedSide)
{
    // Landscape paper of 4800 x 3300 in a tall box: fitted by width,
    // 261 pixels high from row 169.
    BeginListJob(1);
    engine_->PrintText(100, 0, "x");
    engine_->EndPage();
    ASSERT_EQ(engine_->EndJob(), 1);
    const QImage tall = PaintPage(*engine_, 400, 600, 0);
    ExpectPixels(tall, {{5, 300, kGrey},
                        {10, 300, kBlack},
                        {389, 300, kBlack},
                        {394, 300, kGrey},
                        {200, 160, kGrey},
                        {200, 169, kBlack},
                        {200, 429, kBlack},
                        {200, 440, kGrey},
                        {100, 300, kWhite}});

    // A4 portrait of the printer-less device in a wide box: fitted by
    // height, 268 pixels wide from column 266.
    PrinterManager portrait(ui_, std::make_shared<sorvi::canvas::PaperPageDevice>());
    ASSERT_EQ(portrait.BeginJobTo("p", sorvi::printing::kPreviewMode), 1);
    portrait.BeginPageCanvas();
    portrait.EndPageNow();
    ASSERT_EQ(portrait.EndJob(), 1);
    const QImage wide = PaintPage(portrait, 800, 400, 0);
    ExpectPixels(wide, {{400, 5, kGrey},
                        {400, 10, kBlack},
                        {400, 389, kBlack},
                        {400, 395, kGrey},
                        {260, 200, kGrey},
                        {266, 200, kBlack},
                        {533, 200, kBlack},
                        {540, 200, kGrey},
                        {400, 200, kWhite}});
}

TEST_F(EngineTest, ARecordedPageShowsItsTextInMinchoAndTheByte5CAsTheYenSign)
{
    BeginListJob(1);
    engine_->PrintText(1, 0, "\\12,345-");
    engine_->EndPage();
    engine_->PrintText(1, 0, "");
    engine_->EndPage();
    ASSERT_EQ(engine_->EndJob(), 1);

    // Scale 1980 / 4800: the paper from row 819, the printable area 60
    // paper pixels in (column 34, row 843); glyphs of 26 pixels give a font
    // of 52 pixels, 21 in the box.
    const int left = 34;
    const int top = 843;
    const sorvi::canvas::Font font{.face = "ＭＳ 明朝"_sj, .pixelHeight = 21};
    EXPECT_EQ(QFontInfo(sorvi::platform::qt::CanvasFont(font)).family(), "IPAMincho");

    const QImage page = PaintPage(*engine_, 2000, 3000, 0);
    // Every dark pixel right of the text's start, inside the paper's
    // outline (rows 819 and 2179), lies in the rows of the text.
    int darkRows = 0;
    for (int y = 820; y < 2179; ++y)
        for (int x = left; x < left + 200; ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                EXPECT_GE(y, top);
                EXPECT_LT(y, top + 21);
                ++darkRows;
                break;
            }
    EXPECT_GT(darkRows, 8);

    const auto drawnWith = [&](const QString& text) {
        return PaintPage(*engine_, 2000, 3000, 1, [&](QPainter& painter) {
            painter.setFont(sorvi::platform::qt::CanvasFont(font));
            painter.setPen(Qt::black);
            painter.drawText(QPoint(left, top + QFontMetrics(painter.font()).ascent()), text);
        });
    };
    EXPECT_EQ(page, drawnWith(QString::fromUtf8(u8"¥12,345-")));
    EXPECT_NE(page, drawnWith(QStringLiteral("\\12,345-")));
}
