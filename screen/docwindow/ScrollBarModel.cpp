/*
 * Turns the document thread's scroll-bar requests into changes of a ScrollBarModel and decides
 * where a user's scroll must stop. ApplyScrollRequest dispatches on the request kind, and each
 * set-up or re-range goes through SetRange; ClampScroll compares a position with the bar's
 * LastPosition.
 */
#include "screen/docwindow/ScrollBarModel.h"

namespace sorvi::docwindow {

namespace {

// A click beside the thumb of a set-up bar moves three rows.
constexpr int SetUpLargeChange = 3;

// The maximum is page + range, so LastPosition comes out as range + 1; e.g. page 20 and range 5
// give maximum 25 and last position 6.
void SetRange(ScrollBarModel& bar, int range)
{
    // A negative range only disables the bar; minimum, maximum and position keep their old values.
    if (range < 0) {
        bar.enabled = false;
        return;
    }
    bar.enabled = true;
    bar.minimum = 0;
    bar.maximum = bar.page + range;
}

} // namespace

void ApplyScrollRequest(ScrollBarModel& bar, const sorvi::screen::ScrollBarRequest& request)
{
    switch (request.kind) {
    // Kind 14 stores the bar's bounds, then falls through to be set up like 0 and 10.
    case 14:
        bar.bounds = sorvi::screen::PixelRect{request.left, request.top, request.right, request.bottom};
        bar.enabled = true;
        [[fallthrough]];
    case 0:
    case 10:
        bar.page = request.page;
        bar.visible = true;
        SetRange(bar, request.range);
        // Only a bar left enabled by its range takes the set-up large change; a disabled one keeps
        // its old value.
        if (bar.enabled)
            bar.largeChange = SetUpLargeChange;
        break;
    case 1:
    case 11:
        // A move sent to a disabled bar is dropped.
        if (bar.enabled)
            bar.position = request.position;
        break;
    case 2:
    case 12:
        SetRange(bar, request.range);
        if (bar.enabled)
            bar.position = request.position;
        break;
    case 3:
    case 13: bar.visible = false; break;
    default: break;
    }
}

std::optional<int> ClampScroll(const ScrollBarModel& bar, int position)
{
    // Only a position past the last reachable one is clamped; e.g. maximum 25 and page 20 set a
    // scroll to 9 back to 6.
    if (position > bar.LastPosition())
        return bar.LastPosition();
    return std::nullopt;
}

} // namespace sorvi::docwindow
