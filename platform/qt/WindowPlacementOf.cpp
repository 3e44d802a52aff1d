#include "platform/qt/WindowPlacementOf.h"

#include <QWidget>

sorvi::settings::WindowPlacement WindowPlacementOf(const QWidget& window)
{
    using sorvi::settings::WindowPlacement;
    WindowPlacement p;
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    p.left = normal.left();
    p.top = normal.top();
    p.right = normal.left() + normal.width();
    p.bottom = normal.top() + normal.height();
    p.showState = window.isMinimized()   ? WindowPlacement::kShowMinimised
                  : window.isMaximized() ? WindowPlacement::kShowMaximised
                                         : WindowPlacement::kShowNormal;
    return p;
}
