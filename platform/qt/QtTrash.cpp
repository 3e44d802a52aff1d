/*
 * Moves a file to the user's trash through Qt; a path that is not UTF-8 fails.
 */
#include "platform/qt/QtTrash.h"

#include "platform/qt/QtText.h"

#include <QFile>

namespace sorvi::platform::qt {

bool QtTrash::MoveToTrash(const std::filesystem::path& file)
{
    const std::optional<QString> name = PathToQString(file);
    return name && QFile::moveToTrash(*name);
}

} // namespace sorvi::platform::qt
