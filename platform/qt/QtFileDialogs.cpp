#include "platform/qt/QtFileDialogs.h"

#include "common/io/PathNames.h"
#include "common/text/Sjis.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>

#include <algorithm>

namespace sorvi::platform::qt {

namespace {

// The desktop's icons, with the kinds of entries named in Japanese.
class JapaneseKinds final : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QString::fromUtf16(u"\u30D5\u30A9\u30EB\u30C0\u30FC");     // フォルダー
        const QString file = QString::fromUtf16(u"\u30D5\u30A1\u30A4\u30EB"); // ファイル
        return info.suffix().isEmpty() ? file : info.suffix() + QLatin1Char(' ') + file;
    }
};

// "description|pattern|..." as Qt's name filters. The filter is converted
// whole before it is split: the byte of '|' can be the second byte of a
// double-byte character.
QStringList NameFilters(const std::string& filter)
{
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')');
    }
    return filters;
}

// The request's folder and, when withName, its proposed file name.
void StartIn(QFileDialog& dialog, const FileDialogRequest& request, bool withName)
{
    if (const std::optional<QString> folder = PathToQString(request.initialFolder); folder && !folder->isEmpty())
        dialog.setDirectory(*folder);
    if (!withName)
        return;
    if (const auto name = sjis::PathFromSjis(request.fileName); name && !name->empty())
        if (const std::optional<QString> shown = PathToQString(*name))
            dialog.selectFile(*shown);
}

// Shows the dialog modally: the first path chosen, none when cancelled.
std::optional<std::filesystem::path> RunForPath(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return PathFromQString(chosen.front());
}

// On the GUI thread.
std::optional<std::filesystem::path> OpenFileHere(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    UseJapaneseEntryKinds(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (const QStringList filters = NameFilters(request.filter); !filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    StartIn(dialog, request, true);
    return RunForPath(dialog);
}

// The extension of a filter's first pattern ("*.qzDat" gives "qzDat"); empty
// for a pattern without one.
QString FilterSuffix(const QStringList& patterns, qsizetype index)
{
    if (index < 0 || index >= patterns.size())
        return {};
    const QString first = patterns[index].split(QLatin1Char(';')).front().trimmed();
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || first.mid(dot + 1).contains(QLatin1Char('*')))
        return {};
    return first.mid(dot + 1);
}

// On the GUI thread. The selected filter's extension is the dialog's default
// suffix, so that the overwrite question asks about the file that will be
// written.
std::optional<SaveFileChoice> SaveFileHere(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    UseJapaneseEntryKinds(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.filter);
    QStringList patterns;
    const QStringList parts = ToQString(request.filter).split(QLatin1Char('|'));
    for (qsizetype i = 1; i < parts.size(); i += 2)
        patterns << parts[i];
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const qsizetype index = std::clamp<qsizetype>(request.filterIndex - 1, 0, filters.size() - 1);
        dialog.selectNameFilter(filters[index]);
        dialog.setDefaultSuffix(FilterSuffix(patterns, index));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
            dialog.setDefaultSuffix(FilterSuffix(patterns, filters.indexOf(filter)));
        });
    }
    StartIn(dialog, request, true);
    std::optional<std::filesystem::path> path = RunForPath(dialog);
    // A refused name shows the dialog again, as it was.
    while (path && request.nameInCp932 && !SaveNameFitsCp932(*path))
        path = RunForPath(dialog);
    if (!path)
        return std::nullopt;
    return SaveFileChoice{*path, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

// On the GUI thread.
std::optional<std::filesystem::path> ChooseFolderHere(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    UseJapaneseEntryKinds(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    StartIn(dialog, request, false);
    return RunForPath(dialog);
}

} // namespace

void UseJapaneseEntryKinds(QFileDialog& dialog)
{
    // Made on the GUI thread, where every dialog is shown; it lives to the
    // program's end, as the dialogs that use it are gone by then.
    static JapaneseKinds kinds;
    dialog.setIconProvider(&kinds);
}

std::optional<SaveFileChoice> QtFileDialogs::SaveFile(const FileDialogRequest& request)
{
    return CallOnGuiThread([&request] { return SaveFileHere(request); });
}

std::optional<std::filesystem::path> QtFileDialogs::OpenFile(const FileDialogRequest& request)
{
    return CallOnGuiThread([&request] { return OpenFileHere(request); });
}

std::optional<std::filesystem::path> QtFileDialogs::ChooseFolder(const FileDialogRequest& request)
{
    return CallOnGuiThread([&request] { return ChooseFolderHere(request); });
}

} // namespace sorvi::platform::qt
