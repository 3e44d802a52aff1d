#pragma once
// The execution budget report (name, budget quantity, unit, unit price and
// amount of every row down to a chosen level) and the cost-element budget
// list (every row's budget split into material, labour, subcontract and
// expenses). Each runs as one job on the calling thread, after the
// estimate was recalculated; the estimate's view is left rebuilt and
// filtered.
class KojiEstim;
class PrinterManager;

namespace sorvi::reports {

inline constexpr const char* kBudgetLevelValue = "YosansyoSyukeiLevel";

void PrintBudgetReport(PrinterManager& engine, KojiEstim& estimate);
void PrintBudgetElementList(PrinterManager& engine, KojiEstim& estimate);

} // namespace sorvi::reports
