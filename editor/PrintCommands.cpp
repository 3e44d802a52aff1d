// The print commands: the estimate print and the list reports run through
// the installed print entry on this document thread, each after a
// recalculation, with the busy flag up for the main window. The flag goes
// down however the command ends: left up, the main window would take the
// estimate for busy until the program ends.
#include "editor/KojiEstimClass.h"
#include "editor/PrintEntry.h"
#include "estimate/document/KojiEstim.h"

namespace {

// The document's printing flag, up for the life of the object.
class PrintingFlag {
public:
    explicit PrintingFlag(KojiEstim& document) : document_(document) { document_.printing = 1; }
    ~PrintingFlag() { document_.printing = 0; }
    PrintingFlag(const PrintingFlag&) = delete;
    PrintingFlag& operator=(const PrintingFlag&) = delete;

private:
    KojiEstim& document_;
};

} // namespace

void KojiEstimClass::OutputEstimate(bool pdf)
{
    const PrintingFlag printing(*document);
    Recalculate(false);
    sorvi::editor::CurrentPrintEntry()->PrintEstimate(*document, *Screen, pdf);
}

void KojiEstimClass::PrintReport(int id)
{
    const PrintingFlag printing(*document);
    Recalculate(false);
    sorvi::editor::CurrentPrintEntry()->PrintReport(*document, *Screen, static_cast<sorvi::editor::Report>(id));
}

void KojiEstimClass::RebuildLevelView()
{
    document->BuildChildOrder(parentRow, 1);
}
