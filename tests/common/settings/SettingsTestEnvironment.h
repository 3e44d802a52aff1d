#pragma once
// A fixture with its own data folder (SORVIMAX_HOME) and config home
// (XDG_CONFIG_HOME), both temp folders removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace sorvi::test {

class SettingsTestEnvironment : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = std::filesystem::temp_directory_path() /
                ("sorvi-settings-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        dataFolder_ = root_ / "data";
        configHome_ = root_ / "config";
        std::filesystem::create_directories(dataFolder_);
        std::filesystem::create_directories(configHome_);
        Swap("SORVIMAX_HOME", dataFolder_.string(), oldHome_);
        Swap("XDG_CONFIG_HOME", configHome_.string(), oldConfig_);
    }
    void TearDown() override
    {
        Restore("SORVIMAX_HOME", oldHome_);
        Restore("XDG_CONFIG_HOME", oldConfig_);
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(root_);
    }

    std::filesystem::path root_;
    std::filesystem::path dataFolder_;
    std::filesystem::path configHome_;

private:
    static void Swap(const char* name, const std::string& value, std::optional<std::string>& old)
    {
        if (const char* v = std::getenv(name))
            old = v;
        ::setenv(name, value.c_str(), 1);
    }
    static void Restore(const char* name, const std::optional<std::string>& old)
    {
        if (old)
            ::setenv(name, old->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldConfig_;
};

} // namespace sorvi::test
