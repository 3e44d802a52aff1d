/*
 * Keeps the bar's captions and version under one mutex; Show replaces the captions and raises the
 * version, so readers can compare versions to tell whether anything changed.
 */
#include "screen/FuncKeyBar.h"

namespace sorvi::screen {

void FuncKeyBar::Show(const FuncKeyCaptions& captions)
{
    std::lock_guard lock(mutex_);
    captions_ = captions;
    ++version_;
}

FuncKeyCaptions FuncKeyBar::Captions() const
{
    std::lock_guard lock(mutex_);
    return captions_;
}

int FuncKeyBar::Version() const
{
    std::lock_guard lock(mutex_);
    return version_;
}

} // namespace sorvi::screen
