// The thousands rules of the price screens on the window's pixels. An
// estimate of two items, 150000 and 1264000 (total 1414000), is opened in
// an estimate window in every screen font size on the execution budget
// screen, and in two on the standard estimate screen; the window's picture
// is taken at its scale (one, and one and a half in the second run CTest
// makes with QT_SCALE_FACTOR=1.5). Every number of the grid is compared
// with the same characters drawn by the screen's surface with nothing over
// them: where the window differs, a rule stands, and it may only stand on
// pixels the digits leave blank or nearly so; each thousands boundary of a
// number, and no other, shows a rule over the whole height of the text.
#include "shell/qt/EstimateForm.h"

#include "estimate/document/KojiEstim.h"
#include "platform/Services.h"
#include "screen/ScreenPalette.h"
#include "screen/WinManager.h"
#include "shell/qt/QtScreenSurface.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalWidgets.h"
#include "tests/support/qt/QtWait.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sorvi::test::ProcessEventsUntil;
using sorvi::test::Wait;

constexpr QRgb kRule = qRgb(192, 192, 192); // the thousands rules' silver
// A pixel at least this much of the way from the background to the text
// colour belongs to a digit's stroke; below it lies the antialiased fringe
// along a glyph's side.
constexpr double kStroke = 0.75;

QRgb ToQRgb(sorvi::screen::Rgb c)
{
    return qRgb(c.red, c.green, c.blue);
}

sorvi::screen::Rgb Palette(int index)
{
    return ScreenPalette[static_cast<std::size_t>(index >= 0 && index < 16 ? index : 0)];
}

// How far the pixel lies from the background towards the text colour, 0 to 1.
double Coverage(QRgb pixel, QRgb text, QRgb background)
{
    const auto channel = [](QRgb c, int i) { return i == 0 ? qRed(c) : i == 1 ? qGreen(c) : qBlue(c); };
    int span = 0;
    int from = 0;
    for (int i = 0; i < 3; ++i) {
        span = std::max(span, std::abs(channel(text, i) - channel(background, i)));
        from = std::max(from, std::abs(channel(pixel, i) - channel(background, i)));
    }
    return span == 0 ? 0.0 : static_cast<double>(from) / span;
}

// The characters of the screen around one number: the non-blank run that
// holds its digits, on its line, with the number's colours.
struct Number {
    int line0 = 0;
    int runFirst0 = 0; // the run's first column
    std::string run;
    int digitsFirst0 = 0; // the digits' first and last column
    int digitsLast0 = 0;
    QRgb text = 0;
    QRgb background = 0;
};

class ThousandsRulesWidget : public sorvi::estimate::test::EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        CreateScreenPens();
        KojiEstim estimate;
        sorvi::estimate::test::TreeBuilder tree(estimate);
        tree.Item(-1, 150000);
        tree.Item(-1, 1264000);
        tree.Finish();
        estimate.RecalculateAll();
        estimate.header.priorityMode = 1;
        for (int screen : {0, 2}) {
            estimate.header.lastInputScreen = screen;
            ASSERT_EQ(estimate.Save(Path(screen)), 1);
        }
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        EXPECT_TRUE(ProcessEventsUntil([this] { return area.subWindowList().isEmpty(); }, Wait));
        DeleteScreenPens();
        EstimateTest::TearDown();
    }

    fs::path Path(int screen) const { return temp.Path() / ("rules" + std::to_string(screen) + ".qzDat"); }

    // The numbers of four digits or more on the screen's lines.
    static std::vector<Number> Numbers(WinManager& screen)
    {
        std::vector<Number> numbers;
        for (int line0 = 0; line0 < screen.TextYLength; ++line0) {
            const std::string shown(screen.CellText(0, line0), static_cast<std::size_t>(screen.TextXLength));
            for (int at = 0; at < screen.TextXLength;) {
                if (shown[static_cast<std::size_t>(at)] < '0' || shown[static_cast<std::size_t>(at)] > '9') {
                    ++at;
                    continue;
                }
                int end = at;
                while (end < screen.TextXLength && shown[static_cast<std::size_t>(end)] >= '0' &&
                       shown[static_cast<std::size_t>(end)] <= '9')
                    ++end;
                if (end - at >= 4) {
                    Number n;
                    n.line0 = line0;
                    n.digitsFirst0 = at;
                    n.digitsLast0 = end - 1;
                    n.runFirst0 = at;
                    while (n.runFirst0 > 0 && shown[static_cast<std::size_t>(n.runFirst0 - 1)] != ' ')
                        --n.runFirst0;
                    int runEnd = end;
                    while (runEnd < screen.TextXLength && shown[static_cast<std::size_t>(runEnd)] != ' ')
                        ++runEnd;
                    n.run = shown.substr(static_cast<std::size_t>(n.runFirst0),
                                         static_cast<std::size_t>(runEnd - n.runFirst0));
                    const unsigned char* attr = screen.CellAttr(at, line0);
                    const std::size_t cell =
                        static_cast<std::size_t>(line0) * static_cast<std::size_t>(screen.TextXLength) +
                        static_cast<std::size_t>(at);
                    n.text = ToQRgb(Palette(attr[0]));
                    n.background = ToQRgb(Palette(attr[1] == 0xFF ? screen.BackMap[cell] : attr[1]));
                    numbers.push_back(n);
                }
                at = end;
            }
        }
        return numbers;
    }

    // The window's picture of the screen, in the window's own pixels: at
    // its scale, the screen's pixels scaled up.
    static QImage Shown(QWidget& form, const WinManager& screen)
    {
        QImage shot = form.grab(QRect(0, 0, screen.PixelWidth, screen.PixelHeight))
                          .toImage()
                          .convertToFormat(QImage::Format_RGB32);
        shot.setDevicePixelRatio(1.0);
        return shot;
    }

    // The numbers alone, drawn by a surface of the screen's font at their
    // cells and painted at the scale into a picture of the size.
    static QImage Digits(const WinManager& screen, int fontSize, const std::vector<Number>& numbers, double scale,
                         QSize size)
    {
        sorvi::shellqt::QtScreenSurface surface;
        surface.CreateScreenFont(2 * fontSize);
        surface.CreateBackBuffer(screen.PixelWidth, screen.PixelHeight);
        for (const Number& n : numbers) {
            surface.SetTextColour({static_cast<std::uint8_t>(qRed(n.text)), static_cast<std::uint8_t>(qGreen(n.text)),
                                   static_cast<std::uint8_t>(qBlue(n.text))});
            surface.SetTextBackground({static_cast<std::uint8_t>(qRed(n.background)),
                                       static_cast<std::uint8_t>(qGreen(n.background)),
                                       static_cast<std::uint8_t>(qBlue(n.background))});
            surface.DrawText(n.runFirst0 * screen.CharWidth, n.line0 * screen.LineHeight + screen.TextOffset, n.run,
                             true);
        }
        QImage drawn(size, QImage::Format_RGB32);
        drawn.setDevicePixelRatio(scale);
        drawn.fill(Qt::gray);
        QPainter painter(&drawn);
        surface.Paint(painter, QRegion(0, 0, screen.PixelWidth, screen.PixelHeight));
        painter.end();
        drawn.setDevicePixelRatio(1.0);
        return drawn;
    }

    // Checks the rules over each number; what is wrong is said in the
    // returned text, empty when all is right.
    static std::string RulesOverNumbers(const WinManager& screen, const std::vector<Number>& numbers,
                                        const QImage& shot, const QImage& digits, double scale)
    {
        std::ostringstream wrong;
        const int cw = screen.CharWidth;
        // The screen pixel a pixel of the picture shows.
        const auto source = [scale](int device) { return static_cast<int>(std::floor((device + 0.5) / scale)); };
        for (const Number& n : numbers) {
            const int top = n.line0 * screen.LineHeight + screen.TextOffset;
            const int bottom = top + 2 * screen.FontSize; // the text's band, exclusive
            std::vector<int> rows;
            for (int y = 0; y < shot.height(); ++y)
                if (source(y) >= top && source(y) < bottom)
                    rows.push_back(y);
            const std::string digits0 = n.run.substr(static_cast<std::size_t>(n.digitsFirst0 - n.runFirst0),
                                                     static_cast<std::size_t>(n.digitsLast0 - n.digitsFirst0 + 1));
            const std::string where = "\"" + digits0 + "\" on line " + std::to_string(n.line0 + 1);
            // Silver over the whole band, in each column of the picture
            // over the digits' cells.
            std::vector<int> ruled;
            for (int x = 0; x < shot.width(); ++x) {
                const int column0 = source(x) / cw;
                if (column0 < n.digitsFirst0 || column0 > n.digitsLast0)
                    continue;
                bool whole = true;
                for (const int y : rows) {
                    const QRgb seen = shot.pixel(x, y);
                    const QRgb alone = digits.pixel(x, y);
                    whole = whole && seen == kRule;
                    if (seen == alone)
                        continue;
                    if (seen != kRule) {
                        wrong << where << ": pixel " << x << "," << y << " differs from the digits drawn alone\n";
                        return wrong.str();
                    }
                    const double covered = Coverage(alone, n.text, n.background);
                    if (covered >= kStroke) {
                        wrong << where << ": the rule at pixel " << x << " (screen pixel " << source(x)
                              << ") covers a stroke of the digit '"
                              << n.run[static_cast<std::size_t>(column0 - n.runFirst0)] << "' ("
                              << static_cast<int>(covered * 100) << " % covered)\n";
                        return wrong.str();
                    }
                }
                if (whole && !rows.empty())
                    ruled.push_back(column0 * cw + cw / 2 < source(x) ? column0 + 1 : column0);
            }
            // Each boundary that leaves a multiple of three digits to its
            // right, and only those, has a rule beside it: a boundary is
            // told by the column on its right.
            for (int right0 = n.digitsFirst0 + 1; right0 <= n.digitsLast0; ++right0) {
                const bool thousands = (n.digitsLast0 + 1 - right0) % 3 == 0;
                const bool found = std::find(ruled.begin(), ruled.end(), right0) != ruled.end();
                if (thousands != found)
                    wrong << where << ": " << (thousands ? "no rule" : "a rule") << " before its digit "
                          << right0 - n.digitsFirst0 + 1 << "\n";
            }
        }
        return wrong.str();
    }

    sorvi::platform::ScopedRecordingServices services;
    sorvi::test::TempFolder temp{"thousands-rules"};
    sorvi::test::TempFolder config{"thousands-rules-config"};
    sorvi::test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
    QMdiArea area;
};

// At the scale of the windows' screen: one, or one and a half where CTest
// runs the test once more with QT_SCALE_FACTOR=1.5.
TEST_F(ThousandsRulesWidget, RulesStandBetweenTheDigitsAtEveryFontSize)
{
    area.show();
    struct Case {
        int screen;
        int fontSize;
    };
    std::vector<Case> cases;
    for (int fontSize = 6; fontSize <= 14; ++fontSize)
        cases.push_back({0, fontSize});
    cases.push_back({2, 7});
    cases.push_back({2, 12});
    for (const Case& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen) + ", font size " + std::to_string(c.fontSize));
        QPointer<TMDICEstim> form = new TMDICEstim(&area, Path(c.screen), 23, c.fontSize);
        ASSERT_TRUE(ProcessEventsUntil([&] { return form->ThreadReady(); }, Wait));
        const double scale = form->devicePixelRatioF();
        if (const QByteArray asked = qgetenv("QT_SCALE_FACTOR"); !asked.isEmpty()) {
            ASSERT_EQ(scale, asked.toDouble());
        }
        WinManager& screen = *form->TextScreen();
        const std::vector<Number> numbers = Numbers(screen);
        // The unit prices and amounts of both rows, and the total.
        std::vector<std::string> shown;
        for (const Number& n : numbers)
            shown.push_back(n.run);
        for (const char* expected : {"150000", "1264000", "1414000"})
            EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << expected;
        ASSERT_GE(numbers.size(), 5u);
        const QImage shot = Shown(*form, screen);
        const QImage digits = Digits(screen, c.fontSize, numbers, scale, shot.size());
        EXPECT_EQ(RulesOverNumbers(screen, numbers, shot, digits, scale), "") << "at " << scale;
        form->SubWindow()->close();
        ASSERT_TRUE(ProcessEventsUntil([&] { return form.isNull(); }, Wait));
    }
}

} // namespace
