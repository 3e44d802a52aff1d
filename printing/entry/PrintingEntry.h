#pragma once
// The printing the program installs for the editor's print commands. The
// estimate print takes the one job of the process and asks the main window
// for its conditions (request 2048); what the dialog chose is left in the
// estimate print's choice (printing/estimprint/EstimPrintChoice.h) for the
// job, which comes with the estimate print's job. The list reports answer
// as a cancelled output-target dialog until they are installed here.
#include "common/text/SjisLiteral.h"
#include "editor/PrintEntry.h"

class PrinterManager;

namespace sorvi::printing {

using namespace sorvi::sjis_literal;

// The title of the estimate print's job and requests.
inline constexpr const char* kEstimatePrintTitle = "Sorvi 見積書"_sj;

// Takes the job guard and asks for the conditions; the request's answer
// (1 go on, 0 cancelled), 0 when another job holds the engine (the warning
// was shown).
int AskEstimatePrintConditions(PrinterManager& engine, bool pdf);

class PrintingEntry final : public sorvi::editor::PrintEntry {
public:
    void PrintEstimate(KojiEstim& document, WinManager& screen, bool pdf) override;
    void PrintReport(KojiEstim& document, WinManager& screen, sorvi::editor::Report report) override;
};

} // namespace sorvi::printing
