#pragma once
// The printing the editor's print commands reach: each list report by the
// command that asks for it, run on the calling document thread on the
// engine of the window's screen. A report not built yet answers as an
// output-target dialog that was cancelled, and so does the estimate print
// until it is built.
//
// A report that throws (no memory, a full disk under the preview's page
// files) is stopped there: its job is aborted, the error is shown captioned
// with the report's title, and the document is no longer taken for busy.
#include "editor/PrintEntry.h"

#include <functional>
#include <map>
#include <string>

class PrinterManager;

namespace sorvi::printing {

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
