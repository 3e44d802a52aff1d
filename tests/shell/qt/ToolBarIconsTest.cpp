// The toolbars' icons draw their letters in the screen's font, which the
// program has open anyway: drawing them opens no font file of its own.
#include "shell/qt/QtMainActions.h"
#include "tests/support/qt/MappedFontFiles.h"

#include "common/canvas/FontSubstitution.h"
#include "common/text/SjisLiteral.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using sorvi::commands::Action;

// The font files this process has mapped, however often each.
std::set<std::string> MappedFontFileNames()
{
    std::set<std::string> files;
    for (const auto& [path, count] : sorvi::test::MappedFontFiles())
        files.insert(path);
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
    const std::set<std::string> before = MappedFontFileNames();

    int drawn = 0;
    for (int a = 0; a < sorvi::commands::kActionCount; ++a) {
        const QIcon icon = sorvi::shellqt::ActionIcon(static_cast<Action>(a));
        if (!icon.isNull() && !icon.pixmap(16, 16).isNull())
            ++drawn;
    }
    EXPECT_GT(drawn, 30);
    EXPECT_EQ(MappedFontFileNames(), before);
}

} // namespace
