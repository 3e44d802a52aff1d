#include "platform/qt/InstalledFontFamily.h"

#include <QFontDatabase>

namespace sorvi::platform::qt {

bool FontFamilyInstalled(const QString& family)
{
    // Reading the list registers every family's other names.
    (void)QFontDatabase::families();
    return QFontDatabase::hasFamily(family);
}

} // namespace sorvi::platform::qt
