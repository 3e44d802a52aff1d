#pragma once
// The detailed estimate report: the budget, standard and submitted amounts
// of every row down to a chosen level side by side with the adjust rate,
// the profit and its rate over the standard amount, closed by the project
// header's totals. One job on the calling thread, after the estimate was
// recalculated; the estimate's view is left rebuilt and filtered.
class KojiEstim;
class PrinterManager;

namespace sorvi::reports {

inline constexpr const char* kDetailedLevelValue = "BuruiSyukeiLevel";

void PrintDetailedReport(PrinterManager& engine, KojiEstim& estimate);

} // namespace sorvi::reports
