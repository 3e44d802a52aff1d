/*
 * Turns the window's state, its folder watch and the clipboard into one idle decision. Nothing is
 * decided while the window is not in front or a command runs; otherwise any watch that is not
 * quiet re-lists.
 */
#include "explorer/core/ExplorerIdle.h"

namespace sorvi::explorer {

IdleDecision DecideIdle(const IdleInputs& in)
{
    IdleDecision decision;
    if (!in.active || !in.visible || !in.enabled || in.busy || !in.applicationActive)
        return decision;
    using sorvi::platform::FolderWatchState;
    decision.relist = in.watch != FolderWatchState::Quiet;
    decision.forgetWatch = in.watch == FolderWatchState::Unreachable;
    // The re-list is decided before this point, so it still happens when the clipboard cannot be
    // opened.
    if (in.clipboard == ClipboardFiles::Unavailable)
        return decision;
    EnableStates states;
    states.open = states.cut = states.copy = states.del = states.print = in.rowSelected;
    states.paste = in.clipboard == ClipboardFiles::LocalFiles;
    decision.enables = states;
    return decision;
}

} // namespace sorvi::explorer
