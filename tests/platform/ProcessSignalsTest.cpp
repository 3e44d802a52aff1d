// The two signals the programs take at their start, each in a child
// process: a write past a file-size limit fails (EFBIG) instead of killing
// the process, and leaves the target as it was and no temporary file; a
// SIGTERM wakes the program's event loop, and ends the process after the
// grace when the program's ordered end has not begun, after the limit when
// it has but does not come to its end.
#include "platform/ProcessSignals.h"

#include "tests/support/TempFolder.h"
#include "common/io/AtomicFile.h"
#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using sorvi::platform::IgnoreFileSizeSignal;
using sorvi::platform::WatchTermination;

namespace {

// How a child process ended: its exit code, or the signal that ended it.
struct Ended {
    bool signalled = false;
    int code = -1; // the exit code, or the signal
};

Ended WaitFor(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return {};
    if (WIFSIGNALED(status))
        return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

TEST(ProcessSignals, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFileAndNoTemporary)
{
    sorvi::test::TempFolder folder{"sorvi-signals"};
    const fs::path target = folder.Path() / "estimate.qzDat";
    const std::string old = "the file as it was\r\n";
    ASSERT_TRUE(sorvi::io::WriteFileAtomically(target, old));
    // What a program writes: more than the limit, in one write and in
    // pieces.
    const std::string big(256 * 1024, 'x');
    struct Case {
        const char* what;
        bool ignored; // the program's start-up call was made
        bool pieces;
    };
    const Case cases[] = {{"one write", true, false}, {"pieces", true, true}, {"without the call", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (c.ignored)
                IgnoreFileSizeSignal();
            const rlimit limit{64 * 1024, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
            int code = 4;
            {
                // Gone before the exit, as when the save returns.
                sorvi::io::AtomicFile file(target);
                const std::string_view halves[] = {std::string_view(big).substr(0, big.size() / 2),
                                                   std::string_view(big).substr(big.size() / 2)};
                if (file.Open()) {
                    const bool written =
                        c.pieces ? file.Write(halves) && file.Commit() : file.Write(big) && file.Commit();
                    // 0: the write failed with EFBIG, as the program then says.
                    code = written ? 1 : file.Error() == EFBIG ? 0 : 2;
                }
            }
            ::_exit(code);
        }
        const Ended ended = WaitFor(child);
        if (c.ignored) {
            EXPECT_FALSE(ended.signalled) << "ended by signal " << ended.code;
            EXPECT_EQ(ended.code, 0);
            EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"estimate.qzDat"});
        } else {
            // The fault the call mends: the process is killed half-way,
            // and its temporary file stays.
            EXPECT_TRUE(ended.signalled);
            EXPECT_EQ(ended.code, SIGXFSZ);
            EXPECT_EQ(Names(folder.Path()).size(), 2u);
        }
        EXPECT_EQ(sorvi::test::ReadWholeFile(target), old);
    }
}

namespace {

// What a child that takes SIGTERM as the programs do makes of the signal.
enum class Child {
    EndsOnWake, // its event loop wakes at the descriptor and ends the program
    Stuck,      // never comes back to look (a wait that does not end)
    Slow,       // its ordered end is under way, and takes longer than the grace
};

// Starts the child, waits until it takes SIGTERM, sends it and returns how
// the child ended.
// A slow child takes busy over its end.
Ended TerminateChild(Child kind, std::chrono::milliseconds grace, std::chrono::milliseconds limit,
                     std::chrono::milliseconds busy)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const int woken = WatchTermination(grace, limit);
        if (woken < 0)
            ::_exit(3);
        // Said before the signal comes, so that the watch finds it whenever
        // it looks.
        if (kind == Child::Slow)
            sorvi::platform::TerminationUnderWay();
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(4);
        if (kind == Child::Stuck) {
            for (;;)
                ::pause();
        }
        pollfd watched{woken, POLLIN, 0};
        while (::poll(&watched, 1, -1) < 0)
            if (errno != EINTR)
                ::_exit(5);
        char taken = 0;
        if (::read(woken, &taken, 1) != 1)
            ::_exit(6);
        // Writing the settings on a slow disk.
        if (kind == Child::Slow)
            std::this_thread::sleep_for(busy);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    EXPECT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGTERM);
    return WaitFor(child);
}

} // namespace

TEST(ProcessSignals, SigtermWakesTheProgramAndEndsTheProcessWhenTheProgramDoesNot)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        Child kind;
        milliseconds grace;
        milliseconds limit;
        milliseconds busy;
        int code;
    };
    // A limit the test's time limit would stop first where the child must
    // end by itself.
    const Case cases[] = {
        {"ends on its own", Child::EndsOnWake, milliseconds(60000), milliseconds(60000), {}, 0},
        {"never looks", Child::Stuck, milliseconds(100), milliseconds(60000), {}, 128 + SIGTERM},
        {"ordered end past the grace", Child::Slow, milliseconds(100), milliseconds(60000), milliseconds(400), 0},
        {"ordered end past the limit", Child::Slow, milliseconds(100), milliseconds(200), milliseconds(60000),
         128 + SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ended ended = TerminateChild(c.kind, c.grace, c.limit, c.busy);
        EXPECT_FALSE(ended.signalled) << "ended by signal " << ended.code;
        EXPECT_EQ(ended.code, c.code);
    }
}

// Both ways of starting a program (detached, and watched for a failure)
// give it the default action of SIGXFSZ, which the program ignores.
TEST(ProcessSignals, ProgramsStartedGetTheFileSizeSignalBack)
{
    using Starter = std::function<bool(const std::string&, const std::vector<std::string>&)>;
    const std::vector<std::pair<const char*, Starter>> starters = {
        {"detached",
         [](const std::string& p, const std::vector<std::string>& a) { return sorvi::platform::StartDetached(p, a); }},
        {"watched",
         [](const std::string& p, const std::vector<std::string>& a) {
             return sorvi::platform::StartWatched(p, a, std::chrono::milliseconds(100));
         }},
    };
    for (const auto& [what, start] : starters) {
        SCOPED_TRACE(what);
        sorvi::test::TempFolder folder{"sorvi-signals"};
        const fs::path out = folder.Path() / "sigign";
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IgnoreFileSizeSignal();
            // The started shell writes the signals it ignores (a hexadecimal
            // mask, bit n - 1 for signal n) and then takes the name.
            const std::string script = "grep '^SigIgn:' /proc/self/status | cut -f 2 > '" + out.string() +
                                       ".part' && mv '" + out.string() + ".part' '" + out.string() + "'";
            ::_exit(start("/bin/sh", {"-c", script}) ? 0 : 1);
        }
        ASSERT_EQ(WaitFor(child).code, 0);
        // The started program runs on its own: its file is waited for.
        for (int i = 0; i < 2000 && !fs::exists(out); ++i)
            ::usleep(10000);
        const std::string mask = sorvi::test::ReadWholeFile(out);
        ASSERT_FALSE(mask.empty());
        const unsigned long long ignored = std::stoull(mask, nullptr, 16);
        EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << mask;
    }
}
