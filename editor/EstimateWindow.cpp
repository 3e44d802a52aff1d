#include "editor/EstimateWindow.h"

#include "common/io/PathNames.h"
#include "common/messages/MessageBox.h"
#include "common/settings/Registry.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "editor/ItemPickerShared.h"
#include "estimate/document/KojiEstim.h"
#include "platform/DataFolder.h"
#include "platform/Services.h"
#include "platform/WaitTurn.h"

#include <system_error>
#include <thread>

namespace sorvi::editor {

namespace {

using sorvi::platform::MessageAnswer;

std::string Shown(const std::filesystem::path& path)
{
    return sorvi::sjis::PathToSjis(path).value_or(path.string());
}

void ShowSaveFailure(const std::filesystem::path& path)
{
    ErrorMessage(Shown(path) + " の保存に失敗しました.\n"_sj, "Sorvi 見積書の保存"_sj);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The part of a caption after its last '/' (a CP932 trail byte is never '/').
std::string FileNamePart(const std::string& caption)
{
    const std::size_t slash = caption.rfind('/');
    return slash == std::string::npos ? caption : caption.substr(slash + 1);
}

// Where the save dialog opens: the folder of the estimate saved last
// ("dataFolder"); before the first save, or when that folder is gone, the
// data folder. Never the process's working folder, which an empty or
// relative folder would give.
std::filesystem::path SaveDialogFolder()
{
    const std::filesystem::path remembered = RegReadString("dataFolder");
    std::error_code ec;
    if (remembered.is_absolute() && std::filesystem::is_directory(remembered, ec))
        return remembered;
    return sorvi::platform::DataFolder();
}

} // namespace

EstimateDocumentSlot::EstimateDocumentSlot() = default;
EstimateDocumentSlot::~EstimateDocumentSlot() = default;

DocumentAccess::DocumentAccess(EstimateDocumentSlot& slot) : slot_(slot), lock_(slot.mutex, std::try_to_lock)
{
}

DocumentAccess::DocumentAccess(EstimateDocumentSlot& slot, ForCommand) : DocumentAccess(slot)
{
    // The mutex is a plain one (the screen lends it out while it waits for
    // input), so the wait tries it again and again. Between tries it runs
    // what the document thread waits for on this thread (the thread shows
    // its caret through it before it lets go of the document).
    const auto deadline = std::chrono::steady_clock::now() + KeyWorkPatience;
    while (!lock_.owns_lock() && slot.commandRunning.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        if (!sorvi::platform::TakeWaitTurn())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        (void)lock_.try_lock();
    }
}

EstimateWindow::EstimateWindow(EstimateWindowSite& site, std::filesystem::path file,
                               std::shared_ptr<EstimateDocumentSlot> slot)
    : site_(site), file_(std::move(file)), caption_(FileCaption(file_.empty() ? NextNewEstimateName() : Shown(file_))),
      slot_(std::move(slot))
{
}

void EstimateWindow::SetFileCaption(const std::string& text)
{
    caption_ = FileCaption(text);
    site_.ShowCaption(caption_);
}

bool EstimateWindow::CloseQuery()
{
    const DocumentAccess access(*slot_, DocumentAccess::ForCommand{});
    if (access.Busy()) {
        WarningMessage("現在の作業を中止しないと閉じられません."_sj, "Sorvimax フォームを閉じる"_sj);
        return false;
    }
    KojiEstim* document = access.Document();
    if (document == nullptr || document->changed == 0)
        return true;
    const MessageAnswer answer = sorvi::platform::CurrentMessageBoxes()->Show(
        {sorvi::platform::MessageIcon::Question, sorvi::platform::MessageButtons::YesNoCancel,
         FileNamePart(caption_.text) + " は変更されています.\n保存しますか?"_sj, "見積書データファイル保存の確認"_sj});
    if (answer == MessageAnswer::Cancel)
        return false;
    if (answer == MessageAnswer::Yes && !SaveHeld(*document, false))
        return false;
    document->changed = 0;
    return true;
}

bool EstimateWindow::SaveFile(bool saveAs)
{
    const DocumentAccess access(*slot_, DocumentAccess::ForCommand{});
    if (access.Busy()) {
        AlarmBeep();
        return false;
    }
    return access.Document() != nullptr && SaveHeld(*access.Document(), saveAs);
}

bool EstimateWindow::SaveHeld(KojiEstim& document, bool saveAs)
{
    if (!saveAs && !document.fileName.empty()) {
        const std::filesystem::path path = document.fileName;
        if (document.Save(path) == 0) {
            ShowSaveFailure(path);
            return false;
        }
        file_ = path;
        SetFileCaption(Shown(path));
        return true;
    }

    const std::filesystem::path current = document.fileName;
    sorvi::platform::FileDialogRequest request;
    request.title = "Sorvi見積書データファイル名を付けて保存"_sj;
    request.filter = "Sorvi見積書データファイル|*.qzDat|Sorvi見積書項目マスターファイル|*.qzItm"_sj;
    request.initialFolder = SaveDialogFolder();
    request.fileName = sorvi::sjis::PathToSjis(current.stem()).value_or(std::string());
    request.filterIndex = EndsWith(document.fileName, ".qzItm") ? 2 : 1;
    request.nameInCp932 = true;
    if (request.fileName.empty() && document.header.projectName[0] != '\0')
        request.fileName = std::string(document.header.projectName) + ".qzDat";
    const std::optional<sorvi::platform::SaveFileChoice> choice =
        sorvi::platform::CurrentFileDialogs()->SaveFile(request);
    if (!choice)
        return false;

    std::filesystem::path path = choice->path;
    if (!path.has_extension())
        path += choice->filterIndex == 1 ? ".qzDat" : ".qzItm";
    std::filesystem::path exact;
    GetExactPathName(path, exact);
    if (!exact.empty())
        path = exact;
    if (document.Save(path) == 0) {
        ShowSaveFailure(path);
        return false;
    }
    file_ = path;
    SetFileCaption(Shown(path));
    RegWriteString("dataFolder", path.parent_path().string());
    site_.AddRecentFile(path);
    return true;
}

bool EstimateWindow::SaveCommand(bool saveAs)
{
    const DocumentAccess access(*slot_, DocumentAccess::ForCommand{});
    if (access.Busy()) {
        // The document thread works on the document: writing it now would
        // read it under that thread's hands.
        AlarmBeep();
        return false;
    }
    KojiEstim* document = access.Document();
    if (document == nullptr)
        return false;
    const std::string remembered = document->fileName;
    const bool written = SaveHeld(*document, saveAs);
    if (saveAs && !written)
        document->fileName = remembered;
    document->BuildChildOrder(document->levelParent, 1);
    site_.PostCommand(sorvi::commands::cmd::RecalculateAndRedraw); // recalculate and redraw after the save
    return written;
}

bool EstimateWindow::Save()
{
    return SaveCommand(false);
}

bool EstimateWindow::SaveAs()
{
    return SaveCommand(true);
}

void EstimateWindow::ResetItemPicker()
{
    SharedItemPicker().RequestReset();
    const DocumentAccess access(*slot_);
    if (access.Busy() || access.State() != nullptr)
        slot_->itemPickerResets.fetch_add(1);
}

void EstimateWindow::CloseMasterList()
{
    if (site_.PickListOpen())
        site_.FormKeyPress(27);
}

} // namespace sorvi::editor
