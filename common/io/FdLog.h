#pragma once
// The program's one log, "FD error.txt" in the data folder, written by FD:
// one line per retry, failure or late success, each opened, appended and
// closed on its own (CR LF line ends, CP932 text). The log grows; it is never
// truncated or rotated.
#include <filesystem>
#include <string>
#include <string_view>

// "FD error.txt".
inline constexpr const char* kFdLogFileName = "FD error.txt";

// The local time as "%d/%02d/%02d %02d:%02d:%02d" (year, month, day, hour,
// minute, second).
std::string TimeStamp();

// The system's message for an error code in the user's language, as CP932
// text (the untranslated message when the translated one has no CP932 form),
// cut at the first CR or LF.
std::string FormatLastError(int error);
// The same for the calling thread's errno.
std::string FormatLastError();

// Appends line and CR LF to fileName (CP932 text) in the data folder,
// creating the file when missing. 1 when written, 0 when the file could not
// be opened or written.
int AppendLog(std::string_view fileName, std::string_view line);

namespace sorvi::io {

// A path as log text: its CP932 form, or, when it has none, its bytes with
// every non-ASCII byte written as %XX.
std::string PathForLog(const std::filesystem::path& path);

} // namespace sorvi::io
