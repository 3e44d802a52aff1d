/*
 * Builds one printed line per estimate file and drives the report job that prints them. The
 * columns are bound to the fields of a single ExplorerListRecord, which PrintExplorerList refills
 * for each file before the column manager prints it. A page head is printed whenever the engine's
 * line counter is back at zero. Rows are separated by thin rules, and a page is closed with the
 * frame's bottom once the counter reaches the page length or the files run out. The whole job runs
 * inside RunReportJob.
 */
#include "explorer/core/ExplorerListPrint.h"

#include "common/date/PackedDate.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "printing/engine/PrinterManager.h"
#include "printing/reports/DoubleColum.h"
#include "printing/reports/PerColum.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportJob.h"
#include "printing/reports/StringColum.h"

#include <cstdio>
#include <memory>
#include <string_view>

using namespace sorvi::sjis_literal;

namespace sorvi::explorer {

const char* const kListPrintTitle = "Sorvi 見積書一覧表"_sj;

namespace {

constexpr int kCharactersPerLine = 222;
constexpr int kTableLineSpacing = 6; // tenths of a line
constexpr int kEstimateClassBytes = 8;
constexpr int kPersonBytes = 12;

// The columns keep pointers into r, so r must outlive the manager that owns them;
// PrintExplorerList keeps its record alive for the whole job.
std::vector<std::unique_ptr<ColLayout>> ListColumns(const ExplorerListRecord& r)
{
    std::vector<std::unique_ptr<ColLayout>> columns;
    columns.push_back(std::make_unique<StringColum>(2, 40, 0, "工  事  名  称"_sj, &r.projectName));
    columns.push_back(std::make_unique<StringColum>(-1, 40, 0, "工  事  場  所"_sj, &r.site));
    columns.push_back(std::make_unique<StringColum>(-1, 40, 0, "顧  客  名  称"_sj, &r.customer));
    columns.push_back(std::make_unique<StringColum>(-1, 9, 0, "見積書No"_sj, &r.estimateNo));
    columns.push_back(std::make_unique<StringColum>(-1, 8, 0, "見積分類"_sj, &r.estimateClass));
    columns.push_back(std::make_unique<StringColum>(-1, 12, 0, "担当者"_sj, &r.personInCharge));
    columns.push_back(std::make_unique<StringColum>(-1, 10, 0, "提出日"_sj, &r.submissionDate));
    columns.push_back(std::make_unique<DoubleColum>(-1, 15, 0, "  実行予算金額"_sj, &r.budget, 0, false));
    columns.push_back(std::make_unique<DoubleColum>(-1, 15, 0, "  提出見積金額"_sj, &r.submitted, 0, false));
    columns.push_back(std::make_unique<DoubleColum>(-1, 15, 0, "  予定利益金額"_sj, &r.profit, 0, false));
    // The profit over the submitted total.
    columns.push_back(std::make_unique<PerColum>(-1, 6, 0, "利益率"_sj, 9, 8));
    return columns;
}

// A single row kind, numbered 0, that lists the column indices 0 to 10 in order.
const RowKindColumns kListKinds[] = {
    SelectColumns(0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
};

double Yen(sorvi::money::Amount amount)
{
    // Amounts are held in ten-thousandths of a yen: a raw value of 12345000 gives 1234.5.
    return static_cast<double>(amount.Raw()) * 0.0001;
}

void EndLines(PrinterColumManager& manager, int n)
{
    for (int i = 0; i < n; ++i)
        manager.EndLine();
}

void PrintPageHead(PrinterManager& engine, PrinterColumManager& manager, int page)
{
    // The title and the page number are both aligned against the table's right edge.
    const int right = manager.TableWidth();
    engine.ResetLineSpacing();
    engine.PrintTitle(right, "見積書一覧表"_sj);
    EndLines(manager, 2);
    char number[32];
    // Page 3 gives "PAGE     3", ten characters, placed so that it ends at the right edge.
    std::snprintf(number, sizeof number, "PAGE%6d", page);
    engine.PrintText(right - static_cast<int>(std::string_view(number).size()), 0, number);
    // The table below the head uses the tighter spacing; the title above it was printed with the
    // default spacing.
    engine.SetLineSpacing(kTableLineSpacing);
    EndLines(manager, 2);
    manager.AddFrame(kFrameTop);
    manager.EndLine();
    manager.PrintTitles(1);
    EndLines(manager, 2);
    manager.AddFrame(kClosingLine);
    manager.EndLine();
}

} // namespace

ExplorerListRecord ListRecordOf(const KojiInformation& h)
{
    ExplorerListRecord r;
    r.projectName = h.projectName;
    r.site = h.site;
    // Only the first byte of the first customer line is tested; a non-empty first line is used
    // even if the second also has text.
    r.customer = h.customer[0] != '\0' ? h.customer : h.customer2;
    r.estimateNo = h.estimateNo;
    // Cut to the 8-byte and 12-byte limits of the estimate class and person in charge.
    r.estimateClass = TempCutSjis(h.estimateClass, kEstimateClassBytes);
    r.personInCharge = TempCutSjis(h.personInCharge, kPersonBytes);
    r.submissionDate = FormatDateSlashes(h.submissionDate);
    r.budget = Yen(h.budgetTotal);
    r.submitted = Yen(h.submittedTotal);
    // The difference is taken on the raw amounts and converted once.
    r.profit = Yen(h.submittedTotal - h.budgetTotal);
    return r;
}

void PrintExplorerList(PrinterManager& engine, const std::vector<std::filesystem::path>& files,
                       const HeaderReader& reader)
{
    sorvi::reports::RunReportJob(engine, kListPrintTitle, [&] {
        // A zero from BeginJob ends the job before any page is begun, so nothing is printed.
        if (engine.BeginJob(kListPrintTitle, kCharactersPerLine, sorvi::printing::kSelectPrinter) == 0)
            return;
        ExplorerListRecord record;
        PrinterColumManager manager(engine, ListColumns(record), kListKinds);
        engine.LineCounter = 0;
        engine.ShowProgress("ただ今印刷中です..."_sj);
        int page = 0;
        // The thin rule under a row is drawn only once another row follows
        // on the same page, so that the page's last row, whichever file it
        // was, is closed by the frame's bottom.
        bool ruleOwed = false;
        for (const std::filesystem::path& file : files) {
            KojiInformation header;
            // An unreadable file is skipped before the cancel check, so cancel is polled only for
            // files that would print.
            if (reader(file, header) == KojiInformation::kUnknownFile)
                continue;
            record = ListRecordOf(header);
            if (engine.CheckCancel() != 0)
                break;
            // A zero counter means a fresh page: either the first row or the row after an EndPage.
            if (engine.LineCounter == 0) {
                PrintPageHead(engine, manager, ++page);
                ruleOwed = false;
            }
            if (ruleOwed) {
                manager.AddFrame(kThinRule);
                manager.EndLine();
            }
            manager.PrintRow(0);
            EndLines(manager, 2);
            // Reached or passed: a head taller than the page ends it at once.
            ruleOwed = engine.LineCounter < engine.LinesPerPage();
            // A full page is closed at once, so the next readable file opens a new page with its
            // own head.
            if (!ruleOwed) {
                manager.AddFrame(kFrameBottom);
                manager.EndPage();
            }
        }
        engine.ResetLineSpacing();
        // The last page is closed here only if the loop left it open; when no row was printed, no
        // page was begun.
        if (engine.LineCounter != 0) {
            manager.AddFrame(kFrameBottom);
            manager.EndPage();
        }
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

} // namespace sorvi::explorer
