/*
 * Checks that GetFileWriteTime reports a file's last write time, whether given a path or multibyte
 * text, and that it returns false for anything it cannot open as a file. Each test works in a
 * per-process temporary folder.
 */
#include "common/system/FileWriteTime.h"

#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileWriteTimeFixture : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("sorvi-filetime-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Write access comes back first so that remove_all can delete the file made unreadable
        // below; the error_code covers tests that never create that file.
        fs::permissions(folder_ / "locked.txt", fs::perms::owner_all, ec);
        fs::remove_all(folder_);
    }
    fs::path folder_;
};

} // namespace

TEST_F(FileWriteTimeFixture, ReadsTheLastWriteTime)
{
    // The file name holds non-ASCII characters, so the conversion of the name matters.
    const fs::path file = folder_ / reinterpret_cast<const char*>(u8"業者.txt");
    std::ofstream(file) << "x";
    // Setting the time 30 hours back makes it differ from the moment the file was created.
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(30);
    fs::last_write_time(file, when);

    fs::file_time_type time{};
    ASSERT_TRUE(GetFileWriteTime(file, time));
    EXPECT_EQ(time, fs::last_write_time(file));

    fs::file_time_type fromText{};
    // The same name given as Shift-JIS text must resolve to the same file and give the same time.
    ASSERT_TRUE(GetFileWriteTime((folder_.string() + "/" + "業者.txt"_sj).c_str(), fromText));
    EXPECT_EQ(fromText, time);
}

TEST_F(FileWriteTimeFixture, FalseForWhatCannotBeOpenedAsAFile)
{
    fs::file_time_type time{};
    EXPECT_FALSE(GetFileWriteTime(folder_ / "missing.txt", time));
    EXPECT_FALSE(GetFileWriteTime(folder_, time));
    // A lone lead byte is not a whole character.
    EXPECT_FALSE(GetFileWriteTime("\x81", time));
    EXPECT_FALSE(GetFileWriteTime(static_cast<const char*>(nullptr), time));
    // The permission check is skipped when running as root.
    if (::geteuid() != 0) { // root reads every file
        std::ofstream(folder_ / "locked.txt") << "x";
        fs::permissions(folder_ / "locked.txt", fs::perms::none);
        EXPECT_FALSE(GetFileWriteTime(folder_ / "locked.txt", time));
    }
}
