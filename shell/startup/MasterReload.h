#pragma once
// The main window's part in keeping the item master and the masters in step
// with the layout folder, without its widgets: the list of the item-master
// files (".qzItm") that its item-master box shows, the loading of the chosen
// item master, the reload of the labour-rate, unit and vendor masters when
// their files are newer, and the watch on the folder that the idle turn
// looks at.
//
// The reload runs at start-up, when the watch sees a change, when the
// settings change the layout folder and when the folder comes back after an
// outage. It runs on the user-interface thread while document threads read
// the masters: each master is replaced whole and never waited for (see
// SharedTable), and afterwards the open estimate windows are asked to reset
// their item picker and to close a master pick list they have open.
//
// A folder that cannot be reached (gone, unmounted, not readable) empties
// the box, the item master and the masters, and the reload forgets the
// watched folder and the file times: when the folder is back, the next
// reload takes it as a new folder and reads everything again.
#include "platform/FolderWatch.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class BUGAKARI;
class BUNRUI;
class ItemMasterHolder;
class KUBUN;

namespace sorvi::startup {

// The names in the item-master box are the file names without ".qzItm"; the
// suffix is matched with its letter case.
inline constexpr const char* kItemMasterExtension = ".qzItm";

// The main window's item-master box as the reload fills it (names in CP932).
class ItemMasterBox {
public:
    virtual ~ItemMasterBox() = default;
    virtual void Append(const std::string& name) = 0;
    virtual void Remove(int index) = 0;
    virtual void Clear() = 0;
    // Shows the name at index as the chosen one; -1 shows none.
    virtual void Select(int index) = 0;
};

// The open estimate windows, each told what the reload changed.
class MasterWindows {
public:
    virtual ~MasterWindows() = default;
    // Every open estimate window forgets what its item picker showed of the
    // item master.
    virtual void ResetItemPickers() = 0;
    // Every open estimate window leaves a master pick list that is open on
    // its screen as if Esc had been pressed.
    virtual void CloseMasterLists() = 0;
};

// The process-wide masters the reload keeps in step.
struct ReloadedMasters {
    BUGAKARI* labourColumns = nullptr;
    KUBUN* units = nullptr;
    BUNRUI* vendors = nullptr;
    ItemMasterHolder* itemMaster = nullptr;
};

struct MasterReloadOptions {
    // While the layout folder is out of reach, the idle turn looks this
    // often whether it is back (zero: at every idle turn).
    std::chrono::milliseconds retryInterval = std::chrono::seconds(3);
};

class MasterReload {
public:
    // watch: the folder watch of the layout folder; null watches nothing.
    MasterReload(ReloadedMasters masters, std::unique_ptr<platform::FolderWatch> watch,
                 MasterReloadOptions options = {});
    ~MasterReload();
    MasterReload(const MasterReload&) = delete;
    MasterReload& operator=(const MasterReload&) = delete;

    // The box and the windows; null: none (before the main window has
    // them, and in a start-up without windows).
    void SetBox(ItemMasterBox* box) { box_ = box; }
    void SetWindows(MasterWindows* windows) { windows_ = windows; }

    // Lists the item-master files of the layout folder into the box, loads
    // the chosen one ("ItemFileName", default 「建築項目マスター」, written
    // back) when it is newer than the one loaded, reloads the masters whose
    // files are newer (all of them, and the watch moved, when the layout
    // folder is another one), and then has the windows close their master
    // pick lists when a master changed. An unreachable folder empties the
    // box, the item master and the masters (the vendor master only when it
    // comes from the layout folder, not while linked to Dorna). The number
    // of names in the box.
    int ReloadMasters();
    // Resets the windows' item pickers and loads the item master from path;
    // its write time, taken before the load, becomes the one of the item
    // master loaded. 1.
    int ReloadItemMaster(const std::filesystem::path& path);
    // The user chose a name in the box: unless it is the stored one, the
    // item master is loaded from it, the name stored and the item pickers
    // reset. True when it was loaded.
    bool ChooseItemMaster(const std::string& name);

    // The idle turn: a change the watch saw re-arms it and reloads; a
    // watched folder that went away reloads (and empties); while the folder
    // is out of reach it is looked at again now and then and reloaded once
    // it is back. True when it reloaded.
    bool IdleTurn();

    // The names in the box, in its order (CP932).
    const std::vector<std::string>& Names() const { return names_; }
    // The chosen name's index in the box; -1 for none.
    int Selected() const { return selected_; }
    // The layout folder was reachable at the last reload.
    bool LayoutFolderConnected() const { return connected_; }
    // The folder the watch was set on; empty when none.
    const std::filesystem::path& WatchedFolder() const { return watchedFolder_; }
    platform::FolderWatch* Watch() const { return watch_.get(); }

private:
    void ListItemMasters(const std::filesystem::path& folder);
    void Select(int index);
    void ClearBox();
    void Disconnected(bool linkDorna);

    ReloadedMasters masters_;
    std::unique_ptr<platform::FolderWatch> watch_;
    MasterReloadOptions options_;
    ItemMasterBox* box_ = nullptr;
    MasterWindows* windows_ = nullptr;
    std::vector<std::string> names_;
    int selected_ = -1;
    std::filesystem::path watchedFolder_;
    std::filesystem::file_time_type itemMasterTime_ = std::filesystem::file_time_type::min();
    bool connected_ = false;
    bool reloaded_ = false; // a reload has run
    std::chrono::steady_clock::time_point lastRetry_{};
};

} // namespace sorvi::startup
