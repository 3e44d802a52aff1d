/*
 * Shows a save-file dialog and turns its result into a path and filter index. TSaveDialog is a
 * non-native QFileDialog in save mode, set up from a SaveDialogRequest. Its accept asks
 * SaveDialogCanClose whether the chosen name may close the dialog. Ask runs it modally and returns
 * the path with the 1-based filter index. MainWindowFileDialogs passes open and folder requests to
 * QtFileDialogs, builds the save request from a "description|pattern" filter string, and runs Ask
 * on the GUI thread.
 */
#include "shell/qt/SaveDialog.h"

#include "platform/qt/GuiThread.h"
#include "platform/qt/QtFileDialogs.h"
#include "platform/qt/QtText.h"

#include <QApplication>

using sorvi::platform::qt::PathFromQString;
using sorvi::platform::qt::PathToQString;
using sorvi::platform::qt::ToQString;

TSaveDialog::TSaveDialog(QWidget* parent, const SaveDialogRequest& request)
    : QFileDialog(parent), extensions_(request.extensions), nameInCp932_(request.nameInCp932)
{
    setObjectName("SaveDialog1");
    // The dialog of our own: its close check is ours, and the question
    // about an existing file is ours too.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    sorvi::platform::qt::UseJapaneseEntryKinds(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setWindowTitle(ToQString(request.title));
    QStringList filters;
    for (const std::string& filter : request.filters)
        filters << ToQString(filter);
    setNameFilters(filters);
    // The request's index is 1-based, so filterIndex 2 with filters "A (*.txt)" and "B (*.csv)"
    // selects "B (*.csv)"; an index out of range leaves the dialog's default.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialFolder.empty())
        setDirectory(PathToQString(request.initialFolder).value_or(QString()));
    selectFile(ToQString(request.fileName));
}

int TSaveDialog::FilterIndex() const
{
    // indexOf gives -1 when the selected filter is not in the list, so the result is then 0;
    // otherwise it is the 1-based position.
    return static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
}

void TSaveDialog::accept()
{
    const QStringList files = selectedFiles();
    // An empty selection, a folder, or a name that does not convert to a path skips the check.
    if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
        const std::optional<std::filesystem::path> name = PathFromQString(files.first());
        // Returning without calling QFileDialog::accept keeps the dialog open for another name.
        if (name && !sorvi::commands::SaveDialogCanClose(*name, FilterIndex(), extensions_, nameInCp932_))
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
    // A name that does not convert is treated like a cancel.
    if (!path)
        return std::nullopt;
    return sorvi::commands::SaveChoice{*path, dialog.FilterIndex()};
}

namespace sorvi::shellqt {

std::optional<std::filesystem::path> MainWindowFileDialogs::OpenFile(const sorvi::platform::FileDialogRequest& request)
{
    return sorvi::platform::qt::QtFileDialogs().OpenFile(request);
}

std::optional<std::filesystem::path>
MainWindowFileDialogs::ChooseFolder(const sorvi::platform::FileDialogRequest& request)
{
    return sorvi::platform::qt::QtFileDialogs().ChooseFolder(request);
}

std::optional<sorvi::platform::SaveFileChoice>
MainWindowFileDialogs::SaveFile(const sorvi::platform::FileDialogRequest& request)
{
    // "description|pattern" pairs become "description (pattern)" with the
    // pattern's extension; the filter is split as CP932 text, whose second
    // bytes can be the byte of '|', so it is split after its conversion.
    SaveDialogRequest dialog;
    dialog.title = request.title;
    const QStringList parts = ToQString(request.filter).split(QLatin1Char('|'));
    // Parts are taken in pairs, so an odd last part is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        dialog.filters.push_back(
            sorvi::platform::qt::FromQString(parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'))
                .value_or(std::string()));
        // "Text|*.txt;*.log|All|*.*" gives the filters "Text (*.txt;*.log)" and "All (*.*)" with
        // the extensions ".txt" and ".*".
        const QString pattern = parts[i + 1].split(QLatin1Char(';')).front().trimmed();
        const qsizetype dot = pattern.lastIndexOf(QLatin1Char('.'));
        // A pattern without a dot still adds an empty entry, so extensions stays index-aligned
        // with filters.
        dialog.extensions.push_back(dot < 0 ? std::string() : pattern.mid(dot).toStdString());
    }
    dialog.initialFolder = request.initialFolder;
    dialog.fileName = request.fileName;
    dialog.filterIndex = request.filterIndex;
    dialog.nameInCp932 = request.nameInCp932;
    // Qt widgets must be created on the GUI thread, and the dialog request is captured by
    // reference.
    const std::optional<sorvi::commands::SaveChoice> choice = sorvi::platform::qt::CallOnGuiThread(
        [&dialog] { return TSaveDialog::Ask(QApplication::activeWindow(), dialog); });
    if (!choice)
        return std::nullopt;
    return sorvi::platform::SaveFileChoice{choice->path, choice->filterIndex};
}

} // namespace sorvi::shellqt
