#pragma once
// A start-up in a private data folder, settings store, desktop data home and
// temporary folder, with a host that records what the session asks of the
// main window and recording message boxes.
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "shell/startup/StartupSession.h"
#include "estimate/document/ProcessFlags.h"
#include "platform/Services.h"
#include "common/settings/GlobalInform.h"

#include <functional>
#include <string>
#include <vector>

namespace sorvi::test {

class RecordingStartupHost : public startup::StartupHost {
public:
    void CreateSharedResources() override
    {
        calls.push_back("CreateSharedResources");
        if (onCreateSharedResources)
            onCreateSharedResources();
    }
    void FreeSharedResources() override
    {
        calls.push_back("FreeSharedResources");
        if (onFreeSharedResources)
            onFreeSharedResources();
    }
    void RunTool(const startup::ToolRun& tool) override { tools.push_back(tool); }
    void CloseSplash() override { calls.push_back("CloseSplash"); }
    void OpenFile(const std::string& path, std::function<void()> notOpened) override
    {
        calls.push_back("OpenFile " + path);
        if (!opens)
            notOpened();
    }
    void PrepareFile(const std::string& path) override { calls.push_back("PrepareFile " + path); }
    void PopupStartMenu() override { calls.push_back("PopupStartMenu"); }
    void RequestQuit() override { calls.push_back("RequestQuit"); }

    std::vector<std::string> calls;
    // Whether OpenFile opens the file (else it reports it not opened).
    bool opens = true;
    std::vector<startup::ToolRun> tools;
    std::function<void()> onCreateSharedResources;
    std::function<void()> onFreeSharedResources;
};

class StartupTest : public SettingsTestEnvironment {
protected:
    ~StartupTest() override
    {
        ProgramClosing = 0;
        settings::SetInform(INFORM::Fresh());
    }

    startup::StartupEnvironment Environment(int screenWidth = 1024) const
    {
        return {programPath_, dataHome_, screenWidth, desktop_};
    }
    startup::StartupSession Session(std::vector<std::string> arguments = {}, int screenWidth = 1024,
                                    std::uint32_t startTick = 1000)
    {
        return startup::StartupSession(host_, Environment(screenWidth), std::move(arguments), startTick);
    }

    platform::ScopedRecordingServices services_;
    RecordingStartupHost host_;
    std::filesystem::path programPath_ = root_ / "bin" / "sorvimax";
    std::filesystem::path dataHome_ = Made(root_ / "share");
    // A home of its own, so that no shortcut of the user's is ever looked at.
    startup::DesktopEnvironment desktop_{Made(root_ / "home"), {}, dataHome_.native(), dataHome_.native()};
    // A temporary folder of its own, where the start looks for the preview
    // folders that killed runs left.
    std::filesystem::path tmpFolder_ = Made(root_ / "tmp");
    ScopedEnv tmpdir_{"TMPDIR", tmpFolder_.c_str()};
};

} // namespace sorvi::test
