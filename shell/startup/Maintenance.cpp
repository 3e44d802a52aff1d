/*
 * Takes over an older installation at start-up, and resets the settings on request.
 * MigrateOldSettings first moves the older settings key into the program's key. When
 * MayTakeOverFolder accepts the old folder, it then removes the shortcuts into it, moves its files
 * into the program folder and rewrites folder names in the settings. Last, it deletes a leftover
 * downloaded update named in the settings. Folders are compared as text with a trailing slash, and
 * deletions reach only regular files and folders left empty.
 */
#include "shell/startup/Maintenance.h"

#include "shell/startup/Update.h"
#include "common/io/AtomicFile.h"
#include "common/io/InputFile.h"
#include "common/messages/MessageBox.h"
#include "common/settings/Registry.h"
#include "common/settings/SettingsStore.h"
#include "common/text/CaseFold.h"
#include "common/text/SjisLiteral.h"
#include "platform/DataFolder.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace sorvi::startup {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder)
{
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string WithoutSlash(std::string_view folder)
{
    // Trailing slashes are stripped, but a lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return std::string(folder);
}

// True when inner is outer or lies below it (both normal absolute paths).
bool Within(const fs::path& inner, const fs::path& outer)
{
    const std::string in = WithSlash(inner.native());
    const std::string out = WithSlash(outer.native());
    // The trailing slash keeps "/opt/ab" from counting as inside "/opt/a", because "/opt/ab/" does
    // not start with "/opt/a/".
    return in.compare(0, out.size(), out) == 0;
}

// Deletes the update file that the setting "UpdateFile" names, but only a
// regular file inside the program's download folder (links in its path
// resolved): the setting is text anyone may have changed, and no other file
// is the program's to delete. The download's own folder goes with it when
// it is left empty.
void RemoveDownloadedUpdate(const std::string& file, const fs::path& programFolder)
{
    const fs::path path(file);
    // A relative path, or one that ends in a slash, names nothing to delete.
    if (!path.is_absolute() || !path.has_filename())
        return;
    std::error_code ec;
    const fs::path downloads = fs::weakly_canonical(update::DownloadFolder(programFolder), ec);
    if (ec)
        return;
    // Only the parent folder is resolved, so a link in the final name is not followed;
    // symlink_status below refuses such a link.
    const fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
    if (ec || !Within(folder, downloads))
        return;
    const fs::path target = folder / path.filename();
    // A failed removal ends the call here, and the folder is kept.
    if (!fs::is_regular_file(fs::symlink_status(target, ec)) || !fs::remove(target, ec))
        return;
    // The download folder itself stays, and fs::remove takes a sub-folder only when it is empty.
    if (folder != downloads)
        fs::remove(folder, ec);
}

std::string ProgramKey()
{
    return std::string(settings::kCurrentUserRoot) + GetRegistryKeyPath();
}

// The older key with all it holds becomes the program's key, unless the
// program has settings already; the older key goes once it was copied.
void MoveOldSettings(const MaintenanceEnvironment& environment)
{
    platform::SettingsStore store(platform::DefaultSettingsFile());
    platform::SettingsStore oldStore(environment.oldSettingsFile);
    const std::string programKey = ProgramKey();
    platform::SettingsTree old;
    // Nothing moves when the program already has its key, when the older key is absent, or when
    // the older tree cannot be read.
    if (store.KeyExists(programKey) || !oldStore.KeyExists(kOldSettingsKey) || !oldStore.ReadTree(old))
        return;
    const std::vector<std::string> oldPath = platform::SplitKeyPath(kOldSettingsKey);
    const bool copied = store.Change([&](platform::SettingsTree& tree) {
        // The key is checked again against the tree being changed. Returning false makes copied
        // false, so the older key is kept.
        if (tree.HasKey(programKey))
            return false;
        for (const platform::SettingsKey& key : old.Keys()) {
            // Keys outside the older key's path are skipped; names are compared with
            // SameSettingName.
            if (key.path.size() < oldPath.size() ||
                !std::equal(oldPath.begin(), oldPath.end(), key.path.begin(), platform::SameSettingName))
                continue;
            std::string target = programKey;
            // The part of the path below the older key is appended, so the older key itself maps
            // onto the program key.
            for (std::size_t i = oldPath.size(); i < key.path.size(); ++i)
                target += "\\" + key.path[i];
            tree.CreateKey(target);
            for (const platform::SettingsEntry& entry : key.values)
                tree.Set(target, entry.name, entry.value);
        }
        return true;
    });
    if (copied)
        oldStore.DeleteKey(kOldSettingsKey);
}

// The shortcuts whose target lies in the old folder go; so does a
// sub-folder of an applications folder that they leave empty (never the
// desktop, an applications folder itself or anything above).
void RemoveShortcutsInto(const std::string& oldFolder, const MaintenanceEnvironment& environment)
{
    std::vector<std::string> shortcuts;
    EnumShortcutFiles(environment.desktop, shortcuts);
    const std::vector<ShortcutFolder> roots = ShortcutFolders(environment.desktop);
    for (const std::string& shortcut : shortcuts) {
        std::string target, working;
        if (!AnalyzeShortCut(shortcut, target, working))
            continue;
        const std::string targetFolder = WithSlash(fs::path(target).parent_path().native());
        // The test is a case-insensitive search anywhere in the target's folder plus slash.
        // Example: "/opt/old/" is found in "/opt/old/bin/" but not in "/opt/older/".
        if (text::FindNoCase(targetFolder, oldFolder) == std::string::npos)
            continue;
        std::error_code ec;
        // A shortcut that cannot be deleted leaves its folder untouched.
        if (!fs::remove(shortcut, ec))
            continue;
        const fs::path folder = fs::path(shortcut).parent_path().lexically_normal();
        const bool belowApplications = std::any_of(roots.begin(), roots.end(), [&](const ShortcutFolder& root) {
            const fs::path top = root.path.lexically_normal();
            // The desktop root is not recursive, so it never qualifies, and folder != top keeps an
            // applications root itself.
            return root.recursive && folder != top && Within(folder, top);
        });
        if (belowApplications)
            fs::remove(folder, ec); // only an empty folder goes
    }
}

// Copies a file through a temporary file, so a failed copy leaves no part
// of a file behind.
bool CopyFileSafely(const fs::path& from, const fs::path& to)
{
    const io::InputFile in = io::OpenInputFile(from);
    if (!in)
        return false;
    io::AtomicFile out(to);
    if (!out.Open())
        return false;
    char buffer[65536];
    std::size_t got = 0;
    // Any failed write returns before Commit, so the destination is never replaced by part of a
    // copy.
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        if (!out.Write(buffer, got))
            return false;
    // ferror catches a read that stopped on an error, so a short read is not committed as the
    // whole file.
    return !std::ferror(in.get()) && out.Commit();
}

void MoveFiles(const std::string& oldFolder, const std::string& programFolder)
{
    std::vector<std::string> files;
    // An empty extension lists every regular file, with links left out.
    FindFilesRecursive(files, oldFolder, "");
    std::vector<std::string> folders;
    for (const std::string& file : files) {
        // Example: old "/opt/old/", program "/home/u/app/" and file "/opt/old/db/x.dat" give
        // "/home/u/app/db/x.dat".
        const fs::path destination = programFolder + file.substr(oldFolder.size());
        std::error_code ec;
        const auto sourceTime = fs::last_write_time(file, ec);
        if (ec)
            continue;
        const auto destinationTime = fs::last_write_time(destination, ec);
        const bool exists = !ec;
        bool keepSource = false;
        // A destination that is missing or older than the source is replaced by a copy. One that
        // is as new or newer is kept, and the source is deleted anyway.
        if (!exists || destinationTime < sourceTime) {
            fs::create_directories(destination.parent_path(), ec);
            keepSource = !CopyFileSafely(file, destination);
        }
        // A failed copy keeps the source, so the file is not lost.
        if (!keepSource)
            fs::remove(file, ec);
        folders.push_back(fs::path(file).parent_path().native());
    }
    // After sorting, a folder comes after its parent, so the reverse walk removes sub-folders
    // before the folders that hold them.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::error_code ec;
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        fs::remove(*it, ec); // only an empty folder goes
    // The old folder goes last, and only when it is empty.
    fs::remove(oldFolder, ec);
}

// Each string value directly in the program's key that names the old
// folder (letter case aside) names the program folder instead; the first
// occurrence only.
void RewriteFolderSettings(const std::string& oldFolder, const std::string& programFolder)
{
    // Without the trailing slash, a stored value that is exactly the folder, or one that goes on
    // below it, still matches.
    const std::string find = WithoutSlash(oldFolder);
    const std::string replacement = WithoutSlash(programFolder);
    platform::SettingsStore store(platform::DefaultSettingsFile());
    const std::string programKey = ProgramKey();
    const std::vector<std::string> path = platform::SplitKeyPath(programKey);
    store.Change([&](platform::SettingsTree& tree) {
        tree.CreateKey(programKey);
        std::vector<platform::SettingsEntry> changed;
        for (const platform::SettingsKey& key : tree.Keys()) {
            // Only the program key itself matches; its sub-keys have longer paths and are left
            // alone.
            if (key.path.size() != path.size() ||
                !std::equal(path.begin(), path.end(), key.path.begin(), platform::SameSettingName))
                continue;
            for (const platform::SettingsEntry& entry : key.values)
                if (entry.value.kind == platform::SettingValue::Kind::String)
                    changed.push_back({entry.name, platform::SettingValue::String(
                                                       ReplaceTextNoCase(entry.value.bytes, find, replacement))});
        }
        // Values are collected first and set afterwards, so the tree is not changed while its keys
        // are being listed.
        for (platform::SettingsEntry& entry : changed)
            tree.Set(programKey, entry.name, std::move(entry.value));
        return true;
    });
}

} // namespace

fs::path OldSettingsFile(const fs::path& configHome)
{
    return configHome / "Tammerby" / "Sorvimax" / "settings.ini";
}

MaintenanceEnvironment MaintenanceEnvironment::FromProcess()
{
    return {DesktopEnvironment::FromProcess(), platform::DataFolder(), OldSettingsFile(platform::ConfigHome())};
}

void ShowCloseEstimatesNotice(const char* caption)
{
    MsgInfo("開いている見積書を全て閉じてください."_sj, caption);
}

bool ResetSettings(int request, int documentCount, const std::function<void()>& closeMainWindow)
{
    // Request 0 is the call made at start: a flag left by an earlier reset request deletes the
    // settings key now.
    if (request == 0) {
        if (!RegReadString("ClearReg").empty())
            DeleteSettingsKey();
        return true;
    }
    // Declining the question changes nothing.
    if (!ConfirmMessage("アプリケーションを初期状態へ戻しますか?"_sj, "初期状態へ戻す"_sj))
        return false;
    // While documents are open, the user is told to close them and nothing is written.
    if (documentCount > 0) {
        ShowCloseEstimatesNotice("初期状態へ戻す"_sj);
        return false;
    }
    // The flag takes effect at the next request-0 call, after the main window has been closed.
    RegWriteString("ClearReg", "1");
    if (closeMainWindow)
        closeMainWindow();
    return true;
}

void FindFilesRecursive(std::vector<std::string>& list, const fs::path& folder, std::string_view extension)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // Links are skipped even when they lead to regular files, and an error in either test
        // counts as not regular.
        if (!it->is_regular_file(kind) || it->is_symlink(kind))
            continue;
        // The extension is compared without regard to letter case and includes the dot, as
        // path::extension gives it, for example ".dat".
        if (extension.empty() || text::EqualNoCase(it->path().extension().native(), extension))
            list.push_back(it->path().native());
    }
}

bool MayTakeOverFolder(const fs::path& oldFolder, const MaintenanceEnvironment& environment)
{
    if (!oldFolder.is_absolute())
        return false;
    std::error_code ec;
    const fs::path old = fs::weakly_canonical(oldFolder, ec);
    // The root folder is refused outright.
    if (ec || old == old.root_path())
        return false;
    const fs::path program = fs::weakly_canonical(environment.programFolder, ec);
    // The old folder and the program folder may not contain each other, in either direction.
    if (ec || Within(old, program) || Within(program, old))
        return false;
    if (environment.desktop.home.is_absolute()) {
        const fs::path home = fs::weakly_canonical(environment.desktop.home, ec);
        // The home folder itself is never taken over; a home that is not absolute skips this test.
        if (ec || WithSlash(old.native()) == WithSlash(home.native()))
            return false;
    }
    return true;
}

int MigrateOldSettings(std::string oldFolder, const MaintenanceEnvironment& environment)
{
    try {
        // The trailing slash puts oldFolder in the same form as programFolder for the comparison
        // below and for the prefix length used in MoveFiles.
        if (!oldFolder.empty())
            oldFolder = WithSlash(oldFolder);
        MoveOldSettings(environment);
        const std::string programFolder = WithSlash(environment.programFolder.native());
        if (!oldFolder.empty() && oldFolder != programFolder && MayTakeOverFolder(oldFolder, environment)) {
            RemoveShortcutsInto(oldFolder, environment);
            std::error_code ec;
            if (fs::is_directory(oldFolder, ec))
                MoveFiles(oldFolder, programFolder);
            RewriteFolderSettings(oldFolder, programFolder);
        }
    } catch (const std::exception&) {
        // Out of memory: the start goes on with what was done.
    }
    // This runs after the take-over whether or not that threw.
    const std::string updateFile = RegReadString(update::kUpdateFileSetting);
    if (!updateFile.empty()) {
        RemoveDownloadedUpdate(updateFile, environment.programFolder);
        // The setting is cleared even when the file was not deleted, so the deletion is tried only
        // once.
        RegWriteString(update::kUpdateFileSetting, "");
    }
    return 1;
}

} // namespace sorvi::startup
