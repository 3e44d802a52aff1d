#pragma once
// The two scroll bars of a document window as the document thread sets them
// up, in the arithmetic of the original scroll bars: the maximum includes
// the page, so the highest position a scroll can reach is maximum - page + 1.
// A Qt bar, whose maximum excludes the page, is given that last position as
// its maximum.
#include "screen/ScreenHost.h"
#include "screen/ScreenRecords.h"

#include <optional>

namespace sorvi::docwindow {

struct ScrollBarModel {
    bool visible = false;
    bool enabled = true;
    int minimum = 0;
    int maximum = 100;
    int page = 0; // the page size last set up
    int position = 0;
    int largeChange = 1;                            // a click beside the thumb moves this far
    std::optional<sorvi::screen::PixelRect> bounds; // set by the request that places the bar

    // The highest position a scroll can reach.
    int LastPosition() const { return maximum - page + 1; }

    friend bool operator==(const ScrollBarModel&, const ScrollBarModel&) = default;
};

// True for the request kinds of the vertical bar (0-9); the others act on
// the horizontal bar.
inline bool IsVerticalRequest(int kind)
{
    return kind >= 0 && kind <= 9;
}

// Applies a UM_SCROLLBAR request to its bar: set up (0, 10), move (1, 11),
// re-range (2, 12), hide (3, 13), place and set up (14); 4 to 9 do nothing.
void ApplyScrollRequest(ScrollBarModel& bar, const sorvi::screen::ScrollBarRequest& request);

// Where a scroll the user made stops: nothing when the position is one the
// document thread is told about, else the last position the bar is set back
// to without telling the thread.
std::optional<int> ClampScroll(const ScrollBarModel& bar, int position);

} // namespace sorvi::docwindow
