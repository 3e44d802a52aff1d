#pragma once
// The desktop's "open": a file with the program associated with its type, an
// address with the browser. The desktop implementation starts xdg-open with
// an argument vector, never through a command interpreter, so no character of
// a file name or address can change what is run.
//
// Every implementation must be safe to call from any thread.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace sorvi::platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file, folder or address (a native path, or an address such as
    // "https://..." or "mailto:..."). True when the opener was started; the
    // opened program is not waited for.
    virtual bool Open(const std::string& target) = 0;
};

// Starts an opener program (xdg-open by default) with the target as its one
// argument. An existing file is handed over as an absolute path, so a name
// that begins with '-' is never taken for an option; a target that is
// neither an existing file nor an address ("scheme:...") is refused, as the
// desktop would refuse it.
class XdgOpenShell final : public Shell {
public:
    explicit XdgOpenShell(std::string program = "xdg-open");
    bool Open(const std::string& target) override;

private:
    std::string program_;
};

// True when text begins with an address scheme: a letter, then letters,
// digits, '+', '-' or '.', then ':' (at least two characters before the ':',
// so that "C:" is not taken for one).
bool LooksLikeAddress(const std::string& text);

// Starts program (a path, or a name looked up in $PATH) with the given
// arguments and does not wait for it: the started program is handed to the
// init process, so no zombie is left behind. True when it was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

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
