#pragma once
// The desktop's "open": a file with the program associated with its type, a
// web address with the browser. The desktop implementation starts xdg-open
// with an argument vector, never through a command interpreter, so no
// character of a file name or address can change what is run.
//
// Only existing local files and folders and http or https addresses are
// opened: any other address ("smb://server/setup.bin", "javascript:...",
// "file:...", "ftp://...") could make the desktop fetch or run something the
// user never chose.
//
// Every implementation must be safe to call from any thread.
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sorvi::platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens an existing file or folder (a native path) or a web address
    // (MayOpen). True when the opener was started; the opened program is not
    // waited for.
    virtual bool Open(const std::string& target) = 0;
    // The same where the caller tells the user when the opener fails: false
    // also when the opener reported a failure at once (StartWatched).
    virtual bool OpenWatched(const std::string& target) { return Open(target); }
};

// Starts a program with an argument vector and does not wait for it; true
// when it was started.
using ProgramStarter = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

// The starter of the headless build: program is a path, or a name looked up
// in $PATH; the started program is handed to the init process, so no zombie
// is left behind.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

// Starts a program like StartDetached and watches it for a short while
// (watch): false when it could not be started or ended with a failure
// (a non-zero exit status or a signal) meanwhile; true when it ended
// successfully or is still running, having taken over (xdg-open may run the
// viewer itself). The caller is blocked for at most the watch. The program
// is not waited for beyond it; the process that watches it holds none of
// the caller's files.
inline constexpr std::chrono::milliseconds kStartWatch{2500};
bool StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                  std::chrono::milliseconds watch = kStartWatch);

// Starts an opener program (xdg-open by default) with the target as its one
// argument, through the starter (StartDetached by default). An existing file
// is handed over as an absolute path, so a name that begins with '-' is never
// taken for an option; any target that MayOpen refuses is refused.
class XdgOpenShell final : public Shell {
public:
    explicit XdgOpenShell(std::string program = "xdg-open", ProgramStarter starter = StartDetached,
                          ProgramStarter watchedStarter = WatchedStarter());
    bool Open(const std::string& target) override;
    // Through the watched starter (StartWatched by default).
    bool OpenWatched(const std::string& target) override;

    static ProgramStarter WatchedStarter();

private:
    bool OpenWith(const ProgramStarter& starter, const std::string& target);

    std::string program_;
    ProgramStarter starter_;
    ProgramStarter watchedStarter_;
};

// True for an http or https address: "http://" or "https://" (the scheme in
// any case) and at least one character more.
bool IsWebAddress(const std::string& text);

// True when the shell may open target: an existing file or folder, or a web
// address.
bool MayOpen(const std::string& target);

// Records every target and answers true (or what SetResult says).
class RecordingShell final : public Shell {
public:
    bool Open(const std::string& target) override;

    void SetResult(bool result);
    std::vector<std::string> Opened() const;

private:
    mutable std::mutex mutex_;
    bool result_ = true;
    std::vector<std::string> opened_;
};

} // namespace sorvi::platform
