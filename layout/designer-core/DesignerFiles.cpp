// The designer's file commands: caption, new, open, save, save as, the save
// question, dropped files, closing and help.
#include "layout/designer-core/DesignerController.h"

#include "layout/designer-core/LayoutHelp.h"
#include "common/messages/MessageBox.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"
#include "platform/DataFolder.h"
#include "platform/Help.h"
#include "platform/Services.h"

#include <sys/stat.h>

#include <system_error>

namespace fs = std::filesystem;
using sorvi::platform::MessageAnswer;
using sorvi::platform::MessageBoxRequest;
using sorvi::platform::MessageButtons;
using sorvi::platform::MessageIcon;

namespace {

constexpr const char* kLayoutFilter = "Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ|*.qzLay"_sj;
constexpr const char* kOpenCaption = "Sorviレイアウトファイルを開く"_sj;

// A path as a message shows it: CP932, or its bytes when CP932 cannot hold
// it (the message still names the file).
std::string ShownPath(const fs::path& path)
{
    if (std::optional<std::string> text = sorvi::sjis::PathToSjis(path))
        return *std::move(text);
    return path.string();
}

// A name typed without extension gets the layout's.
fs::path WithLayoutExtension(fs::path name)
{
    if (!name.has_extension())
        name += ".qzLay";
    return name;
}

MessageAnswer Ask(MessageIcon icon, MessageButtons buttons, std::string text, std::string caption)
{
    return sorvi::platform::CurrentMessageBoxes()->Show(
        MessageBoxRequest{icon, buttons, std::move(text), std::move(caption)});
}

sorvi::platform::FileDialogRequest LayoutDialog(const char* title, std::string fileName)
{
    sorvi::platform::FileDialogRequest request;
    request.title = title;
    request.filter = kLayoutFilter;
    request.initialFolder = sorvi::platform::DataFolder();
    request.fileName = std::move(fileName);
    return request;
}

// Whether anything is there under the name (a dangling link counts).
bool Exists(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::string DesignerController::Caption() const
{
    const fs::path& name = document_.fileName;
    if (name.empty())
        return "Sorvi見積書ﾚｲｱｳﾄ [新規レイアウト]"_sj;
    return "Sorvi見積書ﾚｲｱｳﾄ ["_sj + ShownPath(name.stem()) + "]";
}

bool DesignerController::SaveQuestion()
{
    CommitEditor();
    if (!document_.modified)
        return true;
    const std::string name =
        document_.fileName.empty() ? std::string("[新規ﾚｲｱｳﾄ]"_sj) : ShownPath(document_.fileName.filename());
    switch (Ask(MessageIcon::Warning, MessageButtons::YesNoCancel, name + " は変更されています.\n保存しますか?"_sj,
                "見積書レイアウトファイル保存の確認"_sj)) {
    case MessageAnswer::Yes: return SaveAs(false);
    case MessageAnswer::No: return true;
    default: return false;
    }
}

bool DesignerController::SaveAs(bool forceDialog)
{
    CommitEditor();
    fs::path target = document_.fileName;
    // A layout read only in part is not written over the file it came from
    // unasked: that would drop the objects that could not be read. Its save
    // goes through the dialog, which asks before it replaces a file.
    if (forceDialog || target.empty() || !document_.ReadWholeFile()) {
        const std::string proposed = target.empty() ? std::string() : ShownPath(target.filename());
        std::optional<fs::path> chosen = ui_.SaveLayout(LayoutDialog("Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙ名をつけて保存"_sj, proposed),
                                                        [this](fs::path& name) { return SaveDialog1CanClose(name); });
        if (!chosen)
            return false;
        target = WithLayoutExtension(*chosen);
    }
    // A failed write leaves the former file, the name and the flag: the
    // close, New, Open or drop that asked for the save stops.
    if (!SaveLayoutFile(target)) {
        MsgError((ShownPath(target) + " を保存できませんでした."_sj).c_str(), "QzLayout");
        return false;
    }
    document_.fileName = target;
    return true;
}

void DesignerController::FileNewClick()
{
    if (!SaveQuestion())
        return;
    document_.ClearLayout();
    document_.fileName.clear();
    ShowNewLayout();
}

void DesignerController::FileOpenClick()
{
    if (!SaveQuestion())
        return;
    const std::optional<fs::path> chosen = ui_.OpenLayout(LayoutDialog("Sorvi見積書ﾚｲｱｳﾄﾌｧｲﾙを開く"_sj, std::string()),
                                                          [this](fs::path& name) { return OpenDialog1CanClose(name); });
    if (chosen)
        OpenLayoutFile(WithLayoutExtension(*chosen));
}

void DesignerController::FileSaveClick()
{
    CommitEditor();
    if (document_.modified)
        SaveAs(document_.fileName.empty());
}

void DesignerController::FileSaveAsClick()
{
    SaveAs(true);
}

void DesignerController::FileExitClick()
{
    ui_.CloseWindow();
}

bool DesignerController::OpenDialog1CanClose(fs::path& name)
{
    name = WithLayoutExtension(std::move(name));
    if (Exists(name))
        return true;
    MsgWarning((ShownPath(name) + " は存在しません.\n正しいファイル名を指定してください."_sj).c_str(), kOpenCaption);
    return false;
}

bool DesignerController::SaveDialog1CanClose(fs::path& name)
{
    name = WithLayoutExtension(std::move(name));
    if (!Exists(name))
        return true;
    return Ask(MessageIcon::Warning, MessageButtons::YesNo, ShownPath(name) + " は既に存在します.\n上書きしますか?"_sj,
               "保存するﾌｧｲﾙの指定"_sj) == MessageAnswer::Yes;
}

void DesignerController::DropFiles(const std::vector<fs::path>& files)
{
    if (files.empty() || !Exists(files.front()))
        return;
    ui_.ActivateWindow();
    if (SaveQuestion())
        OpenLayoutFile(files.front());
}

bool DesignerController::OpenLayoutFile(const fs::path& path)
{
    if (!LoadLayoutFile(path)) {
        MsgWarning((ShownPath(path) + " を開けませんでした.\nレイアウトファイルではないか、壊れています."_sj).c_str(),
                   kOpenCaption);
        return false;
    }
    if (!document_.ReadWholeFile())
        MsgWarning((ShownPath(path) + " の一部が読み込めませんでした.\n読み込めた図形だけを表示しています."_sj).c_str(),
                   kOpenCaption);
    return true;
}

void DesignerController::OpenAtStart(const std::optional<fs::path>& argument)
{
    if (argument && !argument->empty() && Exists(*argument))
        OpenLayoutFile(*argument);
}

bool DesignerController::FormCloseQuery()
{
    if (!SaveQuestion())
        return false;
    ShowLayoutHelp(sorvi::platform::kHelpCloseAll, -1);
    return true;
}
