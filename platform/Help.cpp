/*
 * Turns a help command into an HTML page of the help folder and opens that page with the shell; a
 * recording viewer beside it logs each call and answers a set outcome. PageOf only builds the
 * path. Show first checks that the file exists, so a missing page comes back as NotFound rather
 * than as a failed browser start.
 */
#include "platform/Help.h"

#include "platform/DataFolder.h"
#include "platform/Services.h"
#include "platform/Shell.h"

#include <string>
#include <system_error>

namespace sorvi::platform {

HtmlHelpFolder::HtmlHelpFolder(std::filesystem::path folder, std::shared_ptr<Shell> shell)
    : folder_(std::move(folder)), shell_(std::move(shell))
{
}

std::filesystem::path HtmlHelpFolder::PageOf(int command, long data) const
{
    const std::filesystem::path folder = folder_.empty() ? DataFolder() / "SorviHelp" : folder_;
    switch (command) {
    case kHelpDisplayToc: return folder / "index.html";
    // The number is written as it is: data 42 gives "42.html", and data -5 gives "-5.html".
    case kHelpContext: return folder / (std::to_string(data) + ".html");
    default: return {};
    }
}

HelpOutcome HtmlHelpFolder::Show(int command, long data)
{
    if (command == kHelpCloseAll)
        return HelpOutcome::Done;
    const std::filesystem::path page = PageOf(command, data);
    // The error_code form keeps a missing or unreadable folder from throwing; any such error
    // counts as not found.
    std::error_code ec;
    if (page.empty() || !std::filesystem::is_regular_file(page, ec))
        return HelpOutcome::NotFound;
    const std::shared_ptr<Shell> shell = shell_ ? shell_ : CurrentShell();
    return shell->Open(page.string()) ? HelpOutcome::Done : HelpOutcome::NoViewer;
}

HelpOutcome RecordingHelpViewer::Show(int command, long data)
{
    std::lock_guard lock(mutex_);
    calls_.push_back({command, data});
    return outcome_;
}

void RecordingHelpViewer::SetOutcome(HelpOutcome outcome)
{
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
}

std::vector<RecordingHelpViewer::Call> RecordingHelpViewer::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

} // namespace sorvi::platform
