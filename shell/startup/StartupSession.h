#pragma once
// The life of the main window from its creation to its close, without its
// widgets: the command-line switches, the start-up timer that keeps the
// splash up and runs the one-time initialisation, the opening of a file
// named on the command line, the start-up warnings, and the saving and
// freeing in order when the window closes.
//
// The window creates one session, calls Begin while it is created, Tick
// from its start-up timer (every 200 ms) and Close when it closes. What
// needs the window goes through StartupHost. The clock is given with each
// tick (milliseconds of a 32-bit tick count that may wrap).
#include "shell/startup/Placement.h"
#include "shell/startup/StartupObjects.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvi::startup {

// The name of the main window; its placement is "QzMainFramePlacement".
inline constexpr const char* kMainWindowName = "QzMainFrame";
// The splash stays at least this long after the window was created.
inline constexpr std::uint32_t kSplashMilliseconds = 2000;

class StartupHost {
public:
    virtual ~StartupHost() = default;
    // The window's part of the one-time initialisation, before and after
    // the process-wide objects are made: the screen resources first.
    virtual void CreateSharedResources() = 0;
    virtual void FreeSharedResources() = 0;
    // Runs a desktop tool with its arguments; nothing when it is missing.
    virtual void RunTool(const ToolRun& tool) = 0;
    virtual void CloseSplash() = 0;
    // Opens a file in a document window. A file that cannot be opened is
    // warned about as a recent file is; notOpened runs after that warning
    // (at once, or once the window being opened meanwhile is ready).
    virtual void OpenFile(const std::string& path, std::function<void()> notOpened) = 0;
    // While the splash still shows: the file named on the command line (it
    // exists) is read into a window kept out of sight, so that its rows are
    // ready when the splash closes and OpenFile shows that window. Nothing
    // the user sees may come of it before OpenFile: a file that cannot be
    // read is left to OpenFile's warning.
    virtual void PrepareFile(const std::string& path) = 0;
    // Pops up the start menu (new, open, the recent files).
    virtual void PopupStartMenu() = 0;
    // Ends the program once its event loop runs, before the start-up timer
    // and without the close of the main window.
    virtual void RequestQuit() = 0;
};

struct StartupWarning {
    const char* text;
    const char* caption;
};

// The warnings shown after the splash: an unreachable layout folder, an
// unreachable Dorna folder, a common-controls version below 4.7.
std::vector<StartupWarning> StartupWarnings(bool layoutFolderConnected, bool dornaFolderConnected,
                                            std::string_view commonControlsVersion);

class StartupSession {
public:
    // arguments: the command line without the program; startTick: the clock
    // when the window was created.
    StartupSession(StartupHost& host, StartupEnvironment environment, std::vector<std::string> arguments,
                   std::uint32_t startTick);

    // While the window is created: a reset asked for in the last run
    // ("ClearReg") deletes the settings, then the switches are handled. False
    // when the program is to end ("/u": the settings are deleted, and
    // nothing is written at the close).
    bool Begin();

    // The start-up timer. painted: the window has been painted. innerLoop:
    // the tick comes from an event loop above the window's own (a box, a
    // dialog, a wait), whose asker may be a document thread; such a tick
    // does nothing and the start-up goes on at a tick of the window's own
    // loop. False once the start-up is complete (the timer may stop).
    bool Tick(std::uint32_t now, bool painted, bool innerLoop = false);

    // The one-time initialisation; does nothing after the first time.
    void InitialiseOnce();

    // The main window closes (after its toolbars were saved): the masters
    // and the item master are freed, the window's placement and the recent
    // files are written, the screen resources and scratch buffers freed and
    // the settings record last of all. Nothing after Begin ended the program.
    void Close(const WindowPlacement& placement);

    bool Initialised() const { return initialised_; }
    bool Complete() const { return complete_; }
    StartupObjects& Objects() { return objects_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

private:
    void AfterSplash();
    // The existing file or folder of the command line, or empty.
    std::string FileToOpen() const;
    // The path of the command line that names nothing the program can reach
    // (missing, a symbolic-link loop, a folder on the way that cannot be
    // searched), or empty: none given, a switch, or one FileToOpen gives.
    std::string UnreachableFile() const;
    // The start-up warnings, then the start menu.
    void WarnAndOfferStart();

    StartupHost& host_;
    StartupEnvironment environment_;
    std::vector<std::string> arguments_;
    std::uint32_t startTick_;
    StartupObjects objects_;
    bool quitting_ = false;
    bool initialised_ = false;
    bool splashShown_ = true;
    bool initialising_ = false;
    bool afterSplash_ = false;
    bool prepared_ = false;
    bool complete_ = false;
    bool closed_ = false;
};

} // namespace sorvi::startup
