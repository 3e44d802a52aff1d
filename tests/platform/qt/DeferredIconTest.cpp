/*
 * Tests DeferredIcon, a QIcon whose picture comes from a function: the function does not run when
 * the icon is made or copied, runs once when a pixmap is first asked for, and is not run again for
 * detached copies. The icon then answers sizes, pixmaps and painting exactly as a QIcon made from
 * the same pixmap, in every mode, state, size and device pixel ratio tried.
 */
#include "platform/qt/DeferredIcon.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using sorvi::platform::qt::DeferredIcon;

// A picture with transparent corners, colours and text, as the toolbar's
// icons are, so that the disabled and selected looks differ from it.
QPixmap DrawTile()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x7d, 0x32));
    p.drawRoundedRect(0, 0, 16, 16, 3, 3);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    return pixmap;
}

QImage Pixels(const QPixmap& pixmap)
{
    // Both sides are converted to one format so that QImage equality compares pixels and not the
    // storage format each pixmap happened to use.
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    // The icon is painted over opaque yellow, so any difference in position, scaling or
    // transparency shows in the compared pixels.
    image.fill(Qt::yellow);
    QPainter p(&image);
    icon.paint(&p, rect, Qt::AlignCenter, mode, state);
    return image;
}

TEST(DeferredIcon, DrawsNothingUntilShownAndThenOnceForAllItsCopies)
{
    int draws = 0;
    // The count shows how many times the picture was drawn.
    const QIcon icon = DeferredIcon([&draws] {
        ++draws;
        return DrawTile();
    });
    QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(copy.pixmap(16, 16).isNull());
    EXPECT_EQ(draws, 1);
    // A changed copy has an engine of its own, cloned from the drawn one.
    copy.detach();
    EXPECT_FALSE(copy.pixmap(8, 8, QIcon::Disabled).isNull());
    EXPECT_FALSE(icon.pixmap(24, 24, QIcon::Selected, QIcon::On).isNull());
    EXPECT_EQ(draws, 1);
}

TEST(DeferredIcon, AnswersAsAnIconMadeOfTheSamePicture)
{
    const QPixmap tile = DrawTile();
    const QIcon reference(tile);
    const QIcon deferred = DeferredIcon([tile] { return tile; });
    // The sizes include smaller, larger, non-square and 1x1 requests, so the scaling and aspect
    // choices are compared as well.
    const QSize sizes[] = {{16, 16}, {8, 8}, {12, 20}, {24, 24}, {32, 16}, {1, 1}};
    const qreal ratios[] = {1.0, 1.5, 2.0};
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " state " << state);
            EXPECT_EQ(deferred.availableSizes(mode, state), reference.availableSizes(mode, state));
            for (const QSize& size : sizes) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
                EXPECT_EQ(deferred.actualSize(size, mode, state), reference.actualSize(size, mode, state));
                for (const qreal ratio : ratios) {
                    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
                    const QPixmap got = deferred.pixmap(size, ratio, mode, state);
                    const QPixmap want = reference.pixmap(size, ratio, mode, state);
                    EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
                    EXPECT_EQ(Pixels(got), Pixels(want));
                }
                // The rectangle is set off from the corner so that the icon's alignment inside it
                // is compared too.
                const QRect rect(QPoint(3, 2), size);
                EXPECT_EQ(Painted(deferred, rect, mode, state), Painted(reference, rect, mode, state));
            }
        }
    }
}

} // namespace
