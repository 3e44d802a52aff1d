#pragma once
// The vendor reports: the execution budget of the open estimate broken down
// by the vendor codes of its item rows. The detail report lists every
// vendor's rows with their ancestors, as they come out when only that
// vendor's rows are counted, each vendor closed by its total and the report
// by the grand total; the summary gives one line per vendor with its total.
// Each runs as one job on the calling thread; the estimate is left as it
// was before the report.
class KojiEstim;
class PrinterManager;

namespace sorvi::reports {

void PrintVendorDetailReport(PrinterManager& engine, KojiEstim& estimate);
void PrintVendorSummaryReport(PrinterManager& engine, KojiEstim& estimate);

} // namespace sorvi::reports
