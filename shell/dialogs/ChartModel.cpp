/*
 * Turns an estimate's rows into the series of a comparison, a profit and a pie chart.
 * ChartSource::From copies the label and three amounts of each row that carries amounts.
 * ChartModel keeps a copy of the last source and refills one page's series only when the page
 * changes or a new source arrives. Each refill and each Close raises revision_. ChartModel also
 * keeps the axis window of each bar page, which ShiftAxis moves and UpdateControls turns into
 * scroll-button and page-check states.
 */
#include "shell/dialogs/ChartModel.h"

#include "estimate/document/KojiEstim.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"

#include <algorithm>

namespace sorvi::dialogs {

namespace {

using sorvi::money::Wide;

// The bytes of a row's label: the first name cut without splitting a
// double-byte character.
constexpr int kLabelBytes = 12;
// Holds the copied name before CutSjis shortens it to kLabelBytes.
constexpr std::size_t kLabelBuffer = 101;

// Amounts are plotted in yen.
double Yen(Wide raw)
{
    // The raw value is yen times kScale; dividing in double keeps fractions of a yen.
    return static_cast<double>(raw) / static_cast<double>(fixed::kScale);
}

// part / whole in percent, the quotient first cut toward zero to four
// decimals of the fraction. The product is taken in 128 bits: amounts of
// some hundred billion yen times the scale leave 64 bits.
double RatioPercent(Wide part, fixed whole)
{
    // A zero whole gives 0 instead of dividing by zero, so a row with nothing submitted plots a
    // ratio of 0.
    if (whole.IsZero())
        return 0;
    // Integer division cuts toward zero. With part 3 yen and whole 4 yen, q is 0.75 scaled, which
    // gives 75 percent.
    const Wide q = part * fixed::kScale / whole.Raw();
    return static_cast<double>(q) / static_cast<double>(fixed::kScale) * 100.0;
}

// The amount set the pie shows after the last input screen: the
// execution budget after the budget, cost-element, productivity, vendor and
// work-type screens, the standard estimate after its screen, the submitted
// estimate otherwise.
enum class PieSet { Budget, Standard, Submitted };

PieSet PieSetOf(int lastInputScreen)
{
    // No source reaches here as -1 and falls to Submitted.
    switch (lastInputScreen) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 7: return PieSet::Budget;
    case 2: return PieSet::Standard;
    default: return PieSet::Submitted;
    }
}

} // namespace

ChartSource ChartSource::From(const KojiEstim& estim)
{
    ChartSource source;
    source.lastInputScreen = estim.header.lastInputScreen;
    for (int pos = 0; pos < estim.Used; ++pos) {
        const KojiEstim_Tag* row = estim.Row(*estim.At(pos));
        // Subtotal, total and comment rows are left out, so only rows with their own amounts are
        // charted.
        if (row == nullptr || row->kind == RowSubtotal || row->kind == RowTotal || row->kind == RowComment)
            continue;
        char label[kLabelBuffer];
        StrCopyN(label, row->name, sizeof label);
        CutSjis(label, kLabelBytes);
        source.rows.push_back({label, row->budgetAmount, row->standardAmount, row->submittedAmount});
    }
    return source;
}

double CostRatioPercent(fixed budget, fixed submitted)
{
    return RatioPercent(budget.Raw(), submitted);
}

double ProfitRatioPercent(fixed budget, fixed submitted)
{
    // submitted is widened before the subtraction. Budget 80 and submitted 100 give 20 / 100, that
    // is 20 percent.
    return RatioPercent(static_cast<Wide>(submitted.Raw()) - budget.Raw(), submitted);
}

// Each FillPage replaces this caption with its own page's caption.
ChartModel::ChartModel() : caption_("実行/見積比較グラフ"_sj)
{
}

void ChartModel::FillCompareChart(const ChartSource* source)
{
    Fill(ChartPage::Compare, source);
}

void ChartModel::FillProfitChart(const ChartSource* source)
{
    Fill(ChartPage::Profit, source);
}

void ChartModel::FillPieChart(const ChartSource* source)
{
    Fill(ChartPage::Pie, source);
}

void ChartModel::Fill(ChartPage page, const ChartSource* source)
{
    // The same page with a null source skips the refill and only refreshes the controls.
    if (page_ != page || source != nullptr) {
        if (source != nullptr)
            source_ = *source;
        FillPage(page);
        page_ = page;
    }
    UpdateControls();
}

void ChartModel::FillPage(ChartPage page)
{
    // Before any source, or after Close, every page fills from this empty list.
    static const std::vector<ChartRow> none;
    const std::vector<ChartRow>& rows = source_ ? source_->rows : none;
    ++revision_;
    switch (page) {
    case ChartPage::Compare: {
        budget_.clear();
        standard_.clear();
        submitted_.clear();
        costRatio_.clear();
        caption_ = "予算/見積比較グラフ"_sj;
        for (const ChartRow& row : rows) {
            budget_.push_back({row.label, Yen(row.budget.Raw())});
            standard_.push_back({row.label, Yen(row.standard.Raw())});
            submitted_.push_back({row.label, Yen(row.submitted.Raw())});
            costRatio_.push_back({row.label, CostRatioPercent(row.budget, row.submitted)});
        }
        // The window starts at the first row. With 20 rows and 8 in view the axis is 0..7, with 3
        // rows it is 0..2, and with no rows it is 0..-1.
        const int last = static_cast<int>(budget_.size()) - 1;
        compareAxis_ = {0, static_cast<double>(std::min(last, kCompareRowsInView - 1))};
        break;
    }
    case ChartPage::Profit: {
        profit_.clear();
        profitRatio_.clear();
        caption_ = "利益金額グラフ"_sj;
        for (const ChartRow& row : rows) {
            profit_.push_back({row.label, Yen(static_cast<Wide>(row.submitted.Raw()) - row.budget.Raw())});
            profitRatio_.push_back({row.label, ProfitRatioPercent(row.budget, row.submitted)});
        }
        const int last = static_cast<int>(profit_.size()) - 1;
        profitAxis_ = {0, static_cast<double>(std::min(last, kProfitRowsInView - 1))};
        break;
    }
    case ChartPage::Pie: {
        pie_.clear();
        const PieSet set = PieSetOf(source_ ? source_->lastInputScreen : -1);
        caption_ = set == PieSet::Budget     ? "構成比 [実行予算]"_sj
                   : set == PieSet::Standard ? "構成比 [基準見積]"_sj
                                             : "構成比 [提出見積]"_sj;
        for (const ChartRow& row : rows) {
            const fixed amount = set == PieSet::Budget     ? row.budget
                                 : set == PieSet::Standard ? row.standard
                                                           : row.submitted;
            pie_.push_back({row.label, Yen(amount.Raw())});
        }
        break;
    }
    }
}

void ChartModel::ShiftAxis(ChartPage page, int percent)
{
    ChartAxis& axis = Axis(page);
    const double span = axis.maximum - axis.minimum;
    // The window moves by a percent of its span, with no clamping. From 0..7 with percent 50, a is
    // -3.5 and the window becomes 3.5..10.5.
    const double a = -span * percent / 100.0;
    axis = {axis.minimum - a, axis.maximum - a};
    UpdateControls();
}

void ChartModel::UpdateControls()
{
    for (int p = 0; p < 3; ++p)
        checked_[p] = static_cast<int>(page_) == p;
    // The pie has no axis, so its scroll states stay as they were.
    if (page_ == ChartPage::Pie)
        return;
    const int bar = static_cast<int>(page_);
    const ChartSeries& first = page_ == ChartPage::Compare ? budget_ : profit_;
    const ChartAxis& axis = Axis(page_);
    // With 20 rows at 0..7, 19 > 7 enables left and right stays off; after the shift to 3.5..10.5,
    // right turns on.
    leftEnabled_[bar] = static_cast<double>(static_cast<int>(first.size()) - 1) > axis.maximum;
    rightEnabled_[bar] = axis.minimum > 0;
}

// page_, the axes and the caption remain, so a later Fill of the same page with a null source
// keeps the series empty.
void ChartModel::Close()
{
    budget_.clear();
    standard_.clear();
    submitted_.clear();
    costRatio_.clear();
    profit_.clear();
    profitRatio_.clear();
    pie_.clear();
    source_.reset();
    ++revision_;
}

const ChartAxis& ChartModel::BottomAxis(ChartPage page) const
{
    // Compare and Pie share compareAxis_; only Profit has its own axis.
    return page == ChartPage::Profit ? profitAxis_ : compareAxis_;
}

ChartAxis& ChartModel::Axis(ChartPage page)
{
    return page == ChartPage::Profit ? profitAxis_ : compareAxis_;
}

bool ChartModel::LeftScrollEnabled(ChartPage page) const
{
    return page != ChartPage::Pie && leftEnabled_[static_cast<int>(page)];
}

bool ChartModel::RightScrollEnabled(ChartPage page) const
{
    return page != ChartPage::Pie && rightEnabled_[static_cast<int>(page)];
}

} // namespace sorvi::dialogs
