/*
 * Reads a file's last-write time through a descriptor opened only for regular files, converting
 * the stat time to the filesystem clock; the char* overload first converts the CP932 path.
 */
#include "common/system/FileWriteTime.h"

#include "common/io/InputFile.h"
#include "common/text/Sjis.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>

bool GetFileWriteTime(const std::filesystem::path& path, std::filesystem::file_time_type& time)
{
    struct stat st {};
    if (const sorvi::platform::UniqueFd fd = sorvi::io::OpenRegularFile(path, O_RDONLY);
        !fd || ::fstat(fd.Get(), &st) != 0)
        return false;
    using namespace std::chrono;
    // Seconds and nanoseconds are combined first, so sub-second precision survives down to the
    // clock's own resolution.
    const sys_time<nanoseconds> written{seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)};
    time = time_point_cast<std::filesystem::file_time_type::duration>(file_clock::from_sys(written));
    return true;
}

bool GetFileWriteTime(const char* path, std::filesystem::file_time_type& time)
{
    if (!path)
        return false;
    const auto native = sorvi::sjis::PathFromSjis(path);
    return native && GetFileWriteTime(*native, time);
}
