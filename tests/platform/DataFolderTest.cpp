/*
 * Pins down, through ScopedEnv overrides that each scope restores, which environment variable
 * DataFolder and ConfigHome follow first and what each falls back to when the one before it is
 * unset, empty or unusable.
 */
#include "platform/DataFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using sorvi::test::ScopedEnv;

TEST(DataFolder, ComesFromSorvimaxHomeThenXdgDataHomeThenHome)
{
    ScopedEnv home("HOME", "/home/u");
    {
        ScopedEnv own("SORVIMAX_HOME", "/srv/sorvi");
        ScopedEnv xdg("XDG_DATA_HOME", "/x");
        EXPECT_EQ(sorvi::platform::DataFolder(), "/srv/sorvi");
    }
    {
        ScopedEnv own("SORVIMAX_HOME", nullptr);
        ScopedEnv xdg("XDG_DATA_HOME", "/x");
        EXPECT_EQ(sorvi::platform::DataFolder(), "/x/Sorvimax");
    }
    {
        // An empty SORVIMAX_HOME counts as unset, so with XDG_DATA_HOME also gone the folder comes
        // from HOME.
        ScopedEnv own("SORVIMAX_HOME", "");
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(sorvi::platform::DataFolder(), "/home/u/.local/share/Sorvimax");
    }
}

TEST(DataFolder, ConfigHomeFollowsXdgConfigHome)
{
    ScopedEnv home("HOME", "/home/u");
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(sorvi::platform::ConfigHome(), "/cfg");
    }
    {
        // A relative XDG_CONFIG_HOME is passed over in favour of HOME/.config.
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(sorvi::platform::ConfigHome(), "/home/u/.config");
    }
}
