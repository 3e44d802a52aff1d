/*
 * Builds the modal chart window with three stacked pages: two bar charts with a ratio line (budget
 * against estimates, and profit) and a pie chart. The toolbar and popup menu share four actions.
 * The page actions and scroll buttons first send a command to the host, then call Refresh, which
 * reads everything back from the model. Refresh rebuilds the series only when the model's revision
 * changed, but sets the bottom axes, the current page, the checks and the scroll buttons each
 * time. Closing by any route goes through done, which stores the placement and tells the host.
 */
#include "shell/qt/charts/SorviChartForm.h"

#include "shell/dialogs/ChartModel.h"
#include "common/text/SjisLiteral.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using sorvi::dialogs::ChartAxis;
using sorvi::dialogs::ChartPage;
using sorvi::dialogs::ChartSeries;
using sorvi::shellqt::ChartWindowHost;
using sorvi::startup::WindowPlacement;

namespace {

// The colours of the series (and of the profit page's right-axis grid).
const QColor kBudget(255, 0, 0);
const QColor kStandard(0, 255, 64);
const QColor kSubmitted(0, 0, 255);
const QColor kCostRatio(255, 0, 255);
const QColor kProfit(0, 255, 255);
const QColor kProfitRatio(0, 128, 255);
const QColor kRatioGrid(255, 128, 128);
const QColor kTeal(0, 128, 128);

QString Text(const ChartWindowHost& host, const char* cp932)
{
    return host.Text(cp932);
}

// The charts' texts are Japanese: the proportional gothic of the Japanese
// desktop, not whatever font the theme picks with a fallback per character.
QFont ChartFont(const ChartWindowHost& host, int pointSize = 9)
{
    // The face name goes to the host, which returns the family that face is drawn with.
    QFont font(host.FontFamily("ＭＳ Ｐゴシック"_sj));
    font.setPointSize(pointSize);
    return font;
}

void UseChartFonts(const ChartWindowHost& host, QChart* chart)
{
    // Titles are 11 point, the legend and axis labels 9. Only axes already on the chart get the
    // font, so this is called after the axes are added.
    chart->setTitleFont(ChartFont(host, 11));
    chart->legend()->setFont(ChartFont(host));
    for (QAbstractAxis* axis : chart->axes())
        axis->setLabelsFont(ChartFont(host));
}

// The icon of the close action: a tile as the main window's toolbars have.
QIcon CloseIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8e, 0x24, 0x4d));
    p.drawRoundedRect(0, 0, 16, 16, 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(4, 4, 12, 12);
    p.drawLine(12, 4, 4, 12);
    return QIcon(pixmap);
}

QAction* MakeAction(const ChartWindowHost& host, QObject* parent, const char* name, const char* caption,
                    const char* hint, const QIcon& icon)
{
    auto* action = new QAction(icon, Text(host, caption), parent);
    action->setObjectName(name);
    action->setToolTip(Text(host, hint));
    action->setStatusTip(Text(host, hint));
    return action;
}

// The common look of the three charts: a gradient from white at the bottom
// to teal at the top, the legend at the top, no title.
QChart* MakeChart()
{
    auto* chart = new QChart;
    // In ObjectMode the points are fractions of the chart's own rectangle: stop 0 lies at the
    // bottom edge (y = 1) and stop 1 at the top (y = 0).
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, kTeal);
    chart->setBackgroundBrush(gradient);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignTop);
    // White legend text sits on the teal top. The pie moves its legend to the left over the light
    // part and sets it back to black.
    chart->legend()->setLabelColor(Qt::white);
    return chart;
}

QBarSet* MakeBarSet(const ChartWindowHost& host, const char* title, const QColor& colour, bool marks)
{
    auto* set = new QBarSet(Text(host, title));
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    set->setLabelFont(ChartFont(host, 8));
    // Only the sets with marks show their values above the bars.
    set->setLabelColor(marks ? QColor(Qt::black) : QColor(Qt::transparent));
    return set;
}

QLineSeries* MakeLine(const ChartWindowHost& host, const char* title, const QColor& colour)
{
    auto* line = new QLineSeries;
    line->setName(Text(host, title));
    line->setPen(QPen(colour, 2));
    return line;
}

// Labels of the bottom axis must differ from one another: a row's label
// gets its index in invisible characters, so that rows of the same name keep
// a place each.
QString UniqueLabel(const ChartWindowHost& host, const std::string& cp932, int index)
{
    QString label = host.Text(cp932);
    do {
        // The index is written in binary, lowest bit first: a zero-width space for 0 and a
        // zero-width non-joiner for 1, at least one character. Index 0 gives ZWSP, 1 gives ZWNJ, 2
        // gives ZWSP ZWNJ, 3 gives ZWNJ ZWNJ, so two rows with the same name never share a label.
        label += QChar(index % 2 == 0 ? 0x200B : 0x200C);
        index /= 2;
    } while (index > 0);
    return label;
}

// The range shown for the model's axis: the rows from the first whole row
// at or after its minimum to the last at or before its maximum (at least
// one), each with its whole category, and a hair more on each side. So no
// bar stands cut in half at an edge, and the categories at the edges lie
// inside the plot: the chart hides the label of a category that reaches
// the plot's edge when the label is wider than the category, as a rotated
// name under a narrow bar is.
std::pair<double, double> ShownRange(const ChartAxis& axis)
{
    constexpr double kEdge = 0.02;
    // The 1e-9 allowance lets a value a rounding error past a whole row still count as that row.
    // For example, minimum 1.3 and maximum 4.8 give rows 2 to 4 and the range 1.48 to 4.52.
    // Minimum 1.3 and maximum 1.7 give first 2, while the maximum's floor is 1, so last is raised
    // to 2 and the range is 1.48 to 2.52.
    const double first = std::ceil(axis.minimum - 1e-9);
    const double last = std::max(std::floor(axis.maximum + 1e-9), first);
    return {first - 0.5 - kEdge, last + 0.5 + kEdge};
}

void FillBars(QBarSet* set, const ChartSeries& series)
{
    // The set is emptied and refilled rather than replaced, so it keeps its colour, label settings
    // and place in the bar series.
    set->remove(0, set->count());
    QList<qreal> values;
    values.reserve(static_cast<qsizetype>(series.size()));
    for (const auto& point : series)
        values << point.value;
    set->append(values);
}

// A value axis over the series' values and 0, in round steps; a little
// room above the highest bar for its mark.
void FitValueAxis(QValueAxis* axis, std::initializer_list<const ChartSeries*> series, double headroom)
{
    // Both ends start at 0, so the axis always includes 0. Values 100 to 500 with headroom 0.08
    // give 0 to 540 before the nice numbers round it out. No values, or all zero, give 0 to 1.
    double low = 0;
    double high = 0;
    for (const ChartSeries* s : series)
        for (const auto& point : *s) {
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
    high += (high - low) * headroom;
    if (high <= low)
        high = low + 1;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
}

void FillLine(QLineSeries* line, const ChartSeries& series)
{
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(series.size()));
    // The x value is the row index, the centre of that row's category, so each point of the line
    // stands over its bar.
    for (std::size_t i = 0; i < series.size(); ++i)
        points << QPointF(static_cast<double>(i), series[i].value);
    line->replace(points);
}

} // namespace

TSorviChart::TSorviChart(ChartWindowHost& host, QWidget* parent) : QDialog(parent), host_(host), model_(host.Model())
{
    setObjectName(kName);
    // The title bar has a system menu, a maximise button and a close button, but no minimise or
    // help button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    resize(800, 560);

    Action1 = MakeAction(host_, this, "Action1", "構成比グラフの表示"_sj, "構成比グラフを表示する"_sj,
                         host_.PageIcon(ChartPage::Pie));
    Action2 = MakeAction(host_, this, "Action2", "予算/見積比較グラフの表示"_sj, "予算/見積比較グラフを表示する"_sj,
                         host_.PageIcon(ChartPage::Compare));
    Action3 = MakeAction(host_, this, "Action3", "利益金額グラフの表示"_sj, "利益金額グラフを表示する"_sj,
                         host_.PageIcon(ChartPage::Profit));
    ActionCancel = MakeAction(host_, this, "ActionCancel", "終了"_sj, "終了する"_sj, CloseIcon());
    // Refresh sets these checks from the model after every command, so a click that clears a check
    // is undone when the model still marks that page.
    for (QAction* action : {Action1, Action2, Action3})
        action->setCheckable(true);
    connect(Action1, &QAction::triggered, this, [this] {
        host_.ShowPage(ChartPage::Pie);
        Refresh();
    });
    connect(Action2, &QAction::triggered, this, [this] {
        host_.ShowPage(ChartPage::Compare);
        Refresh();
    });
    connect(Action3, &QAction::triggered, this, [this] {
        host_.ShowPage(ChartPage::Profit);
        Refresh();
    });
    // Like Escape and the close button, this ends in done, which stores the placement.
    connect(ActionCancel, &QAction::triggered, this, &QDialog::reject);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addAction(Action1);
    ToolBar1->addAction(Action2);
    ToolBar1->addAction(Action3);
    ToolBar1->addSeparator();
    ToolBar1->addAction(ActionCancel);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction(Action1);
    PopupMenu1->addAction(Action2);
    PopupMenu1->addAction(Action3);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActionCancel);
    // The chart views use NoContextMenu, which passes the right-click on to this window, so this
    // menu opens over the charts as well.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    // The stack holds Compare at 0, Profit at 1 and the pie at 2, the last one added below.
    // Refresh picks the index by casting the model's page, so this order must match the page
    // numbers.
    Notebook1->addWidget(
        MakeBarPage(Chart1, Chart1View, Chart1LeftScrollBtn, Chart1RightScrollBtn, ChartPage::Compare));
    Notebook1->addWidget(MakeBarPage(Chart2, Chart2View, Chart2LeftScrollBtn, Chart2RightScrollBtn, ChartPage::Profit));
    Notebook1->widget(0)->setObjectName("CompareBar");
    Notebook1->widget(1)->setObjectName("RiekiBar");

    // Series1 to Series3 make up the compare page; Series4 is the profit page's only set.
    compareBars_ = new QBarSeries;
    Series1 = MakeBarSet(host_, "実行予算"_sj, kBudget, false);
    Series2 = MakeBarSet(host_, "基準見積"_sj, kStandard, false);
    Series3 = MakeBarSet(host_, "提出見積"_sj, kSubmitted, true);
    compareBars_->append({Series1, Series2, Series3});
    Series6 = MakeLine(host_, "原価率"_sj, kCostRatio);
    profitBars_ = new QBarSeries;
    Series4 = MakeBarSet(host_, "利益金額"_sj, kProfit, true);
    profitBars_->append(Series4);
    Series5 = MakeLine(host_, "利益率"_sj, kProfitRatio);
    for (QBarSeries* bars : {compareBars_, profitBars_}) {
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        // A precision of 15 shows the amounts in full instead of the default six significant
        // digits.
        bars->setLabelsPrecision(15);
        bars->setLabelsFormat("@value");
    }
    struct BarPage {
        QChart* chart;
        QBarSeries* bars;
        QLineSeries* line;
        // These are references, so the loop below writes the new axes into compareAxis_,
        // compareAmounts_ and the others even though each page is const.
        QCategoryAxis*& bottom;
        QValueAxis*& left;
        QValueAxis*& right;
        bool ratioGrid;
    };
    for (const BarPage& page :
         {BarPage{Chart1, compareBars_, Series6, compareAxis_, compareAmounts_, compareRatios_, false},
          BarPage{Chart2, profitBars_, Series5, profitAxis_, profitAmounts_, profitRatios_, true}}) {
        page.chart->addSeries(page.bars);
        page.chart->addSeries(page.line);
        page.bottom = new QCategoryAxis;
        page.bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        page.bottom->setGridLineVisible(false);
        // Names are rotated and never cut short; ShownRange keeps the edge categories inside the
        // plot so that these labels stay visible.
        page.bottom->setLabelsAngle(-45);
        page.bottom->setTruncateLabels(false);
        auto* left = page.left = new QValueAxis;
        auto* right = page.right = new QValueAxis;
        left->setLabelFormat("%.0f");
        // The ratio axis prints its value followed by a literal percent sign.
        right->setLabelFormat("%.6g%%");
        // Only the profit page draws the ratio grid, in light red.
        right->setGridLineVisible(page.ratioGrid);
        right->setGridLineColor(kRatioGrid);
        right->setMinorTickCount(0);
        page.chart->addAxis(page.bottom, Qt::AlignBottom);
        page.chart->addAxis(left, Qt::AlignLeft);
        page.chart->addAxis(right, Qt::AlignRight);
        page.bars->attachAxis(page.bottom);
        page.bars->attachAxis(left);
        // Bars take the left amount axis and the line takes the right ratio axis; both share the
        // bottom axis.
        page.line->attachAxis(page.bottom);
        page.line->attachAxis(right);
        UseChartFonts(host_, page.chart);
    }

    Chart3 = MakeChart();
    Chart3->legend()->setAlignment(Qt::AlignLeft);
    Chart3->legend()->setLabelColor(Qt::black);
    Chart3->setTitleBrush(QColor(0, 0, 255));
    UseChartFonts(host_, Chart3);
    PieSeries1 = new QPieSeries;
    PieSeries1->setPieSize(0.7);
    Chart3->addSeries(PieSeries1);
    Chart3View = new QChartView(Chart3);
    Chart3View->setRenderHint(QPainter::Antialiasing);
    Chart3View->setContextMenuPolicy(Qt::NoContextMenu);
    Chart3View->setObjectName("PieChart");
    // Adding the view to the stack gives it a parent, so the dialog owns it.
    Notebook1->addWidget(Chart3View);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    top->addWidget(ToolBar1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(Notebook1, 1);

    // The placement stored by the last close: a maximised window opens
    // maximised again, a minimised one normal.
    if (const std::optional<WindowPlacement> stored = host_.LoadPlacement(kName)) {
        host_.PlaceOnScreen(*this, *stored);
        // Only maximised is restored as a state; any other stored state, minimised included, opens
        // normal.
        if (stored->showState == WindowPlacement::kShowMaximised)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    Refresh();
}

TSorviChart::~TSorviChart() = default;

QWidget* TSorviChart::MakeBarPage(QChart*& chart, QChartView*& view, QToolButton*& left, QToolButton*& right,
                                  ChartPage page)
{
    auto* widget = new QWidget;
    chart = MakeChart();
    view = new QChartView(chart, widget);
    view->setObjectName(page == ChartPage::Compare ? "Chart1" : "Chart2");
    view->setRenderHint(QPainter::Antialiasing);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    const QString prefix = page == ChartPage::Compare ? "Chart1" : "Chart2";
    left = new QToolButton(widget);
    left->setObjectName(prefix + "LeftScrollBtn");
    left->setText(Text(host_, "≪"_sj));
    right = new QToolButton(widget);
    right->setObjectName(prefix + "RightScrollBtn");
    right->setText(Text(host_, "≫"_sj));
    connect(left, &QToolButton::clicked, this, [this, page] {
        host_.Scroll(page, true);
        Refresh();
    });
    connect(right, &QToolButton::clicked, this, [this, page] {
        host_.Scroll(page, false);
        Refresh();
    });
    for (QToolButton* button : {left, right})
        button->setFixedSize(28, 24);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 8, 8);
    buttons->setSpacing(2);
    buttons->addWidget(left);
    buttons->addWidget(right);
    // The buttons stand over the chart's bottom right corner.
    auto* grid = new QGridLayout(widget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(view, 0, 0);
    // The view and the button row share one grid cell, so the buttons sit over the chart; raise
    // keeps them drawn above the view.
    grid->addLayout(buttons, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    left->raise();
    right->raise();
    return widget;
}

QValueAxis* TSorviChart::BottomAxis(ChartPage page) const
{
    // Any page other than Profit maps to the compare axis.
    return page == ChartPage::Profit ? profitAxis_ : compareAxis_;
}

void TSorviChart::Refresh()
{
    setWindowTitle(host_.Text(model_.Caption()));
    // Page changes and scrolls that leave the revision alone skip the costly rebuild of bars,
    // lines, categories and slices.
    if (shownRevision_ != model_.Revision()) {
        ShowSeries();
        shownRevision_ = model_.Revision();
    }
    // This runs on every refresh, whether or not the series were rebuilt.
    ShowAxes();
    Notebook1->setCurrentIndex(static_cast<int>(model_.Page()));
    Action1->setChecked(model_.Checked(ChartPage::Pie));
    Action2->setChecked(model_.Checked(ChartPage::Compare));
    Action3->setChecked(model_.Checked(ChartPage::Profit));
    Chart1LeftScrollBtn->setEnabled(host_.LeftScrollEnabled(ChartPage::Compare));
    Chart1RightScrollBtn->setEnabled(host_.RightScrollEnabled(ChartPage::Compare));
    Chart2LeftScrollBtn->setEnabled(host_.LeftScrollEnabled(ChartPage::Profit));
    Chart2RightScrollBtn->setEnabled(host_.RightScrollEnabled(ChartPage::Profit));
}

void TSorviChart::ShowSeries()
{
    FillBars(Series1, model_.BudgetSeries());
    FillBars(Series2, model_.StandardSeries());
    FillBars(Series3, model_.SubmittedSeries());
    FillLine(Series6, model_.CostRatioSeries());
    FillBars(Series4, model_.ProfitSeries());
    FillLine(Series5, model_.ProfitRatioSeries());
    FitValueAxis(compareAmounts_, {&model_.BudgetSeries(), &model_.StandardSeries(), &model_.SubmittedSeries()}, 0.08);
    FitValueAxis(compareRatios_, {&model_.CostRatioSeries()}, 0);
    FitValueAxis(profitAmounts_, {&model_.ProfitSeries()}, 0.08);
    FitValueAxis(profitRatios_, {&model_.ProfitRatioSeries()}, 0);

    // The row names under the bars.
    for (auto [axis, series] :
         {std::pair{compareAxis_, &model_.BudgetSeries()}, std::pair{profitAxis_, &model_.ProfitSeries()}}) {
        // QCategoryAxis removes a category by its label, one more reason the labels must be
        // unique.
        for (const QString& label : axis->categoriesLabels())
            axis->remove(label);
        // Category i runs from i - 0.5 to i + 0.5, centred on bar i. With three rows the
        // categories end at 0.5, 1.5 and 2.5.
        axis->setStartValue(-0.5);
        for (std::size_t i = 0; i < series->size(); ++i)
            axis->append(UniqueLabel(host_, (*series)[i].label, static_cast<int>(i)), static_cast<double>(i) + 0.5);
    }

    // The pie: each slice with its name and share, the legend with the
    // amounts.
    PieSeries1->clear();
    // The pie's title is set only when the series are rebuilt, and only while the pie page is
    // current.
    Chart3->setTitle(model_.Page() == ChartPage::Pie ? host_.Text(model_.Caption()) : QString());
    for (const auto& point : model_.PieSeries())
        PieSeries1->append(host_.Text(point.label), point.value);
    // The Japanese locale groups the amounts by thousands in the legend.
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    const QList<QLegendMarker*> markers = Chart3->legend()->markers(PieSeries1);
    const QList<QPieSlice*> slices = PieSeries1->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice* slice = slices[i];
        // The bare name is read before the slice's label is overwritten, so the legend gets the
        // name without the share.
        const QString name = slice->label();
        // percentage() is a fraction from 0 to 1: a share of 0.125 becomes "12.5", and the label
        // reads name plus "12.5%".
        slice->setLabel(QStringLiteral("%1 %2%").arg(name, numbers.toString(slice->percentage() * 100, 'f', 1)));
        slice->setLabelVisible(true);
        slice->setLabelFont(ChartFont(host_));
        // Markers are matched to slices by position; the guard covers a legend that holds fewer
        // markers than slices.
        if (i < markers.size())
            markers[i]->setLabel(QStringLiteral("%1  %2").arg(name, numbers.toString(slice->value(), 'f', 0)));
    }
}

void TSorviChart::ShowAxes()
{
    for (ChartPage page : {ChartPage::Compare, ChartPage::Profit}) {
        // The host's axis is the model's range in rows; BottomAxis(page) is this window's category
        // axis, which gets the range widened by ShownRange.
        const auto [low, high] = ShownRange(host_.BottomAxis(page));
        BottomAxis(page)->setRange(low, high);
    }
}

WindowPlacement TSorviChart::CurrentPlacement() const
{
    return host_.PlacementOf(*this);
}

void TSorviChart::done(int result)
{
    // A placement that cannot be stored is lost without a message.
    (void)host_.SavePlacement(kName, CurrentPlacement());
    host_.Close();
    // The window shows whatever the host's Close changed in the model before it goes away.
    Refresh();
    QDialog::done(result);
}

void TSorviChart::ShowModal()
{
    Refresh();
    // exec returns only when done has run, so ShowModal blocks until the window closes.
    exec();
}
