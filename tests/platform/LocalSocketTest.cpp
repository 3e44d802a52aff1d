#include "platform/LocalSocket.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::platform;

// Socket paths are short: a folder of its own with a short name.
class LocalSocketTest : public ::testing::Test {
protected:
    LocalSocketTest() : folder_(fs::temp_directory_path() / ("ls" + std::to_string(::getpid())))
    {
        fs::create_directories(folder_);
    }
    ~LocalSocketTest() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(LocalSocketTest, ALineGoesBothWaysAndOnlyTheUserMayConnect)
{
    const fs::path path = folder_ / "s.socket";
    const UniqueFd listening = ListenOnLocalSocket(path);
    ASSERT_TRUE(listening);
    struct stat info;
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(AcceptLocalClient(listening.Get())); // nobody waits yet

    const UniqueFd client = ConnectToLocalSocket(path);
    ASSERT_TRUE(client);
    const UniqueFd served = AcceptLocalClient(listening.Get());
    ASSERT_TRUE(served);
    ASSERT_TRUE(WriteWithin(client.Get(), "raise\nrest", 1000));
    EXPECT_EQ(ReadLineWithin(served.Get(), 1000), "raise\n");
    // What follows without a line end is no line: the time runs out.
    EXPECT_EQ(ReadLineWithin(served.Get(), 50), std::nullopt);
    ASSERT_TRUE(WriteWithin(served.Get(), "raised\n", 1000));
    EXPECT_EQ(ReadLineWithin(client.Get(), 1000), "raised\n");
}

TEST_F(LocalSocketTest, AStaleSocketIsReplacedAndNothingElseIs)
{
    const fs::path path = folder_ / "s.socket";
    {
        const UniqueFd first = ListenOnLocalSocket(path);
        ASSERT_TRUE(first);
    } // its process "ended": the socket file stays, nobody listens
    EXPECT_FALSE(ConnectToLocalSocket(path));
    const UniqueFd second = ListenOnLocalSocket(path);
    ASSERT_TRUE(second);
    EXPECT_TRUE(ConnectToLocalSocket(path));

    // A plain file of that name is left alone, and nothing listens.
    const fs::path file = folder_ / "f.socket";
    std::ofstream(file) << "data";
    EXPECT_FALSE(ListenOnLocalSocket(file));
    EXPECT_TRUE(fs::is_regular_file(file));

    // A path longer than a socket address holds.
    EXPECT_FALSE(ListenOnLocalSocket(folder_ / std::string(200, 'x')));
    EXPECT_FALSE(ConnectToLocalSocket(folder_ / std::string(200, 'x')));
}

TEST_F(LocalSocketTest, APeerThatClosesBeforeALineEndGivesNoLine)
{
    const fs::path path = folder_ / "s.socket";
    const UniqueFd listening = ListenOnLocalSocket(path);
    ASSERT_TRUE(listening);
    UniqueFd client = ConnectToLocalSocket(path);
    ASSERT_TRUE(client);
    const UniqueFd served = AcceptLocalClient(listening.Get());
    ASSERT_TRUE(served);
    ASSERT_TRUE(WriteWithin(client.Get(), "rai", 1000));
    client.Reset();
    EXPECT_EQ(ReadLineWithin(served.Get(), 5000), std::nullopt);
    // Writing to a peer that is gone fails rather than raising SIGPIPE.
    EXPECT_FALSE(WriteWithin(served.Get(), "raised\n", 1000));
}

} // namespace
