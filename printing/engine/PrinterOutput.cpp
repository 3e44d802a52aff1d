#include "printing/engine/PrintOutputs.h"

#include "printing/engine/PrinterManager.h"

namespace sorvi::printing {

int PrinterOutput::Mode() const
{
    return kPrinterMode;
}

const char* PrinterOutput::ProgressLabel() const
{
    return "印刷中..."_sj;
}

bool PrinterOutput::Open()
{
    documentBegun_ = false;
    return job_.ReadMetrics(true);
}

// The printer's page to draw on; a printer that gives none ends the job.
bool PrinterOutput::UseCanvas(sorvi::canvas::Canvas* canvas)
{
    if (canvas == nullptr) {
        job_.ShowBox(BoxKind::Error, kNoPrinter, job_.title_);
        job_.CancelAndAbort();
        return false;
    }
    job_.SetCanvas(canvas);
    return true;
}

bool PrinterOutput::BeginDocument()
{
    job_.font_.face = kPrintFace;
    if (!UseCanvas(job_.device_->BeginDocument()))
        return false;
    documentBegun_ = true;
    return true;
}

bool PrinterOutput::NewPage(bool first)
{
    return first || UseCanvas(job_.device_->NewPage());
}

// What was sent is printed, also when the job was cancelled.
void PrinterOutput::EndDocument()
{
    if (documentBegun_)
        job_.device_->EndDocument();
    documentBegun_ = false;
    job_.canvas_ = nullptr;
}

bool PrinterOutput::Finish(bool)
{
    EndDocument();
    return true;
}

void PrinterOutput::Abort()
{
    EndDocument();
}

} // namespace sorvi::printing
