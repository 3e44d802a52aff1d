/*
 * Builds and prints the two budget list reports from the estimate. Each makes a YosanSyoData over
 * the estimate, builds text columns that point at that object's string fields, and hands both to
 * PrinterColumManager and PrintReportPages inside RunReportJob. The budget report offers the
 * stored level before the printer dialog and keeps the chosen one; that level bounds the prepared
 * rows and places the underlines. The element list asks for no level and prepares with a fixed 10.
 * The data object is declared before the manager, so it outlives the columns that hold its fields'
 * addresses.
 */
#include "printing/reports/BudgetReports.h"

#include "common/text/SjisLiteral.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportJob.h"
#include "printing/reports/ReportLevel.h"
#include "printing/reports/ReportPageLoop.h"
#include "printing/reports/StringColum.h"
#include "printing/reports/YosanSyoData.h"

#include <memory>
#include <vector>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

namespace {

const char* const kNameTitle = "名      称     仕    様"_sj;
const char* const kAmountTitle = "    予 算 金 額"_sj;

using Columns = std::vector<std::unique_ptr<ColLayout>>;

// The column keeps the address of text, not a copy, so the string must outlive the column. An x of
// -1 places the column right after the one before it.
std::unique_ptr<ColLayout> Text(int x, int width, const char* title, const std::string& text)
{
    return std::make_unique<StringColum>(x, width, 0, title, &text);
}

Columns BudgetColumns(const YosanSyoData& rows)
{
    Columns columns;
    columns.push_back(Text(2, 62, kNameTitle, rows.name));
    columns.push_back(Text(-1, 10, "  数  量"_sj, rows.quantity));
    columns.push_back(Text(-1, 6, "単位"_sj, rows.unit));
    columns.push_back(Text(-1, 15, "     単  価"_sj, rows.unitPrice));
    columns.push_back(Text(-1, 15, kAmountTitle, rows.amount));
    return columns;
}

Columns ElementColumns(const YosanSyoData& rows)
{
    Columns columns;
    columns.push_back(Text(2, 62, kNameTitle, rows.name));
    columns.push_back(Text(-1, 15, "     材  料  費"_sj, rows.elements[0]));
    columns.push_back(Text(-1, 15, "     労  務  費"_sj, rows.elements[1]));
    columns.push_back(Text(-1, 15, "     外  注  費"_sj, rows.elements[2]));
    columns.push_back(Text(-1, 15, "     経      費"_sj, rows.elements[3]));
    columns.push_back(Text(-1, 15, kAmountTitle, rows.elementSum));
    return columns;
}

// A single row kind, 0, shared by both reports, so every row prints the same column set.
const RowKindColumns kEveryColumn[] = {SelectColumns(0, {0, 1, 2, 3, 4, 5})};

} // namespace

void PrintBudgetReport(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi 実行予算書"_sj;
    RunReportJob(engine, title, [&] {
        // This runs before BeginJob so the level dialog opens on the stored value; a BeginJob
        // result of 0 ends the job with nothing printed.
        OfferStoredLevel(engine, kBudgetLevelValue);
        if (engine.BeginJob(title, 160, sorvi::printing::kSelectPrinterLevel) == 0)
            return;
        // Reads the level chosen in the dialog and stores it back under the same settings value
        // for the next run.
        const int level = KeepChosenLevel(engine, kBudgetLevelValue);
        YosanSyoData rows(estimate);
        PrinterColumManager manager(engine, BudgetColumns(rows), kEveryColumn);
        engine.LineCounter = 0;
        engine.ShowProgress("ただ今集計中です..."_sj);
        rows.Prepare(1, level);
        engine.ShowProgress("ただ今印刷中です..."_sj);
        // Underlines are placed by the same level that bounded the prepared rows.
        PrintReportPages(engine, manager, estimate, rows, {.pageTitle = "実行予算書"_sj, .underlineBelow = level});
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

void PrintBudgetElementList(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi ４要素別実行予算リスト"_sj;
    RunReportJob(engine, title, [&] {
        // kSelectPrinter, unlike the budget report's kSelectPrinterLevel, asks no level, so
        // nothing is read from or written to the settings.
        if (engine.BeginJob(title, 180, sorvi::printing::kSelectPrinter) == 0)
            return;
        engine.ShowProgress("ただ今集計中です..."_sj);
        YosanSyoData rows(estimate);
        PrinterColumManager manager(engine, ElementColumns(rows), kEveryColumn);
        engine.LineCounter = 0;
        rows.Prepare(1, 10);
        engine.ShowProgress("ただ今印刷中です..."_sj);
        PrintReportPages(engine, manager, estimate, rows,
                         {.pageTitle = "４要素別実行予算リスト"_sj, .lineBeforeLastTotalRule = true});
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

} // namespace sorvi::reports
