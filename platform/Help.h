#pragma once
// The help viewer. The program's help is a folder of HTML pages, one page a
// topic, shown in the desktop's browser: "index.html" is the table of
// contents and "<topic number>.html" the page of a context topic.
//
// Every implementation must be safe to call from any thread.
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace sorvi::platform {

class Shell;

// The help commands the program gives.
inline constexpr int kHelpDisplayToc = 1; // the table of contents; data 0
inline constexpr int kHelpContext = 15;   // the topic whose number is data
inline constexpr int kHelpCloseAll = 18;  // close the help windows; data -1

enum class HelpOutcome {
    Done,     // shown (or, for close-all, nothing left to do)
    NotFound, // no help installed, or no page for the topic
    NoViewer, // the browser could not be started
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual HelpOutcome Show(int command, long data) = 0;
};

// The folder of HTML pages, opened with the shell. The browser owns the
// windows it opens, so close-all has nothing to close.
class HtmlHelpFolder final : public HelpViewer {
public:
    // An empty folder means the "SorviHelp" folder of the data folder, looked
    // up at each call; a null shell means the installed one.
    explicit HtmlHelpFolder(std::filesystem::path folder = {}, std::shared_ptr<Shell> shell = nullptr);
    HelpOutcome Show(int command, long data) override;

    // The page a command shows; empty for a command that shows none.
    std::filesystem::path PageOf(int command, long data) const;

private:
    std::filesystem::path folder_;
    std::shared_ptr<Shell> shell_;
};

// Records the commands and answers what SetOutcome says (NotFound at first,
// as with no help installed).
class RecordingHelpViewer final : public HelpViewer {
public:
    struct Call {
        int command;
        long data;
        friend bool operator==(const Call&, const Call&) = default;
    };

    HelpOutcome Show(int command, long data) override;
    void SetOutcome(HelpOutcome outcome);
    std::vector<Call> Calls() const;

private:
    mutable std::mutex mutex_;
    HelpOutcome outcome_ = HelpOutcome::NotFound;
    std::vector<Call> calls_;
};

} // namespace sorvi::platform
