// Runs a print job of the engine from the command line, without a display:
// the job's dialogs are answered by the options, the printer is the fake
// device, and what the job produced is written to the output folder.
//
//   print_job_driver --estimate FILE.qzDat --job J --target T --out DIR
//       [--title TEXT] [--level N] [--pdf PATH] [--overwrite yes|no]
//       [--cancel-after PAGES] [--date YYYY-MM-DD] [--use-wmf]
//       [--vendors FOLDER]
//
// T is printer, preview, clipboard or pdf (with --pdf). The output folder receives
// clipboard.txt (the clipboard text), pages.txt (the display lists of the
// printed or previewed pages), and log.txt (every request, box and question
// of the job, one a line, CP932); a PDF job writes the file --pdf names.
// The exit code is 0 when the job ran, 1 when it ended with an error box,
// 2 for wrong options or an unreadable estimate.
//
// Jobs: rows, a list of the estimate's rows in tree order, indented by
// level, with their execution-budget amounts; with --level only rows up to
// that level (the output-target dialog with a total level). The reports:
// budget (the execution budget report), budget-list (the cost-element
// budget list), detailed (the detailed estimate report), materials (the
// materials report), element-summary and element-breakdown (the
// cost-element budget summary and breakdown),
// vendor-detail and vendor-summary (the vendor reports, over the vendor master of the folder
// --vendors names), the estimate
// recalculated first; --level is then the level chosen in the dialog.
//
//   print_job_driver --estimate FILE.qzDat --job estimate-order
//       --layout FILE.qzLay --out DIR [--level N] [--pack] [--with-zero]
//       [--unit-price-sheets]
//
// estimate-order writes order.txt: the order controls of the estimate
// print through the layout ("row sheet kind page line", one a line), after
// a first line "pages N". The options are the set-up dialog's defaults,
// with --level as the total level, --pack merging short pages,
// --with-zero keeping zero quantities and --unit-price-sheets printing
// 代価表. Exit code 1 when the layout cannot be read.
//
//   print_job_driver --estimate FILE.qzDat --job estimate --layout FILE.qzLay
//       --target printer|preview|pdf|fields --out DIR [--copies N]
//       [--pdf PATH] [--level N] [--pack] [--with-zero] [--unit-price-sheets]
//
// estimate prints the estimate through the layout with the same options:
// to the fake printer or the preview (pages.txt), to the PDF file --pdf
// names (the notice closed with Esc), or, for fields, fields.txt: per page
// a line "page N" and the filled fields ("id type line text").
#include "common/canvas/RecordingCanvas.h"
#include "common/io/AtomicFile.h"
#include "common/settings/StartupOptions.h"
#include "common/io/InputFile.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/MessageLine.h"
#include "estimate/masters/Bunrui.h"
#include "explorer/core/ExplorerListPrint.h"
#include "printing/engine/PrinterManager.h"
#include "layout/model/LayoutDraw.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/estimprint/PrintEstimateJob.h"
#include "printing/pdf/PdfContents.h"
#include "printing/reports/BudgetElementReports.h"
#include "printing/reports/BudgetReports.h"
#include "printing/reports/DetailedReport.h"
#include "printing/reports/MaterialsReport.h"
#include "printing/reports/VendorReports.h"
#include "tests/printing/driver/RowsJob.h"
#include "tests/support/FakePrintDevice.h"
#include "tests/support/ScriptedPrintUi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sorvi::sjis_literal;
using sorvi::test::Row;
using sorvi::test::RowsInTreeOrder;

namespace {

struct Options {
    fs::path estimate;
    std::string job;
    std::string target;
    fs::path out;
    std::string title = "Sorvi rows";
    std::optional<int> level;
    std::optional<fs::path> pdf;
    bool overwrite = false;
    int cancelAfter = -1;
    std::optional<sorvi::printing::LocalDate> date;
    bool useWmf = false;
    fs::path layout;
    fs::path vendors;
    bool pack = false;
    bool withZero = false;
    bool unitPriceSheets = false;
    std::vector<fs::path> files;
    int copies = 1;
};

int Usage(const char* why)
{
    std::fprintf(stderr, "print_job_driver: %s\n", why);
    return 2;
}

std::optional<Options> Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::map<std::string, bool*> flags = {{"--use-wmf", &o.useWmf},
                                                    {"--pack", &o.pack},
                                                    {"--with-zero", &o.withZero},
                                                    {"--unit-price-sheets", &o.unitPriceSheets}};
        if (const auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--estimate")
            o.estimate = value;
        else if (arg == "--job")
            o.job = value;
        else if (arg == "--target")
            o.target = value;
        else if (arg == "--out")
            o.out = value;
        else if (arg == "--file")
            o.files.emplace_back(value);
        else if (arg == "--layout")
            o.layout = value;
        else if (arg == "--vendors")
            o.vendors = value;
        else if (arg == "--title")
            o.title = value;
        else if (arg == "--level")
            o.level = std::atoi(value.c_str());
        else if (arg == "--pdf")
            o.pdf = value;
        else if (arg == "--overwrite")
            o.overwrite = value == "yes";
        else if (arg == "--copies")
            o.copies = std::atoi(value.c_str());
        else if (arg == "--cancel-after")
            o.cancelAfter = std::atoi(value.c_str());
        else if (arg == "--date") {
            sorvi::printing::LocalDate d;
            if (std::sscanf(value.c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3)
                return std::nullopt;
            o.date = d;
        } else
            return std::nullopt;
    }
    if (o.job == "explorer-list") {
        const bool target = o.target == "printer" || o.target == "preview" || o.target == "clipboard" ||
                            (o.target == "pdf" && o.pdf.has_value());
        return o.files.empty() || o.out.empty() || !target ? std::nullopt : std::optional<Options>(o);
    }
    if (o.estimate.empty() || o.out.empty())
        return std::nullopt;
    if (o.job == "estimate-order")
        return o.layout.empty() ? std::nullopt : std::optional<Options>(o);
    if (o.job == "estimate") {
        const bool target = o.target == "printer" || o.target == "preview" || o.target == "fields" ||
                            (o.target == "pdf" && o.pdf.has_value());
        return o.layout.empty() || !target ? std::nullopt : std::optional<Options>(o);
    }
    const bool knownJob = o.job == "rows" || o.job == "budget" || o.job == "budget-list" || o.job == "detailed" ||
                          o.job == "materials" || o.job == "element-summary" || o.job == "element-breakdown" ||
                          o.job == "vendor-detail" || o.job == "vendor-summary";
    if (!knownJob)
        return std::nullopt;
    if (o.target != "printer" && o.target != "preview" && o.target != "clipboard" && o.target != "pdf")
        return std::nullopt;
    if (o.target == "pdf" && !o.pdf)
        return std::nullopt;
    return o;
}

// The list on PDF pages, 50 rows a page.
void PrintRowsToPdf(PrinterManager& engine, const Options& o, const std::vector<Row>& rows)
{
    if (engine.BeginJobTo(o.title, sorvi::printing::kPdfMode) == 0)
        return;
    TagPDFContents* page = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % 50 == 0) {
            if (page != nullptr)
                engine.EndPageNow();
            page = engine.BeginPagePdf();
            if (page == nullptr)
                break;
            page->SetFont(0);
            page->SetFontSize(4);
        }
        const double y = 15 + static_cast<double>(i % 50) * 5;
        page->DrawText(15 + 4.0 * rows[i].level, y, rows[i].name);
        if (engine.CheckCancel() != 0) {
            page = nullptr;
            break;
        }
    }
    if (page != nullptr)
        engine.EndPageNow();
    engine.EndJob();
}

// A report on the recalculated estimate; the level chosen in its dialog is
// --level, else the one the dialog offers.
void RunReport(PrinterManager& engine, const Options& o, KojiEstim& doc)
{
    doc.BuildFullOrder();
    doc.RecalculateAll();
    doc.UpdateHeaderTotals();
    if (o.level) {
        auto& ui = static_cast<sorvi::test::ScriptedPrintUi&>(engine.Ui());
        ui.OnSelectPrinter([level = *o.level](PrinterManager& job) { job.Level.Position = level; });
    }
    if (o.job == "budget")
        sorvi::reports::PrintBudgetReport(engine, doc);
    else if (o.job == "budget-list")
        sorvi::reports::PrintBudgetElementList(engine, doc);
    else if (o.job == "element-summary")
        sorvi::reports::PrintBudgetElementSummary(engine, doc);
    else if (o.job == "element-breakdown")
        sorvi::reports::PrintBudgetElementBreakdown(engine, doc);
    else if (o.job == "materials")
        sorvi::reports::PrintMaterialsReport(engine, doc);
    else if (o.job == "vendor-detail")
        sorvi::reports::PrintVendorDetailReport(engine, doc);
    else if (o.job == "vendor-summary")
        sorvi::reports::PrintVendorSummaryReport(engine, doc);
    else
        sorvi::reports::PrintDetailedReport(engine, doc);
}

bool Write(const fs::path& file, const std::string& bytes)
{
    if (sorvi::io::WriteFileAtomically(file, bytes))
        return true;
    std::fprintf(stderr, "print_job_driver: cannot write %s\n", file.c_str());
    return false;
}

// The estimate print's options from the driver's.
sorvi::estimprint::EstimPrintParam EstimateOptions(const Options& o)
{
    using sorvi::estimprint::EstimPrintParam;
    EstimPrintParam options = EstimPrintParam::Defaults();
    if (o.level)
        options[EstimPrintParam::TotalLevel] = *o.level;
    options[EstimPrintParam::PackFewLines] = o.pack ? 1 : 0;
    options[EstimPrintParam::WithoutZeroQuantity] = o.withZero ? 0 : 1;
    options[EstimPrintParam::PrintUnitPrice] = o.unitPriceSheets ? 1 : 0;
    options[EstimPrintParam::Copies] = o.copies;
    return options;
}

// The filled fields of every page of the estimate print into fields.txt,
// at the fake printer's resolution.
int WriteEstimateFields(KojiEstim& doc, const Options& o)
{
    PrintEstimManager manager(doc, EstimateOptions(o), o.layout);
    if (!manager.LayoutLoaded()) {
        std::fprintf(stderr, "print_job_driver: the layout cannot be read\n");
        return 1;
    }
    const sorvi::canvas::DeviceMetrics metrics = sorvi::test::FakePrintDevice::GridMetrics();
    const LayoutDrawContext context =
        PrinterDrawContext(nullptr, metrics.logPixelsX, metrics.logPixelsY, metrics.physicalOffsetX,
                           metrics.physicalOffsetY, manager.Layout().header);
    std::string out;
    const int pages = manager.BuildPrintOrder();
    for (int page = 0; page < pages; ++page) {
        manager.FillLayoutItems(page, context);
        out += "page " + std::to_string(page) + "\n" + manager.DumpFilledFields();
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    return Write(o.out / "fields.txt", out) ? 0 : 2;
}

// The estimate print's job with the driver's options as the set-up
// dialog's choice.
void RunEstimatePrint(PrinterManager& engine, const Options& o, KojiEstim& doc)
{
    sorvi::estimprint::EstimPrintChoice choice;
    choice.options = EstimateOptions(o);
    choice.layoutPath = o.layout;
    choice.target = o.target == "pdf"       ? sorvi::printing::kPdfMode
                    : o.target == "preview" ? sorvi::printing::kPreviewMode
                                            : sorvi::printing::kPrinterMode;
    sorvi::estimprint::SetEstimPrintChoice(choice);
    auto& ui = static_cast<sorvi::test::ScriptedPrintUi&>(engine.Ui());
    ui.AnswerPrintConditions(1);
    ui.AnswerPdfWritten(0);
    sorvi::estimprint::PrintEstimate(engine, doc, o.target == "pdf");
}

// The order controls of the estimate print into order.txt.
int WriteEstimateOrder(KojiEstim& doc, const Options& o)
{
    PrintEstimManager manager(doc, EstimateOptions(o), o.layout);
    if (!manager.LayoutLoaded()) {
        std::fprintf(stderr, "print_job_driver: the layout cannot be read\n");
        return 1;
    }
    const int pages = manager.BuildPrintOrder();
    std::error_code ec;
    fs::create_directories(o.out, ec);
    return Write(o.out / "order.txt", "pages " + std::to_string(pages) + "\n" + manager.DumpOrderControls()) ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed)
        return Usage("wrong options");
    const Options& o = *parsed;
    UseWmf.store(o.useWmf);

    BUNRUI vendors;
    if (!o.vendors.empty())
        vendors.Load(1, o.vendors, o.vendors);
    KojiEstim doc;
    std::vector<Row> rows;
    if (o.job != "explorer-list") {
        if (!fs::is_regular_file(o.estimate) || doc.Load(o.estimate) != 1)
            return Usage("the estimate cannot be read");
        if (o.job == "estimate-order")
            return WriteEstimateOrder(doc, o);
        if (o.job == "estimate" && o.target == "fields")
            return WriteEstimateFields(doc, o);
        rows = RowsInTreeOrder(doc, o.level);
    }

    auto ui = std::make_shared<sorvi::test::ScriptedPrintUi>();
    auto device = std::make_shared<sorvi::test::FakePrintDevice>();
    PrinterManager engine(ui, device);
    if (o.date)
        engine.SetClock([d = *o.date] { return d; });
    engine.Conditions.OutputTarget = o.target == "preview"     ? sorvi::printing::kPreviewMode
                                     : o.target == "clipboard" ? sorvi::printing::kClipboardMode
                                     : o.target == "pdf"       ? sorvi::printing::kPdfMode
                                                               : sorvi::printing::kPrinterMode;
    ui->AnswerSelectPrinter(1);
    if (o.pdf) {
        ui->AnswerPdfPath(*o.pdf);
        ui->AnswerConfirm(o.overwrite);
    }
    if (o.cancelAfter >= 0)
        ui->OnEvents([&engine, &o] {
            if (engine.Pages() >= o.cancelAfter)
                engine.RequestCancel();
        });
    std::string pages;
    // The page files as the job stored them, read while the preview is up.
    ui->OnPreview([&pages](PrinterManager& job) {
        for (int i = 0; i < job.Pages(); ++i) {
            const auto bytes = sorvi::io::ReadWholeFileBounded(job.PreviewPagePath(i), std::size_t{1} << 28);
            sorvi::canvas::DisplayList items;
            if (bytes)
                sorvi::canvas::DeserialiseDisplayList(
                    {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, items);
            pages += "page " + std::to_string(i) + "\n" + sorvi::canvas::DumpDisplayList(items);
        }
    });

    if (o.job == "explorer-list") {
        sorvi::explorer::PrintExplorerList(engine, o.files, sorvi::explorer::ProjectHeaderReader());
    } else if (o.job == "estimate") {
        RunEstimatePrint(engine, o, doc);
    } else if (o.job != "rows") {
        RunReport(engine, o, doc);
    } else if (o.target == "pdf")
        PrintRowsToPdf(engine, o, rows);
    else
        sorvi::test::PrintRows(engine, o.title, o.level.has_value(), rows);
    engine.ShowPrintPreview();
    for (std::size_t i = 0; i < device->pages.size(); ++i)
        pages += "page " + std::to_string(i) + "\n" + device->PageDump(i);

    std::string log;
    for (const std::string& line : ui->Log())
        log += line + "\n";
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (!Write(o.out / "log.txt", log) || !Write(o.out / "pages.txt", pages) ||
        !Write(o.out / "clipboard.txt", ui->Clipboard().value_or("")))
        return 2;
    for (const auto& box : ui->Boxes())
        if (box.kind == sorvi::printing::BoxKind::Error)
            return 1;
    return 0;
}
