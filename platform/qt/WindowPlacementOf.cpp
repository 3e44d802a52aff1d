/*
 * Reads a top-level window's normal rectangle and show state into a placement record, and puts a
 * window back on a stored rectangle that lies wholly on a screen. The record form of PlaceOnScreen
 * turns right and bottom into a width and height and passes them to the rectangle form, which
 * settles the size first and then picks the screen from the rectangle's centre.
 */
#include "platform/qt/WindowPlacementOf.h"

#include "shell/startup/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

sorvi::settings::WindowPlacement WindowPlacementOf(const QWidget& window)
{
    using sorvi::settings::WindowPlacement;
    WindowPlacement p;
    const QRect normal = window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    p.left = normal.left();
    p.top = normal.top();
    // Right and bottom are exclusive edges: a window at left 10 with width 800 stores right 810.
    p.right = normal.left() + normal.width();
    p.bottom = normal.top() + normal.height();
    p.showState = window.isMinimized()   ? WindowPlacement::kShowMinimised
                  : window.isMaximized() ? WindowPlacement::kShowMaximised
                                         : WindowPlacement::kShowNormal;
    return p;
}

void PlaceOnScreen(QWidget& window, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    // A stored rectangle of no area keeps the window's present size, while the stored left and top
    // still place it.
    if (width <= 0 || height <= 0) {
        width = window.width();
        height = window.height();
    }
    // A window smaller than it can be is made larger by its layout: the fit
    // is of the size it will have.
    const QSize least = window.minimumSize().expandedTo(window.minimumSizeHint());
    width = std::max<std::int64_t>(width, least.width());
    height = std::max<std::int64_t>(height, least.height());
    // The centre is taken after the size is raised to the least the window can have, so the screen
    // is picked for the rectangle the window will really take.
    const auto [x, y] = sorvi::startup::StoredCentre(left, top, width, height);
    const QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (screen == nullptr)
        screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed work area still gives the fit some bounds.
    const QRect work = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const sorvi::startup::WindowRect fitted = sorvi::startup::FitStoredInside(
        left, top, width, height, {work.left(), work.top(), work.width(), work.height()});
    window.setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
}

void PlaceOnScreen(QWidget& window, const sorvi::settings::WindowPlacement& placement)
{
    // Widened to 64 bits before subtracting, so extreme stored edges cannot overflow the width or
    // height.
    PlaceOnScreen(window, placement.left, placement.top, std::int64_t{placement.right} - placement.left,
                  std::int64_t{placement.bottom} - placement.top);
}
