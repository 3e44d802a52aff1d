#include "common/system/IntelliMouse.h"

#include "platform/Services.h"

#include <gtest/gtest.h>

// Checks that TIntelliMouse takes the wheel and the scroll line count from the pointer service on
// its first Init only.
TEST(IntelliMouse, InitTakesTheWheelFromTheDesktopOnce)
{
    sorvi::platform::ScopedRecordingServices services;
    // This pointer reports 5 scroll lines.
    sorvi::platform::InstallPointer(std::make_shared<sorvi::platform::RecordingPointer>(5));
    TIntelliMouse mouse;
    EXPECT_FALSE(mouse.Initialized);
    EXPECT_EQ(mouse.RollMessage, -1);

    mouse.Init();
    EXPECT_TRUE(mouse.Initialized);
    EXPECT_TRUE(mouse.WheelPresent);
    EXPECT_EQ(mouse.ScrollLines, 5);
    EXPECT_FALSE(mouse.Active);
    EXPECT_EQ(mouse.RollMessage, -1);

    // A pointer reporting 9 lines is installed, but the second Init keeps 5.
    sorvi::platform::InstallPointer(std::make_shared<sorvi::platform::RecordingPointer>(9));
    mouse.Init();
    EXPECT_EQ(mouse.ScrollLines, 5);
}
