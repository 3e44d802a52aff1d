#pragma once
// The placement of a main window's toolbar between the settings and the
// toolbar itself.
#include "shell/startup/Placement.h"

#include <optional>

class QToolBar;

// The toolbar's visibility, floating state and geometry.
sorvi::startup::ToolBarPlacement ToolBarPlacementOf(const QToolBar& toolBar);
// A hidden toolbar is only hidden; a visible one takes its size and, when it
// floated, floats at the stored place. Nothing changes without a stored one.
void ApplyToolBarPlacement(QToolBar& toolBar, const std::optional<sorvi::startup::ToolBarPlacement>& placement);
