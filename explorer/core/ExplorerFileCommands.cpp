/*
 * Carries out the explorer's cut, copy, paste and delete commands on the files selected in the
 * list. Cut and copy put the paths on the clipboard as zero-terminated bytes, together with a mark
 * that tells a cut from a copy. Paste reads both back and hands the paths to CopyFilesTo, moving
 * after a cut and copying otherwise. Delete moves files to the trash and asks before deleting one
 * for good. Each command holds a BusyCommand while it works, and ReportUnhandledFiles lists the
 * files that could not be handled in one warning.
 */
#include "explorer/core/ExplorerFileCommands.h"

#include "common/messages/MessageBox.h"
#include "common/system/BusyCursor.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/Clipboard.h"
#include "platform/FileCutMark.h"
#include "platform/Services.h"

#include <string>
#include <system_error>

namespace sorvi::explorer {

namespace {

using sorvi::platform::Clipboard;

constexpr const char* kWindowCaption = "Sorvimax Explorer";

// The busy flag and the hourglass for the length of a command.
class BusyCommand {
public:
    // Sets the busy flag and the hourglass on construction and undoes both in reverse order on
    // destruction, so every return path of a command ends the busy state.
    explicit BusyCommand(SelectEstimFileLogic& logic) : logic_(logic)
    {
        logic_.SetBusy(true);
        BeginBusyCursor();
    }
    ~BusyCommand()
    {
        EndBusyCursor();
        logic_.SetBusy(false);
    }
    // Not copyable, so one command cannot end the busy state twice.
    BusyCommand(const BusyCommand&) = delete;
    BusyCommand& operator=(const BusyCommand&) = delete;

private:
    SelectEstimFileLogic& logic_;
};

void InvokeCommandFailed()
{
    // A message without an icon and with an OK button only.
    sorvi::platform::CurrentMessageBoxes()->Show({sorvi::platform::MessageIcon::None,
                                                  sorvi::platform::MessageButtons::Ok, kInvokeCommandFailed,
                                                  kWindowCaption});
}

std::string FileNameText(const std::filesystem::path& file)
{
    return sorvi::sjis::PathToSjisLossy(file.filename());
}

// The file-list format's bytes: each path followed by a zero byte.
std::string FileListBytes(const std::vector<std::filesystem::path>& files)
{
    std::string bytes;
    for (const std::filesystem::path& file : files) {
        bytes += file.native();
        bytes += '\0';
    }
    return bytes;
}

std::vector<std::filesystem::path> FilesOfList(const std::string& bytes)
{
    std::vector<std::filesystem::path> files;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A missing final zero still ends the last path at the end of the bytes; empty pieces are
        // skipped, so a\0\0b gives a and b.
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        if (end > start)
            files.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

} // namespace

void ReportUnhandledFiles(const std::vector<std::filesystem::path>& files)
{
    if (files.empty())
        return;
    std::string text = "次のファイルを処理できませんでした."_sj;
    for (const std::filesystem::path& file : files)
        text += "\n" + sorvi::sjis::PathToSjisLossy(file);
    sorvi::platform::CurrentMessageBoxes()->Show(
        {sorvi::platform::MessageIcon::Warning, sorvi::platform::MessageButtons::Ok, text, kWindowCaption});
}

ExplorerFileCommands::ExplorerFileCommands(SelectEstimFileLogic& logic, SameFilesystemTest same)
    : logic_(logic), same_(std::move(same))
{
}

bool ExplorerFileCommands::CollectForCommand()
{
    const int count = logic_.CollectSelectedFiles();
    // Nothing selected, or more than kMaxCommandFiles, makes the command do nothing, without a
    // message.
    return count > 0 && static_cast<std::size_t>(count) <= kMaxCommandFiles;
}

void ExplorerFileCommands::PutOnClipboard(bool cut)
{
    if (!CollectForCommand())
        return;
    // Busy starts only after the selection passed, so a refused command never shows the hourglass.
    const BusyCommand busy(logic_);
    Clipboard& clipboard = sorvi::platform::CurrentClipboard();
    if (!clipboard.Open()) {
        InvokeCommandFailed();
        return;
    }
    // One copy: the list and its mark reach other programs together.
    const bool put = clipboard.BeginCopy() &&
                     clipboard.SetData(Clipboard::kFileListFormat, FileListBytes(logic_.SelectedFiles())) &&
                     clipboard.SetData(Clipboard::kFileCutMarkFormat, sorvi::platform::FileCutMark(cut));
    // Closed whether or not the data went in; the && chain stops at the first failed step.
    clipboard.Close();
    if (!put)
        InvokeCommandFailed();
}

void ExplorerFileCommands::FilePasteClick()
{
    const std::filesystem::path folder = logic_.List().ListedFolder();
    if (folder.empty())
        return;
    const BusyCommand busy(logic_);
    std::error_code ec;
    Clipboard& clipboard = sorvi::platform::CurrentClipboard();
    // A listed folder that is gone or is not a folder, or a clipboard that cannot be opened, gives
    // the failure message.
    if (!std::filesystem::is_directory(folder, ec) || !clipboard.Open()) {
        InvokeCommandFailed();
        return;
    }
    const std::optional<std::string> list = clipboard.GetData(Clipboard::kFileListFormat);
    const std::optional<std::string> mark = clipboard.GetData(Clipboard::kFileCutMarkFormat);
    // Closed before any file is copied, so the clipboard is not held open during the copy.
    clipboard.Close();
    const std::vector<std::filesystem::path> files = list ? FilesOfList(*list) : std::vector<std::filesystem::path>();
    if (files.empty())
        return;
    // Without a mark, or with a mark that is not a cut, the files are copied and the sources stay.
    const bool cut = mark && sorvi::platform::IsCutMark(*mark);
    const CopyOutcome outcome = CopyFilesTo(folder, files, cut ? MoveRule::Always : MoveRule::Never, same_);
    // After a cut-paste the files are no longer where the clipboard says;
    // one that could not be moved stays there, and so does the list.
    if (cut && outcome.failed.empty() && clipboard.Open()) {
        clipboard.BeginCopy();
        clipboard.Close();
    }
    // Folders among the pasted paths fail in CopyFilesTo and are listed here.
    ReportUnhandledFiles(outcome.failed);
}

void ExplorerFileCommands::FileDeleteClick()
{
    if (!CollectForCommand())
        return;
    const std::vector<std::filesystem::path> files = logic_.SelectedFiles();
    // A single file is named in the question; several are only counted.
    const std::string question =
        files.size() == 1 ? FileNameText(files.front()) + " をごみ箱に移しますか?"_sj
                          : "選択した "_sj + std::to_string(files.size()) + " 個のファイルをごみ箱に移しますか?"_sj;
    if (!ConfirmMessage(question, "ファイルの削除"_sj))
        return;
    const BusyCommand busy(logic_);
    std::vector<std::filesystem::path> unhandled;
    for (const std::filesystem::path& file : files) {
        // A file the trash takes needs nothing more.
        if (sorvi::platform::CurrentTrash()->MoveToTrash(file))
            continue;
        // A declined permanent delete leaves the file in place and out of the report.
        if (!ConfirmMessage(FileNameText(file) + " はごみ箱に移せません.\n完全に削除しますか?"_sj, "ファイルの削除"_sj))
            continue;
        std::error_code ec;
        // remove returning false, for a failure or a file already gone, puts the file in the
        // report.
        if (!std::filesystem::remove(file, ec))
            unhandled.push_back(file);
    }
    ReportUnhandledFiles(unhandled);
}

} // namespace sorvi::explorer
