#include "platform/qt/ToolBarPlacement.h"

#include "platform/qt/WindowPlacementOf.h"

#include <QRect>
#include <QToolBar>

using sorvi::startup::ToolBarPlacement;

ToolBarPlacement ToolBarPlacementOf(const QToolBar& toolBar)
{
    const QRect r = toolBar.geometry();
    return {toolBar.isHidden() ? 0 : 1, toolBar.isFloating() ? 1 : 0, r.left(), r.top(), r.width(), r.height()};
}

void ApplyToolBarPlacement(QToolBar& toolBar, const std::optional<ToolBarPlacement>& placement)
{
    if (!placement)
        return;
    if (!placement->visible) {
        toolBar.setHidden(true);
        return;
    }
    toolBar.setHidden(false);
    // A stored size of no area leaves the toolbar's own.
    if (placement->width > 0 && placement->height > 0)
        toolBar.resize(placement->width, placement->height);
    if (placement->floating) {
        // A toolbar that is a window of its own floats: the main window's
        // layout passes over it, and it can be docked again by dragging.
        // It floats wholly on a screen, whatever was stored.
        toolBar.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        PlaceOnScreen(toolBar, placement->left, placement->top, placement->width, placement->height);
        toolBar.show();
    }
}
