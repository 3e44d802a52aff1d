// The order of an estimate print: which rows print and with which numbers,
// the printed lines of every group, and their pages.
#include "printing/estimprint/PrintEstimManager.h"

#include "estimate/document/KojiEstim.h"

#include <algorithm>
#include <array>

using sorvi::estimprint::EstimPrintParam;
using namespace sorvi::estimprint;

namespace {

// The kinds that are numbered and that make their parents print.
bool IsNumberedKind(int kind)
{
    return kind == RowItem || kind == RowExpense || kind == RowDiscount || kind == RowTax;
}

// Subtotal, total and comment rows print only inside a printed group.
bool NeedsPrintedSiblings(int kind)
{
    return kind == RowSubtotal || kind == RowTotal || kind == RowComment;
}

} // namespace

bool PrintEstimManager::IsCostBreakdown(int rowId) const
{
    const KojiEstim_Tag* row = rowId >= 0 ? estimate_->Row(rowId) : nullptr;
    return row != nullptr && row->isBreakdownSheet != 0;
}

void PrintEstimManager::FlagAncestors(int rowId, std::vector<char>& flagged) const
{
    int parent = estimate_->Row(rowId)->parentId;
    // A broken chain cannot run longer than the levels of a tree.
    for (int step = 0; step <= KojiEstim::kMaxLevel && parent >= 0 && parent < estimate_->RowCount(); ++step) {
        flagged[static_cast<std::size_t>(parent)] = 1;
        parent = estimate_->Row(parent)->parentId;
    }
}

int PrintEstimManager::RowNumber(int rowId) const
{
    return rowId >= 0 && static_cast<std::size_t>(rowId) < rowNumbers_.size()
               ? rowNumbers_[static_cast<std::size_t>(rowId)]
               : 0;
}

int PrintEstimManager::SheetNumber(int rowId) const
{
    const auto it = std::find(costBreakdowns_.begin(), costBreakdowns_.end(), rowId);
    return it == costBreakdowns_.end() ? 0 : static_cast<int>(it - costBreakdowns_.begin()) + 1;
}

void PrintEstimManager::MarkRows()
{
    KojiEstim& doc = *estimate_;
    // The view list is rebuilt in tree order first, since every pass below walks Items up to Used.
    doc.BuildTreeOrder(1, 0);
    const auto idCount = static_cast<std::size_t>(std::max(doc.RowCount(), 0));
    std::vector<char> flagged(idCount, 0);
    rowNumbers_.assign(idCount, 0);
    hasChildren_.assign(idCount, 0);
    viewPosition_.assign(idCount, -1);
    // First pass: each view row gets its position, and its parent gets a has-children mark; rows
    // outside the view keep position -1.
    for (int pos = 0; pos < doc.Used; ++pos) {
        const int id = doc.Items[pos];
        viewPosition_[static_cast<std::size_t>(id)] = pos;
        const int parent = doc.Row(id)->parentId;
        if (parent >= 0 && static_cast<std::size_t>(parent) < idCount)
            hasChildren_[static_cast<std::size_t>(parent)] = 1;
    }

    const bool withoutZero = options_.On(EstimPrintParam::WithoutZeroQuantity);
    const bool unitPriceSheets = options_.On(EstimPrintParam::PrintUnitPrice);
    int costBreakdownCount = 0;
    for (int pos = 0; pos < doc.Used; ++pos) {
        const int id = doc.Items[pos];
        KojiEstim_Tag& row = *doc.Row(id);
        const bool children = hasChildren_[static_cast<std::size_t>(id)] != 0;
        row.printMark = 1;
        // With the zero-quantity option, a leaf item prints only when the layout shows a quantity
        // kind that is nonzero for it. A layout with only budget fields hides a row whose budget
        // quantity is 0, whatever its submitted quantity.
        if (withoutZero && row.kind == RowItem && !children)
            row.printMark = ((layoutFlags_ & kBudgetFieldFlag) && !row.budgetQuantity.IsZero()) ||
                                    ((layoutFlags_ & kSubmittedFieldFlag) && !row.submittedQuantity.IsZero())
                                ? 1
                                : 0;
        // Without unit-price sheets, the rows under a cost breakdown are hidden but still flag
        // their ancestors, so the breakdown row itself keeps printing.
        if (!unitPriceSheets && IsCostBreakdown(row.parentId)) {
            row.printMark = 0;
            FlagAncestors(id, flagged);
        }
        // Only printed leaves of numbered kinds flag ancestors, so a group holding just comments
        // or subtotals does not make its parent print.
        if (row.printMark && !children && IsNumberedKind(row.kind))
            FlagAncestors(id, flagged);
        if (row.isBreakdownSheet)
            ++costBreakdownCount;
    }

    costBreakdowns_.clear();
    costBreakdowns_.reserve(static_cast<std::size_t>(costBreakdownCount) + 1);
    groupStarts_.clear();
    std::array<int, KojiEstim::kMaxLevel + 1> counters{};
    int previousLevel = -1;
    for (int pos = 0; pos < doc.Used; ++pos) {
        const int id = doc.Items[pos];
        KojiEstim_Tag& row = *doc.Row(id);
        const bool children = hasChildren_[static_cast<std::size_t>(id)] != 0;
        const bool descendantPrints = flagged[static_cast<std::size_t>(id)] != 0;
        // Second pass: a parent prints only when one of its descendants flagged it.
        if (children && !descendantPrints)
            row.printMark = 0;
        if (NeedsPrintedSiblings(row.kind) && !children && row.parentId >= 0 &&
            static_cast<std::size_t>(row.parentId) < idCount && !flagged[static_cast<std::size_t>(row.parentId)])
            row.printMark = 0;
        if (!row.printMark || row.level < 0 || row.level > KojiEstim::kMaxLevel)
            continue;
        // A printed row deeper than the printed row before it starts a group and resets the
        // counters of its level and deeper. Level-0 rows numbered 1 and 2, then level-1 rows under
        // the second numbered from 1, then the next level-0 row continues at 3, because returning
        // upward resets nothing.
        if (row.level > previousLevel) {
            groupStarts_.push_back(id);
            std::fill(counters.begin() + row.level, counters.end(), 0);
        }
        previousLevel = row.level;
        if (IsNumberedKind(row.kind))
            rowNumbers_[static_cast<std::size_t>(id)] = ++counters[static_cast<std::size_t>(row.level)];
        if (row.isBreakdownSheet && children)
            costBreakdowns_.push_back(id);
    }
}

void PrintEstimManager::AppendGroup(int start)
{
    KojiEstim& doc = *estimate_;
    const int g = doc.Items[start];
    const KojiEstim_Tag& first = *doc.Row(g);
    const int c = first.level;
    // The sheet follows the group's place. Under a cost breakdown it is the unit-price sheet; at
    // level 0 it is the cover when the cover has row lines and the summary otherwise; at level 1
    // it is the summary detail; deeper levels use the breakdown sheet.
    int sheet = kBreakdownSheet;
    if (IsCostBreakdown(first.parentId))
        sheet = kUnitPriceSheet;
    else if (c == 0)
        sheet = coverRows_ != 0 ? kCoverSheet : kSummarySheet;
    else if (c == 1)
        sheet = kSummaryDetailSheet;

    std::vector<int> printed;
    // The group runs until the first shallower row; deeper rows inside it belong to their own
    // groups and are passed over.
    for (int pos = start; pos < doc.Used; ++pos) {
        const KojiEstim_Tag& row = *doc.Row(doc.Items[pos]);
        if (row.level < c)
            break;
        if (row.level == c && row.printMark)
            printed.push_back(doc.Items[pos]);
    }
    if (printed.empty())
        return;
    const int z = printed.back();
    const auto s = static_cast<std::uint8_t>(sheet);
    auto append = [this, s](int row, LineKind kind) { controls_.push_back({row, s, kind, -1, -1}); };
    if (c != 0)
        append(z, kHeadingLine);
    for (std::size_t i = 0; i + 1 < printed.size(); ++i)
        append(printed[i], kRowLine);
    // Take printed rows r1, r2 and r3 of a deeper group, with r3 not a total row. A unit-price
    // sheet gets heading, r1, r2, r3, per-unit line and made closing, the last three on r3; other
    // sheets get the same without the per-unit line. If r3 is a total row, the other sheets get
    // heading, r1, r2 and its closing.
    if (sheet == kUnitPriceSheet) {
        append(z, kRowLine);
        append(z, kPerUnitLine);
    }
    if (doc.Row(z)->kind != RowTotal) {
        if (sheet != kUnitPriceSheet)
            append(z, kRowLine);
        append(z, kMadeClosing);
    } else {
        // The total row itself closes the group; on sheets 0 to 3 it is not
        // printed as an ordinary row as well.
        append(z, kTotalRowClosing);
    }
}

void PrintEstimManager::BuildOrderControls()
{
    controls_.clear();
    for (const int g : groupStarts_) {
        const KojiEstim_Tag* row = estimate_->Row(g);
        const int start = viewPosition_.empty() ? -1 : viewPosition_[static_cast<std::size_t>(g)];
        // Groups outside the view are skipped, and so are groups at level totalLevel_ or deeper:
        // with 3, only groups of levels 0 to 2 print.
        if (row == nullptr || start < 0 || row->level > totalLevel_ - 1)
            continue;
        AppendGroup(start);
    }
}

int PrintEstimManager::Paginate()
{
    pageCount_ = 0;
    if (controls_.empty())
        return 0;
    int page = 0;
    int line = 0;
    // The first page holds coverLines_ lines, and every later page holds followingLines_.
    int lines = coverLines_;
    // Starting from the first line's parent keeps the first group from forcing a break, so it
    // begins on page 0.
    int parent = estimate_->Row(controls_.front().row)->parentId;
    for (tagOrderControl& control : controls_) {
        const int rowParent = estimate_->Row(control.row)->parentId;
        bool forced = false;
        if (rowParent != parent) {
            // A new group always starts a new page.
            parent = rowParent;
            forced = true;
        }
        if (forced || line >= lines) {
            // Only an overflow of page 0, not a group change, marks the cover as having failed to
            // hold all its rows.
            if (!forced && coverRows_ != 0 && page == 0)
                coverRows_ = 2;
            ++page;
            line = 0;
            lines = followingLines_;
        }
        if (control.kind == kPerUnitLine && line < lines - 2)
            line = lines - 2;
        if ((control.kind == kTotalRowClosing || control.kind == kMadeClosing) && line < lines - 1)
            line = lines - 1;
        control.page = page;
        control.line = line++;
    }
    pageCount_ = page + 1;
    return pageCount_;
}

int PrintEstimManager::SheetOfPage(int page) const
{
    // The binary search relies on the controls' pages never decreasing, which is how Paginate and
    // RenumberPages assign them.
    const auto it = std::lower_bound(controls_.begin(), controls_.end(), page,
                                     [](const tagOrderControl& c, int p) { return c.page < p; });
    if (it != controls_.end() && it->page == page)
        return it->sheet;
    return page == 0 ? 0 : -1;
}

void PrintEstimManager::MergePages(const std::vector<int>& taken, const std::vector<int>& firstControl,
                                   const std::vector<int>& counts)
{
    const int target = taken.front();
    int line = 0;
    for (const int page : taken) {
        const auto first = static_cast<std::size_t>(firstControl[static_cast<std::size_t>(page)]);
        for (std::size_t i = 0; i < static_cast<std::size_t>(counts[static_cast<std::size_t>(page)]); ++i) {
            controls_[first + i].page = target;
            controls_[first + i].line = line++;
        }
        line += 2; // two empty lines after each page's lines
    }
}

int PrintEstimManager::PackFewData()
{
    if (controls_.empty())
        return 0;
    // Merged pages must fit within the line count of a following page.
    const int limit = followingLines_;
    // Controls are in page order: each page's controls are one run.
    std::vector<int> counts(static_cast<std::size_t>(pageCount_), 0);
    std::vector<int> firstControl(static_cast<std::size_t>(pageCount_), -1);
    std::vector<int> sheets(static_cast<std::size_t>(pageCount_), -1);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const auto p = static_cast<std::size_t>(controls_[i].page);
        if (counts[p]++ == 0) {
            firstControl[p] = static_cast<int>(i);
            sheets[p] = controls_[i].sheet;
        }
    }
    // The cover (page 0) and the last page never start a merge, though the last page can be taken
    // into one.
    for (int i = 1; i < pageCount_ - 1;) {
        const int s = sheets[static_cast<std::size_t>(i)];
        if (s != kSummaryDetailSheet && s != kBreakdownSheet && s != kUnitPriceSheet) {
            ++i;
            continue;
        }
        std::vector<int> taken;
        int sum = 0;
        // Pages of the same sheet are taken in order while the total stays below the limit, each
        // adding its lines plus two spacing lines.
        for (int j = i; j < pageCount_ && sheets[static_cast<std::size_t>(j)] == s && sum < limit; ++j) {
            sum += counts[static_cast<std::size_t>(j)] + 2;
            taken.push_back(j);
        }
        // The page that pushed the total past the limit is given back. With limit 30 and pages of
        // 10, 12 and 9 lines, the sums run 12, 26 and 37, so only the first two merge. A total
        // exactly at the limit keeps its last page.
        if (sum > limit)
            taken.pop_back();
        if (taken.size() < 2) {
            ++i;
            continue;
        }
        MergePages(taken, firstControl, counts);
        for (std::size_t k = 1; k < taken.size(); ++k)
            sheets[static_cast<std::size_t>(taken[k])] = -1; // empty now
        i += 2;
    }
    RenumberPages();
    return pageCount_;
}

void PrintEstimManager::RenumberPages()
{
    // Page numbers are compacted to close the gaps the merge left: pages 0, 1, 1, 3, 4 become 0,
    // 1, 1, 2, 3, and the count becomes 4. Page 0 keeps its number even without controls.
    int previous = 0;
    int counted = 0;
    for (tagOrderControl& control : controls_) {
        if (control.page != previous) {
            ++counted;
            previous = control.page;
        }
        control.page = counted;
    }
    pageCount_ = counted + 1;
}

int PrintEstimManager::BuildPrintOrder()
{
    controls_.clear();
    pageCount_ = 0;
    if (estimate_ == nullptr)
        return 0;
    // The steps must run in this order. Numbering fills groupStarts_ and viewPosition_, the
    // controls use them, pagination places the controls, and packing works on the pages pagination
    // made.
    MarkRows();
    BuildOrderControls();
    Paginate();
    if (options_.On(EstimPrintParam::PackFewLines))
        PackFewData();
    return pageCount_;
}

std::string PrintEstimManager::DumpOrderControls() const
{
    std::string out;
    for (const tagOrderControl& c : controls_)
        out += std::to_string(c.row) + " " + std::to_string(c.sheet) + " " + std::to_string(c.kind) + " " +
               std::to_string(c.page) + " " + std::to_string(c.line) + "\n";
    return out;
}
