// The chart window as a person sees it (offscreen): its pages drawn with
// their bars, lines and pie in the series' colours and Japanese captions,
// the toolbar and the paging buttons working on the model, the close that
// empties it and the placement kept for the next start.
#include "shell/qt/charts/SorviChartForm.h"
#include "shell/qt/ChartWindowHosting.h"

#include "shell/dialogs/ChartModel.h"
#include "shell/startup/Placement.h"
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "platform/qt/QtText.h"
#include "common/text/SjisLiteral.h"

#include <QAction>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QChartView>
#include <QGuiApplication>
#include <QImage>
#include <QLineSeries>
#include <QPieSeries>
#include <QRawFont>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace sorvi::dialogs;
using sorvi::platform::qt::ToQString;
using sorvi::startup::WindowPlacement;

namespace {

// Twelve rows with the names of the estimate journey.
ChartSource TwelveChartRows()
{
    // Row i (from 0) holds its name and three values: 80000+1000i, 90000+1000i and 100000+1000i.
    // Row 12 (i = 11) thus ends in 111000, which the comparison test expects as Series3's last
    // value.
    ChartSource source;
    // With this set to 0, the pie test below expects each row's first value (80000 for row 1) as
    // its slice.
    source.lastInputScreen = 0;
    for (int i = 0; i < 12; ++i)
        source.rows.push_back({"工事項目"_sj + std::to_string(i + 1), fixed::FromUnits(80000 + 1000 * i),
                               fixed::FromUnits(90000 + 1000 * i), fixed::FromUnits(100000 + 1000 * i)});
    return source;
}

// Some installed font has a glyph for the character.
bool ChartGlyph(const QFont& font, char32_t c)
{
    // The form's own font is asked first. Otherwise any installed Japanese family with the glyph
    // is enough, since drawing falls back to such a family when the form's font lacks a character.
    if (QFontMetrics(font).inFontUcs4(c))
        return true;
    // The static list is filled once, on the first call, and reused by every later call in the
    // process.
    static const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : families)
        if (QRawFont::fromFont(QFont(family)).supportsCharacter(c))
            return true;
    // This is false only when neither the form's font nor any Japanese family has the glyph.
    return false;
}

// Pixels of about the colour in the image.
int PixelsOf(const QImage& image, QColor colour)
{
    // Every pixel of the image is visited, so the count covers bars, lines, legend marks and
    // toolbar alike.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when the summed per-channel distance is under 24, so antialiased or
            // slightly shaded pixels still match. For example, (250, 3, 2) against pure red gives
            // 5 + 3 + 2 = 10 and is counted.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                24)
                ++count;
        }
    return count;
}

// Each test gets a fresh model_ and a host built on it. model_ is declared first, so it exists
// before host_ takes it and outlives host_ on destruction.
class SorviChartWidgetTest : public sorvi::test::SettingsTestEnvironment {
protected:
    // The window's grab, kept in $SORVI_DIALOG_GRABS when it is set.
    QImage Grab(TSorviChart& form, const char* name)
    {
        // Pending layout and paint events run first, so the grab shows the current page rather
        // than a stale one.
        QCoreApplication::processEvents();
        QImage image = form.grab().toImage();
        // An image is saved only when the variable is non-empty, as <folder>/<name>.png. Otherwise
        // it is only returned.
        if (const QByteArray folder = qgetenv("SORVI_DIALOG_GRABS"); !folder.isEmpty())
            image.save(QString::fromUtf8(folder) + "/" + name + ".png");
        return image;
    }
    // The rows whose places lie within the bottom axis's range.
    static std::pair<int, int> ShownRows(QValueAxis* axis)
    {
        // Rounding the minimum up and the maximum down keeps only rows whose integer places lie
        // inside the range. For example, a range from 4.5 to 13.5 gives {5, 13}.
        return {static_cast<int>(std::ceil(axis->min())), static_cast<int>(std::floor(axis->max()))};
    }

    ChartModel model_;
    // This is built from model_ in its initialiser, so each TSorviChart below is constructed on
    // the same host and model.
    std::unique_ptr<sorvi::shellqt::ChartWindowHost> host_ = sorvi::shellqt::MakeChartWindowHost(model_);
};

TEST_F(SorviChartWidgetTest, HostileStoredCornersStillOpenTheWindowWhollyOnTheScreen)
{
    // These limits feed the cases below, where widths computed as right minus left would overflow
    // a 32-bit int.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The primary screen's available area, without panels, is the bound every placed window must
    // stay inside.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        std::int32_t left, top, right, bottom;
        const char* what;
    };
    // The cases are a rectangle far off every screen, one whose width (kMax + 129) overflows int,
    // the widest possible corners, and corners given right-before-left and bottom-before-top.
    const Case cases[] = {
        {30000, 30000, 30600, 30400, "far off every screen"},
        {-129, 0, kMax, 400, "right at the largest int"},
        {kMin, kMin, kMax, kMax, "the widest corners"},
        {kMax, kMax, kMin, kMin, "corners the wrong way round"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowPlacement stored;
        stored.left = c.left;
        stored.top = c.top;
        stored.right = c.right;
        stored.bottom = c.bottom;
        // The placement is stored under the same key that the form reads and that
        // LoadWindowPlacement("SorviChart") reads back in the Escape test.
        ASSERT_TRUE(sorvi::startup::SaveWindowPlacement("SorviChart", stored));
        // The form is only constructed, not shown, so the checked geometry is what the form sets
        // up from the stored placement.
        TSorviChart form(*host_);
        // contains() requires the whole rectangle inside the work area, not just an overlap.
        EXPECT_TRUE(work.contains(form.geometry()))
            << form.geometry().x() << ' ' << form.geometry().y() << ' ' << form.width() << 'x' << form.height();
    }
}

} // namespace

TEST_F(SorviChartWidgetTest, PagesShowTheirSeriesCaptionsAndControls)
{
    const ChartSource source = TwelveChartRows();
    // The model is filled before the form is built, and Refresh then loads it into the series.
    model_.FillCompareChart(&source);
    TSorviChart form(*host_);
    form.Refresh();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The comparison: ten of the twelve rows, "≪" on, "≫" off.
    EXPECT_EQ(form.windowTitle(), ToQString("予算/見積比較グラフ"_sj));
    // Across these tests the pages sit at index 0 for the comparison, 1 for profit and 2 for the
    // pie.
    EXPECT_EQ(form.Notebook1->currentIndex(), 0);
    EXPECT_TRUE(form.Action2->isChecked());
    EXPECT_FALSE(form.Action1->isChecked());
    // Series1 holds one value per row, so all twelve rows are loaded even though only ten are in
    // view.
    EXPECT_EQ(form.Series1->count(), 12);
    EXPECT_EQ(form.Series3->at(11), 111000);
    EXPECT_EQ(form.Series6->count(), 12);
    // The ratio line's first point is 80: row 1's 80000 as a percentage of its 100000.
    EXPECT_EQ(form.Series6->at(0).y(), 80);
    // Rows 0 to 9 are in view, leaving rows 10 and 11 to be reached by paging.
    EXPECT_EQ(ShownRows(form.BottomAxis(ChartPage::Compare)), (std::pair{0, 9}));
    // Here the Left button pages toward later rows, so it is enabled while rows lie beyond the
    // view.
    EXPECT_TRUE(form.Chart1LeftScrollBtn->isEnabled());
    EXPECT_FALSE(form.Chart1RightScrollBtn->isEnabled());
    // The cast relies on the comparison's bottom axis being a QCategoryAxis, with one category
    // label per row.
    const auto labels = static_cast<QCategoryAxis*>(form.BottomAxis(ChartPage::Compare))->categoriesLabels();
    ASSERT_EQ(labels.size(), 12);
    // startsWith allows text to follow the row's name in the label.
    EXPECT_TRUE(labels[0].startsWith(ToQString("工事項目1"_sj)));
    QImage compare = Grab(form, "SorviChart-compare");
    // Bars need over 200 matching pixels. The thinner ratio lines below need only over 50.
    EXPECT_GT(PixelsOf(compare, QColor(255, 0, 0)), 200) << "budget bars";
    EXPECT_GT(PixelsOf(compare, QColor(0, 255, 64)), 200) << "standard estimate bars";
    EXPECT_GT(PixelsOf(compare, QColor(0, 0, 255)), 200) << "submitted estimate bars";
    EXPECT_GT(PixelsOf(compare, QColor(255, 0, 255)), 50) << "cost ratio line";

    QTest::mouseClick(form.Chart1LeftScrollBtn, Qt::LeftButton);
    // Half a span later, from 4.5: the bar of row 4 would stand cut in half
    // at the edge and is not shown.
    EXPECT_EQ(ShownRows(form.BottomAxis(ChartPage::Compare)), (std::pair{5, 13}));
    // Once the last row is in view, Left is disabled and Right re-enabled for paging back.
    EXPECT_FALSE(form.Chart1LeftScrollBtn->isEnabled());
    EXPECT_TRUE(form.Chart1RightScrollBtn->isEnabled());
    Grab(form, "SorviChart-compare-later");

    // The toolbar's pie: the execution budget after the budget screen.
    form.ToolBar1->widgetForAction(form.Action1)->setFocus();
    // Action1 is reached through the toolbar's own button, so the click goes through the toolbar
    // as a user's would.
    QTest::mouseClick(form.ToolBar1->widgetForAction(form.Action1), Qt::LeftButton);
    EXPECT_EQ(form.Notebook1->currentIndex(), 2);
    EXPECT_TRUE(form.Action1->isChecked());
    EXPECT_FALSE(form.Action2->isChecked());
    EXPECT_EQ(form.windowTitle(), ToQString("構成比 [実行予算]"_sj));
    EXPECT_EQ(form.Chart3->title(), ToQString("構成比 [実行予算]"_sj));
    ASSERT_EQ(form.PieSeries1->count(), 12);
    // The first slice is row 1's first value, 80000.
    EXPECT_EQ(form.PieSeries1->slices()[0]->value(), 80000);
    // The label starts with the row's name and a space, and more text may follow.
    EXPECT_TRUE(form.PieSeries1->slices()[0]->label().startsWith(ToQString("工事項目1 "_sj)));
    Grab(form, "SorviChart-pie");

    // The profit page from the toolbar: all twelve rows fit.
    QTest::mouseClick(form.ToolBar1->widgetForAction(form.Action3), Qt::LeftButton);
    EXPECT_EQ(form.Notebook1->currentIndex(), 1);
    EXPECT_EQ(form.windowTitle(), ToQString("利益金額グラフ"_sj));
    // Row 1's profit, 100000 − 80000 = 20000, is its first bar.
    EXPECT_EQ(form.Series4->at(0), 20000);
    // The profit ratio is 20000 / 100000 = 20 percent.
    EXPECT_EQ(form.Series5->at(0).y(), 20);
    // All twelve rows fit on the profit page, so both paging buttons are disabled.
    EXPECT_EQ(ShownRows(form.BottomAxis(ChartPage::Profit)), (std::pair{0, 11}));
    EXPECT_FALSE(form.Chart2LeftScrollBtn->isEnabled());
    EXPECT_FALSE(form.Chart2RightScrollBtn->isEnabled());
    QImage profit = Grab(form, "SorviChart-profit");
    EXPECT_GT(PixelsOf(profit, QColor(0, 255, 255)), 200) << "profit bars";
    EXPECT_GT(PixelsOf(profit, QColor(0, 128, 255)), 50) << "profit ratio line";

    // Every Japanese text of the window has a glyph.
    QStringList texts{form.windowTitle()};
    // Each action adds both its text and its tooltip.
    for (QAction* action : {form.Action1, form.Action2, form.Action3, form.ActionCancel})
        texts << action->text() << action->toolTip();
    for (QBarSet* set : {form.Series1, form.Series2, form.Series3, form.Series4})
        texts << set->label();
    texts << form.Series5->name() << form.Series6->name() << form.Chart1LeftScrollBtn->text()
          << form.Chart1RightScrollBtn->text() << labels;
    for (const QString& text : texts)
        for (const char32_t c : text.toUcs4()) {
            // Only code points from U+2000 upward are checked, which skips ASCII and Latin text.
            // U+200B and U+200C are skipped because they draw nothing.
            if (c >= 0x2000 && c != 0x200B && c != 0x200C) {
                // A failure names the character by its code point in hex.
                EXPECT_TRUE(ChartGlyph(form.font(), c)) << "U+" << std::hex << static_cast<unsigned>(c);
            }
        }
}

namespace {

// The bottom axis labels that the chart's scene draws.
QStringList ShownAxisLabels(QChartView& view, QCategoryAxis& axis)
{
    const QStringList categories = axis.categoriesLabels();
    QStringList shown;
    // Every item in the chart's scene is scanned, not only the axis, and text items are picked out
    // by dynamic_cast.
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        // A label counts only if it is visible and its text equals a category label exactly, so a
        // label the chart hid is treated as absent.
        if (text != nullptr && text->isVisible() && categories.contains(text->toPlainText()))
            shown << text->toPlainText();
    }
    return shown;
}

} // namespace

TEST_F(SorviChartWidgetTest, EveryBarInViewKeepsItsLabel)
{
    struct Case {
        ChartPage page;
        QSize size;
        int scrolls; // presses of the page's 「≪」 button
        int first;   // the rows whose bars stand wholly in view
        int last;
        const char* what;
    };
    // The profit page is tried at three window sizes and the comparison at two. One further case
    // pages the comparison once, after which rows 5 to 11 stand wholly in view.
    const Case cases[] = {
        {ChartPage::Profit, {800, 560}, 0, 0, 11, "the profit chart of twelve rows"},
        {ChartPage::Profit, {640, 480}, 0, 0, 11, "the profit chart in a smaller window"},
        {ChartPage::Profit, {1000, 700}, 0, 0, 11, "the profit chart in a larger window"},
        {ChartPage::Compare, {800, 560}, 0, 0, 9, "the comparison of the first ten rows"},
        {ChartPage::Compare, {640, 480}, 0, 0, 9, "the comparison in a smaller window"},
        {ChartPage::Compare, {800, 560}, 1, 5, 11, "the comparison paged to the later rows"},
    };
    // Names of the estimate journey's rows, short and long.
    const char* const names[] = {"仮設工事"_sj,     "土工事"_sj,   "地業工事"_sj,   "鉄筋工事"_sj,
                                 "コンクリート"_sj, "型枠工事"_sj, "鉄骨工事"_sj,   "組積工事"_sj,
                                 "防水工事"_sj,     "石工事"_sj,   "タイル工事"_sj, "木工事"_sj};
    // Row i gets 100000(i+1), 110000(i+1) and 120000(i+1) + 70000(i mod 3), so the third values
    // grow unevenly. For example, i = 2 gives 300000, 330000 and 500000.
    ChartSource journey;
    journey.lastInputScreen = 0;
    for (int i = 0; i < 12; ++i)
        journey.rows.push_back({names[i], fixed::FromUnits(100000 * (i + 1)), fixed::FromUnits(110000 * (i + 1)),
                                fixed::FromUnits(120000 * (i + 1) + 70000 * (i % 3))});
    const ChartSource numbered = TwelveChartRows();
    // Every case runs once with the numbered names and once with the journey's names, for twelve
    // runs in all.
    for (const ChartSource* source : std::initializer_list<const ChartSource*>{&numbered, &journey}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(source == &journey ? "the journey's names" : "numbered names");
            // Only the page under test is filled in the model.
            if (c.page == ChartPage::Profit)
                model_.FillProfitChart(source);
            else
                model_.FillCompareChart(source);
            TSorviChart form(*host_);
            // Refresh comes before resize and show, so the chart is laid out at the case's size
            // with its data already in place.
            form.Refresh();
            form.resize(c.size);
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
            // The Left button is the one that pages to later rows, as the comparison test shows.
            QToolButton* later = c.page == ChartPage::Profit ? form.Chart2LeftScrollBtn : form.Chart1LeftScrollBtn;
            for (int i = 0; i < c.scrolls; ++i)
                QTest::mouseClick(later, Qt::LeftButton);
            QChartView& view = c.page == ChartPage::Profit ? *form.Chart2View : *form.Chart1View;
            auto& axis = *static_cast<QCategoryAxis*>(form.BottomAxis(c.page));
            // Events are processed and the view grabbed so the scene has laid out and placed its
            // axis labels before they are read.
            QCoreApplication::processEvents();
            view.grab();
            const QStringList categories = axis.categoriesLabels();
            const QStringList shown = ShownAxisLabels(view, axis);
            // Only rows expected wholly in view are checked, and each must have its own label
            // drawn.
            for (int row = c.first; row <= c.last; ++row)
                EXPECT_TRUE(shown.contains(categories[row])) << "row " << row << " has no label";
            Grab(form, "SorviChart-labels");
            // The cancel action is triggered before the next run fills the model and builds a new
            // form.
            form.ActionCancel->trigger();
        }
    }
}

TEST_F(SorviChartWidgetTest, EscapeClosesEmptiesTheModelAndKeepsThePlacement)
{
    const ChartSource source = TwelveChartRows();
    {
        // The braces end this form's life before the stored placement is read back below.
        model_.FillProfitChart(&source);
        TSorviChart form(*host_);
        form.Refresh();
        // This size, 700 by 480, is what the stored corners must span afterwards.
        form.setGeometry(40, 50, 700, 480);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Escape closes the window as a rejected dialog.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        // The close empties both the model and the form's series, including the pie.
        EXPECT_FALSE(model_.HasSource());
        EXPECT_EQ(form.Series4->count(), 0);
        EXPECT_EQ(form.PieSeries1->count(), 0);
    }
    const std::optional<WindowPlacement> stored = sorvi::startup::LoadWindowPlacement("SorviChart");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->showState, WindowPlacement::kShowNormal);
    // The stored corners differ by exactly the window's width and height.
    EXPECT_EQ(stored->right - stored->left, 700);
    EXPECT_EQ(stored->bottom - stored->top, 480);

    // The next window opens where the last one was, and a maximised one
    // opens maximised.
    {
        TSorviChart form(*host_);
        // A new form, not yet shown, takes the stored position and size.
        EXPECT_EQ(form.geometry(), QRect(stored->left, stored->top, 700, 480));
        EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
    }
    WindowPlacement maximised = *stored;
    // The stored placement is rewritten as maximised, with the same corners.
    maximised.showState = WindowPlacement::kShowMaximised;
    ASSERT_TRUE(sorvi::startup::SaveWindowPlacement("SorviChart", maximised));
    TSorviChart form(*host_);
    // The maximised state is set from the constructor, before any show.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    model_.FillCompareChart(&source);
    form.Refresh();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.isMaximized());
    form.ActionCancel->trigger();
    // Closing the maximised window with cancel stores the maximised state again.
    EXPECT_EQ(sorvi::startup::LoadWindowPlacement("SorviChart")->showState, WindowPlacement::kShowMaximised);
}
