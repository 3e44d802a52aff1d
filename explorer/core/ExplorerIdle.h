#pragma once
// What the explorer does on an idle turn of the main window, decided from
// what the window and its folder watch are: re-list the folder, set the
// enable states of its eight commands, or leave everything as it is.
//
// Nothing happens unless the window is the active, visible and enabled
// window of the active application and no shell command or drop runs; a
// change seen meanwhile stays raised for a later turn. A raised watch
// re-lists; a folder that went away re-lists once (which empties the list)
// and is forgotten until the next folder change. When the clipboard cannot
// be opened the enable states stay as they were.
#include "platform/FolderWatch.h"

#include <optional>

namespace sorvi::explorer {

enum class ClipboardFiles {
    Unavailable, // the clipboard could not be opened
    LocalFiles,  // it holds a list of files
    None,        // it holds no files
};

struct IdleInputs {
    bool active = false;
    bool visible = false;
    bool enabled = false;
    bool busy = false;
    bool applicationActive = false;
    sorvi::platform::FolderWatchState watch = sorvi::platform::FolderWatchState::Quiet;
    bool rowSelected = false;
    ClipboardFiles clipboard = ClipboardFiles::None;
};

// The eight commands of the toolbar and the pop-up menu.
struct EnableStates {
    bool open = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool del = false;
    bool print = false;
    bool columnOrder = true;
    bool help = true;
    bool operator==(const EnableStates&) const = default;
};

struct IdleDecision {
    bool relist = false;                 // list the folder again
    bool forgetWatch = false;            // after it, stop watching the folder
    std::optional<EnableStates> enables; // nothing: leave them as they are
    bool operator==(const IdleDecision&) const = default;
};

IdleDecision DecideIdle(const IdleInputs& inputs);

} // namespace sorvi::explorer
