/*
 * Prints the two vendor reports from a BunruiSyukeiData built over a snapshot of the vendor table:
 * Aggregate sums first, then the rows go out through a column manager. The detail report walks the
 * aggregated nodes in order, opening a group with a heading whenever the vendor code changes and
 * closing it with that vendor's sum. The summary prints one line per slot with a nonzero sum. Both
 * print a page header whenever the engine's line counter is 0, end each row through the same
 * page-break check, then end the page and the job.
 */
#include "printing/reports/VendorReports.h"

#include "common/settings/GlobalInform.h"
#include "common/text/NumberText.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "printing/reports/BunruiSyukeiData.h"
#include "printing/reports/DoubleColum.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportJob.h"
#include "printing/reports/StringColum.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

namespace {

using Columns = std::vector<std::unique_ptr<ColLayout>>;

constexpr int kVendorLineSpacing = 6; // the table's line spacing, in tenths

// Each entry selects, for one row kind, columns by their position in VendorDetailColumns: kind 1
// keeps name and detail, kind 2 adds the amount.
const RowKindColumns kVendorDetailKinds[] = {
    SelectColumns(0, {0, 1, 2, 3, 4, 5}),
    SelectColumns(0, {0, 1}),
    SelectColumns(0, {0, 1, 5}),
};

const RowKindColumns kVendorSummaryKinds[] = {SelectColumns(0, {0, 1})};

Columns VendorDetailColumns(const BunruiSyukeiData& data)
{
    const INFORM& settings = sorvi::settings::CurrentInform();
    Columns columns;
    // Each column starts past the previous one's end: the name spans cells 5 to 40 and the detail
    // starts at 42.
    columns.push_back(std::make_unique<StringColum>(5, 36, 0, "名      称"_sj, &data.name));
    columns.push_back(std::make_unique<StringColum>(42, 36, 0, "仕    様"_sj, &data.itemDetail));
    columns.push_back(std::make_unique<DoubleColum>(79, 15, 0, "    実行数量"_sj, &data.budgetQuantity,
                                                    settings.quantityDecimals, false));
    columns.push_back(std::make_unique<StringColum>(96, 6, 0, "単位"_sj, &data.unit));
    columns.push_back(std::make_unique<DoubleColum>(103, 15, 0, "    実行単価"_sj, &data.unitPrice,
                                                    settings.unitPriceDecimals, false));
    columns.push_back(std::make_unique<DoubleColum>(119, 15, 0, "  実行予算金額"_sj, &data.amount, 0, false));
    return columns;
}

void VendorEndLines(PrinterColumManager& manager, int n)
{
    for (int i = 0; i < n; ++i)
        manager.EndLine();
}

// Two lines, a thick rule from the left edge, a line.
void VendorRuleBlock(PrinterColumManager& manager)
{
    VendorEndLines(manager, 2);
    manager.AddFrame(kThickFromLeft);
    manager.EndLine();
}

// "%15s" of a sum in whole yen with thousands separators.
std::string VendorYen(double yen)
{
    char digits[64];
    // %.0f rounds to whole yen: 1234567.6 becomes 1234568 before the separators and the padding to
    // 15 characters.
    std::snprintf(digits, sizeof digits, "%.0f", yen);
    char out[80];
    std::snprintf(out, sizeof out, "%15s", InsertThousands(digits));
    return out;
}

// Title, (project line,) page number, column titles between rules.
void PrintVendorPageHeader(PrinterManager& engine, PrinterColumManager& manager, const char* title,
                           const KojiEstim* project, int page)
{
    const int width = manager.TableWidth();
    engine.ResetLineSpacing();
    engine.PrintTitle(width, title);
    VendorEndLines(manager, 2);
    if (project != nullptr)
        engine.PrintText(1, 0, "工事名:"_sj + std::string(project->header.projectName));
    char number[32];
    // Page 3 gives PAGE plus a six-wide 3, ten characters, so it starts ten cells before the
    // table's right edge.
    std::snprintf(number, sizeof number, "PAGE%6d", page);
    engine.PrintText(width - static_cast<int>(std::strlen(number)), 0, number);
    // The title prints at the engine's default spacing, the table below it at kVendorLineSpacing.
    engine.SetLineSpacing(kVendorLineSpacing);
    VendorRuleBlock(manager);
    manager.PrintTitles(1);
    VendorRuleBlock(manager);
}

// Ends the row's lines, and the page when it is full.
void VendorPageBreak(PrinterManager& engine, PrinterColumManager& manager)
{
    // Sampled before the two lines are ended; with 60 lines per page, a counter of 59 or more ends
    // the page after a thin rule.
    const bool pageFull = engine.LineCounter > engine.LinesPerPage() - 2;
    VendorEndLines(manager, 2);
    if (pageFull) {
        manager.AddFrame(kThinFromLeft);
        manager.EndPage();
    }
}

void EndVendorJob(PrinterManager& engine, PrinterColumManager& manager)
{
    engine.ResetLineSpacing();
    // With the counter at 0, as after a summary with no vendors, only the job is ended.
    if (engine.LineCounter != 0)
        manager.EndPage();
    engine.EndJob();
}

std::string VendorHeading(const BunruiTable& vendors, int slot)
{
    // Slots the table does not hold get the other-vendors text.
    if (!vendors.IsValid(slot))
        return "  その他業者"_sj;
    char text[61];
    vendors.Format(slot, text);
    return text;
}

// The vendor's total line after its last row.
void PrintVendorTotal(PrinterManager& engine, PrinterColumManager& manager, const BunruiSyukeiData& data, int slot)
{
    VendorRuleBlock(manager);
    std::string text = "その他業者"_sj;
    if (data.Vendors().IsValid(slot)) {
        char formatted[61];
        data.Vendors().Format(slot, formatted);
        text = formatted;
    }
    engine.PrintText(2, 0, text + " 合計"_sj);
    // VendorYen is 15 characters wide, so the sum ends at the table's right edge.
    engine.PrintText(manager.TableWidth() - 15, 0, VendorYen(data.vendorSums[static_cast<std::size_t>(slot)]));
}

void PrintVendorDetailPages(PrinterManager& engine, PrinterColumManager& manager, BunruiSyukeiData& data)
{
    int page = 0;
    // Any first node whose code differs from this opens the first vendor group with its heading.
    std::string currentCode = "/*//";
    auto* node = static_cast<const BunruiNode*>(data.First());
    while (node != nullptr && engine.CheckCancel() == 0) {
        bool headerPrinted = false;
        if (engine.LineCounter == 0) {
            PrintVendorPageHeader(engine, manager, "業者集計明細表"_sj, &data.estimate, ++page);
            headerPrinted = true;
        }
        // Fills the columns' fields from the node before the heading or row uses them.
        data.Fetch(*node);
        // On a page started here the heading follows the header directly and its thick rule closes
        // with one line; mid-page two lines set it off first and the row's thin rule follows.
        if (currentCode != node->vendorCode) {
            if (!headerPrinted)
                VendorEndLines(manager, 2);
            engine.PrintText(1, 0, VendorHeading(data.Vendors(), data.VendorSlot(*node)));
            VendorEndLines(manager, 2);
            manager.AddFrame(kThickFromLeft);
            if (headerPrinted)
                manager.EndLine();
            currentCode = node->vendorCode;
        }
        // Each row that is not first on its page gets a thin rule above it.
        if (!headerPrinted) {
            manager.AddFrame(kThinFromLeft);
            manager.EndLine();
        }
        manager.PrintRow(0);
        // Taken before Next moves on, as the total line needs the finished vendor's slot.
        const int slot = data.VendorSlot(*node);
        node = static_cast<const BunruiNode*>(data.Next());
        // A group ends on the last node or when the next node's code differs.
        if (node == nullptr || currentCode != node->vendorCode) {
            PrintVendorTotal(engine, manager, data, slot);
            if (node == nullptr) {
                VendorRuleBlock(manager);
                engine.PrintText(2, 0, "    合 計"_sj);
                // The grand total adds every slot's sum, the no-vendor slot included, as a double
                // from the 0.0 start.
                const double sum = std::accumulate(data.vendorSums.begin(), data.vendorSums.end(), 0.0);
                engine.PrintText(manager.TableWidth() - 15, 0, VendorYen(sum));
                // The break skips the page-break check; EndVendorJob then ends the job.
                manager.EndPage();
                break;
            }
            manager.EndLine();
        }
        VendorPageBreak(engine, manager);
    }
}

} // namespace

void PrintVendorDetailReport(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi 業者集計明細表"_sj;
    RunReportJob(engine, title, [&] {
        // A result of 0 leaves the report before any page or column is set up.
        if (engine.BeginJob(title, 160, sorvi::printing::kSelectPrinter) == 0)
            return;
        // One vendor table for the whole report, whatever a reload does.
        BunruiSyukeiData data(estimate, BUNRUI::Instance() != nullptr ? BUNRUI::Instance()->Snapshot()
                                                                      : std::make_shared<BunruiTable>());
        PrinterColumManager manager(engine, VendorDetailColumns(data), kVendorDetailKinds);
        engine.ShowProgress("ただ今集計中です..."_sj);
        // Zeroing the counter makes the first row start with a page header.
        engine.LineCounter = 0;
        data.Aggregate();
        engine.ShowProgress("ただ今印刷中です..."_sj);
        PrintVendorDetailPages(engine, manager, data);
        EndVendorJob(engine, manager);
        engine.ShowPrintPreview();
    });
}

void PrintVendorSummaryReport(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi 業者集計総括表"_sj;
    RunReportJob(engine, title, [&] {
        if (engine.BeginJob(title, 180, sorvi::printing::kSelectPrinter) == 0)
            return;
        BunruiSyukeiData data(estimate, BUNRUI::Instance() != nullptr ? BUNRUI::Instance()->Snapshot()
                                                                      : std::make_shared<BunruiTable>());
        // Declared before the manager that takes the columns pointing at them, so they are
        // destroyed after it.
        std::string vendorText;
        double amount = 0;
        Columns columns;
        columns.push_back(std::make_unique<StringColum>(2, 28, 0, "業  者  名  称"_sj, &vendorText));
        columns.push_back(std::make_unique<DoubleColum>(31, 15, 0, "    金  額"_sj, &amount, 0, false));
        PrinterColumManager manager(engine, std::move(columns), kVendorSummaryKinds);
        engine.ShowProgress("ただ今集計中です..."_sj);
        engine.LineCounter = 0;
        data.Aggregate();
        // The vendors with a total, in the order of the report's own vendor
        // table; the rows without a known vendor after them.
        const BunruiTable& vendors = data.Vendors();
        std::vector<int> list;
        list.reserve(BunruiTable::kMaxEntries + 1);
        // Slots with a zero sum get no line; an empty list prints no page at all.
        for (int slot = 0; slot <= BunruiSyukeiData::kNoVendorSlot; ++slot)
            if (data.vendorSums[static_cast<std::size_t>(slot)] != 0)
                list.push_back(slot);
        // Valid slots sort first in ascending order, unknown ones keep their order after them:
        // with slot 2 unknown, {0, 2, 5} becomes {0, 5, 2}.
        std::stable_sort(list.begin(), list.end(), [&vendors](int a, int b) {
            const bool aValid = vendors.IsValid(a);
            const bool bValid = vendors.IsValid(b);
            return aValid != bValid ? aValid : aValid && a < b;
        });
        engine.ShowProgress("ただ今印刷中です..."_sj);
        int page = 0;
        for (std::size_t i = 0; i < list.size() && engine.CheckCancel() == 0; ++i) {
            bool headerPrinted = false;
            if (engine.LineCounter == 0) {
                PrintVendorPageHeader(engine, manager, "業者集計総括表"_sj, nullptr, ++page);
                headerPrinted = true;
            }
            // An unknown slot gets its own text, indented further than VendorHeading's.
            vendorText = vendors.IsValid(list[i]) ? VendorHeading(vendors, list[i]) : "      その他業者"_sj;
            amount = data.vendorSums[static_cast<std::size_t>(list[i])];
            if (!headerPrinted) {
                manager.AddFrame(kThinFromLeft);
                manager.EndLine();
            }
            manager.PrintRow(0);
            // The last vendor is followed by the rule block and the total row instead of the
            // page-break check.
            if (i + 1 == list.size()) {
                VendorRuleBlock(manager);
                manager.PrintTextInColumn(0, 2, -1, "   合 計"_sj);
                manager.PrintSubtotalRow(0, 0, true);
                break;
            }
            VendorPageBreak(engine, manager);
        }
        EndVendorJob(engine, manager);
        engine.ShowPrintPreview();
    });
}

} // namespace sorvi::reports
