/*
 * Prints the detailed estimate report. A SyosaiHokokuSyoData serves as the current line, and eight
 * columns at fixed grid positions point at its fields. The level stored in the settings is offered
 * before the printer dialog and the chosen one is kept. The data is prepared down to that level
 * and printed through PrinterColumManager and PrintReportPages, with a column set chosen per row
 * kind.
 */
#include "printing/reports/DetailedReport.h"

#include "common/text/SjisLiteral.h"
#include "printing/reports/DoubleColum.h"
#include "printing/reports/PerColum.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportJob.h"
#include "printing/reports/ReportLevel.h"
#include "printing/reports/ReportPageLoop.h"
#include "printing/reports/StringColum.h"
#include "printing/reports/SyosaiHokokuSyoData.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

namespace {

std::vector<std::unique_ptr<ColLayout>> DetailedColumns(const SyosaiHokokuSyoData& line)
{
    std::vector<std::unique_ptr<ColLayout>> columns;
    columns.push_back(std::make_unique<StringColum>(2, 36, 0, "名      称"_sj, &line.name));
    columns.push_back(std::make_unique<StringColum>(39, 36, 0, "仕    様"_sj, &line.itemDetail));
    columns.push_back(std::make_unique<DoubleColum>(76, 15, 0, "  実行予算金額"_sj, &line.budget, 0, false));
    columns.push_back(std::make_unique<DoubleColum>(92, 15, 0, "  基準見積金額"_sj, &line.standard, 0, false));
    columns.push_back(std::make_unique<PerColum2>(108, 8, 0, "  調整率"_sj, &line.adjustRate));
    columns.push_back(std::make_unique<DoubleColum>(117, 15, 0, "  提出見積金額"_sj, &line.submitted, 0, false));
    // The profit column stays in place, and its values still sum, on rows whose kind leaves it
    // unprinted.
    columns.push_back(std::make_unique<DoubleColum>(133, 15, 0, "  利益金額"_sj, &line.profit, 0, false));
    // The profit over the standard amount.
    columns.push_back(std::make_unique<PerColum>(149, 8, 0, "  利益率"_sj, 6, 3));
    return columns;
}

// The indices are places in DetailedColumns; each row kind prints only its listed columns. Kind 1
// leaves out the adjust rate (4), and discounts leave out the rate and both profit columns.
const RowKindColumns kLineKinds[] = {
    SelectColumns(0, {0, 1, 2, 3, 4, 5, 6, 7}), // items, expense rows, totals at level 0, the closing line
    SelectColumns(0, {0, 1, 2, 3, 5, 6, 7}),    // subtotals, tax, totals below level 0
    SelectColumns(0, {0, 1}),                   // comments
    SelectColumns(0, {0, 1, 2, 3, 5}),          // discounts
};

} // namespace

void PrintDetailedReport(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi 詳細報告書"_sj;
    RunReportJob(engine, title, [&] {
        OfferStoredLevel(engine, kDetailedLevelValue);
        // A BeginJob result of 0 means the dialog was cancelled, and nothing is printed or stored.
        if (engine.BeginJob(title, 180, sorvi::printing::kSelectPrinterLevel) == 0)
            return;
        const int level = KeepChosenLevel(engine, kDetailedLevelValue);
        SyosaiHokokuSyoData line(estimate);
        PrinterColumManager manager(engine, DetailedColumns(line), kLineKinds);
        // The chosen level counts from 1: level L prints the levels 0 to L - 1.
        const int printLevel = std::max(level - 1, 0);
        engine.ShowProgress("ただ今集計中です..."_sj);
        // The line counter is cleared before preparing, so the page loop starts counting from the
        // first line.
        engine.LineCounter = 0;
        line.Prepare(0, printLevel);
        engine.ShowProgress("ただ今印刷中です..."_sj);
        // The underline level matches the prepared depth.
        PrintReportPages(engine, manager, estimate, line,
                         {.pageTitle = "見積詳細報告書"_sj, .underlineBelow = printLevel});
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

} // namespace sorvi::reports
