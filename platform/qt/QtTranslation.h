#pragma once
// Qt's own texts (the buttons of message boxes and dialogs, the file
// dialogs' labels and messages) in Japanese, as the Japanese desktop showed
// them: Qt's translation "qtbase_ja" from Qt's translations folder (Debian's
// qt6-translations-l10n).
#include <QString>

class QCoreApplication;
class QTranslator;

namespace sorvi::platform::qt {

// Loads "qtbase_ja.qm" from folder (by default Qt's translations folder) and
// installs it on the application, which owns it from then on. Without the
// file, or with one Qt cannot read, nothing is installed and Qt keeps its
// English texts; nothing is reported. Returns the installed translator, or
// null.
QTranslator* InstallQtJapanese(QCoreApplication& application, const QString& folder = QString());

} // namespace sorvi::platform::qt
