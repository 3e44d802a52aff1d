#include "platform/qt/QtPointer.h"

#include "tests/support/qt/ModalWidgets.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <optional>

namespace {

using sorvi::platform::CursorShape;
using sorvi::platform::qt::QtPointer;
using sorvi::test::CallOnWorkerThread;

// The cursor shown over the program's windows: the override cursor's shape,
// nothing when there is none.
std::optional<Qt::CursorShape> Shown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? std::optional<Qt::CursorShape>(cursor->shape()) : std::nullopt;
}

TEST(QtPointer, TheHourglassSetByAWorkerThreadShowsOverEveryWindowUntilTheDefaultComesBack)
{
    QtPointer pointer;
    CallOnWorkerThread([&] { pointer.SetShape(CursorShape::Hourglass); });
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    EXPECT_EQ(pointer.Shape(), CursorShape::Hourglass);

    CallOnWorkerThread([&] { pointer.SetShape(CursorShape::Default); });
    EXPECT_EQ(Shown(), std::nullopt);
    EXPECT_EQ(pointer.Shape(), CursorShape::Default);
}

TEST(QtPointer, SavedAndRestoredShapesNestAndOneDefaultEndsAnyNumberOfHourglasses)
{
    QtPointer pointer;
    // An outer and an inner guard, each saving the shape and setting the
    // hourglass, then restoring what it saved.
    const CursorShape outer = pointer.Shape();
    pointer.SetShape(CursorShape::Hourglass);
    const CursorShape inner = pointer.Shape();
    pointer.SetShape(CursorShape::Hourglass);
    pointer.SetShape(inner);
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    pointer.SetShape(outer);
    EXPECT_EQ(Shown(), std::nullopt);

    // The main window's busy state is the same cursor.
    pointer.SetMainWindowBusy(true);
    pointer.SetShape(CursorShape::Hourglass);
    pointer.SetMainWindowBusy(true);
    EXPECT_EQ(pointer.Shape(), CursorShape::Hourglass);
    EXPECT_EQ(Shown(), Qt::WaitCursor);
    CallOnWorkerThread([&] { pointer.SetMainWindowBusy(false); });
    EXPECT_EQ(Shown(), std::nullopt);
    EXPECT_EQ(pointer.Shape(), CursorShape::Default);
}

TEST(QtPointer, WheelScrollLinesComeFromTheDesktopSettings)
{
    QtPointer pointer;
    QApplication::setWheelScrollLines(5);
    EXPECT_EQ(CallOnWorkerThread([&] { return pointer.WheelScrollLines(); }), 5);
    QApplication::setWheelScrollLines(3);
    EXPECT_EQ(pointer.WheelScrollLines(), 3);
}

} // namespace
