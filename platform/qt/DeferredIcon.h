#pragma once
// An icon of one picture that is drawn only when something first shows it
// (a toolbar button or a menu item painted), not when the icon is made: the
// windows that carry many drawn icons appear without waiting for pictures
// nobody can see yet. Once drawn, the icon answers exactly as an icon made
// from that picture (QIcon(QPixmap)): its sizes, its disabled and selected
// looks, its scaling.
#include <QIcon>
#include <QPixmap>

#include <functional>

namespace sorvi::platform::qt {

// The icon of the picture draw returns; draw runs once, on the GUI thread,
// the first time the icon's picture or sizes are asked for.
QIcon DeferredIcon(std::function<QPixmap()> draw);

} // namespace sorvi::platform::qt
