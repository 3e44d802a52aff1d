/*
 * Decides from a master file's write time whether it must be read again.
 */
#include "estimate/masters/LoadedFileTime.h"

#include "common/system/FileWriteTime.h"

LoadedFileTime::Need LoadedFileTime::Check(const std::filesystem::path& path, int force,
                                           std::filesystem::file_time_type& time) const
{
    if (!GetFileWriteTime(path, time))
        return Need::Unreadable;
    // Equal times count as current; only a strictly newer file is reread.
    if (force == 0 && !(loaded_ < time))
        return Need::Current;
    return Need::Reload;
}
