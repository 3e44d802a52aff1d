#include "shell/startup/StartupObjects.h"

#include "shell/startup/RecentFiles.h"
#include "estimate/document/KojiEstim.h"
#include "estimate/document/ProcessFlags.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/masters/DnKoshu.h"
#include "estimate/masters/ItemMasterHolder.h"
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
    // A settings record never written whole holds none of the user's
    // settings yet: the screen is fitted as on a first run (below), also
    // when the first run registered the program but could not save the
    // record.
    const bool recordNeverWritten = INFORM::NeverWrittenWhole(INFORM::DefaultPath());
    settings::LoadInform();
    const INFORM inform = settings::CurrentInform();
    if (inform.linkDorna)
        dornaFolderConnected_ = ReconnectNetworkDrive(GetDornaFolder());
    LabourColumnCount = inform.labourColumns;

    vendors_ = std::make_unique<BUNRUI>();
    workTypes_ = std::make_unique<DNKOSHU>(GetDornaFolder());
    units_ = std::make_unique<KUBUN>();
    labourColumns_ = std::make_unique<BUGAKARI>();
    itemMaster_ = std::make_unique<ItemMasterHolder>();
    reload_ = std::make_unique<MasterReload>(
        ReloadedMasters{labourColumns_.get(), units_.get(), vendors_.get(), itemMaster_.get()},
        platform::MakeFolderWatch());
    reload_->SetBox(box_);
    reload_->SetWindows(windows_);
    reload_->ReloadMasters();
    if (inform.linkDorna)
        vendors_->Load(0, GetLayoutFolder(), GetDornaFolder());

    // The first run sets the screen from the width before the file types
    // are registered (and the settings record is saved with it).
    const FileTypeState types = ReadFileTypeState(environment.programPath);
    if (types.firstRun || recordNeverWritten)
        ApplyFirstRunScreenSettings(environment.screenWidth);
    std::vector<ToolRun> tools;
    if (types.reregister)
        tools = RegisterFileTypes(environment.programPath, environment.dataHome);

    UseWmf = ReadEnvironmentFlag("UseWMF");
    recentFiles_ = ReadRecentFiles();
    return tools;
}

void StartupObjects::SetMasterViews(ItemMasterBox* box, MasterWindows* windows)
{
    box_ = box;
    windows_ = windows;
    if (reload_) {
        reload_->SetBox(box);
        reload_->SetWindows(windows);
    }
}

std::shared_ptr<const KojiEstim> StartupObjects::ItemMaster() const
{
    return itemMaster_ ? itemMaster_->Snapshot() : nullptr;
}

void StartupObjects::FreeMasters()
{
    reload_.reset();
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
