/*
 * Turns the pointer's place during a drag into the tree's highlight, auto-scroll and auto-expand,
 * and a drop into a copy or move of files. OnDragOver keeps two start times read from the injected
 * clock: scrollSince_ for resting in an edge band and hoverSince_ for resting on one node. Each is
 * reset whenever its condition ends. Drop checks the keys, runs OnDragOver once more at the drop
 * point, then OnDropFiles. OnDropFiles clears the drag state, picks the folder under the pointer
 * and calls CopyFilesTo with MoveRule::WithinFilesystem.
 */
#include "explorer/core/ExplorerDropTarget.h"

#include "explorer/core/ExplorerFileCommands.h"

namespace sorvi::explorer {

namespace {

// y from 0 to 11 is the top band and from height-11 to height the bottom band, 12 pixels each.
constexpr int kBand = 11;
constexpr std::chrono::milliseconds kScrollWait{50};
constexpr std::chrono::milliseconds kExpandWait{1000};

// Edges are inclusive: a point at x == width still counts as inside.
bool Within(Point p, int width, int height)
{
    return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height;
}

} // namespace

DropEffect DragEnterEffect(const DragData& data, DragKeys keys)
{
    // Data offering neither files nor a link refuses every key combination.
    if (!data.canDropFiles && !data.canLink)
        return DropEffect::None;
    if (keys.control && keys.shift)
        return data.canLink ? DropEffect::Link : DropEffect::None;
    if (keys.control)
        return data.canDropFiles ? DropEffect::Copy : DropEffect::None;
    return data.canDropFiles ? DropEffect::Move : DropEffect::None;
}

DropEffect DropKeyEffect(const DragData& data, DragKeys keys)
{
    if (!data.canDropFiles && !data.canLink)
        return DropEffect::None;
    if (keys.control && keys.shift)
        return data.canLink ? DropEffect::Link : DropEffect::None;
    if (keys.control)
        return data.canDropFiles ? DropEffect::Copy : DropEffect::None;
    // Unlike DragEnterEffect, with no key held this gives Move whenever the data offers files or a
    // link.
    return DropEffect::Move;
}

DropEffect DragOverEffect(const DragData& data, int answer)
{
    // Answers 1 and 2 of OnDragOver both show a copy, whatever keys are held.
    return answer != 0 && (data.canDropFiles || data.canLink) ? DropEffect::Copy : DropEffect::None;
}

ExplorerDropTarget::ExplorerDropTarget(SelectEstimFileLogic& logic, FolderTree& tree,
                                       const sorvi::platform::Clock& clock, SameFilesystemTest same)
    : logic_(logic), tree_(tree), clock_(clock), same_(std::move(same))
{
}

bool ExplorerDropTarget::InTree(Point p) const
{
    return Within(p, tree_.ClientWidth(), tree_.ClientHeight());
}

void ExplorerDropTarget::RemoveHighlight()
{
    // The tree is told only when something was highlighted, so repeated calls outside the tree
    // leave it alone.
    if (!highlighted_.empty())
        tree_.SetDropHighlight({});
    highlighted_.clear();
}

void ExplorerDropTarget::ScrollOneLine(bool up)
{
    const FolderNode first = tree_.FirstVisible();
    if (first.empty())
        return;
    FolderNode next;
    if (up) {
        next = tree_.PreviousSibling(first);
        // The line above an expanded folder is its last descendant shown.
        while (!next.empty() && tree_.IsExpanded(next)) {
            const FolderNode last = tree_.LastChild(next);
            if (last.empty())
                break;
            next = last;
        }
        // With no previous sibling the first visible node is a first child, so its parent is the
        // line above; at the tree's first line nothing is found and nothing scrolls.
        if (next.empty())
            next = tree_.Parent(first);
    } else {
        next = tree_.NextVisible(first);
    }
    if (!next.empty())
        tree_.SetFirstVisible(next);
}

int ExplorerDropTarget::OnDragOver(const DragPlace& place, bool draggingFromHere)
{
    const std::chrono::milliseconds now = Now();
    int answer = 0;
    if (!InTree(place.inTree)) {
        RemoveHighlight();
        hoverSince_.reset();
        scrollSince_.reset();
    } else {
        answer = 1;
        const int y = place.inTree.y;
        const int height = tree_.ClientHeight();
        const bool top = y <= kBand;
        if (top || y >= height - kBand) {
            if (!scrollSince_)
                scrollSince_ = now;
            // Strictly more than 50 ms; the timer restarts after each line, so a pointer kept in
            // the band scrolls one more line each time the wait passes again between calls.
            if (now - *scrollSince_ > kScrollWait) {
                ScrollOneLine(top);
                scrollSince_.reset();
            }
            // Answer 2 is given in the band whether or not a line scrolled in this call.
            answer = 2;
        } else {
            scrollSince_.reset();
        }
        const FolderNode node = tree_.NodeAt(place.inTree.x, place.inTree.y);
        // Moving onto another node, or off every node, restarts the expand timer.
        if (node != highlighted_)
            hoverSince_.reset();
        if (!node.empty()) {
            tree_.SetDropHighlight(node);
            highlighted_ = node;
            if (!hoverSince_)
                hoverSince_ = now;
            // At least a second on one node expands it one level if it has children and is
            // collapsed; the timer then restarts.
            if (now - *hoverSince_ >= kExpandWait && tree_.HasChildren(node) && !tree_.IsExpanded(node)) {
                tree_.ExpandOneLevel(node);
                hoverSince_.reset();
            }
        }
    }
    // Files dragged from the list itself go to the tree, not back to it.
    if (answer == 0 && !draggingFromHere && Within(place.inList, place.listWidth, place.listHeight))
        answer = 1;
    return answer;
}

void ExplorerDropTarget::OnDragLeave()
{
    RemoveHighlight();
    hoverSince_.reset();
    scrollSince_.reset();
}

int ExplorerDropTarget::OnDropFiles(const DragPlace& place, const std::vector<std::filesystem::path>& files)
{
    // Clears the highlight and both timers before any file is touched.
    OnDragLeave();
    std::filesystem::path folder;
    if (InTree(place.inTree))
        folder = tree_.GetFolderPathAt(place.inTree.x, place.inTree.y);
    else if (Within(place.inList, place.listWidth, place.listHeight))
        folder = logic_.List().ListedFolder();
    // An empty path means the drop landed on no folder of the tree and no listed folder, so
    // nothing is done.
    if (folder.empty())
        return 0;
    logic_.SetBusy(true);
    // No naming hook is passed; failed paths are shown in one message before busy is cleared.
    const CopyOutcome outcome = CopyFilesTo(folder, files, MoveRule::WithinFilesystem, same_);
    ReportUnhandledFiles(outcome.failed);
    logic_.SetBusy(false);
    return outcome.handled;
}

DropEffect ExplorerDropTarget::Drop(const DragData& data, DragKeys keys, const DragPlace& place, bool draggingFromHere,
                                    const std::vector<std::filesystem::path>& files)
{
    // OnDragOver runs again at the drop point, so keys giving no effect, a refused point or an
    // empty file list end the drag with no effect.
    if (DropKeyEffect(data, keys) == DropEffect::None || OnDragOver(place, draggingFromHere) == 0 || files.empty()) {
        OnDragLeave();
        return DropEffect::None;
    }
    // Copy is reported even for moved files, and only when at least one file was handled.
    return OnDropFiles(place, files) > 0 ? DropEffect::Copy : DropEffect::None;
}

} // namespace sorvi::explorer
