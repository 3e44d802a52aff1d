#pragma once
// The write time of the copy of a master file that was loaded last, and the
// check whether the file is to be read again: the masters reread their file
// only when it is newer than the loaded copy, or when asked to.
#include <filesystem>

class LoadedFileTime {
public:
    enum class Need {
        Unreadable, // the file's write time cannot be read
        Current,    // not newer than the loaded copy, and no reload forced
        Reload,     // to be read
    };

    // Reads the file's write time into `time` and tells whether to read the
    // file: always when force is non-zero and the time can be read.
    Need Check(const std::filesystem::path& path, int force, std::filesystem::file_time_type& time) const;
    // Notes the time of the copy just loaded.
    void Loaded(std::filesystem::file_time_type time) { loaded_ = time; }
    // Forgets the loaded copy's time: the next check reads any file that is
    // there, whatever its time.
    void Forget() { loaded_ = std::filesystem::file_time_type::min(); }

private:
    std::filesystem::file_time_type loaded_ = std::filesystem::file_time_type::min();
};
