#include "shell/startup/MasterReload.h"

#include "shell/startup/StartupObjects.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/ItemMasterHolder.h"
#include "estimate/masters/Kubun.h"
#include "common/io/PathNames.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/system/BusyCursor.h"
#include "common/system/FileWriteTime.h"
#include "common/text/Sjis.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

namespace sorvi::startup {

namespace {

constexpr const char* kItemFileSetting = "ItemFileName";

// The folder can be listed. A folder that is still there but can no longer
// be read (its permissions taken away) is as unreachable as one that is
// gone: nothing in it can be loaded.
bool Listable(const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::directory_iterator it(folder, ec);
    return !ec;
}

// Looking the folder up mounts a network folder that was unmounted.
bool Reachable(const std::filesystem::path& folder)
{
    return ReconnectNetworkDrive(folder) && Listable(folder);
}

// The folder as the watch takes it: without its trailing separator.
std::filesystem::path WatchPath(const std::filesystem::path& folder)
{
    return folder.has_filename() ? folder : folder.parent_path();
}

bool LinkedToDorna()
{
    return settings::CurrentInform().linkDorna != 0;
}

} // namespace

MasterReload::MasterReload(ReloadedMasters masters, std::unique_ptr<platform::FolderWatch> watch,
                           MasterReloadOptions options)
    : masters_(masters), watch_(std::move(watch)), options_(options)
{
}

MasterReload::~MasterReload() = default;

int MasterReload::ReloadMasters()
{
    {
        TSetCursor hourglass;
        const std::filesystem::path folder = GetLayoutFolder();
        const bool changed = folder != watchedFolder_;
        if (changed && watch_)
            watch_->Forget();
        const bool linkDorna = LinkedToDorna();
        connected_ = Reachable(folder);
        reloaded_ = true;
        if (connected_) {
            if (changed)
                ClearBox();
            ListItemMasters(folder);

            std::string name = RegReadString(kItemFileSetting);
            if (name.empty())
                name = kDefaultItemMasterName;
            RegWriteString(kItemFileSetting, name);
            const std::filesystem::path path = ItemMasterPath(name);
            std::filesystem::file_time_type time;
            if (!path.empty() && GetFileWriteTime(path, time)) {
                if (changed || itemMasterTime_ < time)
                    ReloadItemMaster(path);
                const auto found = std::find(names_.begin(), names_.end(), name);
                Select(found != names_.end() ? static_cast<int>(found - names_.begin()) : -1);
            } else {
                // A file that comes back is read again, whatever its time.
                masters_.itemMaster->Clear();
                itemMasterTime_ = std::filesystem::file_time_type::min();
                Select(-1);
            }

            const int force = changed ? 1 : 0;
            (void)masters_.labourColumns->Load(force);
            masters_.units->Load(force, folder);
            if (!linkDorna)
                masters_.vendors->Load(force, folder, GetDornaFolder());

            if (changed) {
                if (watch_)
                    watch_->Watch(WatchPath(folder));
                watchedFolder_ = folder;
            }
        } else {
            Disconnected(linkDorna);
        }
    }
    if (MastersChanged) {
        if (windows_)
            windows_->CloseMasterLists();
        MastersChanged = 0;
    }
    return static_cast<int>(names_.size());
}

void MasterReload::Disconnected(bool linkDorna)
{
    ClearBox();
    masters_.itemMaster->Clear();
    masters_.labourColumns->Clear();
    masters_.units->Clear();
    if (!linkDorna)
        masters_.vendors->Clear();
    // Forgotten, so that the folder is a new one when it is back (or given
    // again in the settings): listed afresh, watched again, and every file
    // read again even when it is not newer than the copy loaded before.
    if (watch_)
        watch_->Forget();
    watchedFolder_.clear();
    itemMasterTime_ = std::filesystem::file_time_type::min();
    masters_.labourColumns->ForgetFileTime();
    masters_.units->ForgetFileTime();
    if (!linkDorna)
        masters_.vendors->ForgetFileTime();
}

int MasterReload::ReloadItemMaster(const std::filesystem::path& path)
{
    if (windows_)
        windows_->ResetItemPickers();
    // The time is taken before the file is read: a file that replaces it
    // while it is read is newer than that, and the next reload reads it.
    if (!GetFileWriteTime(path, itemMasterTime_))
        itemMasterTime_ = std::filesystem::file_time_type::min();
    (void)masters_.itemMaster->Load(path);
    return 1;
}

bool MasterReload::ChooseItemMaster(const std::string& name)
{
    if (name == RegReadString(kItemFileSetting))
        return false;
    TSetCursor hourglass;
    ReloadItemMaster(ItemMasterPath(name));
    RegWriteString(kItemFileSetting, name);
    if (windows_)
        windows_->ResetItemPickers();
    const auto found = std::find(names_.begin(), names_.end(), name);
    selected_ = found != names_.end() ? static_cast<int>(found - names_.begin()) : -1;
    return true;
}

bool MasterReload::IdleTurn()
{
    if (watch_ && !watchedFolder_.empty()) {
        switch (watch_->Check()) {
        case platform::FolderWatchState::Quiet: return false;
        case platform::FolderWatchState::Changed:
            // Re-armed first: a change made while the folder is read raises
            // it again for the next turn.
            watch_->Rearm();
            ReloadMasters();
            return true;
        case platform::FolderWatchState::Unreachable:
            // Forgotten first, so that a folder that is there again at once
            // (renamed back, remounted) is taken as a new one.
            watch_->Forget();
            watchedFolder_.clear();
            ReloadMasters();
            return true;
        }
    }
    if (!reloaded_ || connected_)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (lastRetry_ != std::chrono::steady_clock::time_point{} && now - lastRetry_ < options_.retryInterval)
        return false;
    lastRetry_ = now;
    if (!Listable(GetLayoutFolder()))
        return false;
    ReloadMasters();
    return true;
}

void MasterReload::ListItemMasters(const std::filesystem::path& folder)
{
    const std::size_t before = names_.size();
    std::vector<bool> seen(before, false);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().native();
        const std::string_view extension = kItemMasterExtension;
        if (file.size() <= extension.size() || !file.ends_with(extension))
            continue;
        const std::optional<std::string> name =
            sjis::PathToSjis(std::filesystem::path(file.substr(0, file.size() - extension.size())));
        if (!name)
            continue; // a name CP932 cannot hold can be neither shown nor stored
        const auto found = std::find(names_.begin(), names_.end(), *name);
        if (found == names_.end()) {
            names_.push_back(*name);
            if (box_)
                box_->Append(*name);
        } else if (const auto index = static_cast<std::size_t>(found - names_.begin()); index < before) {
            seen[index] = true;
        }
    }
    for (std::size_t i = before; i-- > 0;) {
        if (seen[i])
            continue;
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(i));
        if (selected_ == static_cast<int>(i))
            selected_ = -1;
        else if (selected_ > static_cast<int>(i))
            --selected_;
        if (box_)
            box_->Remove(static_cast<int>(i));
    }
}

void MasterReload::Select(int index)
{
    selected_ = index;
    if (box_)
        box_->Select(index);
}

void MasterReload::ClearBox()
{
    names_.clear();
    selected_ = -1;
    if (box_)
        box_->Clear();
}

} // namespace sorvi::startup
