#include "shell/startup/StartupSession.h"

#include "shell/startup/Maintenance.h"
#include "shell/startup/RecentFiles.h"
#include "shell/startup/StartSwitch.h"
#include "printing/engine/PreviewFolders.h"
#include "estimate/document/ProcessFlags.h"
#include "common/memory/ScratchPool.h"
#include "common/messages/MessageBox.h"
#include "common/settings/ProgramFolders.h"
#include "common/settings/Registry.h"
#include "common/settings/StartupOptions.h"
#include "common/text/NumberParse.h"
#include "common/text/Sjis.h"
#include "common/text/SjisLiteral.h"

#include <filesystem>
#include <system_error>

namespace sorvi::startup {

std::vector<StartupWarning> StartupWarnings(bool layoutFolderConnected, bool dornaFolderConnected,
                                            std::string_view commonControlsVersion)
{
    std::vector<StartupWarning> warnings;
    if (!layoutFolderConnected)
        warnings.push_back(
            {"レイアウトファイルフォルダに接続できませんでした.\n接続するにはシステム情報の設定でレイアウトファイルフォルダを再指定してください."_sj,
             "Sorvimax レイアウトファイルフォルダへの接続"_sj});
    if (!dornaFolderConnected)
        warnings.push_back(
            {"Dornaフォルダに接続できませんでした.\n接続するにはシステム情報の設定でDornaフォルダを再指定してください."_sj,
             "Sorvimax Dornaフォルダへの接続"_sj});
    if (text::ParseLeadingNumber(commonControlsVersion) < 4.7)
        warnings.push_back(
            {"COMCTL32.DLLのバージョンが古いために、ツールバー等が正常に表示できません.\nバージョン4.70以降のCOMCTL32.DLLを用意してください.\n詳しくはヘルプをご覧下さい.\n"_sj,
             "COMCTL32.DLLのバージョン"_sj});
    return warnings;
}

StartupSession::StartupSession(StartupHost& host, StartupEnvironment environment, std::vector<std::string> arguments,
                               std::uint32_t startTick)
    : host_(host), environment_(std::move(environment)), arguments_(std::move(arguments)), startTick_(startTick)
{
}

bool StartupSession::Begin()
{
    ResetSettings(0);
    const std::string first = arguments_.empty() ? std::string() : arguments_[0];
    switch (ParseStartSwitch(first)) {
    case StartSwitch::Migrate: {
        MaintenanceEnvironment maintenance = MaintenanceEnvironment::FromProcess();
        maintenance.desktop = environment_.desktop;
        MigrateOldSettings(arguments_.size() > 1 ? arguments_[1] : std::string(), maintenance);
        break;
    }
    case StartSwitch::DeleteSettings:
        DeleteSettingsKey();
        quitting_ = true;
        host_.RequestQuit();
        return false;
    case StartSwitch::None: break;
    }
    return true;
}

bool StartupSession::Tick(std::uint32_t now, bool painted, bool innerLoop)
{
    // A box shown by the start-up runs an event loop of its own, in which
    // the timer goes on ticking: such a tick waits for the initialisation,
    // and after the splash it finds the timer's work taken.
    if (complete_ || quitting_ || afterSplash_)
        return false;
    if (initialising_)
        return true;
    // Neither is anything started from the event loop of a box that someone
    // else asked for: opening the file of the command line waits in an
    // event loop of its own until the document's thread is ready, and that
    // thread may be the one waiting for the box's answer, which could then
    // never come back out of the wait. The next tick of the window's own
    // loop goes on.
    if (innerLoop)
        return true;
    if (splashShown_) {
        if (!painted)
            return true;
        initialising_ = true;
        InitialiseOnce();
        initialising_ = false;
        if (static_cast<std::uint32_t>(now - startTick_) < kSplashMilliseconds) {
            // The file is read while the splash has time left; it opens in
            // its window only after the splash all the same.
            if (!prepared_) {
                prepared_ = true;
                if (const std::string file = FileToOpen(); !file.empty())
                    host_.PrepareFile(file);
            }
            return true;
        }
        splashShown_ = false;
        host_.CloseSplash();
    }
    afterSplash_ = true;
    AfterSplash();
    complete_ = true;
    return false;
}

void StartupSession::AfterSplash()
{
    // Printing reads the option whichever way the start-up ends.
    ItemName1Len = settings::ReadItemName1Len(ProgramFolderFile(settings::kProgramIniName));
    if (const std::string first = FileToOpen(); !first.empty()) {
        // A file that cannot be opened (no estimate, empty, a folder, a
        // FIFO) has been warned about; the start-up then goes on as without
        // it.
        host_.OpenFile(first, [this] { WarnAndOfferStart(); });
        return;
    }
    // A path that names nothing gets the same warning as a file that cannot
    // be opened, so that the user learns why no estimate came up; the
    // start-up then goes on as without it.
    if (const std::string unreachable = UnreachableFile(); !unreachable.empty()) {
        const std::filesystem::path path(unreachable);
        MsgWarning((sjis::PathToSjis(path).value_or(unreachable) + " がオープンできません."_sj).c_str(),
                   messages::kApplicationTitle);
    }
    WarnAndOfferStart();
}

std::string StartupSession::UnreachableFile() const
{
    if (arguments_.empty() || arguments_[0].empty() || ParseStartSwitch(arguments_[0]) != StartSwitch::None)
        return {};
    return FileToOpen().empty() ? arguments_[0] : std::string();
}

std::string StartupSession::FileToOpen() const
{
    const std::string first = arguments_.empty() ? std::string() : arguments_[0];
    std::error_code ec;
    return !first.empty() && std::filesystem::exists(first, ec) ? first : std::string();
}

void StartupSession::WarnAndOfferStart()
{
    if (closed_)
        return;
    for (const StartupWarning& warning : StartupWarnings(
             objects_.LayoutFolderConnected(), objects_.DornaFolderConnected(), objects_.CommonControlsVersion()))
        MsgWarning(warning.text, warning.caption);
    host_.PopupStartMenu();
}

void StartupSession::InitialiseOnce()
{
    if (initialised_)
        return;
    host_.CreateSharedResources();
    initialised_ = true;
    for (const ToolRun& tool : objects_.Initialise(environment_))
        host_.RunTool(tool);
    // The page folders that previews of killed runs left in the temporary
    // folder go; those of a run still going stay. It lists one folder, behind
    // the splash.
    printing::SweepStalePreviewFolders(printing::PreviewTempFolder());
}

void StartupSession::Close(const WindowPlacement& placement)
{
    if (quitting_ || closed_)
        return;
    closed_ = true;
    ProgramClosing = 1;
    objects_.FreeMasters();
    SaveWindowPlacement(kMainWindowName, placement);
    WriteRecentFiles(objects_.RecentFiles());
    if (initialised_)
        host_.FreeSharedResources();
    FreeAllScratch();
    // Last: everything freed before may still read the settings record.
    objects_.FreeInform();
}

} // namespace sorvi::startup
