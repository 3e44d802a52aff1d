/*
 * Loads and installs Qt's Japanese translation, leaving nothing installed when either step fails.
 */
#include "platform/qt/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace sorvi::platform::qt {

QTranslator* InstallQtJapanese(QCoreApplication& application, const QString& folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&application);
    // The translator is parented to the application, so a failed one is deleted here at once
    // rather than kept until the application ends.
    if (!translator->load(QStringLiteral("qtbase_ja"), from) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace sorvi::platform::qt
