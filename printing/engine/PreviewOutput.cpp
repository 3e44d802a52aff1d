#include "printing/engine/PrintOutputs.h"

#include "common/canvas/ScaledCanvas.h"
#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/settings/StartupOptions.h"
#include "common/text/Sjis.h"
#include "printing/engine/PreviewFolders.h"
#include "printing/engine/PrinterManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace sorvi::printing {

namespace {

constexpr const char* kPreviewError = "ﾌﾟﾚﾋﾞｭｰの準備中にｴﾗｰが発生しました.処理を中止します."_sj;
// A page file larger than this is not read: a page of text and rules takes
// a few hundred kilobytes, a page with pictures some megabytes.
constexpr std::size_t kMaxPageFileSize = std::size_t{256} << 20;

// A CP932 text as a file name: converted to UTF-8 as it is shown when it is
// no CP932 text, and without '/' (never the second byte of a character).
std::string FileNameOf(std::string_view cp932)
{
    std::string name;
    if (const auto path = sjis::PathFromSjis(cp932))
        name = path->native();
    else
        name = sjis::ToDisplayUtf8(cp932);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

// The title part of the page files' names: the title's file name, cut at a
// character boundary where the name of a page file would not fit the file
// system's limit of a name (nameMax), counting the longest page number and
// the temporary name a page file is first written under. The pages of a job
// still differ by their numbers.
std::string PageFileStem(std::string_view title, std::size_t nameMax)
{
    // "%03d" of any int and ".EMF".
    constexpr std::size_t kLongestNumber = 11 + 4;
    constexpr std::size_t kReserved = io::kTempNameExtra + kLongestNumber;
    std::string name = FileNameOf(title);
    const std::size_t room = nameMax > kReserved ? nameMax - kReserved : 0;
    if (name.size() > room) {
        // The name is UTF-8: the cut moves back to the start of a character.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

} // namespace

PreviewOutput::PreviewOutput(PrinterManager& job) : PrintOutput(job)
{
}

PreviewOutput::~PreviewOutput()
{
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

int PreviewOutput::Mode() const
{
    return kPreviewMode;
}

const char* PreviewOutput::ProgressLabel() const
{
    return "ﾌﾟﾚﾋﾞｭｰ準備中..."_sj;
}

// Frees the pages of an earlier job and makes, with the first preview, the
// private folder of this process's page files: no other user can read the
// pages or put files under their names. The folder's owner file lets a later
// start of the program remove it should this process be killed.
bool PreviewOutput::Open()
{
    if (!job_.ReadMetrics(false))
        return false;
    loadedList_.clear();
    recorder_.reset();
    if (!folder_.empty())
        return true;
    folder_ = MakePreviewFolder(PreviewTempFolder());
    if (folder_.empty()) {
        job_.ShowBox(BoxKind::Error, kPreviewError, {});
        job_.ui_->SetBusyCursor(false);
        return false;
    }
    const long nameMax = ::pathconf(folder_.c_str(), _PC_NAME_MAX);
    nameMax_ = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
    return true;
}

bool PreviewOutput::NewPage(bool)
{
    recorder_ = std::make_unique<canvas::RecordingCanvas>();
    job_.font_.face = kPrintFace;
    job_.SetCanvas(recorder_.get());
    return true;
}

// Stores the recorded page as its file; a page that cannot be stored ends
// the job.
bool PreviewOutput::KeepPage()
{
    loadedList_ = recorder_ != nullptr ? recorder_->TakeItems() : canvas::DisplayList{};
    recorder_.reset();
    job_.canvas_ = nullptr;
    loadedPage_ = job_.pages_;
    // The page files live only as long as the preview: nothing is flushed to
    // disk.
    if (!io::WriteFileAtomically(PagePath(job_.pages_), canvas::SerialiseDisplayList(loadedList_),
                                 io::Durability::Scratch)) {
        job_.ShowBox(BoxKind::Error, kPreviewError, {});
        job_.CancelAndAbort();
        return false;
    }
    return true;
}

void PreviewOutput::Abort()
{
    DeletePageFiles();
    job_.canvas_ = nullptr;
}

std::filesystem::path PreviewOutput::PagePath(int page) const
{
    char number[16];
    std::snprintf(number, sizeof number, "%03d.%s", page, UseWmf.load() ? "WMF" : "EMF");
    return folder_ / (PageFileStem(job_.title_, nameMax_) + number);
}

bool PreviewOutput::LoadPage(int page)
{
    loadedPage_ = page;
    const std::optional<std::string> bytes = io::ReadWholeFileBounded(PagePath(page), kMaxPageFileSize);
    if (!bytes || !canvas::DeserialiseDisplayList({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                                  loadedList_)) {
        loadedList_.clear();
        return false;
    }
    return true;
}

void PreviewOutput::Paint(canvas::Canvas& box, int boxWidth, int boxHeight, int page)
{
    const canvas::Pen white{1, canvas::PenStyle::Solid, 0xFFFFFF};
    box.SetPen(white);
    box.SetBrush({true, 0xFFFFFF});
    if (page != loadedPage_ && !LoadPage(page))
        return;
    if (job_.Metrics.physicalWidth <= 0 || job_.Metrics.physicalHeight <= 0)
        return;
    const double sx = static_cast<double>(boxWidth - 20) / job_.Metrics.physicalWidth;
    const double sy = static_cast<double>(boxHeight - 20) / job_.Metrics.physicalHeight;
    double scale = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (sx < sy) {
        scale = sx;
        left = 10;
        right = boxWidth - 10;
        const int d = static_cast<int>(job_.Metrics.physicalHeight * scale);
        top = (boxHeight - d) / 2;
        bottom = top + d;
    } else {
        scale = sy;
        top = 10;
        bottom = boxHeight - 10;
        const int d = static_cast<int>(job_.Metrics.physicalWidth * scale);
        left = (boxWidth - d) / 2;
        right = left + d;
    }
    const int printLeft = static_cast<int>(left + job_.Metrics.physicalOffsetX * scale);
    const int printTop = static_cast<int>(top + job_.Metrics.physicalOffsetY * scale);

    box.Rectangle({left, top, right, bottom});
    canvas::ScaledCanvas scaled(box, {printLeft, printTop}, scale, scale);
    canvas::ReplayDisplayList(loadedList_, scaled);
    box.SetPen({1, canvas::PenStyle::Solid, 0});
    box.SetBrush({false, 0});
    box.Rectangle({left, top, right, bottom});
}

void PreviewOutput::PrintPages(int first, int last)
{
    // A range whose first page lies after its last has nothing to print: no
    // document is begun, as an empty one would still come out of the
    // printer as a blank sheet.
    if (first > last)
        return;
    job_.cancelRequested_.store(0);
    job_.ui_->SetBusyCursor(true);
    const bool showProgress = last - first >= 10;
    if (showProgress)
        job_.ui_->PrintProgress(true, job_);
    canvas::Canvas* canvas = job_.device_->HasPrinter() ? job_.device_->BeginDocument() : nullptr;
    if (canvas == nullptr) {
        job_.ShowBox(BoxKind::Error, kNoPrinter, job_.title_);
    } else {
        for (int i = first; i <= last; ++i) {
            if (showProgress) {
                job_.ui_->SetProgressText(ProgressText::Line2, PageProgressText("印刷中..."_sj, i + 1));
            }
            job_.ui_->ProcessPendingEvents();
            if (i != loadedPage_)
                LoadPage(i);
            if (i != first)
                canvas = job_.device_->NewPage();
            if (canvas == nullptr)
                break;
            canvas::ReplayDisplayList(loadedList_, *canvas);
            if (job_.cancelRequested_.load() != 0)
                break;
        }
        job_.device_->EndDocument();
    }
    if (showProgress)
        job_.ui_->PrintProgress(false, job_);
    job_.ui_->SetBusyCursor(false);
}

void PreviewOutput::DeletePageFiles()
{
    for (int i = 0; i < job_.pages_; ++i) {
        std::error_code ec;
        std::filesystem::remove(PagePath(i), ec);
    }
    recorder_.reset();
    loadedList_.clear();
    loadedPage_ = -1;
}

} // namespace sorvi::printing
