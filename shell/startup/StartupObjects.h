#pragma once
// The process-wide objects that the main window creates once at start-up and
// frees when it closes: the settings record, the vendor, work-type, unit and
// labour-rate masters, the item master, the recent files, and the values
// the start-up finds out (folders reachable, file types, options).
#include "shell/startup/DesktopShortcuts.h"
#include "shell/startup/FileTypes.h"
#include "shell/startup/MasterReload.h"
#include "common/image/Bitmap.h"
#include "common/text/SjisLiteral.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BUGAKARI;
class BUNRUI;
class DNKOSHU;
class ItemMasterHolder;
class KojiEstim;
class KUBUN;

namespace sorvi::startup {

// The name of the item master chosen when "ItemFileName" is empty.
inline constexpr const char* kDefaultItemMasterName = "建築項目マスター"_sj;

// Where the program runs.
struct StartupEnvironment {
    std::filesystem::path programPath; // the running program's file
    std::filesystem::path dataHome;    // the desktop's data home (desktop entries, MIME types)
    int screenWidth = 0;               // pixels
    DesktopEnvironment desktop;        // HOME and the XDG folders (shortcuts)
    // The data folder's picture read ahead for the splash (holding nothing
    // when there is none); null when not read ahead, and the splash reads it.
    std::shared_ptr<const std::optional<image::DecodedBitmap>> picture = nullptr;
};

class StartupObjects {
public:
    StartupObjects();
    ~StartupObjects();
    StartupObjects(const StartupObjects&) = delete;
    StartupObjects& operator=(const StartupObjects&) = delete;

    // The one-time initialisation after the screen resources exist, in this
    // order: the settings record (and the Dorna folder's reach when linked),
    // the labour-rate column count, the four masters and the item master,
    // their loading from the layout folder with the watch on it (through
    // MasterReload, with the box and windows given), the vendors of the
    // Dorna folder when linked, the first-run screen settings and the file
    // types, the option "UseWMF", the common-controls version and the recent
    // files.
    // The desktop tools to run for the file types written.
    std::vector<ToolRun> Initialise(const StartupEnvironment& environment);

    // The main window's item-master box and its windows, for the reloads;
    // given before Initialise.
    void SetMasterViews(ItemMasterBox* box, MasterWindows* windows);
    // The reload of the masters from the layout folder; null before
    // Initialise and after FreeMasters.
    MasterReload* Reload() const { return reload_.get(); }

    // Closing: the masters and the item master, in their order.
    void FreeMasters();
    // Closing: the settings record goes back to its fresh values.
    void FreeInform();

    bool LayoutFolderConnected() const { return reload_ && reload_->LayoutFolderConnected(); }
    bool DornaFolderConnected() const { return dornaFolderConnected_; }
    const std::string& CommonControlsVersion() const { return commonControlsVersion_; }
    // Injected by tests: the version of the desktop's toolbar library.
    void SetCommonControlsVersion(std::string version) { commonControlsVersion_ = std::move(version); }

    // Recent file paths, newest first (only the first eight are stored).
    std::vector<std::string>& RecentFiles() { return recentFiles_; }
    // The current item master; null before Initialise and after
    // FreeMasters.
    std::shared_ptr<const KojiEstim> ItemMaster() const;

private:
    std::unique_ptr<BUNRUI> vendors_;
    std::unique_ptr<DNKOSHU> workTypes_;
    std::unique_ptr<KUBUN> units_;
    std::unique_ptr<BUGAKARI> labourColumns_;
    std::unique_ptr<ItemMasterHolder> itemMaster_;
    std::unique_ptr<MasterReload> reload_;
    ItemMasterBox* box_ = nullptr;
    MasterWindows* windows_ = nullptr;
    std::vector<std::string> recentFiles_;
    bool dornaFolderConnected_ = true;
    // There is no separate toolbar library to ask here: the version stays at
    // the one the toolbars need.
    std::string commonControlsVersion_ = "4.70";
};

} // namespace sorvi::startup
