#pragma once
// A report's hold on the print engine for its whole run: a report started
// while another job runs is refused with the engine's warning; a report that
// throws (no memory, a full disk under the page files) leaves the engine
// with its job aborted and its progress window closed, and the exception
// goes on to the caller.
#include "printing/engine/PrintJobGuard.h"
#include "printing/engine/PrinterManager.h"

#include <string_view>

namespace sorvi::reports {

template <class Body>
void RunReportJob(PrinterManager& engine, std::string_view title, Body&& body)
{
    const sorvi::printing::PrintJobGuard guard(engine, title);
    if (!guard)
        return;
    try {
        body();
    } catch (...) {
        engine.Abort();
        engine.EndJob();
        throw;
    }
}

} // namespace sorvi::reports
