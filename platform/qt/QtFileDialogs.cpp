#include "platform/qt/QtFileDialogs.h"

#include "common/text/Sjis.h"
#include "platform/qt/GuiThread.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QFileDialog>

namespace sorvi::platform::qt {

namespace {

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

// On the GUI thread.
std::optional<std::filesystem::path> OpenFileHere(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (const QStringList filters = NameFilters(request.filter); !filters.isEmpty())
        dialog.setNameFilters(filters);
    if (const std::optional<QString> folder = PathToQString(request.initialFolder); folder && !folder->isEmpty())
        dialog.setDirectory(*folder);
    if (const auto name = sjis::PathFromSjis(request.fileName); name && !name->empty())
        if (const std::optional<QString> shown = PathToQString(*name))
            dialog.selectFile(*shown);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return PathFromQString(chosen.front());
}

} // namespace

std::optional<std::filesystem::path> QtFileDialogs::OpenFile(const FileDialogRequest& request)
{
    return CallOnGuiThread([&request] { return OpenFileHere(request); });
}

} // namespace sorvi::platform::qt
