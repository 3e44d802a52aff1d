/*
 * Records each file it is asked for under one mutex and, while it takes files, deletes them; Asked
 * returns a copy of the record.
 */
#include "platform/Trash.h"

#include <system_error>

namespace sorvi::platform {

bool RecordingTrash::MoveToTrash(const std::filesystem::path& file)
{
    const std::lock_guard lock(mutex_);
    asked_.push_back(file);
    if (!takes_)
        return false;
    std::error_code ec;
    // A file that is missing or cannot be removed gives false instead of throwing.
    return std::filesystem::remove(file, ec);
}

void RecordingTrash::SetTakes(bool takes)
{
    const std::lock_guard lock(mutex_);
    takes_ = takes;
}

std::vector<std::filesystem::path> RecordingTrash::Asked() const
{
    const std::lock_guard lock(mutex_);
    return asked_;
}

} // namespace sorvi::platform
