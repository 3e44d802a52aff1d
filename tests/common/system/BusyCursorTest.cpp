/*
 * Checks the main window's busy cursor and the TSetCursor hourglass against recording pointer
 * services, which record each cursor change and the current shape.
 */
#include "common/system/BusyCursor.h"

#include "platform/Services.h"

#include <gtest/gtest.h>

#include <thread>

using namespace sorvi::platform;
using Event = RecordingPointer::Event;

TEST(BusyCursor, BeginAndEndSwitchTheMainWindowFromAnyThread)
{
    ScopedRecordingServices services;
    int results = 0;
    // The begin call runs on another thread, and both it and the matching end call return 1 here.
    std::thread worker([&] { results = BeginBusyCursor(); });
    worker.join();
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(services.pointer->MainWindowBusy());
    EXPECT_EQ(EndBusyCursor(), 1);
    EXPECT_FALSE(services.pointer->MainWindowBusy());
    // Exactly two changes are recorded, busy and then not busy, both with the default shape.
    EXPECT_EQ(services.pointer->Events(), (std::vector<Event>{{Event::MainWindowBusy, CursorShape::Default, true},
                                                              {Event::MainWindowBusy, CursorShape::Default, false}}));
}

TEST(BusyCursor, SetCursorShowsTheHourglassUntilRestoredOrDestroyed)
{
    ScopedRecordingServices services;
    {
        // A default-constructed TSetCursor shows the hourglass at once.
        TSetCursor outer;
        EXPECT_EQ(services.pointer->Shape(), CursorShape::Hourglass);
        {
            TSetCursor inner(CursorShape::Hourglass);
            // Restoring the inner cursor leaves the hourglass on, because the outer one is still
            // active.
            inner.Restore();
            EXPECT_EQ(services.pointer->Shape(), CursorShape::Hourglass); // the outer one's still
        }
        EXPECT_EQ(services.pointer->Shape(), CursorShape::Hourglass);
        outer.Restore();
        EXPECT_EQ(services.pointer->Shape(), CursorShape::Default);
    }
    // Destroying the outer cursor after its Restore leaves the default shape unchanged.
    EXPECT_EQ(services.pointer->Shape(), CursorShape::Default);
}
