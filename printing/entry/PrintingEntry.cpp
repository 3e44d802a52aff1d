/*
 * Routes the editor's print commands to their print code. The constructor fills a map from report
 * command to a title and a print function. PrintReport looks a command up in that map, while
 * PrintEstimate calls the estimate print directly. Both take the engine from the window's screen,
 * report when there is none, and run the print through RunPrint, which turns a thrown exception
 * into an error box captioned with the print's title.
 */
#include "printing/entry/PrintingEntry.h"

#include "common/text/SjisLiteral.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintJobGuard.h"
#include "printing/engine/PrintUi.h"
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
#include <string_view>

using namespace sorvi::sjis_literal;
using sorvi::editor::Report;

namespace sorvi::printing {

PrintingEntry::PrintingEntry()
{
    // Each title set here becomes the caption of that report's error boxes.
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

namespace {

// Runs a print on the calling document thread; an exception from it ends
// the print, not the document routine: the job was aborted where it was
// begun, and the error is shown captioned with the print's title.
template <class Print>
void RunPrint(PrintUi& ui, std::string_view title, Print&& print)
{
    // Stays null when print returns normally, so a box appears only after a throw; bad_alloc is
    // caught before the general case so it gets the memory message.
    const char* failure = nullptr;
    try {
        print();
    } catch (const std::bad_alloc&) {
        failure = kPrintNoMemory;
    } catch (...) {
        failure = kPrintFailed;
    }
    if (failure != nullptr)
        ui.ShowMessage(BoxKind::Error, failure, title);
}

// A window whose screen holds no print engine cannot print: it says so
// through the program's print requests.
void SayPrintingUnavailable(std::string_view title)
{
    CurrentPrintUi()->ShowMessage(BoxKind::Error, kPrintingUnavailable, title);
}

} // namespace

void PrintingEntry::SetReport(Report report, std::string title, ReportFunction run)
{
    // Assignment replaces any entry already set for the same report, so a later call overrides the
    // constructor's.
    reports_[report] = {std::move(title), std::move(run)};
}

int AskEstimatePrintConditions(PrinterManager& engine, bool pdf)
{
    const PrintJobGuard guard(engine, kEstimatePrintTitle);
    // A false guard means another job holds the engine; 0 then reads to the caller like a
    // cancelled dialog.
    if (!guard)
        return 0;
    return engine.Ui().PrintConditions(pdf, kEstimatePrintTitle);
}

void PrintingEntry::PrintEstimate(KojiEstim& document, WinManager& screen, bool pdf)
{
    // The shared_ptr is copied, so the engine stays alive for the whole print even if the screen
    // drops it meanwhile.
    const std::shared_ptr<PrinterManager> engine = screen.PrintEngine;
    if (engine == nullptr) {
        SayPrintingUnavailable(kEstimatePrintTitle);
        return;
    }
    RunPrint(engine->Ui(), kEstimatePrintTitle, [&] { sorvi::estimprint::PrintEstimate(*engine, document, pdf); });
}

void PrintingEntry::PrintReport(KojiEstim& document, WinManager& screen, Report report)
{
    const auto found = reports_.find(report);
    // A report with no entry returns without any message.
    if (found == reports_.end())
        return;
    const Entry& entry = found->second;
    const std::shared_ptr<PrinterManager> engine = screen.PrintEngine;
    if (engine == nullptr) {
        SayPrintingUnavailable(entry.title);
        return;
    }
    RunPrint(engine->Ui(), entry.title, [&] { entry.run(*engine, document); });
}

} // namespace sorvi::printing
