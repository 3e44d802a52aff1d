#pragma once
// The user's shortcuts: the freedesktop desktop entries ("*.desktop") on the
// desktop and in the application menus, and what an entry starts. The
// take-over of an older installation uses them to remove the shortcuts that
// still point into the older folder.
//
// The folders come from the environment the caller gives (HOME and the XDG
// variables), so nothing here reads the process's environment except
// DesktopEnvironment::FromProcess. Entries are outside files: they are read
// with a bounded size and parsed as hostile text.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::startup {

// HOME and the XDG variables of the desktop; an empty text stands for an
// unset variable.
struct DesktopEnvironment {
    std::filesystem::path home;
    std::string configHome; // XDG_CONFIG_HOME
    std::string dataHome;   // XDG_DATA_HOME
    std::string dataDirs;   // XDG_DATA_DIRS
    static DesktopEnvironment FromProcess();
};

// Desktop entries and user-dirs.dirs larger than this are not read.
inline constexpr std::size_t kMaxDesktopEntrySize = 1u << 20;

// The desktop folder: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs,
// else ~/Desktop.
std::filesystem::path DesktopFolder(const DesktopEnvironment& environment);

// XDG_DESKTOP_DIR of the text of a user-dirs.dirs file: "$HOME/..." with
// home put in, or an absolute path; none when absent or of another form.
std::optional<std::filesystem::path> ParseUserDirsDesktop(std::string_view text, const std::filesystem::path& home);

// A folder that holds shortcuts; its sub-folders are walked when recursive.
struct ShortcutFolder {
    std::filesystem::path path;
    bool recursive = false;
};

// The desktop folder (its top level only), then $XDG_DATA_HOME/applications
// (default ~/.local/share/applications) and the applications folder of each
// folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share), with their
// sub-folders. Relative folders are left out, and so are the folders found
// from the home when it is not absolute.
std::vector<ShortcutFolder> ShortcutFolders(const DesktopEnvironment& environment);

// Appends to list the path of every regular "*.desktop" file of the shortcut
// folders that the list does not hold yet. Links to folders are not followed;
// folders that cannot be read are passed over.
void EnumShortcutFiles(const DesktopEnvironment& environment, std::vector<std::string>& list);

// The keys of a [Desktop Entry] group that tell what it starts, with the
// escapes of string values (\s \n \t \r \\) undone.
struct DesktopEntry {
    std::string type;
    std::string exec;
    std::string url;
    std::string path;
};

// The [Desktop Entry] group of an entry's text; none when the text has no
// such group. The first of repeated keys counts; localised keys are ignored.
std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text);

// The first word of an Exec value, unquoted by the desktop-entry rules.
std::string ExecProgram(std::string_view exec);

// The local path of a "file:" URL (percent escapes decoded); empty for any
// other URL, a path that is not absolute and one with a zero byte (raw or
// "%00").
std::string FileUrlPath(std::string_view url);

// Reads the entry at file: its target (Type=Application: the program of its
// Exec; Type=Link: the path of its file URL) and its working folder (Path).
// A file that cannot be read or is no entry: false, the outputs as they
// were. A target that is no existing regular file: false and both outputs
// empty. Otherwise true. Never throws.
bool AnalyzeShortCut(const std::filesystem::path& file, std::string& target, std::string& workingDirectory);

} // namespace sorvi::startup
