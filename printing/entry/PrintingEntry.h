#pragma once
// The printing the editor's print commands reach: each list report by the
// command that asks for it, run on the calling document thread on the
// engine of the window's screen, and the estimate print, which takes the
// one job of the process and asks the main window for its conditions
// (request 2048); what the dialog chose is left in the estimate print's
// choice (printing/estimprint/EstimPrintChoice.h) for the job, which comes
// with the estimate print's job. A report not built yet answers as an
// output-target dialog that was cancelled.
//
// A report or an estimate print that throws (no memory, a full disk under
// the preview's page files) is stopped there: its job is aborted, the error
// is shown captioned with the print's title, and the document routine goes
// on, no longer taken for busy. A window whose screen holds no print engine
// (the window was made before the program made it, or after it dropped it)
// is told that printing is not available, under the same caption.
#include "common/text/SjisLiteral.h"
#include "editor/PrintEntry.h"

#include <functional>
#include <map>
#include <string>

class PrinterManager;

namespace sorvi::printing {

using namespace sorvi::sjis_literal;

// The title of the estimate print's job and requests.
inline constexpr const char* kEstimatePrintTitle = "Sorvi 見積書"_sj;
// The error boxes of a print that could not run or was stopped.
inline constexpr const char* kPrintNoMemory = "メモリが足りないため印刷を中止しました."_sj;
inline constexpr const char* kPrintFailed = "印刷中にエラーが発生したため印刷を中止しました."_sj;
inline constexpr const char* kPrintingUnavailable = "印刷機能が準備されていないため印刷できません.処理を中止します."_sj;

// Takes the job guard and asks for the conditions; the request's answer
// (1 go on, 0 cancelled), 0 when another job holds the engine (the warning
// was shown).
int AskEstimatePrintConditions(PrinterManager& engine, bool pdf);

class PrintingEntry final : public sorvi::editor::PrintEntry {
public:
    using ReportFunction = std::function<void(PrinterManager&, KojiEstim&)>;

    // The reports that are built.
    PrintingEntry();

    // Makes run the report of the command, titled title (CP932).
    void SetReport(sorvi::editor::Report report, std::string title, ReportFunction run);

    void PrintEstimate(KojiEstim& document, WinManager& screen, bool pdf) override;
    void PrintReport(KojiEstim& document, WinManager& screen, sorvi::editor::Report report) override;

private:
    struct Entry {
        std::string title;
        ReportFunction run;
    };
    std::map<sorvi::editor::Report, Entry> reports_;
};

} // namespace sorvi::printing
