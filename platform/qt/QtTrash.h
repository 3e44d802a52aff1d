#pragma once
// The freedesktop trash of the user, through QFile::moveToTrash: the file
// goes to $XDG_DATA_HOME/Trash/files with its .trashinfo beside it in
// Trash/info, where the desktop's file manager can put it back.
#include "platform/Trash.h"

namespace sorvi::platform::qt {

class QtTrash final : public Trash {
public:
    bool MoveToTrash(const std::filesystem::path& file) override;
};

} // namespace sorvi::platform::qt
