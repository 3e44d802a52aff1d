/*
 * Builds the two side-by-side lists of the cost-element summary: Prepare filters the view and
 * finds where the expense list starts, First and NextPair move a left and a right cursor
 * independently through the view, Fetch fills both sides and adds level-0 left rows into
 * levelZeroSums, and FetchClosing prints those sums beside X.
 */
#include "printing/reports/YosanSyoData2.h"

#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "estimate/document/KojiEstim.h"

#include <vector>

using namespace sorvi::sjis_literal;

namespace {

constexpr int kRateRow = 7;
constexpr int kSummaryNameBytes = 36;

bool IsLevelZeroRate(const KojiEstim_Tag& row)
{
    return row.level == 0 && row.kind == RowExpense && row.ExpenseRowKind() == kRateRow;
}

} // namespace

double ElementYen(KojiEstim& estimate, int rowId, int element)
{
    // The sum is added here: the row's own sum would also overwrite its
    // budget amount, and a report leaves the document's amounts alone.
    KojiEstim_Tag& row = *estimate.Row(rowId);
    double yen = 0;
    for (int i = 0; i < 4; ++i)
        if (element == -1 || element == i)
            yen += static_cast<double>(row.CostElementAmount(i).Raw()) / static_cast<double>(fixed::kScale);
    return yen;
}

int YosanSyoData2::Prepare()
{
    estimate_.BuildTreeOrder(1, 0);
    const int rows = estimate_.FilterView(1, level_);
    double direct = 0;
    double last = 0;
    expenseStart_ = 0;
    // With level-0 items A 100, B 200, C 50 and a rate row after C, E is the rate row's position,
    // D is 300 and X is 50.
    for (int pos = 0; pos < estimate_.Used; ++pos) {
        const int id = *estimate_.At(pos);
        const KojiEstim_Tag& row = *estimate_.Row(id);
        if (row.level != 0)
            continue;
        if (row.kind == RowItem) {
            last = ElementYen(estimate_, id, -1);
            direct += last;
        }
        if (row.kind == RowItem || IsLevelZeroRate(row))
            expenseStart_ = pos;
    }
    // With E at 0 the left list can only look at position 0.
    leftEnd_ = expenseStart_ == 0 ? 0 : expenseStart_ - 1;
    directTotal = direct - last;
    expenseTotal = last;
    left_ = 0;
    levelZeroSums = {};
    return rows;
}

void YosanSyoData2::First()
{
    left_ = -1;
    // Both start one before their first position, as NextPair steps before it tests.
    right_ = expenseStart_ - 1;
    NextPair();
}

bool YosanSyoData2::LeftRow(int pos) const
{
    const KojiEstim_Tag& row = *estimate_.Row(*estimate_.At(pos));
    // Only rows above level N appear: with N 3, levels 0 to 2.
    return row.kind == RowItem && row.level <= level_ - 1;
}

bool YosanSyoData2::RightRow(int pos) const
{
    const KojiEstim_Tag& row = *estimate_.Row(*estimate_.At(pos));
    return row.level <= level_ - 1 && (row.kind == RowItem || IsLevelZeroRate(row));
}

void YosanSyoData2::NextPair()
{
    leftId_ = rightId_ = -1;
    // The cursors run apart, so one list may end before the other; HasRow stays true while either
    // has a row.
    for (++left_; left_ <= leftEnd_ && left_ < estimate_.Used; ++left_)
        if (LeftRow(left_)) {
            leftId_ = *estimate_.At(left_);
            break;
        }
    for (++right_; right_ < estimate_.Used; ++right_)
        if (RightRow(right_)) {
            rightId_ = *estimate_.At(right_);
            break;
        }
}

std::string YosanSyoData2::IndentedName(int rowId) const
{
    const KojiEstim_Tag& row = *estimate_.Row(rowId);
    std::string text = " " + std::string(static_cast<std::size_t>(4 * std::max(row.level, 0)), ' ') + row.name.c_str();
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    // A level-2 row adds nine bytes, so a 30-byte name gives 39 and is cut at 36 by CutSjis.
    if (static_cast<int>(text.size()) > kSummaryNameBytes)
        CutSjis(buffer.data(), kSummaryNameBytes);
    return buffer.data();
}

int YosanSyoData2::Fetch()
{
    int present = 0;
    leftName.clear();
    leftElements = {};
    leftTotal = 0;
    if (leftId_ >= 0) {
        leftName = IndentedName(leftId_);
        const bool levelZero = estimate_.Row(leftId_)->level == 0;
        for (std::size_t i = 0; i < 4; ++i) {
            leftElements[i] = ElementYen(estimate_, leftId_, static_cast<int>(i));
            leftTotal += leftElements[i];
            // Sums grow on each call, so Fetch runs once per pair after Prepare cleared them, or
            // the closing line counts a row twice.
            if (levelZero)
                levelZeroSums[i] += leftElements[i];
        }
        present |= kLeft;
    }
    rightName.clear();
    rightAmount = 0;
    if (rightId_ >= 0) {
        rightName = IndentedName(rightId_);
        const KojiEstim_Tag& row = *estimate_.Row(rightId_);
        // A level-0 rate row shows its budget amount, other rows their element sum.
        rightAmount = IsLevelZeroRate(row)
                          ? static_cast<double>(row.budgetAmount.Raw()) / static_cast<double>(fixed::kScale)
                          : ElementYen(estimate_, rightId_, -1);
        present |= kRight;
    }
    return present;
}

void YosanSyoData2::FetchClosing()
{
    leftName = "      〔直工費合計〕"_sj;
    // The left closing line uses the sums gathered by Fetch, not D.
    leftElements = levelZeroSums;
    leftTotal = 0;
    for (const double sum : levelZeroSums)
        leftTotal += sum;
    rightName = "       〔経 費 合 計〕"_sj;
    rightAmount = expenseTotal;
}
