#pragma once
// The estimate print from start to end: the set-up dialog's conditions, a
// job of the print engine for the printer, the preview or a PDF file, the
// pages of the checked sheets (copy after copy on the printer), the PDF's
// title and subject, the PDF notice (after its OK the file opened and
// mailed as its boxes say) and the preview. The estimate's view
// is the editor's again afterwards, also after an error or a cancel.
#include "common/text/SjisLiteral.h"

#include <filesystem>
#include <string>

class KojiEstim;
class PrinterManager;

namespace sorvi::estimprint {

// The job's title and the caption of its warnings.
using namespace sorvi::sjis_literal;
inline constexpr const char* kEstimateJobTitle = "Sorvi 見積書"_sj;
inline constexpr const char* kEstimateWarningCaption = "Sorvi見積書の印刷"_sj;
// The caption of the PDF notice and of its warnings.
inline constexpr const char* kPdfNoticeCaption = "PDF保存"_sj;

// What became of a PDF job: the file written and the notice closed with
// OK, with the texts the file is mailed with.
struct EstimatePdfResult {
    bool accepted = false;
    std::filesystem::path path;
    std::string subject; // CP932: the project name, a blank and 「お見積書」
    std::string body;    // CP932: customer 1, a blank and the honorific
};

// Prints the estimate (pdf: only the PDF target is offered). Takes the
// engine's one job for the whole print; a refused guard, cancelled
// conditions or a job that did not begin end it quietly; a layout that
// cannot be read, or only in part, and an estimate with nothing to print
// abandon the job with a warning.
EstimatePdfResult PrintEstimate(PrinterManager& engine, KojiEstim& estimate, bool pdf);

} // namespace sorvi::estimprint
