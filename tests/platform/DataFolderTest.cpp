#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for the test's length, restoring it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

} // namespace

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
        ScopedEnv xdg("XDG_CONFIG_HOME", "relative");
        EXPECT_EQ(sorvi::platform::ConfigHome(), "/home/u/.config");
    }
}
