#pragma once
// Dragging the selected files out of the explorer's list. A button press
// starts counting the mouse moves (1), a release stops (0); the third move
// after the press starts a drag when a row is selected. While the drag runs
// the window knows it started it (the dragging-from-here flag), so that its
// own list refuses the files; the flag is clear again whenever the drag
// returns, also when it did not start.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace sorvi::explorer {

inline constexpr std::size_t kMaxDragFiles = 1023;

class ListDragStart {
public:
    // The selected files, gathered anew.
    using Collect = std::function<std::vector<std::filesystem::path>()>;
    // Runs the drag of the files until it ends; false when it did not start.
    using Drag = std::function<bool(const std::vector<std::filesystem::path>&)>;

    ListDragStart(Collect collect, Drag drag) : collect_(std::move(collect)), drag_(std::move(drag)) {}

    void MouseDown() { count_ = 1; }
    void MouseUp() { count_ = 0; }
    // True when this move ran a drag.
    bool MouseMove();

    // Drags the files: refused (false) for more than kMaxDragFiles.
    bool StartDrag(const std::vector<std::filesystem::path>& files);
    bool DraggingFromHere() const { return draggingFromHere_; }
    int MoveCount() const { return count_; }

private:
    Collect collect_;
    Drag drag_;
    int count_ = 0;
    bool draggingFromHere_ = false;
};

} // namespace sorvi::explorer
