/*
 * Prints the two cost-element budget reports. The summary sets direct-cost items with their four
 * element amounts beside expense items, and the breakdown prints two lines per item. Each report
 * runs inside RunReportJob: the job asks for the output and a work-type level, then builds column
 * layouts bound by pointer to fields of its row source. It then loops fetching rows, printing a
 * header whenever LineCounter is zero and closing frames and pages as lines run out. The chosen
 * level is kept in a process-wide atomic and in the registry, so the next dialog offers it again.
 */
#include "printing/reports/BudgetElementReports.h"

#include "common/date/PackedDate.h"
#include "common/settings/Registry.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "printing/reports/DoubleColum.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportJob.h"
#include "printing/reports/StringColum.h"
#include "printing/reports/YosanSyoData2.h"
#include "printing/reports/YosanSyoData3.h"
#include "common/settings/GlobalInform.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

namespace {

// The work-type level of both reports for the program's run.
std::atomic<int> g_workTypeLevel{2};

constexpr int kElementLineSpacing = 6; // in tenths of a line
constexpr int kSummaryWidth = 178;

// Offers the level in the dialog labelled with the work type: the stored
// one (a missing value reads as 0), kept within the dialog's range.
void OfferWorkTypeLevel(PrinterManager& engine)
{
    // Starts from the level kept for this run before the stored value is read into it.
    std::int32_t level = g_workTypeLevel.load();
    RegReadBinary(kWorkTypeLevelValue, &level, sizeof level);
    engine.Level.Label = "  \"工種\"の階層"_sj;
    // Clamping keeps an out-of-range stored value from reaching the dialog.
    engine.Level.Position = std::clamp(static_cast<int>(level), PrintLevel::kLowest, PrintLevel::kHighest);
}

int KeepWorkTypeLevel(PrinterManager& engine)
{
    const std::int32_t level = engine.Level.Position;
    // Kept both for the run and in the registry, so either source offers it next time.
    g_workTypeLevel = level;
    RegWriteBinary(kWorkTypeLevelValue, &level, sizeof level);
    return level;
}

// Starts a cost-element report's job: asks for the output and the work-type
// level, keeps the level and says the rows are being summed. The level
// chosen; none when the job was not started.
std::optional<int> BeginWorkTypeLevelJob(PrinterManager& engine, const char* title)
{
    OfferWorkTypeLevel(engine);
    // A zero return leaves the stored level untouched, since KeepWorkTypeLevel runs only after it.
    if (engine.BeginJob(title, 180, sorvi::printing::kSelectPrinterLevel) == 0)
        return std::nullopt;
    const int level = KeepWorkTypeLevel(engine);
    engine.ShowProgress("ただ今集計中です..."_sj);
    return level;
}

std::unique_ptr<ColLayout> ElementMoney(int x, int group, const char* title, const double* value)
{
    return std::make_unique<DoubleColum>(x, 13, group, title, value, 0, false);
}

std::vector<std::unique_ptr<ColLayout>> SummaryColumns(const YosanSyoData2& rows)
{
    // The columns hold pointers into rows, so each Fetch changes what the next PrintRow prints,
    // and rows must outlive the columns.
    std::vector<std::unique_ptr<ColLayout>> columns;
    columns.push_back(std::make_unique<StringColum>(2, 38, 0, " 項 目 名 称"_sj, &rows.leftName));
    columns.push_back(ElementMoney(41, 1, " 材料費"_sj, &rows.leftElements[0]));
    columns.push_back(ElementMoney(55, 1, " 労務費"_sj, &rows.leftElements[1]));
    columns.push_back(ElementMoney(69, 1, " 外注費"_sj, &rows.leftElements[2]));
    columns.push_back(ElementMoney(83, 1, " 経  費"_sj, &rows.leftElements[3]));
    columns.push_back(ElementMoney(97, 1, " 合  計"_sj, &rows.leftTotal));
    // The one-character blank column at x 111 separates the direct-cost half from the expense
    // half.
    columns.push_back(std::make_unique<StringColum>(111, 1, 0, "", &rows.blank));
    columns.push_back(std::make_unique<StringColum>(113, 38, 0, " 項 目 名 称"_sj, &rows.rightName));
    columns.push_back(ElementMoney(152, 1, " 金  額"_sj, &rows.rightAmount));
    columns.push_back(std::make_unique<StringColum>(166, 12, 1, " 摘  要  "_sj, &rows.blank));
    return columns;
}

// Row kinds by column index: kind 0 prints both halves except the blank (6) and the remarks (9),
// kind 1 only the left half up to its total, and kind 2 only the right name and amount.
const RowKindColumns kSummaryKinds[] = {
    SelectColumns(0, {0, 1, 2, 3, 4, 5, 7, 8}),
    SelectColumns(0, {0, 1, 2, 3, 4, 5}),
    SelectColumns(1, {7, 8}),
};

// Only the four fields of one project-block line are printed.
const RowKindColumns kProjectBlockKinds[] = {SelectColumns(0, {0, 1, 2, 3})};

std::string SummaryYen(double yen)
{
    char digits[64];
    // Rounded to whole yen and grouped with thousands separators, then padded on the left to at
    // least 17 characters.
    std::snprintf(digits, sizeof digits, "%.0f", yen);
    char out[80];
    std::snprintf(out, sizeof out, "%17s", InsertThousands(digits));
    return out;
}

// Project name, customer and period beside D, X and D + X.
void PrintProjectBlock(PrinterManager& engine, const KojiEstim& estimate, const YosanSyoData2& rows)
{
    std::array<std::string, 4> fields;
    std::vector<std::unique_ptr<ColLayout>> columns;
    const int xs[] = {1, 14, 60, 73};
    const int widths[] = {12, 45, 12, 45};
    for (std::size_t i = 0; i < fields.size(); ++i)
        columns.push_back(std::make_unique<StringColum>(xs[i], widths[i], 0, "", &fields[i]));
    PrinterColumManager block(engine, std::move(columns), kProjectBlockKinds);
    const KojiInformation& header = estimate.header;
    std::string period;
    // The period is empty without a start date and shows only the start when the end is missing.
    if (!header.periodStart.IsEmpty()) {
        period = ::FormatDateKanji(header.periodStart);
        if (!header.periodEnd.IsEmpty())
            period += " ～ "_sj + std::string(::FormatDateKanji(header.periodEnd));
    }
    // The third line adds the two totals: 1,200,000 direct and 300,000 expense print as 1,500,000.
    const std::array<std::array<std::string, 4>, 3> lines = {{
        {"  工 事 名"_sj, header.projectName, "予算(直工費)"_sj, SummaryYen(rows.directTotal)},
        {"  発 注 者"_sj, header.customer, "予算(経費)"_sj, SummaryYen(rows.expenseTotal)},
        {"  工   期"_sj, period, "予算合計"_sj, SummaryYen(rows.directTotal + rows.expenseTotal)},
    }};
    block.EndLine();
    block.EndLine();
    for (const auto& line : lines) {
        // Assigning fields is what selects the text printed, because the columns point at its four
        // strings.
        fields = line;
        block.PrintRow(0);
        block.EndLine();
        block.EndLine();
    }
}

void PrintSummaryHeader(PrinterManager& engine, PrinterColumManager& manager, const KojiEstim& estimate,
                        const YosanSyoData2& rows, int page)
{
    engine.ResetLineSpacing();
    engine.PrintTitle(kSummaryWidth, "４要素別実行予算総括書"_sj);
    manager.EndLine();
    engine.PrintFooter(kSummaryWidth, page);
    manager.EndLine();
    engine.SetLineSpacing(kElementLineSpacing);
    // Only the first page carries the project block; later pages take a single blank line instead.
    if (page == 1)
        PrintProjectBlock(engine, estimate, rows);
    else
        manager.EndLine();
    manager.AddFrame(kFrameTop);
    manager.EndLine();
    engine.PrintText(42, 25, "直接工事費内訳"_sj);
    engine.PrintText(135, 20, "経費内訳"_sj);
    manager.EndLine();
    manager.EndLine();
    manager.AddFrame(kGroupTop);
    manager.PrintTitles(1);
    manager.EndLine();
    manager.EndLine();
    manager.AddFrame(kClosingLine);
    manager.EndLine();
}

void PrintSummaryPages(PrinterManager& engine, PrinterColumManager& manager, const KojiEstim& estimate,
                       YosanSyoData2& rows)
{
    int page = 0;
    rows.First();
    // Cancelling stops after the current row, so the closing totals are then left out.
    while (rows.HasRow() && engine.CheckCancel() == 0) {
        if (engine.LineCounter == 0)
            PrintSummaryHeader(engine, manager, estimate, rows, ++page);
        const int present = rows.Fetch();
        // Fetch reports which halves have data: both give kind 0, only the left gives kind 1,
        // anything else gives kind 2.
        const int kind = present == (YosanSyoData2::kLeft | YosanSyoData2::kRight) ? 0
                         : present == YosanSyoData2::kLeft                         ? 1
                                                                                   : 2;
        manager.PrintRow(kind);
        manager.EndLine();
        manager.EndLine();
        rows.NextPair();
        // After the last pair the closing totals print as kinds 1 and 2 on the same line.
        // LineCounter is then pushed to the page's end, so the bottom frame and the page end
        // follow.
        if (!rows.HasRow()) {
            rows.FetchClosing();
            manager.AddFrame(kThinRule);
            manager.EndLine();
            manager.EndLine();
            manager.PrintRow(1);
            manager.PrintRow(2);
            manager.EndLine();
            manager.EndLine();
            engine.LineCounter = engine.LinesPerPage();
        }
        // Two lines are kept free for the bottom frame: with 60 lines per page, a thin rule
        // follows while LineCounter is below 58.
        if (engine.LinesPerPage() - 2 > engine.LineCounter) {
            manager.AddFrame(kThinRule);
            manager.EndLine();
        } else {
            manager.AddFrame(kFrameBottom);
            manager.EndPage();
        }
    }
}

constexpr int kBreakdownWidth = 174;

// The lower line of an item: name, the four element amounts and their sum.
std::vector<std::unique_ptr<ColLayout>> BreakdownLowerColumns(const YosanSyoData3& rows)
{
    // The settings are read once, when the columns are built, so the decimal places stay fixed for
    // the whole job.
    const INFORM settings = sorvi::settings::CurrentInform();
    std::vector<std::unique_ptr<ColLayout>> columns;
    columns.push_back(std::make_unique<StringColum>(2, 62, 1, " 項 目 名 称"_sj, &rows.name));
    columns.push_back(
        std::make_unique<DoubleColum>(65, 13, 1, "", &rows.budgetQuantity, settings.quantityDecimals, true));
    columns.push_back(
        std::make_unique<DoubleColum>(79, 15, 1, "", &rows.budgetUnitPrice, settings.unitPriceDecimals, false));
    const char* const titles[] = {" 材料費"_sj, " 労務費"_sj, " 外注費"_sj, " 経  費"_sj};
    for (std::size_t i = 0; i < 4; ++i)
        columns.push_back(std::make_unique<DoubleColum>(95 + 16 * static_cast<int>(i), 15, 1, titles[i],
                                                        &rows.elements[i], 0, false));
    columns.push_back(std::make_unique<DoubleColum>(159, 15, 1, " 合  計"_sj, &rows.elementSum, 0, false));
    return columns;
}

// The upper line: budget quantity and unit price, the element unit prices
// and the budget amount.
std::vector<std::unique_ptr<ColLayout>> BreakdownUpperColumns(const YosanSyoData3& rows)
{
    const INFORM settings = sorvi::settings::CurrentInform();
    std::vector<std::unique_ptr<ColLayout>> columns;
    columns.push_back(
        std::make_unique<DoubleColum>(65, 13, 1, "予算数量"_sj, &rows.budgetQuantity, settings.quantityDecimals, true));
    columns.push_back(std::make_unique<DoubleColum>(79, 15, 1, " 予算単価"_sj, &rows.budgetUnitPrice,
                                                    settings.unitPriceDecimals, false));
    const char* const titles[] = {"(材料単価)"_sj, "(労務単価)"_sj, "(外注単価)"_sj, "(経費単価)"_sj};
    for (std::size_t i = 0; i < 4; ++i)
        columns.push_back(std::make_unique<StringColum>(95 + 16 * static_cast<int>(i), -15, 1, titles[i],
                                                        &rows.elementUnitPrices[i]));
    columns.push_back(std::make_unique<DoubleColum>(159, 15, 1, "", &rows.budgetAmount, 0, false));
    return columns;
}

// The lower line prints the name and the four element amounts with their sum; budget quantity and
// unit price (indexes 1 and 2) belong to the upper line only.
const RowKindColumns kBreakdownLowerKinds[] = {SelectColumns(0, {0, 3, 4, 5, 6, 7})};
// Upper kind 1 adds index 6, the budget amount, which is printed only when it differs from the
// element sum.
const RowKindColumns kBreakdownUpperKinds[] = {SelectColumns(0, {0, 1, 2, 3, 4, 5}),
                                               SelectColumns(0, {0, 1, 2, 3, 4, 5, 6})};

void PrintBreakdownHeader(PrinterManager& engine, PrinterColumManager& lower, PrinterColumManager& upper,
                          KojiEstim& estimate, int rowId, int page)
{
    engine.ResetLineSpacing();
    engine.PrintTitle(kBreakdownWidth, "４要素別実行予算内訳書"_sj);
    lower.EndLine();
    engine.PrintText(2, 0, "工事:"_sj + std::string(estimate.header.projectName));
    engine.SetLineSpacing(kElementLineSpacing);
    lower.EndLine();
    lower.EndLine();
    // The work-type path of the row that opens the page, so each page names its parent.
    engine.PrintText(2, 0, "    工種:"_sj + std::string(estimate.ItemPathNames(rowId)));
    engine.PrintFooter(kBreakdownWidth, page);
    lower.EndLine();
    lower.EndLine();
    lower.AddFrame(kFrameTop);
    lower.EndLine();
    upper.PrintTitles(1);
    lower.EndLine();
    lower.EndLine();
    lower.AddFrame(kGroupTop);
    lower.PrintTitles(1);
    lower.EndLine();
    lower.EndLine();
    lower.AddFrame(kClosingLine);
    lower.EndLine();
}

void PrintBreakdownPages(PrinterManager& engine, PrinterColumManager& lower, PrinterColumManager& upper,
                         KojiEstim& estimate, YosanSyoData3& rows)
{
    int page = 0;
    rows.Fetch();
    int previousParent = rows.parentId;
    while (rows.OnRow() && engine.CheckCancel() == 0) {
        if (engine.LineCounter == 0)
            PrintBreakdownHeader(engine, lower, upper, estimate, rows.rowId, ++page);
        // Only item rows print; rows of other kinds advance without output.
        if (rows.rowKind == RowItem) {
            upper.PrintRow(rows.elementSum != rows.budgetAmount ? 1 : 0);
            lower.EndLine();
            lower.EndLine();
            lower.PrintRow(0);
            lower.EndLine();
            lower.EndLine();
        }
        rows.Advance();
        rows.Fetch();
        // Each parent's rows start on a page of their own.
        if (!rows.OnRow() || rows.parentId != previousParent) {
            previousParent = rows.parentId;
            engine.LineCounter = engine.LinesPerPage();
        }
        // One line is kept for the bottom frame here, against two in the summary.
        if (engine.LinesPerPage() - 1 > engine.LineCounter) {
            lower.AddFrame(kThinRule);
            lower.EndLine();
        } else {
            lower.AddFrame(kFrameBottom);
            lower.EndPage();
        }
    }
}

} // namespace

void PrintBudgetElementBreakdown(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi ４要素別実行予算内訳書"_sj;
    RunReportJob(engine, title, [&] {
        const std::optional<int> level = BeginWorkTypeLevelJob(engine, title);
        if (!level)
            return;
        // The row source is declared before the column managers that point into it, so it is
        // destroyed after them.
        YosanSyoData3 rows(estimate, *level);
        PrinterColumManager lower(engine, BreakdownLowerColumns(rows), kBreakdownLowerKinds);
        PrinterColumManager upper(engine, BreakdownUpperColumns(rows), kBreakdownUpperKinds);
        // A LineCounter of zero makes the first loop pass print a header.
        engine.LineCounter = 0;
        rows.Prepare(1);
        engine.ShowProgress("ただ今印刷中です..."_sj);
        PrintBreakdownPages(engine, lower, upper, estimate, rows);
        engine.ResetLineSpacing();
        // A partly filled last page, left for example by cancelling, is ended here before the job
        // closes.
        if (engine.LineCounter != 0)
            lower.EndPage();
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

void PrintBudgetElementSummary(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi ４要素別実行予算総括書"_sj;
    RunReportJob(engine, title, [&] {
        const std::optional<int> level = BeginWorkTypeLevelJob(engine, title);
        if (!level)
            return;
        // As in the breakdown, the rows are declared before the manager that points into them.
        YosanSyoData2 rows(estimate, *level);
        PrinterColumManager manager(engine, SummaryColumns(rows), kSummaryKinds);
        engine.LineCounter = 0;
        rows.Prepare();
        engine.ShowProgress("ただ今印刷中です..."_sj);
        PrintSummaryPages(engine, manager, estimate, rows);
        engine.ResetLineSpacing();
        if (engine.LineCounter != 0)
            manager.EndPage();
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

} // namespace sorvi::reports
