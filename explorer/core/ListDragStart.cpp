/*
 * Counts moves after a press and, on the third, runs one drag of the selected files for that
 * press.
 */
#include "explorer/core/ListDragStart.h"

namespace sorvi::explorer {

bool ListDragStart::MouseMove()
{
    if (count_ == 0)
        return false;
    // The press sets 1, and the moves make it 2, 3, then 4, which passes.
    if (++count_ <= 3)
        return false;
    const std::vector<std::filesystem::path> files = collect_();
    if (files.empty())
        return false;
    draggingFromHere_ = true;
    StartDrag(files);
    count_ = 0;
    return true;
}

bool ListDragStart::StartDrag(const std::vector<std::filesystem::path>& files)
{
    bool started = false;
    if (files.size() <= kMaxDragFiles)
        started = drag_(files);
    draggingFromHere_ = false;
    return started;
}

} // namespace sorvi::explorer
