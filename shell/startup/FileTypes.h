#pragma once
// The program's file types on the desktop, and the first run.
//
// The setting "RegisteredProgramPath" of the key "Sorvimax.Application"
// (under HKEY_CLASSES_ROOT of the settings store) names the program that last
// registered the file types. When it is empty the program runs for the first
// time on this account: the screen font size and line count of the settings
// record are set from the screen width. When it names another program (the
// program moved, or never registered), a desktop entry and the shared MIME
// info of ".qzDat" and ".qzItm" are written under the desktop's data home and
// the desktop's caches are to be brought up to date.
#include <filesystem>
#include <string>
#include <vector>

namespace sorvi::startup {

inline constexpr const char* kFileTypeKey = "HKEY_CLASSES_ROOT\\Sorvimax.Application";
inline constexpr const char* kRegisteredProgramPath = "RegisteredProgramPath";
inline constexpr const char* kEstimateMimeType = "application/x-sorvimax-estimate";
inline constexpr const char* kItemMasterMimeType = "application/x-sorvimax-item-master";

struct FileTypeState {
    bool firstRun = true;   // no program registered yet (or the store cannot be read)
    bool reregister = true; // the registered program is not this one
};
FileTypeState ReadFileTypeState(const std::filesystem::path& programPath);

struct ScreenSettings {
    int fontSize = 0;
    int screenRows = 0;
    bool operator==(const ScreenSettings&) const = default;
};
// Font size and rows of a document window's screen that suit a screen of
// this width in pixels.
ScreenSettings FirstRunScreenSettings(int screenWidth);
// Sets them in the settings record and saves it ("_qzsys01.dat").
void ApplyFirstRunScreenSettings(int screenWidth);

// The desktop entry (UTF-8) that starts the program with a file.
std::string DesktopEntryText(const std::filesystem::path& programPath);
// The shared MIME info (UTF-8 XML) of the two file types.
std::string MimeInfoText();

// A desktop tool to run with an argument vector (never through a shell).
struct ToolRun {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const ToolRun&) const = default;
};

// Writes "applications/sorvimax.desktop" and "mime/packages/sorvimax.xml"
// below dataHome, each through a temporary file, and, when both were written,
// notes the program in "RegisteredProgramPath". The tools that update the
// desktop's caches from them follow; an empty list when nothing was written
// (the next start tries again).
std::vector<ToolRun> RegisterFileTypes(const std::filesystem::path& programPath, const std::filesystem::path& dataHome);

} // namespace sorvi::startup
