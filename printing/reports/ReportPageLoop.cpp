/*
 * Prints a list report page by page from a ReportRows cursor through one column manager, with a
 * header on each page, rules between rows, and a gap where a group of deeper rows ends.
 */
#include "printing/reports/ReportPageLoop.h"

#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "printing/engine/PrinterManager.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportRows.h"

#include <cstdio>
#include <string>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

namespace {

constexpr int kHalfLines = 6; // the table's line spacing, in tenths

void EndLines(PrinterColumManager& manager, int n)
{
    for (int i = 0; i < n; ++i)
        manager.EndLine();
}

// Two lines, a thick rule from the left edge, a line.
void RuleBlock(PrinterColumManager& manager)
{
    EndLines(manager, 2);
    manager.AddFrame(kThickFromLeft);
    manager.EndLine();
}

void PrintPageHeader(PrinterManager& engine, PrinterColumManager& manager, const KojiEstim& estimate,
                     const ReportShape& shape, int page)
{
    const int width = manager.TableWidth();
    engine.ResetLineSpacing();
    engine.PrintTitle(width, shape.pageTitle);
    EndLines(manager, 2);
    engine.PrintText(1, 0, "工事名:"_sj + std::string(estimate.header.projectName));
    char number[32];
    // The page number is right-aligned so it ends at the table's right edge; "PAGE" plus six
    // digits makes 10 characters.
    std::snprintf(number, sizeof number, "PAGE%6d", page);
    engine.PrintText(width - static_cast<int>(std::string_view(number).size()), 0, number);
    engine.SetLineSpacing(kHalfLines);
    RuleBlock(manager);
    manager.PrintTitles(1);
    RuleBlock(manager);
}

} // namespace

void PrintReportPages(PrinterManager& engine, PrinterColumManager& manager, const KojiEstim& estimate, ReportRows& rows,
                      const ReportShape& shape)
{
    int page = 0;
    int previousLevel = 0;
    while (rows.OnRow()) {
        const int kind = rows.Fetch();
        // Cancel is checked after Fetch and before anything for the row is printed.
        if (engine.CheckCancel() != 0)
            break;
        const KojiEstim_Tag& row = *estimate.Row(rows.RowId());
        bool headerPrinted = false;
        if (engine.LineCounter == 0) {
            PrintPageHeader(engine, manager, estimate, shape, ++page);
            headerPrinted = true;
        }
        // A row whose next row is deeper and whose level is below shape.underlineBelow prints
        // underlined.
        const bool parent = rows.NextIsDeeper() && row.level < shape.underlineBelow;
        // Returning to a shallower level than the row before, except at the top of a page, leaves
        // a thin rule and three lines.
        if (!headerPrinted && row.level < previousLevel) {
            // A gap between groups.
            manager.AddFrame(kThinFromLeft);
            EndLines(manager, 3);
        }
        previousLevel = row.level;
        rows.Advance();
        if (!headerPrinted) {
            // When the final row is a total, it gets a thick rule above it instead of a thin one.
            const bool lastTotal = !rows.OnRow() && kind == RowTotal;
            if (lastTotal && shape.lineBeforeLastTotalRule)
                manager.EndLine();
            manager.AddFrame(lastTotal ? kThickFromLeft : kThinFromLeft);
            manager.EndLine();
        }
        engine.SetUnderline(parent);
        manager.PrintRow(rows.LineKind());
        engine.SetUnderline(false);
        if (!rows.OnRow()) {
            if (kind == RowTotal)
                break;
            // The thick rule goes below the last row, as far from it as the
            // rules between rows are: a rule a single line down would run
            // through the row's figures, which a table line is taller than.
            rows.Fetch();
            RuleBlock(manager);
            manager.PrintRow(rows.LineKind());
            break;
        }
        // Fullness is judged before the two closing lines: the page ends once its counter passes
        // LinesPerPage - 2.
        const bool pageFull = engine.LineCounter > engine.LinesPerPage() - 2;
        EndLines(manager, 2);
        if (pageFull) {
            manager.AddFrame(kThinFromLeft);
            manager.EndPage();
        }
    }
    // A partly filled page is ended after the loop.
    engine.ResetLineSpacing();
    if (engine.LineCounter != 0)
        manager.EndPage();
}

} // namespace sorvi::reports
