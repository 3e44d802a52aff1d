#include "shell/startup/StartupObjects.h"

#include "shell/startup/RecentFiles.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"
#include "estimate/masters/Kubun.h"
#include "common/io/PathNames.h"
#include "common/settings/GlobalInform.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/settings/StartupOptions.h"
#include "common/system/FileWriteTime.h"

namespace sorvi::startup {

StartupObjects::StartupObjects() = default;

StartupObjects::~StartupObjects()
{
    FreeMasters();
}

std::vector<ToolRun> StartupObjects::Initialise(const StartupEnvironment& environment)
{
    settings::LoadInform();
    const INFORM inform = settings::CurrentInform();
    if (inform.linkDorna)
        dornaFolderConnected_ = ReconnectNetworkDrive(GetDornaFolder());
    LabourColumnCount = inform.labourColumns;

    vendors_ = std::make_unique<BUNRUI>();
    workTypes_ = std::make_unique<DNKOSHU>(GetDornaFolder());
    units_ = std::make_unique<KUBUN>();
    labourColumns_ = std::make_unique<BUGAKARI>();
    itemMaster_ = std::make_unique<KojiEstim>();
    LoadMasters();
    if (inform.linkDorna)
        vendors_->Load(0, GetLayoutFolder(), GetDornaFolder());

    // The first run sets the screen from the width before the file types
    // are registered (and the settings record is saved with it).
    const FileTypeState types = ReadFileTypeState(environment.programPath);
    if (types.firstRun)
        ApplyFirstRunScreenSettings(environment.screenWidth);
    std::vector<ToolRun> tools;
    if (types.reregister)
        tools = RegisterFileTypes(environment.programPath, environment.dataHome);

    UseWmf = ReadEnvironmentFlag("UseWMF");
    recentFiles_ = ReadRecentFiles();
    return tools;
}

// The masters and the item master from the layout folder, as at every
// change of that folder: forced, and all emptied when it cannot be reached.
// While the Dorna link is on the vendors come from the Dorna folder instead.
void StartupObjects::LoadMasters()
{
    const std::filesystem::path folder = GetLayoutFolder();
    const bool linkDorna = settings::CurrentInform().linkDorna != 0;
    layoutFolderConnected_ = ReconnectNetworkDrive(folder);
    if (layoutFolderConnected_) {
        std::string name = RegReadString("ItemFileName");
        if (name.empty())
            name = kDefaultItemMasterName;
        RegWriteString("ItemFileName", name);
        const std::filesystem::path path = ItemMasterPath(name);
        std::filesystem::file_time_type time;
        if (path.empty() || !GetFileWriteTime(path, time) || itemMaster_->Load(path) == 0)
            itemMaster_->Clear();
        (void)labourColumns_->Load(1);
        units_->Load(1, folder);
        if (!linkDorna)
            vendors_->Load(1, folder, GetDornaFolder());
    } else {
        itemMaster_->Clear();
        labourColumns_->Clear();
        units_->Clear();
        if (!linkDorna)
            vendors_->Clear();
    }
    // No document window is open yet to be told of the change.
    MastersChanged = 0;
}

void StartupObjects::FreeMasters()
{
    vendors_.reset();
    workTypes_.reset();
    units_.reset();
    labourColumns_.reset();
    itemMaster_.reset();
}

void StartupObjects::FreeInform()
{
    settings::SetInform(INFORM::Fresh());
}

} // namespace sorvi::startup
