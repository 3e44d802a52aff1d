#pragma once
// The chart window's data without Qt: the rows that an estimate window
// lists, turned into the points of three pages (the three amount sets with
// the cost ratio, the profit with the profit ratio, and a pie of one amount
// set), the bottom axes of the two bar pages with their paging by half a
// span, the state of the page actions and scroll buttons, and the window's
// caption. The chart window shows what this holds.
//
// The charts are filled from a copy of the document's plotted rows taken
// while its thread leaves it alone: the window never reads the document
// itself.
#include "estimate/document/KojiEstimTag.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class KojiEstim;

namespace sorvi::dialogs {

// One plotted row: its label (CP932, the first name cut to 12 bytes) and
// its three amounts.
struct ChartRow {
    std::string label;
    fixed budget{};
    fixed standard{};
    fixed submitted{};

    bool operator==(const ChartRow&) const = default;
};

// What the charts are filled from.
struct ChartSource {
    // The rows of the document's view in view order, without subtotals,
    // totals and comments.
    std::vector<ChartRow> rows;
    // The project header's last input screen (0 to 7, -1 for none).
    int lastInputScreen = -1;

    static ChartSource From(const KojiEstim& estim);
};

// One point of a series: the row's label and the value plotted.
struct ChartPoint {
    std::string label;
    double value = 0;

    bool operator==(const ChartPoint&) const = default;
};
using ChartSeries = std::vector<ChartPoint>;

struct ChartAxis {
    double minimum = 0;
    double maximum = 0;

    bool operator==(const ChartAxis&) const = default;
};

// The pages in the order the window stacks them.
enum class ChartPage { Compare = 0, Profit = 1, Pie = 2 };

// The cost ratio in percent: budget / submitted, cut toward zero to four
// decimals of the fraction; 0 when nothing was submitted.
double CostRatioPercent(fixed budget, fixed submitted);
// The profit ratio in percent: (submitted - budget) / submitted, cut the
// same way; 0 when nothing was submitted.
double ProfitRatioPercent(fixed budget, fixed submitted);

class ChartModel {
public:
    // The two bar pages show at most this many rows at once.
    static constexpr int kCompareRowsInView = 10;
    static constexpr int kProfitRowsInView = 20;
    // What the paging buttons shift by, in percent of the axis' span.
    static constexpr int kScrollLaterPercent = 50;
    static constexpr int kScrollEarlierPercent = -50;

    ChartModel();

    // Fill a page and make it current. A source replaces the rows the
    // charts were filled from and refills the page; without one (the
    // window's own page actions) only a change of page refills it, from
    // the rows taken last.
    void FillCompareChart(const ChartSource* source);
    void FillProfitChart(const ChartSource* source);
    void FillPieChart(const ChartSource* source);

    // The page actions of the window: switch pages.
    void PieChartClick() { FillPieChart(nullptr); }
    void BarChartClick() { FillCompareChart(nullptr); }
    void BarChart2Click() { FillProfitChart(nullptr); }
    // "≪" shows later rows, "≫" earlier ones; page is Compare or Profit.
    void LeftScrollClick(ChartPage page) { ShiftAxis(page, kScrollLaterPercent); }
    void RightScrollClick(ChartPage page) { ShiftAxis(page, kScrollEarlierPercent); }
    // Moves the page's bottom axis by percent of its span (a positive
    // percent towards later rows).
    void ShiftAxis(ChartPage page, int percent);

    // The window closed: every series is emptied and the rows let go, so
    // that the next command fills the chart it asks for afresh.
    void Close();

    ChartPage Page() const { return page_; }
    const std::string& Caption() const { return caption_; }
    bool HasSource() const { return source_.has_value(); }

    // The comparison page.
    const ChartSeries& BudgetSeries() const { return budget_; }
    const ChartSeries& StandardSeries() const { return standard_; }
    const ChartSeries& SubmittedSeries() const { return submitted_; }
    const ChartSeries& CostRatioSeries() const { return costRatio_; }
    // The profit page.
    const ChartSeries& ProfitSeries() const { return profit_; }
    const ChartSeries& ProfitRatioSeries() const { return profitRatio_; }
    // The pie.
    const ChartSeries& PieSeries() const { return pie_; }

    // The bottom axis of a bar page (Compare or Profit).
    const ChartAxis& BottomAxis(ChartPage page) const;

    // The check marks of the three page actions and the paging buttons of
    // the two bar pages, as the last UpdateControls left them.
    bool Checked(ChartPage page) const { return checked_[static_cast<int>(page)]; }
    bool LeftScrollEnabled(ChartPage page) const;
    bool RightScrollEnabled(ChartPage page) const;

    // Counts every refill of a page's series, so that a window redraws its
    // series only when they changed.
    std::uint64_t Revision() const { return revision_; }

private:
    void Fill(ChartPage page, const ChartSource* source);
    void FillPage(ChartPage page);
    void UpdateControls();
    ChartAxis& Axis(ChartPage page);

    std::optional<ChartSource> source_;
    ChartPage page_ = ChartPage::Compare;
    std::string caption_;
    ChartSeries budget_, standard_, submitted_, costRatio_;
    ChartSeries profit_, profitRatio_;
    ChartSeries pie_;
    ChartAxis compareAxis_;
    ChartAxis profitAxis_;
    bool checked_[3] = {};
    bool leftEnabled_[2] = {};
    bool rightEnabled_[2] = {};
    std::uint64_t revision_ = 0;
};

} // namespace sorvi::dialogs
