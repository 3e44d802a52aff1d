#include "printing/entry/PrintingEntry.h"

#include "printing/engine/PrintJobGuard.h"
#include "printing/engine/PrinterManager.h"
#include "screen/WinManager.h"

#include <memory>
#include <string>

namespace sorvi::printing {

int AskEstimatePrintConditions(PrinterManager& engine, bool pdf)
{
    const PrintJobGuard guard(engine, kEstimatePrintTitle);
    if (!guard)
        return 0;
    return engine.Ui().PrintConditions(pdf, kEstimatePrintTitle);
}

void PrintingEntry::PrintEstimate(KojiEstim&, WinManager& screen, bool pdf)
{
    const std::shared_ptr<PrinterManager> engine = screen.PrintEngine;
    if (engine != nullptr)
        AskEstimatePrintConditions(*engine, pdf);
}

void PrintingEntry::PrintReport(KojiEstim&, WinManager&, sorvi::editor::Report)
{
    // No list report is installed yet: as a cancelled output-target dialog.
}

} // namespace sorvi::printing
