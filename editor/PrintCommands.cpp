// The print commands: the estimate print and the list reports run through
// the installed print entry on this document thread, each after a
// recalculation, with the busy flag up for the main window.
#include "editor/KojiEstimClass.h"
#include "editor/PrintEntry.h"
#include "estimate/document/KojiEstim.h"

void KojiEstimClass::OutputEstimate(bool pdf)
{
    document->printing = 1;
    Recalculate(false);
    sorvi::editor::CurrentPrintEntry()->PrintEstimate(*document, *Screen, pdf);
    document->printing = 0;
}

void KojiEstimClass::PrintReport(int id)
{
    document->printing = 1;
    Recalculate(false);
    sorvi::editor::CurrentPrintEntry()->PrintReport(*document, *Screen, static_cast<sorvi::editor::Report>(id));
    document->printing = 0;
}

void KojiEstimClass::RebuildLevelView()
{
    document->BuildChildOrder(parentRow, 1);
}
