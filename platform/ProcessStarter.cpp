/*
 * Starts programs through the stored starter functions. The recording starter notes each start
 * under a mutex and answers with the result set by SetResult, which is true until changed.
 */
#include "platform/ProcessStarter.h"

#include <utility>

namespace sorvi::platform {

DetachedProcessStarter::DetachedProcessStarter(ProgramStarter starter, ProgramStarter watchedStarter)
    : starter_(std::move(starter)), watchedStarter_(std::move(watchedStarter))
{
}

bool DetachedProcessStarter::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    // An empty starter function reports false instead of being called.
    return starter_ && starter_(program, arguments);
}

bool DetachedProcessStarter::StartWatched(const std::string& program, const std::vector<std::string>& arguments)
{
    return watchedStarter_ && watchedStarter_(program, arguments);
}

bool RecordingProcessStarter::Start(const std::string& program, const std::vector<std::string>& arguments)
{
    std::lock_guard lock(mutex_);
    // StartWatched is not overridden here, so watched starts also go through the base class into
    // starts_.
    starts_.push_back({program, arguments});
    return result_;
}

void RecordingProcessStarter::SetResult(bool result)
{
    std::lock_guard lock(mutex_);
    result_ = result;
}

std::vector<RecordingProcessStarter::Started> RecordingProcessStarter::Starts() const
{
    std::lock_guard lock(mutex_);
    return starts_;
}

} // namespace sorvi::platform
