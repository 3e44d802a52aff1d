#pragma once
// The maintenance the program does at its start, before its main window
// shows anything: the reset of every setting that the user asked for in the
// last run, and the take-over of an older installation ("/i <folder>"): its
// settings, the files of its folder, the shortcuts that still point into it,
// and the clean-up of a downloaded update file.
//
// The older installation kept its settings in a settings file of its own
// (OldSettingsFile), under the key kOldSettingsKey. The folders come from the
// environment the caller gives, so tests run on temporary folders. None of
// it reports anything to the user; a step that fails is passed over.
#include "shell/startup/DesktopShortcuts.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::startup {

// The key of the older installation's settings.
inline constexpr const char* kOldSettingsKey = "HKEY_CURRENT_USER\\Software\\Tammerby\\Sorvimax";

// The settings file of an older installation under a config home.
std::filesystem::path OldSettingsFile(const std::filesystem::path& configHome);

struct MaintenanceEnvironment {
    DesktopEnvironment desktop;
    std::filesystem::path programFolder;   // the data folder
    std::filesystem::path oldSettingsFile; // see OldSettingsFile
    // The process's environment, data folder and config home.
    static MaintenanceEnvironment FromProcess();
};

// The notice that estimates are open and must be closed first.
void ShowCloseEstimatesNotice(const char* caption);

// Request 1, the menu's 「初期状態へ戻す」: asks, refuses while document
// windows are open (documentCount), then sets "ClearReg" and calls
// closeMainWindow; true when it did. Request 0, at every start: deletes the
// settings key when "ClearReg" is set; true.
bool ResetSettings(int request, int documentCount = 0, const std::function<void()>& closeMainWindow = {});

// Appends the path of every regular file below folder (sub-folders included,
// links to folders not followed) whose extension (with its dot, e.g.
// ".qzDat") equals extension, letter case aside; an empty extension takes
// every file.
void FindFilesRecursive(std::vector<std::string>& list, const std::filesystem::path& folder,
                        std::string_view extension);

// Whether the files of oldFolder may be moved into the program folder: not
// for a relative folder, a file-system root, the home folder, or a folder
// that holds the program folder or lies inside it.
bool MayTakeOverFolder(const std::filesystem::path& oldFolder, const MaintenanceEnvironment& environment);

// Takes over an older installation (oldFolder may be empty): its settings
// when the program has none yet; when oldFolder is given, differs from the
// program folder and may be taken over, the shortcuts whose target lies in
// it are deleted, its files moved into the program folder (a newer one
// replaces the program folder's, an older one does not; a source goes only
// when its copy succeeded or the program folder's copy is not older), its
// emptied folders removed, and the string settings naming it made to name
// the program folder; last, the setting "UpdateFile" is cleared and the
// downloaded update file it names deleted, when that lies in the program's
// download folder (update::DownloadFolder). Returns 1.
int MigrateOldSettings(std::string oldFolder, const MaintenanceEnvironment& environment);

} // namespace sorvi::startup
