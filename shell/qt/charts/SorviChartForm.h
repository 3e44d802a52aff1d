#pragma once
// The chart window: three pages over the rows an estimate window lists, the
// comparison of the three amount sets with the cost ratio, the profit with
// the profit ratio, and the composition of one amount set as a pie. It
// shows what its ChartModel holds: the toolbar, the pop-up menu and the
// paging buttons go to the model and the window redraws from it. Shown
// modally; its placement is kept as "SorviChartPlacement", and its close
// empties the model.
#include "shell/qt/charts/ChartWindow.h"
#include "shell/startup/Placement.h"

#include <QDialog>

#include <cstdint>

class QAction;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QMenu;
class QPieSeries;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QValueAxis;

namespace sorvi::dialogs {
class ChartModel;
enum class ChartPage;
} // namespace sorvi::dialogs

class TSorviChart : public QDialog, public sorvi::shellqt::ChartWindow {
    Q_OBJECT

public:
    // The setting name of the window's placement is its name + "Placement".
    static constexpr const char* kName = "SorviChart";

    explicit TSorviChart(sorvi::shellqt::ChartWindowHost& host, QWidget* parent = nullptr);
    ~TSorviChart() override;

    // Refresh, then shown modally.
    void ShowModal() override;

    // Shows what the model holds: caption, page, series (redrawn only when
    // the model refilled them), axes, check marks and paging buttons.
    void Refresh();

    sorvi::startup::WindowPlacement CurrentPlacement() const;

    // The pages: 0 the comparison, 1 the profit, 2 the pie.
    QStackedWidget* Notebook1 = nullptr;
    QChart* Chart1 = nullptr;
    QChart* Chart2 = nullptr;
    QChart* Chart3 = nullptr;
    QChartView* Chart1View = nullptr;
    QChartView* Chart2View = nullptr;
    QChartView* Chart3View = nullptr;
    // Execution budget, standard and submitted estimate; the cost ratio.
    QBarSet* Series1 = nullptr;
    QBarSet* Series2 = nullptr;
    QBarSet* Series3 = nullptr;
    QLineSeries* Series6 = nullptr;
    // The profit and the profit ratio.
    QBarSet* Series4 = nullptr;
    QLineSeries* Series5 = nullptr;
    QPieSeries* PieSeries1 = nullptr;
    QToolButton* Chart1LeftScrollBtn = nullptr;
    QToolButton* Chart1RightScrollBtn = nullptr;
    QToolButton* Chart2LeftScrollBtn = nullptr;
    QToolButton* Chart2RightScrollBtn = nullptr;
    // The pie, the comparison and the profit page; the close.
    QAction* Action1 = nullptr;
    QAction* Action2 = nullptr;
    QAction* Action3 = nullptr;
    QAction* ActionCancel = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

    // The bottom axis of a bar page as shown: the model's rows and half a
    // row on each side, so that the rows at the ends show whole bars.
    QValueAxis* BottomAxis(sorvi::dialogs::ChartPage page) const;

public slots:
    // The window closes (OK, Cancel, Escape, the close box): the placement
    // is stored and the model emptied.
    void done(int result) override;

private:
    // A bar page: the chart with its value axes, and the paging buttons at
    // its bottom right.
    QWidget* MakeBarPage(QChart*& chart, QChartView*& view, QToolButton*& left, QToolButton*& right,
                         sorvi::dialogs::ChartPage page);
    void ShowSeries();
    void ShowAxes();

    sorvi::shellqt::ChartWindowHost& host_;
    const sorvi::dialogs::ChartModel& model_;
    QBarSeries* compareBars_ = nullptr;
    QBarSeries* profitBars_ = nullptr;
    QCategoryAxis* compareAxis_ = nullptr;
    QCategoryAxis* profitAxis_ = nullptr;
    QValueAxis* compareAmounts_ = nullptr;
    QValueAxis* compareRatios_ = nullptr;
    QValueAxis* profitAmounts_ = nullptr;
    QValueAxis* profitRatios_ = nullptr;
    std::uint64_t shownRevision_ = 0;
};
