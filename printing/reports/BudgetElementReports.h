#pragma once
// The cost-element budget summary (the direct construction costs and the
// expenses side by side, each row's budget split into material, labour,
// subcontract and expenses, down to the work-type level) and its
// breakdown. The work-type level is asked in the output-target dialog and
// kept in the settings; the estimate's view is left rebuilt and filtered.
class KojiEstim;
class PrinterManager;

namespace sorvi::reports {

inline constexpr const char* kWorkTypeLevelValue = "Yosansyo4SyukeiLevel";

void PrintBudgetElementSummary(PrinterManager& engine, KojiEstim& estimate);
void PrintBudgetElementBreakdown(PrinterManager& engine, KojiEstim& estimate);

} // namespace sorvi::reports
