/*
 * Keeps the shown shape in an atomic that any thread may read, while every cursor change goes
 * through Show on the GUI thread.
 */
#include "platform/qt/QtPointer.h"

#include "platform/qt/GuiThread.h"

#include <QApplication>

namespace sorvi::platform::qt {

CursorShape QtPointer::Shape() const
{
    return shape_.load();
}

void QtPointer::SetShape(CursorShape shape)
{
    RunOnGuiThread([this, shape] { Show(shape); });
}

void QtPointer::SetMainWindowBusy(bool busy)
{
    SetShape(busy ? CursorShape::Hourglass : CursorShape::Default);
}

int QtPointer::WheelScrollLines() const
{
    return CallOnGuiThread([] { return QApplication::wheelScrollLines(); });
}

void QtPointer::Show(CursorShape shape)
{
    const bool hourglass = shape == CursorShape::Hourglass;
    // Only a change between hourglass and not pushes or pops Qt's override cursor, so repeated
    // requests leave the stack as it is.
    if (hourglass && !overriding_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!hourglass && overriding_)
        QApplication::restoreOverrideCursor();
    overriding_ = hourglass;
    shape_.store(shape);
}

} // namespace sorvi::platform::qt
