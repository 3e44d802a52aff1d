#pragma once
// The way from the editor's print commands into printing: the estimate
// print through its layouts and the list reports. The program installs the
// printing it has at start-up; until something is installed (and after
// installing null) the entry answers as an output-target dialog that was
// cancelled: nothing is printed and nothing is shown.
//
// Both operations run on the calling document thread, which holds the
// document; they take the print job engine from the window's screen and ask
// the main window for their dialogs through it.
#include "screen/program/CommandIds.h"

#include <memory>

class KojiEstim;
class WinManager;

namespace sorvi::editor {

// The list reports, numbered by the commands that print them.
enum class Report {
    Materials = commands::cmd::FilePrintDataZairyoulist,                // 「材料調書」
    Detailed = commands::cmd::FilePrintDataSyosaihokoku,                // 「詳細報告書」
    BudgetElementSummary = commands::cmd::FilePrintDataYosan4Sokatu,    // 「実行予算総括表」
    BudgetElementBreakdown = commands::cmd::FilePrintDataYosan4Utiwake, // 「実行予算内訳表」
    BudgetElementList = commands::cmd::FilePrintDataYosan4List,         // 「実行予算リスト」
    VendorSummary = commands::cmd::FilePrintDataBunruiSokatu,           // 「業者集計総括表」
    VendorDetail = commands::cmd::FilePrintDataBunruiMeisai,            // 「業者集計明細表」
    Budget = commands::cmd::FilePrintDataYosan,                         // 「実行予算書」
};

class PrintEntry {
public:
    virtual ~PrintEntry() = default;
    // Prints the estimate through a layout to the printer, the preview or,
    // with pdf, a PDF file that is then opened or mailed.
    virtual void PrintEstimate(KojiEstim& document, WinManager& screen, bool pdf) = 0;
    // Prints a list report of the document.
    virtual void PrintReport(KojiEstim& document, WinManager& screen, Report report) = 0;
};

// The installed entry; the caller keeps the one it took for its call even if
// another is installed meanwhile. Safe from any thread.
std::shared_ptr<PrintEntry> CurrentPrintEntry();
void InstallPrintEntry(std::shared_ptr<PrintEntry> entry);

} // namespace sorvi::editor
