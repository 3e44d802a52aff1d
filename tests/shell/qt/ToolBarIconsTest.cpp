// The toolbars' icons draw their letters in the screen's font, which the
// program has open anyway: drawing them opens no font file of its own.
#include "shell/qt/QtMainActions.h"

#include "common/canvas/FontSubstitution.h"
#include "common/text/SjisLiteral.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using sorvi::commands::Action;

// The font files this process has mapped, from the system's map of its
// memory.
std::set<std::string> MappedFontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {"(no memory map)"};
    std::set<std::string> files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QByteArray lower = line.toLower();
        if (lower.endsWith(".ttf") || lower.endsWith(".otf") || lower.endsWith(".ttc") || lower.endsWith(".pfb"))
            files.insert(line.mid(line.indexOf('/')).toStdString());
    }
    return files;
}

TEST(ToolBarIcons, LettersAreDrawnInTheScreensFont)
{
    // The screen's text: its letters, digits and arrows, and kanji.
    QImage screen(200, 40, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&screen);
        QFont font(QString::fromStdString(sorvi::canvas::FontFamilyFor("ＭＳ ゴシック"_sj)));
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, 200, 40), Qt::AlignLeft, QStringLiteral("A1?\u2190\u65b0"));
    }
    const std::set<std::string> before = MappedFontFiles();

    int drawn = 0;
    for (int a = 0; a < sorvi::commands::kActionCount; ++a) {
        const QIcon icon = sorvi::shellqt::ActionIcon(static_cast<Action>(a));
        if (!icon.isNull() && !icon.pixmap(16, 16).isNull())
            ++drawn;
    }
    EXPECT_GT(drawn, 30);
    EXPECT_EQ(MappedFontFiles(), before);
}

} // namespace
