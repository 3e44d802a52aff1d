#pragma once
// A fixture with its own data folder (SORVIMAX_HOME) and config home
// (XDG_CONFIG_HOME), both in a temp folder removed afterwards.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sorvi::test {

class SettingsTestEnvironment : public testing::Test {
protected:
    static std::filesystem::path Made(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        return folder;
    }

    TempFolder folder_{"sorvi-settings"};
    std::filesystem::path root_ = folder_.Path();
    std::filesystem::path dataFolder_ = Made(root_ / "data");
    std::filesystem::path configHome_ = Made(root_ / "config");

private:
    // Declared after the folders: set once they exist, restored before they go.
    ScopedEnv home_{"SORVIMAX_HOME", dataFolder_.c_str()};
    ScopedEnv config_{"XDG_CONFIG_HOME", configHome_.c_str()};
};

} // namespace sorvi::test
