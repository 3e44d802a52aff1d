#pragma once
// The last-write time of a file.
#include <filesystem>

// Opens the file for reading, reads its last-write time and closes it.
// False when it is not a regular file that can be opened for reading.
bool GetFileWriteTime(const std::filesystem::path& path, std::filesystem::file_time_type& time);

// The same for a CP932 path text; false when the text is not valid CP932.
bool GetFileWriteTime(const char* path, std::filesystem::file_time_type& time);
