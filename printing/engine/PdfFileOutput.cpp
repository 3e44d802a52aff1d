#include "printing/engine/PrintOutputs.h"

#include "common/io/AtomicFile.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "printing/engine/PdfSaveStart.h"
#include "printing/engine/PrinterManager.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"

#include <cstdlib>
#include <optional>
#include <system_error>

namespace sorvi::printing {

namespace {

constexpr const char* kPdfDialogTitle = "PDF形式での出力"_sj;
constexpr const char* kPdfSaveCaption = "PDF保存"_sj;
// The settings value of the folder the last PDF was written to.
constexpr const char* kPdfFolderValue = "PDFFolder";

// A path as CP932 text for a message.
std::string ShownPath(const std::filesystem::path& path)
{
    if (auto text = sjis::PathToSjis(path))
        return *text;
    return path.native();
}

} // namespace

PdfFileOutput::PdfFileOutput(PrinterManager& job) : PrintOutput(job)
{
}

PdfFileOutput::~PdfFileOutput() = default;

int PdfFileOutput::Mode() const
{
    return kPdfMode;
}

const char* PdfFileOutput::ProgressLabel() const
{
    return "PDF出力中..."_sj;
}

bool PdfFileOutput::Open()
{
    const char* home = std::getenv("HOME");
    const PdfSaveStart start = PdfSaveDialogStart(RegReadString(kPdfFolderValue), job_.PdfSourceFile,
                                                  job_.PdfSourceProject, home != nullptr ? home : "");
    platform::FileDialogRequest request;
    request.title = kPdfDialogTitle;
    request.filter = "Adobe Acrobat ファイル|*.pdf"_sj;
    request.initialFolder = start.folder;
    std::filesystem::path path;
    for (;;) {
        request.fileName = start.fileName;
        const std::optional<std::filesystem::path> chosen = job_.ui_->AskPdfPath(request);
        if (!chosen)
            return false;
        path = *chosen;
        // The dialog has asked about overwriting the file it answers; only a
        // name it was given without extension, and so did not ask about, is
        // asked about here.
        if (path.has_extension())
            break;
        path += ".pdf";
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            break;
        if (job_.ui_->Confirm(ShownPath(path) + " は既に存在します。\n上書きしますか?"_sj, kPdfDialogTitle))
            break;
    }
    job_.PdfPath = path;

    document_ = std::make_unique<TagPDFDocument>(kPdfCreator);
    contents_ = nullptr;
    // The new file is written beside the old one and replaces it only when
    // it is complete: a cancelled or failed job leaves the old file as it
    // was and no new one.
    auto output = std::make_unique<io::AtomicFile>(job_.PdfPath);
    if (!output->Open() || !document_->BeginDocument(std::move(output))) {
        job_.ShowBox(BoxKind::Error, ShownPath(job_.PdfPath) + "がオープンできません."_sj, kPdfSaveCaption);
        job_.PdfPath.clear();
        return false;
    }
    job_.Metrics.logPixelsX = 25;
    job_.Metrics.logPixelsY = 25;
    return true;
}

bool PdfFileOutput::NewPage(bool)
{
    if (document_ != nullptr)
        contents_ = document_->NewPage();
    return true;
}

bool PdfFileOutput::Write()
{
    job_.ui_->SetBusyCursor(true);
    job_.ui_->SetProgressText(ProgressText::Line2, "保存中..."_sj);
    job_.ui_->ProcessPendingEvents();
    return document_ != nullptr && document_->EndDocument(true);
}

bool PdfFileOutput::Finish(bool written)
{
    document_.reset();
    contents_ = nullptr;
    if (!written) {
        job_.ShowBox(BoxKind::Error, ShownPath(job_.PdfPath) + "が書き込めません."_sj, kPdfSaveCaption);
        job_.closed_ = true;
        return false;
    }
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(job_.PdfPath, error);
    RegWriteString(kPdfFolderValue, (error ? job_.PdfPath : file).parent_path().native());
    return true;
}

void PdfFileOutput::Abort()
{
    // Dropping the document drops its unfinished output: the target keeps
    // what it held.
    document_.reset();
    contents_ = nullptr;
}

} // namespace sorvi::printing
