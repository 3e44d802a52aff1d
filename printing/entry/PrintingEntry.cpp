#include "printing/entry/PrintingEntry.h"

#include "common/text/SjisLiteral.h"
#include "printing/engine/PrintJobGuard.h"
#include "printing/engine/PrinterManager.h"
#include "printing/estimprint/PrintEstimateJob.h"
#include "printing/reports/BudgetElementReports.h"
#include "printing/reports/BudgetReports.h"
#include "printing/reports/DetailedReport.h"
#include "printing/reports/MaterialsReport.h"
#include "printing/reports/VendorReports.h"
#include "screen/WinManager.h"

#include <exception>
#include <memory>
#include <new>

using namespace sorvi::sjis_literal;
using sorvi::editor::Report;

namespace sorvi::printing {

PrintingEntry::PrintingEntry()
{
    SetReport(Report::Budget, "Sorvi 実行予算書"_sj, sorvi::reports::PrintBudgetReport);
    SetReport(Report::BudgetElementList, "Sorvi ４要素別実行予算リスト"_sj, sorvi::reports::PrintBudgetElementList);
    SetReport(Report::Detailed, "Sorvi 詳細報告書"_sj, sorvi::reports::PrintDetailedReport);
    SetReport(Report::BudgetElementSummary, "Sorvi ４要素別実行予算総括書"_sj,
              sorvi::reports::PrintBudgetElementSummary);
    SetReport(Report::BudgetElementBreakdown, "Sorvi ４要素別実行予算内訳書"_sj,
              sorvi::reports::PrintBudgetElementBreakdown);
    SetReport(Report::Materials, "Sorvi 材料調書"_sj, sorvi::reports::PrintMaterialsReport);
    SetReport(Report::VendorDetail, "Sorvi 業者集計明細表"_sj, sorvi::reports::PrintVendorDetailReport);
    SetReport(Report::VendorSummary, "Sorvi 業者集計総括表"_sj, sorvi::reports::PrintVendorSummaryReport);
}

void PrintingEntry::SetReport(Report report, std::string title, ReportFunction run)
{
    reports_[report] = {std::move(title), std::move(run)};
}

int AskEstimatePrintConditions(PrinterManager& engine, bool pdf)
{
    const PrintJobGuard guard(engine, kEstimatePrintTitle);
    if (!guard)
        return 0;
    return engine.Ui().PrintConditions(pdf, kEstimatePrintTitle);
}

void PrintingEntry::PrintEstimate(KojiEstim& document, WinManager& screen, bool pdf)
{
    const std::shared_ptr<PrinterManager> engine = screen.PrintEngine;
    if (engine != nullptr)
        sorvi::estimprint::PrintEstimate(*engine, document, pdf);
}

void PrintingEntry::PrintReport(KojiEstim& document, WinManager& screen, Report report)
{
    const auto found = reports_.find(report);
    PrinterManager* engine = screen.PrintEngine.get();
    if (found == reports_.end() || engine == nullptr)
        return;
    const Entry& entry = found->second;
    const char* failure = nullptr;
    try {
        entry.run(*engine, document);
    } catch (const std::bad_alloc&) {
        failure = "メモリが足りないため印刷を中止しました."_sj;
    } catch (const std::exception&) {
        failure = "印刷中にエラーが発生したため印刷を中止しました."_sj;
    }
    if (failure != nullptr)
        engine->Ui().ShowMessage(BoxKind::Error, failure, entry.title);
}

} // namespace sorvi::printing
