#pragma once
// The 44-byte placement record of a top-level window as it stands now.
#include "common/settings/WindowPlacement.h"

class QWidget;

// The window's normal rectangle (the one it returns to from maximised or
// minimised; its current one where Qt keeps none) and its show state.
sorvi::settings::WindowPlacement WindowPlacementOf(const QWidget& window);
