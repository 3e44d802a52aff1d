#pragma once
// Files dropped on the explorer window, from any program or from its own
// list. While a drag is over the window, the folder tree marks the folder
// under the pointer, scrolls a line when the pointer rests in a band of 12
// pixels at its top or bottom for more than 50 ms, and expands a collapsed
// folder the pointer rests on for a second. A drop on a folder of the tree
// puts the files there, a drop on the list into the listed folder (not for
// files dragged from the list itself); elsewhere, or on an empty part of the
// tree, nothing happens. A drop moves files within one filesystem and copies
// them across, whatever keys are held.
//
// The source is told of a copy when files were handled and of no action
// otherwise, never of a move: the window moves by itself, and a source that
// deleted its files after a reported move would lose those never copied.
#include "explorer/core/CopyFilesTo.h"
#include "explorer/core/FolderTree.h"
#include "explorer/core/SelectEstimFileLogic.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

namespace sorvi::explorer {

enum class DropEffect { None, Copy, Move, Link };

// What the dragged data offers: both are true when it holds at least one
// local file.
struct DragData {
    bool canDropFiles = false;
    bool canLink = false;
};

struct DragKeys {
    bool control = false;
    bool shift = false;
};

// The effect when a drag enters: Ctrl+Shift link, Ctrl copy, no key move;
// none for data that cannot give it.
DropEffect DragEnterEffect(const DragData& data, DragKeys keys);
// The effect of a drop by the keys, before the window is asked.
DropEffect DropKeyEffect(const DragData& data, DragKeys keys);
// The effect shown while the pointer moves: a copy where the window takes
// files (answer not 0), else none.
DropEffect DragOverEffect(const DragData& data, int answer);

struct Point {
    int x = 0;
    int y = 0;
};

// The pointer, in the client coordinates of the tree and of the list, and
// the list's client size.
struct DragPlace {
    Point inTree;
    Point inList;
    int listWidth = 0;
    int listHeight = 0;
};

class ExplorerDropTarget {
public:
    ExplorerDropTarget(SelectEstimFileLogic& logic, FolderTree& tree, const sorvi::platform::Clock& clock,
                       SameFilesystemTest same = SameFilesystem);

    // 0 the window refuses the point, 1 it takes files there, 2 it takes
    // them while the tree scrolls.
    int OnDragOver(const DragPlace& place, bool draggingFromHere);
    void OnDragLeave();
    // The drop of files at a point: the number of files handled.
    int OnDropFiles(const DragPlace& place, const std::vector<std::filesystem::path>& files);
    // A whole drop: the keys' effect, the window's answer, then the files;
    // the effect reported to the source (a copy or none).
    DropEffect Drop(const DragData& data, DragKeys keys, const DragPlace& place, bool draggingFromHere,
                    const std::vector<std::filesystem::path>& files);

    const FolderNode& Highlighted() const { return highlighted_; }

private:
    bool InTree(Point p) const;
    void ScrollOneLine(bool up);
    void RemoveHighlight();
    std::chrono::milliseconds Now() const { return clock_.Now(); }

    SelectEstimFileLogic& logic_;
    FolderTree& tree_;
    const sorvi::platform::Clock& clock_;
    SameFilesystemTest same_;
    FolderNode highlighted_;
    std::optional<std::chrono::milliseconds> scrollSince_;
    std::optional<std::chrono::milliseconds> hoverSince_;
};

} // namespace sorvi::explorer
