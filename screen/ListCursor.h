#pragma once
// The scrolling of a list shown in a window of a few lines: the first listed
// position (top) and the cursor's line in the window, moved by the cursor,
// page and wheel keys. The list may scroll until one blank line stays below
// its last row (top up to count - lines + 1), and the cursor stays on a
// listed position (top + line up to count). The pick lists, the structure
// outline and the item-master picker scroll by it.
namespace sorvi::screen {

class ListCursor {
public:
    // A list of count rows in a window of lines lines; top and line are the
    // caller's and are changed in place.
    ListCursor(int count, int lines, int& top, int& line) : count_(count), lines_(lines), top_(top), line_(line) {}

    // The list position under the cursor.
    int Position() const { return top_ + line_; }

    // Up: the cursor one line up, or the list one line down at the window's
    // top.
    void Up();
    // Down: the cursor one line down, or the list one line up at the
    // window's bottom; nothing past the last position.
    void Down();
    // A page back, not above the first row; nothing while the whole list is
    // in the window.
    void PageUp();
    // A page on; near the end, to the last top (one blank line below the
    // last row); nothing while the list is shorter than the window.
    void PageDown();
    // The list one line down (towards its start) / up (towards its end) in
    // the window, the cursor's line staying; false when it cannot move.
    bool ScrollUp();
    bool ScrollDown();
    // The wheel: the list scrolls one line, and where it cannot, the cursor
    // moves one line instead (never past the last row).
    void WheelUp();
    void WheelDown();

private:
    int count_;
    int lines_;
    int& top_;
    int& line_;
};

} // namespace sorvi::screen
