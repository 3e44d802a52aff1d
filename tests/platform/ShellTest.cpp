#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using sorvi::platform::IsWebAddress;
using sorvi::platform::XdgOpenShell;

namespace {

// A stand-in opener: writes its argument count and arguments, one a line,
// to "received" beside itself.
class OpenerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("sorvi-shell-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        opener_ = folder_ / "opener";
        std::ofstream script(opener_);
        script << "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/received\"\n"
                  "printf '%s\\n' \"$#\" > \"$out.part\"\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                  "mv \"$out.part\" \"$out\"\n";
        script.close();
        ::chmod(opener_.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The lines the opener wrote; empty when it did not run within 20 s.
    std::vector<std::string> Received() const
    {
        const fs::path received = folder_ / "received";
        for (int i = 0; i < 2000 && !fs::exists(received); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(received);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path folder_;
    fs::path opener_;
};

} // namespace

TEST_F(OpenerFixture, FileNameWithShellCharactersArrivesAsOneArgument)
{
    const fs::path target = folder_ / "it's \"a\" file; $(touch pwned) `touch pwned2` & | > x.txt";
    std::ofstream(target) << "x";
    XdgOpenShell shell(opener_.string());

    ASSERT_TRUE(shell.Open(target.string()));

    const auto lines = Received();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], target.string());
    EXPECT_FALSE(fs::exists(folder_ / "pwned"));
    EXPECT_FALSE(fs::exists(folder_ / "pwned2"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(OpenerFixture, AddressArrivesUnchanged)
{
    const std::string address = "https://example.com/a b;$(touch pwned)&q='x'";
    XdgOpenShell shell(opener_.string());

    ASSERT_TRUE(shell.Open(address));

    const auto lines = Received();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], address);
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(OpenerFixture, RelativeFileIsHandedOverAbsoluteSoItIsNeverAnOption)
{
    std::ofstream(folder_ / "--help") << "x";
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    XdgOpenShell shell(opener_.string());
    const bool opened = shell.Open("--help");
    fs::current_path(before);

    ASSERT_TRUE(opened);
    const auto lines = Received();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], (folder_ / "--help").string());
}

TEST_F(OpenerFixture, RefusesWhatCannotBeOpened)
{
    XdgOpenShell shell(opener_.string());
    EXPECT_FALSE(shell.Open(""));
    EXPECT_FALSE(shell.Open((folder_ / "missing.txt").string()));
    EXPECT_FALSE(shell.Open("-rf"));
    // Addresses other than web addresses: the desktop could fetch or run
    // what they name.
    for (const char* address : {"smb://server/share/setup.bin", "javascript:alert(1)", "ftp://host/x",
                                "file:///etc/passwd", "mailto:someone@example.com"})
        EXPECT_FALSE(shell.Open(address)) << address;
    EXPECT_FALSE(XdgOpenShell((folder_ / "no-such-opener").string()).Open(opener_.string()));
    EXPECT_FALSE(XdgOpenShell("sorvi-no-such-opener-program").Open(opener_.string()));
    EXPECT_FALSE(fs::exists(folder_ / "received"));
}

TEST(Shell, RecognisesWebAddressesOnly)
{
    struct Case {
        const char* text;
        bool web;
    } const cases[] = {
        {"https://example.com", true},
        {"http://example.com/a b", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"http://", false},
        {"https:example.com", false},
        {"http", false},
        {"mailto:someone@example.com", false},
        {"file:///tmp/a.txt", false},
        {"smb://server/share/setup.bin", false},
        {"javascript:alert(1)", false},
        {"svn+ssh://host/x", false},
        {" https://example.com", false},
        {"/tmp/a:b", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.text), c.web) << c.text;
}

// A watched start tells a program that ends with a failure (or cannot be
// started) from one that ends well or keeps running; the process that
// watches a running program holds none of the caller's files.
TEST_F(OpenerFixture, AWatchedStartReportsAQuickFailureAndHoldsNoFileOfTheCaller)
{
    const fs::path program = folder_ / "program";
    {
        // Ends with the status given; with "wait", runs while the file
        // named after it exists.
        std::ofstream script(program);
        script << "#!/bin/sh\n"
                  "if [ \"$1\" = wait ]; then while [ -e \"$2\" ]; do sleep 0.05; done; exit 0; fi\n"
                  "exit \"$1\"\n";
    }
    ::chmod(program.c_str(), 0755);
    using sorvi::platform::StartWatched;
    EXPECT_TRUE(StartWatched(program.string(), {"0"}));
    EXPECT_FALSE(StartWatched(program.string(), {"3"}));
    EXPECT_FALSE(StartWatched((folder_ / "missing").string(), {}));

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    const fs::path running = folder_ / "running";
    std::ofstream(running).put('\n');
    // Still running when the watch ends: taken for started.
    EXPECT_TRUE(StartWatched(program.string(), {"wait", running.string()}, std::chrono::milliseconds(50)));
    ::close(ends[1]);
    char byte = 0;
    // End of file: no process kept the pipe's other end open.
    EXPECT_EQ(::read(ends[0], &byte, 1), 0) << "errno " << errno;
    ::close(ends[0]);
    fs::remove(running);
}
