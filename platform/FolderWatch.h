#pragma once
// Watching a folder and everything below it for changes, for a caller that
// looks on its idle turn: nothing runs in the background and Check never
// blocks.
//
// A change (a file or folder created, deleted, renamed, written and closed,
// or its attributes changed) raises the state Changed, which stays raised,
// whatever happens after, until the caller re-arms the watch; so a caller
// that looks late, or twice, still sees it. A watched folder that goes away
// (deleted, renamed, no longer readable) gives Unreachable, which stays until
// the caller forgets the folder or watches another one.
//
// The Linux implementation uses inotify with a watch on each folder of the
// tree (on the folder alone when subfolders are not wanted) (folders created later get one as they appear) and, beside it, a
// rescan of the tree every few seconds that compares names, sizes and
// modification times: inotify reports nothing of changes made by other
// machines on a network file system, and nothing at all when it cannot be
// had.
#include <chrono>
#include <filesystem>
#include <memory>

namespace sorvi::platform {

enum class FolderWatchState {
    Quiet,       // no change since the watch was armed, or nothing watched
    Changed,     // a change was seen; raised until Rearm
    Unreachable, // the watched folder went away; raised until Forget or Watch
};

class FolderWatch {
public:
    virtual ~FolderWatch() = default;

    // Watches folder (and its subfolders unless the options say otherwise),
    // in place of any folder watched so far, armed. False when the folder cannot be read: then nothing is
    // watched.
    virtual bool Watch(const std::filesystem::path& folder) = 0;
    // Stops watching; the state becomes Quiet.
    virtual void Forget() = 0;
    // The folder watched; empty when none.
    virtual const std::filesystem::path& Folder() const = 0;

    // Takes in what happened since the last look (and rescans the tree when
    // its time has come) and returns the state.
    virtual FolderWatchState Check() = 0;
    // Lowers a raised Changed: from now on only new changes raise it. A
    // caller re-arms before it reads the folder, so that a change made while
    // it reads raises Changed again.
    virtual void Rearm() = 0;
    // Raises Changed as a change of the folder would (for a caller that
    // knows of a change, and for tests). Does nothing when nothing is watched.
    virtual void Trigger() = 0;
};

struct FolderWatchOptions {
    // False watches by the rescan alone, as on a folder where inotify sees
    // nothing.
    bool useInotify = true;
    // The time between two rescans of the tree; zero rescans on each Check.
    std::chrono::milliseconds rescanInterval = std::chrono::seconds(3);
    // False watches the folder's own entries only: one inotify watch, and a
    // rescan of that one folder. A change inside a subfolder raises nothing.
    bool subfolders = true;
};

// The watch of this system: inotify with the rescan beside it (the rescan
// alone when inotify cannot be had or is not wanted).
std::unique_ptr<FolderWatch> MakeFolderWatch(const FolderWatchOptions& options = {});

} // namespace sorvi::platform
