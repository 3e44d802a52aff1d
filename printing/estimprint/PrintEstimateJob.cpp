#include "printing/estimprint/PrintEstimateJob.h"

#include "common/system/SendMail.h"
#include "common/system/ShellOpen.h"
#include "common/text/Sjis.h"
#include "estimate/document/KojiEstim.h"
#include "layout/model/LayoutDraw.h"
#include "layout/model/PaperType.h"
#include "printing/engine/PrintJobGuard.h"
#include "printing/engine/PrintUi.h"
#include "printing/engine/PrinterManager.h"
#include "printing/estimprint/EstimPrintChoice.h"
#include "printing/estimprint/PdfWriteEndParams.h"
#include "printing/estimprint/PrintEstimManager.h"
#include "printing/pdf/PdfDocument.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>

namespace sorvi::estimprint {

namespace {

// The editor's view of the estimate (the children of the parent it shows),
// which the pagination replaced by the tree order; restored however the
// print ends.
class EstimateViewRestore {
public:
    explicit EstimateViewRestore(KojiEstim& estimate) : estimate_(estimate) {}
    ~EstimateViewRestore() { estimate_.BuildChildOrder(estimate_.levelParent.load(), 1); }
    EstimateViewRestore(const EstimateViewRestore&) = delete;
    EstimateViewRestore& operator=(const EstimateViewRestore&) = delete;

private:
    KojiEstim& estimate_;
};

template <std::size_t N>
std::string JobFieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The output target of the conditions: 0 printer, 1 preview, 3 PDF.
int JobTarget(const EstimPrintChoice& choice, bool pdf)
{
    if (pdf || choice.target == sorvi::printing::kPdfMode)
        return sorvi::printing::kPdfMode;
    return choice.target == sorvi::printing::kPreviewMode ? sorvi::printing::kPreviewMode
                                                          : sorvi::printing::kPrinterMode;
}

// Prints the checked sheets' pages, copy after copy on the printer; false
// when the user cancelled (the engine then aborted the job).
bool PrintJobPages(PrinterManager& engine, PrintEstimManager& manager, LayoutDrawContext& context, int target,
                   int copies)
{
    const EstimPrintParam& options = manager.Options();
    const int passes = target == sorvi::printing::kPrinterMode ? copies : 1;
    for (int copy = 0; copy < passes; ++copy) {
        for (int page = 0; page < manager.PageCount(); ++page) {
            if (!options.PrintsSheet(manager.SheetOfPage(page)))
                continue;
            if (target == sorvi::printing::kPdfMode) {
                TagPDFContents* contents = engine.BeginPagePdf();
                if (contents != nullptr)
                    manager.PrintPagePdf(context, *contents, page);
            } else {
                context.canvas = engine.BeginPageCanvas();
                if (context.canvas != nullptr)
                    manager.PrintPage(context, page);
            }
            engine.EndPageNow();
            if (engine.CheckCancel() != 0)
                return false;
        }
    }
    return true;
}

// After the notice's OK: the file opened with the desktop's program for it,
// then handed to the mail program, as the notice's boxes say. When either
// could not be started or failed at once, the user is told that the file
// was written all the same, and where.
void OpenAndMailPdf(PrinterManager& engine, const EstimatePdfResult& pdf)
{
    const PdfWriteEndParams params = CurrentPdfWriteEndParams();
    bool opened = true;
    bool mailed = true;
    if (params.reader)
        opened = OpenWithShellWatched(pdf.path);
    if (params.mailer) {
        TagMailData mail;
        mail.Subject = pdf.subject;
        mail.Body = pdf.body;
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(pdf.path, error);
        mail.Files.push_back(error ? pdf.path : absolute);
        TagMailData* handed = &mail;
        mailed = Sendto::_SendMail(handed);
    }
    if (opened && mailed)
        return;
    const char* failed = !opened && !mailed ? "表示するプログラムもメーラーも起動できませんでした."_sj
                         : !opened          ? "表示するプログラムを起動できませんでした."_sj
                                            : "メーラーに渡せませんでした."_sj;
    engine.Ui().ShowMessage(sorvi::printing::BoxKind::Warning,
                            sorvi::sjis::PathToSjis(pdf.path).value_or(pdf.path.native()) + "\nを出力しましたが、"_sj +
                                failed,
                            kPdfNoticeCaption);
}

// The job begun on the target, from the layout to the preview.
EstimatePdfResult PrintBegunJob(PrinterManager& engine, KojiEstim& estimate, const EstimPrintChoice& choice, int target)
{
    EstimatePdfResult result;
    const EstimateViewRestore restoreView(estimate);
    PrintEstimManager manager(estimate, choice.options, choice.layoutPath);
    const char* warning = nullptr;
    if (!manager.LayoutLoaded())
        warning = "見積書レイアウトファイルが開けませんでした."_sj;
    else if (!manager.Layout().ReadWholeFile())
        warning = "見積書レイアウトファイルの一部が読み込めませんでした."_sj;
    else if (manager.BuildPrintOrder() == 0)
        warning = "対象データがありません."_sj;
    if (warning != nullptr) {
        engine.Abort();
        engine.Ui().ShowMessage(sorvi::printing::BoxKind::Warning, warning, kEstimateWarningCaption);
        return result;
    }

    const sorvi::canvas::DeviceMetrics& metrics = engine.Metrics;
    LayoutDrawContext context =
        PrinterDrawContext(nullptr, metrics.logPixelsX, metrics.logPixelsY, metrics.physicalOffsetX,
                           metrics.physicalOffsetY, manager.Layout().header);
    TagPDFDocument* document = target == sorvi::printing::kPdfMode ? engine.PdfDocument() : nullptr;
    if (document != nullptr)
        if (const PaperTypeInfo* paper = FindPaperType(manager.Layout().header.paperType))
            document->SetPaper(paper->printerPaper, paper->orientation);

    const KojiInformation& header = estimate.header;
    const bool finished = PrintJobPages(engine, manager, context, target,
                                        std::clamp<int>(choice.options[EstimPrintParam::Copies],
                                                        EstimPrintParam::kMinCopies, EstimPrintParam::kMaxCopies));
    const bool cancelled = !finished || engine.CheckCancel() != 0;
    result.subject = JobFieldText(header.projectName) + " お見積書"_sj;
    result.body = JobFieldText(header.customer) + " " + JobFieldText(header.honorific);
    if (!cancelled && document != nullptr) {
        document->Title = result.subject;
        document->Subject = result.body;
    }
    const bool written = engine.EndJob() != 0;
    std::error_code error;
    if (!cancelled && written && target == sorvi::printing::kPdfMode &&
        std::filesystem::exists(engine.PdfPath, error)) {
        result.path = engine.PdfPath;
        result.accepted = engine.Ui().PdfWritten(engine) != 0;
        if (result.accepted)
            OpenAndMailPdf(engine, result);
    }
    engine.ShowPrintPreview();
    return result;
}

} // namespace

EstimatePdfResult PrintEstimate(PrinterManager& engine, KojiEstim& estimate, bool pdf)
{
    const sorvi::printing::PrintJobGuard guard(engine, kEstimateJobTitle);
    if (!guard || engine.Ui().PrintConditions(pdf, kEstimateJobTitle) == 0)
        return {};
    const EstimPrintChoice choice = CurrentEstimPrintChoice();
    const int target = JobTarget(choice, pdf);
    engine.PdfSourceFile = estimate.fileName;
    engine.PdfSourceProject = JobFieldText(estimate.header.projectName);
    if (engine.BeginJobTo(kEstimateJobTitle, target) == 0)
        return {};
    try {
        return PrintBegunJob(engine, estimate, choice, target);
    } catch (...) {
        // No memory, or a full disk under the page files: the job is
        // aborted (a PDF file half written is removed) and its progress
        // window closed before the caller hears of it.
        engine.Abort();
        engine.EndJob();
        throw;
    }
}

} // namespace sorvi::estimprint
