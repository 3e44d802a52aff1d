#include "common/system/FileWriteTime.h"

#include "common/io/InputFile.h"
#include "common/text/Sjis.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool GetFileWriteTime(const std::filesystem::path& path, std::filesystem::file_time_type& time)
{
    const int fd = sorvi::io::OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok)
        return false;
    using namespace std::chrono;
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
