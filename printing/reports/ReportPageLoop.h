#pragma once
// The body of the tree-ordered list reports (execution budget report and
// list, detailed report): page headers, rows with their rules and the gaps
// between groups, the closing line set off by a thick rule below the last
// row, and the page breaks, over a prepared row source and a column
// manager, through the job the report began.
#include <string_view>

class KojiEstim;
class PrinterManager;
class PrinterColumManager;
class ReportRows;

namespace sorvi::reports {

// Where the reports differ.
struct ReportShape {
    std::string_view pageTitle; // CP932, centred over the table
    // A parent row (one followed by a deeper row) is underlined only while
    // its level is below this.
    int underlineBelow = 100;
    // The list ends a line before the thick rule above a closing total row.
    bool lineBeforeLastTotalRule = false;
};

// Prints the rows from the source's cursor to the end of its view, then
// ends the last page; the job stays open for the report to end.
void PrintReportPages(PrinterManager& engine, PrinterColumManager& manager, const KojiEstim& estimate, ReportRows& rows,
                      const ReportShape& shape);

} // namespace sorvi::reports
