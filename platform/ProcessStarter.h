#pragma once
// Starting another program of the suite (the layout designer) without
// waiting for it: the interface the core calls, the detached start of the
// headless build and the recording implementation of the tests. A program is
// always given as a path with its arguments as a vector; no command
// interpreter ever reads them.
//
// Every implementation must be safe to call from any thread.
#include "platform/Shell.h"

#include <mutex>
#include <string>
#include <vector>

namespace sorvi::platform {

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts program with the arguments; true when it was started. The
    // started program is not waited for.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // The same where the caller tells the user when the program fails:
    // false also when it reported a failure at once (StartWatched).
    virtual bool StartWatched(const std::string& program, const std::vector<std::string>& arguments)
    {
        return Start(program, arguments);
    }
};

// Starts through a ProgramStarter function (StartDetached unless given).
class DetachedProcessStarter final : public ProcessStarter {
public:
    explicit DetachedProcessStarter(ProgramStarter starter = StartDetached,
                                    ProgramStarter watchedStarter = XdgOpenShell::WatchedStarter());
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
    // Through the watched starter (platform::StartWatched by default).
    bool StartWatched(const std::string& program, const std::vector<std::string>& arguments) override;

private:
    ProgramStarter starter_;
    ProgramStarter watchedStarter_;
};

// Records every start and answers true (or what SetResult says).
class RecordingProcessStarter final : public ProcessStarter {
public:
    struct Started {
        std::string program;
        std::vector<std::string> arguments;
        friend bool operator==(const Started&, const Started&) = default;
    };

    bool Start(const std::string& program, const std::vector<std::string>& arguments) override;

    void SetResult(bool result);
    std::vector<Started> Starts() const;

private:
    mutable std::mutex mutex_;
    bool result_ = true;
    std::vector<Started> starts_;
};

} // namespace sorvi::platform
