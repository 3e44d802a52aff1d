#include "printing/engine/PrinterManager.h"

#include "common/canvas/ScaledCanvas.h"
#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/settings/Registry.h"
#include "common/settings/StartupOptions.h"
#include "common/text/NumberText.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "printing/pdf/PdfContents.h"
#include "printing/pdf/PdfDocument.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <unistd.h>

using namespace sorvi::sjis_literal;
using sorvi::canvas::Point;
using sorvi::printing::BoxKind;
using sorvi::printing::ProgressText;

namespace sorvi::printing {

LocalDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr)
        return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int EraYear(const LocalDate& date)
{
    const bool reiwa = date.year > 2019 || (date.year == 2019 && date.month >= 5);
    return reiwa ? date.year - 2018 : date.year - 1988;
}

} // namespace sorvi::printing

namespace {

constexpr const char* kMinchoFace = "ＭＳ 明朝"_sj;
constexpr const char* kNoPrinter = "プリンターの情報が取得できません.処理を中止します."_sj;
constexpr const char* kPdfDialogTitle = "PDF形式での出力"_sj;
constexpr const char* kPdfSaveCaption = "PDF保存"_sj;
// A page file larger than this is not read: a page of text and rules takes
// a few hundred kilobytes, a page with pictures some megabytes.
constexpr std::size_t kMaxPageFileSize = std::size_t{256} << 20;

// The glyphs of a text: a lead byte and its trail byte are one.
int GlyphCount(std::string_view text)
{
    int n = 0;
    for (std::size_t i = 0; i < text.size(); i += sorvi::sjis::CharLength(text, i))
        ++n;
    return n;
}

// An integer as "%2d" prints it.
std::string Pad2(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", value);
    return text;
}

// A label and a page number of the progress window: 「label  n ﾍﾟｰｼﾞ」.
std::string PageProgressText(std::string_view label, int page)
{
    return std::string(label) + "  " + std::to_string(page) + " ﾍﾟｰｼﾞ"_sj;
}

int LeadingBlanks(std::string_view text)
{
    const std::size_t n = text.find_first_not_of(' ');
    return static_cast<int>(n == std::string_view::npos ? text.size() : n);
}

// A CP932 text as a file name: converted to UTF-8 as it is shown when it is
// no CP932 text, and without '/' (never the second byte of a character).
std::string FileNameOf(std::string_view cp932)
{
    std::string name;
    if (const auto path = sorvi::sjis::PathFromSjis(cp932))
        name = path->native();
    else
        name = sorvi::sjis::ToDisplayUtf8(cp932);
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
    constexpr std::size_t kReserved = sorvi::io::kTempNameExtra + kLongestNumber;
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

// A path as CP932 text for a message.
std::string ShownPath(const std::filesystem::path& path)
{
    if (auto text = sorvi::sjis::PathToSjis(path))
        return *text;
    return path.native();
}

} // namespace

PrinterManager::PrinterManager(std::shared_ptr<sorvi::printing::PrintUi> ui,
                               std::shared_ptr<sorvi::canvas::PrintDevice> device)
    : ui_(std::move(ui)), device_(std::move(device)), clock_(sorvi::printing::Today)
{
    font_.face = kMinchoFace;
}

PrinterManager::~PrinterManager()
{
    if (!pageFolder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(pageFolder_, ec);
    }
}

bool PrinterManager::TryReserve()
{
    bool expected = false;
    return reserved_.compare_exchange_strong(expected, true);
}

void PrinterManager::Release()
{
    reserved_.store(false);
}

void PrinterManager::ShowBox(BoxKind kind, std::string_view text, std::string_view caption)
{
    ui_->ShowMessage(kind, text, caption);
}

// ---------------------------------------------------------------- jobs

bool PrinterManager::ReadMetrics()
{
    const bool printing = OutputMode == sorvi::printing::kPrinterMode;
    const std::optional<sorvi::canvas::DeviceMetrics> metrics = device_->Metrics();
    if (!metrics || (printing && !device_->HasPrinter())) {
        ShowBox(BoxKind::Error, kNoPrinter, title_);
        ui_->SetBusyCursor(false);
        return false;
    }
    Metrics = *metrics;
    device_->SetDocumentTitle(title_);
    return true;
}

// The private folder of this process's page files, made with the first
// preview: no other user can read the pages or put files under their names.
bool PrinterManager::PreparePreview()
{
    loadedList_.clear();
    recorder_.reset();
    if (!pageFolder_.empty())
        return true;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
    pattern += "/sorvi-preview-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        ShowBox(BoxKind::Error, "ﾌﾟﾚﾋﾞｭｰの準備中にｴﾗｰが発生しました.処理を中止します."_sj, {});
        ui_->SetBusyCursor(false);
        return false;
    }
    pageFolder_ = pattern;
    const long nameMax = ::pathconf(pageFolder_.c_str(), _PC_NAME_MAX);
    pageNameMax_ = nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
    return true;
}

void PrinterManager::ResetPageState()
{
    pagePending_ = true;
    firstPage_ = true;
    x_ = 0;
    Y = 0;
    SavedSuppress = false;
    underline_ = false;
    font_.bold = false;
    pageHasContent_ = false;
    tenths_ = 0;
    LineCounter = 0;
    pages_ = 0;
    loadedPage_ = -1;
    documentBegun_ = false;
    progressShown_ = false;
    canvas_ = nullptr;
    penSet_ = false;
}

int PrinterManager::BeginJob(std::string_view title, int charactersPerLine, int dialogMessage)
{
    title_ = title;
    if (ui_->SelectPrinter(dialogMessage == sorvi::printing::kSelectPrinterLevel, title_) == 0)
        return 0;
    ui_->SetBusyCursor(true);
    switch (Conditions.OutputTarget) {
    case sorvi::printing::kPreviewMode: OutputMode = sorvi::printing::kPreviewMode; break;
    case sorvi::printing::kClipboardMode: OutputMode = sorvi::printing::kClipboardMode; break;
    default: OutputMode = sorvi::printing::kPrinterMode; break;
    }
    const int topMm = Conditions.TopMargin / 100;
    const int leftMm = Conditions.LeftMargin / 100;
    cancelRequested_.store(0);
    closed_ = false;
    canvas_ = nullptr;
    charactersPerLine_ = charactersPerLine;

    if (OutputMode != sorvi::printing::kClipboardMode) {
        if (!ReadMetrics())
            return 0;
        topMargin_ = static_cast<int>(topMm * Metrics.logPixelsX / 25.4);
        leftMargin_ = static_cast<int>(leftMm * Metrics.logPixelsX / 25.4);
        if (OutputMode == sorvi::printing::kPreviewMode && !PreparePreview())
            return 0;
    } else {
        collector_.clear();
        collectorLines_ = 0;
        linesWritten_ = 0;
        ClearClipboardLine();
    }

    // The grid. A printable width narrower than the characters per line
    // (or a left margin wider than the page) would give a pitch of 0 or
    // less, so pitch and line height are kept at 1 pixel at least.
    const int columns = std::max(charactersPerLine, 1);
    pitch_ = std::max((Metrics.horzRes - leftMargin_) / columns, 1);
    thinLine_ = pitch_ / 20;
    mediumLine_ = pitch_ / 10;
    thickLine_ = pitch_ / 5;
    ColumnPitch = pitch_;
    baseLineHeight_ = std::max(static_cast<int>(pitch_ * 2.1), 1);
    lineHeight_ = baseLineHeight_;
    underlineDrop_ = 2 * pitch_;

    ResetPageState();
    ResetLineSpacing();
    return 1;
}

int PrinterManager::BeginJobTo(std::string_view title, int mode)
{
    if (mode == sorvi::printing::kPdfMode)
        return BeginPdfJob(title);
    title_ = title;
    ui_->SetBusyCursor(true);
    OutputMode = mode == sorvi::printing::kPreviewMode ? sorvi::printing::kPreviewMode : sorvi::printing::kPrinterMode;
    cancelRequested_.store(0);
    closed_ = false;
    canvas_ = nullptr;
    if (!ReadMetrics())
        return 0;
    if (OutputMode == sorvi::printing::kPreviewMode && !PreparePreview())
        return 0;
    ResetPageState();
    return 1;
}

int PrinterManager::BeginPdfJob(std::string_view title)
{
    title_ = title;
    sorvi::platform::FileDialogRequest request;
    request.title = kPdfDialogTitle;
    request.filter = "Adobe Acrobat ファイル|*.pdf"_sj;
    request.initialFolder = RegReadString("PDFFolder");
    std::filesystem::path path;
    for (;;) {
        request.fileName.clear();
        const std::optional<std::filesystem::path> chosen = ui_->AskPdfPath(request);
        if (!chosen)
            return 0;
        path = *chosen;
        if (!path.has_extension())
            path += ".pdf";
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            break;
        if (ui_->Confirm(ShownPath(path) + " は既に存在します。\n上書きしますか?"_sj, kPdfDialogTitle))
            break;
    }
    PdfPath = path;

    pdf_ = std::make_unique<TagPDFDocument>(sorvi::printing::kPdfCreator);
    pdfContents_ = nullptr;
    // The new file is written beside the old one and replaces it only when
    // it is complete: a cancelled or failed job leaves the old file as it
    // was and no new one.
    auto output = std::make_unique<sorvi::io::AtomicFile>(PdfPath);
    if (!output->Open() || !pdf_->BeginDocument(std::move(output))) {
        ShowBox(BoxKind::Error, ShownPath(PdfPath) + "がオープンできません."_sj, kPdfSaveCaption);
        PdfPath.clear();
        return 0;
    }
    Metrics.logPixelsX = 25;
    Metrics.logPixelsY = 25;
    OutputMode = sorvi::printing::kPdfMode;
    cancelRequested_.store(0);
    closed_ = false;
    ResetPageState();
    return 1;
}

void PrinterManager::EndDeviceDocument()
{
    if (documentBegun_ && OutputMode == sorvi::printing::kPrinterMode)
        device_->EndDocument();
    documentBegun_ = false;
    canvas_ = nullptr;
}

void PrinterManager::CloseProgressWindow()
{
    ui_->PrintProgress(false, *this);
    progressShown_ = false;
}

int PrinterManager::EndJob()
{
    bool written = true;
    if (OutputMode == sorvi::printing::kPdfMode && !closed_) {
        ui_->SetBusyCursor(true);
        ui_->SetProgressText(ProgressText::Line2, "保存中..."_sj);
        ui_->ProcessPendingEvents();
        written = pdf_ != nullptr && pdf_->EndDocument(true);
    }
    CloseProgressWindow();
    ui_->SetBusyCursor(false);
    ui_->ProcessPendingEvents();
    if (closed_)
        return 1;

    FinishPage();
    switch (OutputMode) {
    case sorvi::printing::kPrinterMode: EndDeviceDocument(); break;
    case sorvi::printing::kClipboardMode: {
        // A clipboard that refused the text (held by another program) holds
        // none of it: that is reported instead of the lines written.
        const bool taken = ui_->SetClipboardText(collector_);
        if (taken) {
            const std::string text = "ｸﾘｯﾌﾟﾎﾞｰﾄﾞに "_sj + std::to_string(linesWritten_) + "行 "_sj +
                                     std::to_string(collectorLines_) + "ﾃﾞｰﾀ書き込みました"_sj;
            ShowBox(BoxKind::Information, text, title_);
        } else {
            ShowBox(BoxKind::Error, "クリップボードに書き込めませんでした."_sj, title_);
        }
        collector_.clear();
        collectorLines_ = 0;
        return taken ? 1 : 0;
    }
    case sorvi::printing::kPdfMode:
        pdf_.reset();
        pdfContents_ = nullptr;
        if (!written) {
            ShowBox(BoxKind::Error, ShownPath(PdfPath) + "が書き込めません."_sj, kPdfSaveCaption);
            closed_ = true;
            return 0;
        }
        break;
    default: break;
    }
    if (pages_ == 0)
        ShowBox(BoxKind::Warning, "印刷ﾃﾞｰﾀがありませんでした."_sj, title_);
    return 1;
}

void PrinterManager::Abort()
{
    ui_->SetBusyCursor(false);
    if (closed_)
        return;
    switch (OutputMode) {
    case sorvi::printing::kPrinterMode: EndDeviceDocument(); break;
    case sorvi::printing::kPreviewMode: DeletePageFiles(); break;
    case sorvi::printing::kClipboardMode:
        collector_.clear();
        collectorLines_ = 0;
        break;
    case sorvi::printing::kPdfMode:
        // Dropping the document drops its unfinished output: the target
        // keeps what it held.
        pdf_.reset();
        pdfContents_ = nullptr;
        break;
    default: break;
    }
    closed_ = true;
    pages_ = 0;
    x_ = 0;
    Y = 0;
}

int PrinterManager::CheckCancel()
{
    ui_->ProcessPendingEvents();
    const int cancel = cancelRequested_.load();
    if (cancel != 0 && !closed_)
        Abort();
    return cancel;
}

void PrinterManager::ShowPrintPreview(int helpContext)
{
    if (OutputMode != sorvi::printing::kPreviewMode)
        return;
    if (pages_ > 0)
        ui_->ShowPreview(*this, helpContext);
    else
        Abort();
}

// ---------------------------------------------------------------- progress

void PrinterManager::ShowProgressWindow()
{
    if (progressShown_)
        return;
    ui_->SetProgressText(ProgressText::Caption, title_);
    ui_->SetProgressText(ProgressText::Line1, title_);
    ui_->SetProgressText(ProgressText::Line2, {});
    ui_->SetProgressText(ProgressText::Line3, {});
    ui_->PrintProgress(true, *this);
    progressShown_ = true;
    ui_->ProcessPendingEvents();
}

void PrinterManager::ShowPageProgress()
{
    static constexpr std::array<const char*, 4> kLabels = {"印刷中..."_sj, "ﾌﾟﾚﾋﾞｭｰ準備中..."_sj, "ﾃｷｽﾄ出力中..."_sj,
                                                           "PDF出力中..."_sj};
    const auto mode = static_cast<std::size_t>(std::clamp(OutputMode, 0, 3));
    ui_->SetProgressText(ProgressText::Line2, PageProgressText(kLabels[mode], pages_ + 1));
}

void PrinterManager::ShowProgress(std::string_view text)
{
    ShowProgressWindow();
    ui_->SetProgressText(ProgressText::Line2, text);
}

// ---------------------------------------------------------------- pages

int PrinterManager::LinesPerPage() const
{
    if (OutputMode == sorvi::printing::kClipboardMode)
        return 2147483647;
    return (Metrics.vertRes - topMargin_) / std::max(baseLineHeight_, 1) - 3;
}

void PrinterManager::SetCanvas(sorvi::canvas::Canvas* canvas)
{
    // The font follows from SetGlyphWidth, which every page begins with.
    canvas_ = canvas;
    penSet_ = false;
}

void PrinterManager::ApplyFont()
{
    if (canvas_ != nullptr)
        canvas_->SetFont(font_);
}

void PrinterManager::UsePen(const sorvi::canvas::Pen& pen)
{
    if (canvas_ == nullptr || (penSet_ && pen == pen_))
        return;
    pen_ = pen;
    penSet_ = true;
    canvas_->SetPen(pen);
}

void PrinterManager::NewPreviewPage()
{
    recorder_ = std::make_unique<sorvi::canvas::RecordingCanvas>();
    font_.face = kMinchoFace;
    SetCanvas(recorder_.get());
}

// The printer's page to draw on; a printer that gives none ends the job.
bool PrinterManager::UseDeviceCanvas(sorvi::canvas::Canvas* canvas)
{
    if (canvas == nullptr) {
        ShowBox(BoxKind::Error, kNoPrinter, title_);
        cancelRequested_.store(1);
        Abort();
        return false;
    }
    SetCanvas(canvas);
    return true;
}

void PrinterManager::BeginPage()
{
    if (closed_)
        return;
    const bool printing = OutputMode == sorvi::printing::kPrinterMode;
    if (firstPage_) {
        if (printing) {
            font_.face = kMinchoFace;
            if (!UseDeviceCanvas(device_->BeginDocument()))
                return;
            documentBegun_ = true;
        }
        pagePending_ = true;
        ShowProgressWindow();
    }
    if (pagePending_) {
        switch (OutputMode) {
        case sorvi::printing::kPrinterMode:
            if (!firstPage_ && !UseDeviceCanvas(device_->NewPage()))
                return;
            break;
        case sorvi::printing::kPreviewMode: NewPreviewPage(); break;
        case sorvi::printing::kPdfMode:
            if (pdf_ != nullptr)
                pdfContents_ = pdf_->NewPage();
            break;
        default: break;
        }
        pageHasContent_ = false;
        ShowPageProgress();
        if (OutputMode != sorvi::printing::kPdfMode)
            SetGlyphWidth(pitch_);
    }
    if (SavedSuppress)
        Suppress = true;
    pagePending_ = false;
    firstPage_ = false;
}

void PrinterManager::SavePreviewPage()
{
    loadedList_ = recorder_ != nullptr ? recorder_->TakeItems() : sorvi::canvas::DisplayList{};
    recorder_.reset();
    canvas_ = nullptr;
    loadedPage_ = pages_;
    // The page files live only as long as the preview: nothing is flushed to
    // disk.
    if (!sorvi::io::WriteFileAtomically(PreviewPagePath(pages_), sorvi::canvas::SerialiseDisplayList(loadedList_),
                                        sorvi::io::Durability::Scratch)) {
        ShowBox(BoxKind::Error, "ﾌﾟﾚﾋﾞｭｰの準備中にｴﾗｰが発生しました.処理を中止します."_sj, {});
        cancelRequested_.store(1);
        Abort();
    }
}

void PrinterManager::FinishPage()
{
    if (closed_ || !pageHasContent_)
        return;
    if (OutputMode == sorvi::printing::kPreviewMode) {
        SavePreviewPage();
        if (closed_)
            return;
    }
    pageHasContent_ = false;
    ++pages_;
}

sorvi::canvas::Canvas* PrinterManager::BeginPageCanvas()
{
    pagePending_ = true;
    BeginPage();
    return closed_ ? nullptr : canvas_;
}

TagPDFContents* PrinterManager::BeginPagePdf()
{
    pagePending_ = true;
    BeginPage();
    return closed_ || OutputMode != sorvi::printing::kPdfMode ? nullptr : pdfContents_;
}

void PrinterManager::EndPageNow()
{
    pageHasContent_ = true;
    FinishPage();
}

void PrinterManager::EndPage()
{
    if (closed_)
        return;
    if (!Suppress) {
        if (!pagePending_)
            FinishPage();
        pagePending_ = true;
    }
    x_ = 0;
    Y = 0;
    tenths_ = 0;
    LineCounter = 0;
    if (OutputMode == sorvi::printing::kClipboardMode) {
        FlushClipboardLine();
        clipboardLine_.clear();
    }
}

// ---------------------------------------------------------------- lines

void PrinterManager::NewLine()
{
    if (closed_)
        return;
    Y += lineHeight_;
    x_ = 0;
    tenths_ += lineSpacing_;
    LineCounter = tenths_ / 10 + (tenths_ % 10 > 4 ? 1 : 0);
    if (OutputMode == sorvi::printing::kClipboardMode) {
        FlushClipboardLine();
        clipboardLine_.clear();
    }
}

int PrinterManager::SetLineSpacing(int tenths)
{
    lineSpacing_ = tenths;
    lineHeight_ = tenths * baseLineHeight_ / 10;
    return lineHeight_;
}

void PrinterManager::MoveToColumn(int column)
{
    if (column > 0)
        x_ = (column - 1) * ColumnPitch;
}

void PrinterManager::SetX(int pixels)
{
    if (pixels > 0)
        x_ = pixels;
}

void PrinterManager::SetGlyphWidth(int pixels)
{
    if (closed_ || OutputMode == sorvi::printing::kClipboardMode)
        return;
    glyphWidth_ = pixels;
    font_.pixelHeight = std::max(2 * pixels, 1);
    ApplyFont();
}

void PrinterManager::ScaleFont(int percent)
{
    if (closed_ || OutputMode == sorvi::printing::kClipboardMode)
        return;
    BeginPage();
    SetGlyphWidth(pitch_ * percent / 100);
}

int PrinterManager::TextWidth(std::string_view text) const
{
    return static_cast<int>(text.size()) * glyphWidth_;
}

void PrinterManager::SetUnderline(bool on)
{
    if (closed_ || OutputMode == sorvi::printing::kClipboardMode)
        return;
    underline_ = on;
    font_.bold = on;
    ApplyFont();
}

// ---------------------------------------------------------------- text

void PrinterManager::OutputText(Point at, std::string_view text)
{
    if (canvas_ != nullptr)
        canvas_->Text({leftMargin_ + at.x, topMargin_ + at.y}, text);
}

void PrinterManager::PrintText(int column, int width, std::string_view text)
{
    if (closed_ || Suppress)
        return;
    if (OutputMode == sorvi::printing::kClipboardMode) {
        AddClipboardField(text);
        return;
    }
    BeginPage();
    if (closed_)
        return;
    const int n = GlyphCount(text);
    const int w = TextWidth(text);
    int spacing = n != 1 ? (width * ColumnPitch - w) / (n - 1) : 0;
    if (width <= 0 || spacing < 0)
        spacing = 0;
    MoveToColumn(column);

    bool hasStart = false;
    int start = 0;
    if (spacing > 0) {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t len = sorvi::sjis::CharLength(text, i);
            const std::string_view glyph = text.substr(i, len);
            if (!hasStart && glyph != " ") {
                hasStart = true;
                start = x_;
            }
            OutputText({x_, Y}, glyph);
            x_ += glyphWidth_ * static_cast<int>(len);
            i += len;
            if (i < text.size())
                x_ += spacing;
        }
    } else {
        hasStart = true;
        start = x_ + LeadingBlanks(text) * glyphWidth_;
        OutputText({x_, Y}, text);
        x_ += w;
    }
    if (underline_ && hasStart)
        DrawLine(start, Y + underlineDrop_, x_, Y + underlineDrop_, 0);
    pageHasContent_ = true;
}

void PrinterManager::PrintRight(int column, int width, std::string_view text)
{
    if (!Suppress)
        PrintText(column + width - static_cast<int>(text.size()), 0, text);
}

void PrinterManager::PrintTitle(int width, std::string_view text)
{
    if (closed_)
        return;
    BeginPage();
    ScaleFont(200);
    SetX((width * ColumnPitch - TextWidth(text)) / 2);
    PrintText(0, 0, text);
    ScaleFont(100);
}

void PrinterManager::PrintNumber(int column, int width, double value)
{
    const char* text = FormatDouble(value, 0, 0);
    if (DigitGrouping)
        text = InsertThousands(text);
    PrintRight(column, width, text);
}

void PrinterManager::PrintPercent(int column, int width, double a, double b)
{
    PrintRight(column, width, FormatPercent(a, b));
}

void PrinterManager::PrintFooter(int endColumn, int page)
{
    // While preview pages are kept as Windows metafiles the date is fixed,
    // so that the pages compare equal from day to day.
    const sorvi::printing::LocalDate date = UseWmf.load() ? sorvi::printing::LocalDate{1998, 8, 20} : clock_();
    const std::string text = Pad2(sorvi::printing::EraYear(date)) + "年"_sj + Pad2(date.month) + "月"_sj +
                             Pad2(date.day) + "日作成   Page "_sj + Pad2(page);
    PrintText(endColumn - static_cast<int>(text.size()), 0, text);
}

int PrinterManager::DrawLine(int x1, int y1, int x2, int y2, int type)
{
    if (closed_ || OutputMode == sorvi::printing::kClipboardMode || Suppress)
        return 1;
    BeginPage();
    if (canvas_ == nullptr)
        return 1;
    sorvi::canvas::Pen pen;
    switch (type) {
    case 1: pen.width = mediumLine_; break;
    case 2: pen.width = thickLine_; break;
    case 3:
        pen.width = 1;
        pen.style = sorvi::canvas::PenStyle::Dot;
        break;
    default: pen.width = thinLine_; break;
    }
    UsePen(pen);
    x1 += leftMargin_;
    x2 += leftMargin_;
    y1 += topMargin_;
    y2 += topMargin_;
    if (x1 == x2 || y1 == y2) {
        canvas_->Line({x1, y1}, {x2, y2});
    } else {
        const Point outline[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        canvas_->Polyline(outline);
    }
    return 1;
}

// ---------------------------------------------------------------- clipboard

void PrinterManager::ClearClipboardLine()
{
    clipboardLine_.clear();
    fieldCount_ = 0;
}

int PrinterManager::AddClipboardField(std::string_view text)
{
    text.remove_prefix(static_cast<std::size_t>(LeadingBlanks(text)));
    clipboardLine_ += text;
    if (!text.empty()) {
        ++fieldCount_;
        // A trailing blank byte is never the second byte of a character
        // (those are 0x40 and above), so cutting blank bytes from the end
        // never splits one; a double-byte blank is no blank byte.
        const std::size_t keep = clipboardLine_.find_last_not_of(' ');
        clipboardLine_.resize(keep == std::string::npos ? 0 : keep + 1);
    }
    clipboardLine_ += '\t';
    return 1;
}

int PrinterManager::FlushClipboardLine()
{
    if (clipboardLine_.empty() || fieldCount_ == 0)
        return 1;
    std::string_view line(clipboardLine_);
    if (line.ends_with('\t'))
        line.remove_suffix(1);
    collector_ += line;
    collector_ += "\r\n";
    ++collectorLines_;
    ++linesWritten_;
    return 1;
}

// ---------------------------------------------------------------- preview

std::filesystem::path PrinterManager::PreviewPagePath(int page) const
{
    char number[16];
    std::snprintf(number, sizeof number, "%03d.%s", page, UseWmf.load() ? "WMF" : "EMF");
    return pageFolder_ / (PageFileStem(title_, pageNameMax_) + number);
}

bool PrinterManager::LoadPage(int page)
{
    loadedPage_ = page;
    const std::optional<std::string> bytes = sorvi::io::ReadWholeFileBounded(PreviewPagePath(page), kMaxPageFileSize);
    if (!bytes || !sorvi::canvas::DeserialiseDisplayList(
                      {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, loadedList_)) {
        loadedList_.clear();
        return false;
    }
    return true;
}

void PrinterManager::PaintPreviewPage(sorvi::canvas::Canvas& box, int boxWidth, int boxHeight, int page)
{
    const sorvi::canvas::Pen white{1, sorvi::canvas::PenStyle::Solid, 0xFFFFFF};
    box.SetPen(white);
    box.SetBrush({true, 0xFFFFFF});
    if (page != loadedPage_ && !LoadPage(page))
        return;
    if (Metrics.physicalWidth <= 0 || Metrics.physicalHeight <= 0)
        return;
    const double sx = static_cast<double>(boxWidth - 20) / Metrics.physicalWidth;
    const double sy = static_cast<double>(boxHeight - 20) / Metrics.physicalHeight;
    double scale = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    if (sx < sy) {
        scale = sx;
        left = 10;
        right = boxWidth - 10;
        const int d = static_cast<int>(Metrics.physicalHeight * scale);
        top = (boxHeight - d) / 2;
        bottom = top + d;
    } else {
        scale = sy;
        top = 10;
        bottom = boxHeight - 10;
        const int d = static_cast<int>(Metrics.physicalWidth * scale);
        left = (boxWidth - d) / 2;
        right = left + d;
    }
    const int printLeft = static_cast<int>(left + Metrics.physicalOffsetX * scale);
    const int printTop = static_cast<int>(top + Metrics.physicalOffsetY * scale);

    box.Rectangle({left, top, right, bottom});
    sorvi::canvas::ScaledCanvas scaled(box, {printLeft, printTop}, scale, scale);
    sorvi::canvas::ReplayDisplayList(loadedList_, scaled);
    box.SetPen({1, sorvi::canvas::PenStyle::Solid, 0});
    box.SetBrush({false, 0});
    box.Rectangle({left, top, right, bottom});
}

void PrinterManager::PrintPreviewPages(int first, int last)
{
    cancelRequested_.store(0);
    ui_->SetBusyCursor(true);
    const bool showProgress = last - first >= 10;
    if (showProgress)
        ui_->PrintProgress(true, *this);
    sorvi::canvas::Canvas* canvas = device_->HasPrinter() ? device_->BeginDocument() : nullptr;
    if (canvas == nullptr) {
        ShowBox(BoxKind::Error, kNoPrinter, title_);
    } else {
        for (int i = first; i <= last; ++i) {
            if (showProgress) {
                ui_->SetProgressText(ProgressText::Line2, PageProgressText("印刷中..."_sj, i + 1));
            }
            ui_->ProcessPendingEvents();
            if (i != loadedPage_)
                LoadPage(i);
            if (i != first)
                canvas = device_->NewPage();
            if (canvas == nullptr)
                break;
            sorvi::canvas::ReplayDisplayList(loadedList_, *canvas);
            if (cancelRequested_.load() != 0)
                break;
        }
        device_->EndDocument();
    }
    if (showProgress)
        ui_->PrintProgress(false, *this);
    ui_->SetBusyCursor(false);
}

void PrinterManager::DeletePageFiles()
{
    for (int i = 0; i < pages_; ++i) {
        std::error_code ec;
        std::filesystem::remove(PreviewPagePath(i), ec);
    }
    recorder_.reset();
    loadedList_.clear();
    loadedPage_ = -1;
    if (OutputMode == sorvi::printing::kPreviewMode)
        canvas_ = nullptr;
}
