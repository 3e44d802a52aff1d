#pragma once
// The 44-byte placement record of a top-level window as it stands now, and
// putting a window back where a stored record had it.
#include "common/settings/WindowPlacement.h"

#include <cstdint>

class QWidget;

// The window's normal rectangle (the one it returns to from maximised or
// minimised; its current one where Qt keeps none) and its show state.
sorvi::settings::WindowPlacement WindowPlacementOf(const QWidget& window);

// Puts a top-level window on a rectangle as it was stored (any values),
// wholly on a screen: the one under the rectangle's middle, else the
// window's own. It is moved in, and shrunk only where it is larger than
// the screen's work area; one without area keeps the window's size. The
// show state is the caller's.
void PlaceOnScreen(QWidget& window, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height);
// The same for the normal rectangle of a placement record.
void PlaceOnScreen(QWidget& window, const sorvi::settings::WindowPlacement& placement);
