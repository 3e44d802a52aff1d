/*
 * Prints the materials report in page sets: the first set shows each material's code, name,
 * detail, vendor, total and the quantities of the first 8 sites, and each further set shows up to
 * 23 more site columns for the same materials. PrintMaterialsReport gathers the entries through
 * CorrectZairyoManager, builds one column manager per kind of page set with MakeMaterialManagers,
 * and hands both to MaterialsPrinter. Every column points into one shared MaterialLine, so Fill
 * rewrites that line before each row and the manager reads it when it prints. MaterialsPrinter
 * prints one page of each set in turn over the same block of entries before it moves on.
 */
#include "printing/reports/MaterialsReport.h"

#include "common/money/AmountText.h"
#include "common/text/SjisLiteral.h"
#include "common/text/TempString.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/masters/Bunrui.h"
#include "printing/reports/CorrectZairyoManager.h"
#include "printing/reports/PrinterColumManager.h"
#include "printing/reports/ReportJob.h"
#include "printing/reports/StringColum.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace sorvi::sjis_literal;

namespace sorvi::reports {

namespace {

// Site columns on the first page set, placed after its six material columns.
constexpr int kFirstSetSites = 8;
// Site columns on each later page set; the first two sets together hold 8 + 23 = 31 sites.
constexpr int kFurtherSetSites = 23;
constexpr int kMaterialLineSpacing = 6; // in tenths of a line

// The texts of one printed line; each field no longer than its buffer was
// in the fixed-size print record (code 51, name and item detail 201,
// vendor 51, unit 10, quantities 15 bytes, the terminator included).
struct MaterialLine {
    std::string code;
    std::string name;
    std::string itemDetail;
    std::string vendor;
    std::string unit;
    std::string total;
    // Indexed by the site's position within its page set, not within the whole report; SitesOf
    // never exceeds 23, so only the first 23 are ever filled.
    std::array<std::string, 25> sites;

    void Clear()
    {
        for (std::string* field : {&code, &name, &itemDetail, &vendor, &unit, &total})
            field->clear();
        for (std::string& site : sites)
            site.clear();
    }
};

// Right-aligns the formatted quantity in at least 8 characters and keeps at most 14 bytes, the
// size of the quantity field.
std::string MaterialQuantity(fixed quantity)
{
    char text[32];
    std::snprintf(text, sizeof text, "%8s", FormatQuantityPadded(quantity));
    return MaterialField(text, 15);
}

// The managers and the row-kind tables they print from; each manager keeps a span over its kinds
// vector, so these vectors must not be reassigned while the managers live.
struct MaterialManagers {
    std::unique_ptr<PrinterColumManager> first;  // page set 0
    std::unique_ptr<PrinterColumManager> middle; // page sets between
    std::unique_ptr<PrinterColumManager> last;   // the last page set after the first
    std::vector<RowKindColumns> firstKinds;
    std::vector<RowKindColumns> middleKinds;
    std::vector<RowKindColumns> lastKinds;

    // Set 0 gets the first manager, the final set gets the last one, and any set in between gets
    // the middle one; with only one set, only set 0 is ever asked for, and with two sets, set 1
    // gets the last manager.
    PrinterColumManager& For(int set, int sets) const
    {
        if (set == 0)
            return *first;
        return set == sets - 1 ? *last : *middle;
    }
};

// Builds a manager that holds only count site columns, each 8 wide and spaced 9 apart from x 2,
// with one row kind that prints every column.
std::unique_ptr<PrinterColumManager> SiteManager(PrinterManager& engine, MaterialLine& line, int count,
                                                 std::vector<RowKindColumns>& kinds)
{
    std::vector<std::unique_ptr<ColLayout>> columns;
    RowKindColumns every{};
    for (int i = 0; i < count; ++i) {
        columns.push_back(std::make_unique<StringColum>(2 + 9 * i, 8, 0, "", &line.sites[static_cast<std::size_t>(i)]));
        every.columns[static_cast<std::size_t>(i)] = 1;
    }
    kinds.assign(1, every);
    return std::make_unique<PrinterColumManager>(engine, std::move(columns), kinds);
}

// For 40 sites there are 3 sets: the first shows sites 0-7, the middle manager has 23 columns for
// sites 8-30, and the last has 32 % 23 = 9 columns for sites 31-39. A middle manager is made only
// when there are three or more sets, and a last one only when there are two or more.
MaterialManagers MakeMaterialManagers(PrinterManager& engine, MaterialLine& line, int sites)
{
    MaterialManagers managers;
    std::vector<std::unique_ptr<ColLayout>> columns;
    columns.push_back(std::make_unique<StringColum>(2, 13, 0, "コード"_sj, &line.code));
    columns.push_back(std::make_unique<StringColum>(16, 40, 0, "名      称"_sj, &line.name));
    columns.push_back(std::make_unique<StringColum>(57, 40, 0, "規  格 ・ 仕  様"_sj, &line.itemDetail));
    columns.push_back(std::make_unique<StringColum>(98, 24, 0, "発注先"_sj, &line.vendor));
    columns.push_back(std::make_unique<StringColum>(123, 8, 0, "数量合計"_sj, &line.total));
    columns.push_back(std::make_unique<StringColum>(132, 4, 0, "単位"_sj, &line.unit));
    // The site columns follow the total and unit columns, spaced 9 apart from x 137, at positions
    // 6 to 13 of the column list.
    for (int i = 0; i < kFirstSetSites; ++i)
        columns.push_back(
            std::make_unique<StringColum>(137 + 9 * i, 8, 0, "", &line.sites[static_cast<std::size_t>(i)]));
    RowKindColumns every{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        every.columns[i] = 1;
    // One row kind, 0, that selects all 14 columns; PrintChunk prints every material row with it.
    managers.firstKinds.assign(1, every);
    managers.first = std::make_unique<PrinterColumManager>(engine, std::move(columns), managers.firstKinds);
    const int sets = MaterialsPageSets(sites);
    if (sets > 2)
        managers.middle = SiteManager(engine, line, kFurtherSetSites, managers.middleKinds);
    if (sets >= 2) {
        // A remainder of 0 means the last set is full: 31 sites give (31 - 8) % 23 = 0, so the
        // last set gets 23 columns.
        const int rest = (sites - kFirstSetSites) % kFurtherSetSites;
        managers.last = SiteManager(engine, line, rest == 0 ? kFurtherSetSites : rest, managers.lastKinds);
    }
    return managers;
}

class MaterialsPrinter {
public:
    // Takes a snapshot of the vendor table, or an empty table when no instance exists, and finds
    // depth_, the deepest level of any row behind an entry, which sets how many header lines the
    // site names use.
    MaterialsPrinter(PrinterManager& engine, KojiEstim& estimate, const CorrectZairyoManager& collected,
                     MaterialLine& line, const MaterialManagers& managers)
        : engine_(engine), estimate_(estimate), collected_(collected), line_(line), managers_(managers),
          sets_(MaterialsPageSets(static_cast<int>(collected.Sites().size()))),
          vendors_(BUNRUI::Instance() != nullptr ? BUNRUI::Instance()->Snapshot() : std::make_shared<BunruiTable>())
    {
        for (int pos = 0; pos < collected.Count(); ++pos)
            for (const int id : collected.Entry(pos).rows)
                depth_ = std::max(depth_, estimate.Row(id)->level);
    }

    // Prints a block of entries once per page set, one page each, and starts the next block at the
    // entry where the last set's page stopped; a cancel on any page ends both loops.
    void Print()
    {
        int start = 0;
        while (start < collected_.Count() && !cancelled_) {
            int stop = start;
            for (int set = 0; set < sets_ && !cancelled_; ++set)
                stop = PrintChunk(set, start);
            start = stop;
        }
        // Restores the normal line spacing and ends a page that still holds lines.
        engine_.ResetLineSpacing();
        if (engine_.LineCounter != 0)
            engine_.EndPage();
    }

private:
    // One page of the page set from the entry start; the entry after it.
    int PrintChunk(int set, int start)
    {
        PrinterColumManager& manager = managers_.For(set, sets_);
        // A zero counter makes the page's first entry print the header.
        engine_.LineCounter = 0;
        int pos = start;
        while (pos < collected_.Count()) {
            // Cancel is checked before each entry; when it fires, the returned position is the
            // entry that was not printed.
            if (engine_.CheckCancel() != 0) {
                cancelled_ = true;
                break;
            }
            const tagZairyoNode& entry = collected_.Entry(pos);
            Fill(entry, set);
            if (engine_.LineCounter == 0)
                PrintHeader(manager, set);
            // A group entry prints its path code and names as one text in column 0 after two extra
            // lines; a material entry prints its whole row.
            if (entry.IsGroup()) {
                manager.EndLine();
                manager.EndLine();
                manager.PrintTextInColumn(0, -1, -1, line_.name);
            } else {
                manager.PrintRow(0);
            }
            manager.EndLine();
            manager.EndLine();
            // After the last entry the counter is pushed to the page end, so the check below draws
            // the bottom frame and ends the page.
            if (++pos == collected_.Count())
                engine_.LineCounter = engine_.LinesPerPage();
            // Two lines short of the page end, the frame is closed and the page ends; otherwise a
            // thin rule separates this entry from the next.
            if (engine_.LineCounter >= engine_.LinesPerPage() - 2) {
                manager.AddFrame(kFrameBottom);
                manager.EndPage();
                break;
            }
            manager.AddFrame(kThinRule);
            manager.EndLine();
        }
        return pos;
    }

    // Rewrites the shared line for one entry on one page set; fields that the set's manager does
    // not point to stay empty.
    void Fill(const tagZairyoNode& entry, int set)
    {
        line_.Clear();
        // A group entry with no rows uses its own row id.
        const int firstRow = entry.rows.empty() ? entry.rowId : entry.rows.front();
        if (entry.IsGroup()) {
            std::string text = estimate_.ItemPathCode(firstRow)->code;
            text += "  ";
            text += estimate_.ItemPathNames(firstRow);
            line_.name = MaterialField(text, 201);
            return;
        }
        // Only this set's sites are summed into columns, while total counts every row of the
        // entry; for example, on set 1 a row at site 10 adds into column 10 - 8 = 2.
        const int first = MaterialsFirstSite(set);
        const int count = SitesOf(set);
        std::vector<fixed> sums(static_cast<std::size_t>(count));
        fixed total{};
        for (const int id : entry.rows) {
            const fixed quantity = estimate_.EffectiveQuantity(id);
            total += quantity;
            const int at = collected_.SiteIndex(id);
            if (at >= first && at < first + count)
                sums[static_cast<std::size_t>(at - first)] += quantity;
        }
        // A site whose sum is zero stays blank.
        for (int i = 0; i < count; ++i)
            if (sums[static_cast<std::size_t>(i)] != fixed{})
                line_.sites[static_cast<std::size_t>(i)] = MaterialQuantity(sums[static_cast<std::size_t>(i)]);
        // Later page sets carry only site columns, so the material fields are filled only for set
        // 0.
        if (set != 0)
            return;
        const KojiEstim_Tag& row = *estimate_.Row(firstRow);
        // Copying into a zeroed buffer one byte longer gives the fixed-size code a terminator.
        char code[sizeof row.itemCode + 1] = {};
        std::memcpy(code, row.itemCode, sizeof row.itemCode);
        char text[64];
        // The code is right-aligned in 7 characters after 5 blanks.
        std::snprintf(text, sizeof text, "     %7s", code);
        line_.code = MaterialField(text, 51);
        line_.name = MaterialField(row.name.View(), 41);
        line_.itemDetail = MaterialField(row.name2.View(), 41);
        line_.unit = MaterialField(row.unit, 10);
        char vendorCode[sizeof row.bunruiCode + 1] = {};
        std::memcpy(vendorCode, row.bunruiCode, sizeof row.bunruiCode);
        char vendor[61];
        // Looks the vendor up by the row's bunruiCode, formats it into the 61-byte buffer, and
        // keeps at most 50 bytes.
        vendors_->Format(vendors_->CodeIndex(vendorCode), vendor);
        line_.vendor = MaterialField(vendor, 51);
        line_.total = MaterialQuantity(total);
    }

    // The number of sites left from the set's first site, capped at the set's width: 40 sites give
    // 8, 23 and 9 for sets 0, 1 and 2.
    int SitesOf(int set) const
    {
        const int sites = static_cast<int>(collected_.Sites().size());
        const int first = MaterialsFirstSite(set);
        const int width = set == 0 ? kFirstSetSites : kFurtherSetSites;
        return std::clamp(sites - first, 0, width);
    }

    // After the title, project name and page number, the framed title block has max(depth_, 1)
    // levels of two lines each; the column titles go on level depth_ / 2 (level 1 when depth_ is
    // 3), and each level also shows the site names at that level.
    void PrintHeader(PrinterColumManager& manager, int set)
    {
        const int width = manager.TableWidth();
        engine_.ResetLineSpacing();
        engine_.PrintTitle(width, "材料調書"_sj);
        manager.EndLine();
        manager.EndLine();
        engine_.PrintText(2, 0, "件名:"_sj + std::string(estimate_.header.projectName));
        // page_ counts every page printed, whatever its set.
        engine_.PrintFooter(width, ++page_);
        manager.EndLine();
        engine_.SetLineSpacing(kMaterialLineSpacing);
        manager.AddFrame(kFrameTop);
        // A header of depth 0 still has its one line with the titles.
        const int lines = std::max(depth_, 1);
        for (int u = 0; u < lines; ++u) {
            manager.EndLine();
            if (u == depth_ / 2)
                manager.PrintTitles(1);
            PrintSiteNames(manager, set, u);
            manager.EndLine();
        }
        manager.EndLine();
        manager.AddFrame(kClosingLine);
        manager.EndLine();
    }

    // The names of the sites' ancestors (the sites included) at level u.
    void PrintSiteNames(PrinterColumManager& manager, int set, int u)
    {
        const int first = MaterialsFirstSite(set);
        // On the first set the site columns come after the six material columns.
        const int columnOffset = set == 0 ? 6 : 0;
        for (int i = 0; i < SitesOf(set); ++i) {
            int id = collected_.Sites()[static_cast<std::size_t>(first + i)];
            // Walks up from the site to its ancestor at level u; a site whose chain skips level u
            // prints nothing on this line.
            while (id >= 0 && estimate_.Row(id)->level > u)
                id = estimate_.Row(id)->parentId;
            if (id < 0 || estimate_.Row(id)->level != u)
                continue;
            // The name is padded with six blanks and then cut to 8 bytes, the column width.
            manager.PrintTextInColumn(columnOffset + i, -1, -1,
                                      MaterialField(std::string(estimate_.Row(id)->name) + "      ", 9));
        }
    }

    PrinterManager& engine_;
    KojiEstim& estimate_;
    const CorrectZairyoManager& collected_;
    MaterialLine& line_;
    const MaterialManagers& managers_;
    const int sets_;
    std::shared_ptr<const BunruiTable> vendors_;
    int depth_ = 0;
    int page_ = 0;
    bool cancelled_ = false;
};

} // namespace

// The text is cut only when it is longer than fieldBytes - 1; because the result is built from
// buffer.data(), it ends at the first NUL byte, so a text with an embedded NUL comes back shorter.
std::string MaterialField(std::string_view text, int fieldBytes)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    if (static_cast<int>(text.size()) > fieldBytes - 1)
        CutSjis(buffer.data(), fieldBytes - 1);
    return buffer.data();
}

// Ceiling division of the sites past the first 8 by 23: 9 to 31 sites give 2 sets, and 32 give 3.
int MaterialsPageSets(int sites)
{
    if (sites <= kFirstSetSites)
        return 1;
    return 1 + (sites - kFirstSetSites + kFurtherSetSites - 1) / kFurtherSetSites;
}

// Set n starts after 8 + 23 * (n - 1) sites, which equals 23 * n - 15: set 1 starts at 8 and set 2
// at 31.
int MaterialsFirstSite(int pageSet)
{
    return pageSet == 0 ? 0 : kFurtherSetSites * pageSet - 15;
}

// line is declared before the managers so the columns' pointers into it stay valid while printing;
// the estimate is put into tree order before its entries are collected.
void PrintMaterialsReport(PrinterManager& engine, KojiEstim& estimate)
{
    const char* const title = "Sorvi 材料調書"_sj;
    RunReportJob(engine, title, [&] {
        // A zero from BeginJob ends the report without printing anything.
        if (engine.BeginJob(title, 210, sorvi::printing::kSelectPrinter) == 0)
            return;
        MaterialLine line;
        engine.ShowProgress("ただ今集計中です..."_sj);
        estimate.BuildTreeOrder(1, 0);
        CorrectZairyoManager collected(estimate);
        collected.Collect();
        const MaterialManagers managers =
            MakeMaterialManagers(engine, line, static_cast<int>(collected.Sites().size()));
        engine.ShowProgress("ただ今印刷中です..."_sj);
        MaterialsPrinter(engine, estimate, collected, line, managers).Print();
        engine.EndJob();
        engine.ShowPrintPreview();
    });
}

} // namespace sorvi::reports
