#include "shell/qt/SaveDialog.h"

#include "platform/qt/QtText.h"

using sorvi::platform::qt::PathFromQString;
using sorvi::platform::qt::PathToQString;
using sorvi::platform::qt::ToQString;

TSaveDialog::TSaveDialog(QWidget* parent, const SaveDialogRequest& request)
    : QFileDialog(parent), extensions_(request.extensions)
{
    setObjectName("SaveDialog1");
    // The dialog of our own: its close check is ours, and the question
    // about an existing file is ours too.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(ToQString(request.title));
    QStringList filters;
    for (const std::string& filter : request.filters)
        filters << ToQString(filter);
    setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialFolder.empty())
        setDirectory(PathToQString(request.initialFolder).value_or(QString()));
    selectFile(ToQString(request.fileName));
}

int TSaveDialog::FilterIndex() const
{
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void TSaveDialog::accept()
{
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
        const std::optional<std::filesystem::path> name = PathFromQString(files.first());
        if (name && !sorvi::commands::SaveDialogCanClose(*name, FilterIndex(), extensions_))
            return;
    }
    QFileDialog::accept();
}

std::optional<sorvi::commands::SaveChoice> TSaveDialog::Ask(QWidget* parent, const SaveDialogRequest& request)
{
    TSaveDialog dialog(parent, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const std::optional<std::filesystem::path> path = PathFromQString(dialog.selectedFiles().first());
    if (!path)
        return std::nullopt;
    return sorvi::commands::SaveChoice{*path, dialog.FilterIndex()};
}
