/*
 * Tests FD, a file handle with share modes, retried opens and retried reads and writes, and the
 * error log it keeps. Each test gets a fresh folder as SORVIMAX_HOME, where the log "FD error.txt"
 * is written. Its system calls go through SetFdSystem, so every pause is recorded in pauses_
 * instead of slept. onPause_ lets a test act after the n-th pause, for example closing a holder so
 * that a retried open succeeds late. LogEvents reads the log back, checks each line's shape and
 * returns the event text after the path, so tests compare events exactly.
 */
#include "common/io/FD.h"
#include "common/io/FdLog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A temp data folder as SORVIMAX_HOME and recorded pauses instead of sleeps.
class FDTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The name joins the process id and the test name, so parallel test processes and the
        // tests of one process never share a folder. remove_all clears anything left under the
        // same name before the folder is made.
        dir_ = fs::temp_directory_path() / ("sorvi-fd-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The old value is kept so TearDown can put it back, or unset the variable if there was
        // none.
        if (const char* old = std::getenv("SORVIMAX_HOME"))
            oldHome_ = old;
        ::setenv("SORVIMAX_HOME", dir_.c_str(), 1);
        sorvi::io::FdSystem calls;
        // The replacement sleep makes no real wait: it records the pause and, if a test set
        // onPause_, calls it with the count so far (1 after the first pause). A test can thereby
        // change things between two attempts.
        calls.sleep = [this](std::chrono::milliseconds pause) {
            pauses_.push_back(pause);
            if (onPause_)
                onPause_(static_cast<int>(pauses_.size()));
        };
        // SetFdSystem returns the calls it replaces; TearDown installs them again.
        previous_ = sorvi::io::SetFdSystem(std::move(calls));
    }
    void TearDown() override
    {
        sorvi::io::SetFdSystem(previous_);
        if (oldHome_)
            ::setenv("SORVIMAX_HOME", oldHome_->c_str(), 1);
        else
            ::unsetenv("SORVIMAX_HOME");
        fs::remove_all(dir_);
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void Put(const fs::path& p, const std::string& content) { std::ofstream(p, std::ios::binary) << content; }
    // "yyyy/mm/dd hh:mm:ss"
    static bool IsTimeStamp(const std::string& text)
    {
        // Each 'd' in the shape stands for any digit and every other character must match exactly,
        // so the text must be 19 characters with '/', ' ' and ':' in fixed places.
        const std::string shape = "dddd/dd/dd dd:dd:dd";
        if (text.size() != shape.size())
            return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const bool digit = text[i] >= '0' && text[i] <= '9';
            if (shape[i] == 'd' ? !digit : text[i] != shape[i])
                return false;
        }
        return true;
    }
    // The log's lines without their time stamps and path; checks both and
    // the CR LF end of every line.
    std::vector<std::string> LogEvents(const fs::path& file) const
    {
        // The log is always read from the folder's "FD error.txt"; file is only the path expected
        // inside each line.
        const std::string log = Read(dir_ / "FD error.txt");
        std::vector<std::string> events;
        std::size_t pos = 0;
        while (pos < log.size()) {
            const auto end = log.find("\r\n", pos);
            EXPECT_NE(end, std::string::npos) << "line without CR LF";
            // Parsing stops at the first text without CR LF, so any unterminated tail is reported
            // once and not turned into an event.
            if (end == std::string::npos)
                break;
            const std::string line = log.substr(pos, end - pos);
            EXPECT_TRUE(IsTimeStamp(line.substr(0, 19))) << line;
            // A line is laid out as a 19-character stamp, a space, the path, a space, then the
            // event. The prefix is found at 19 only when the path follows the stamp directly.
            const std::string prefix = " " + file.string() + " ";
            const auto at = line.find(prefix);
            EXPECT_EQ(at, 19u) << line;
            if (at != std::string::npos)
                events.push_back(line.substr(at + prefix.size()));
            // Skips the two bytes of CR LF to the start of the next line.
            pos = end + 2;
        }
        return events;
    }

    fs::path dir_;
    std::optional<std::string> oldHome_;
    sorvi::io::FdSystem previous_;
    std::vector<std::chrono::milliseconds> pauses_;
    std::function<void(int)> onPause_;
};

} // namespace

TEST_F(FDTest, ErrorsThatWaitingCannotMendAreNotRetried)
{
    Put(dir_ / "file", "x");
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // A link pointing at itself makes any open that follows it fail with a loop.
    fs::create_symlink(dir_ / "loop", dir_ / "loop");
    Put(dir_ / "forbidden", "x");
    ::chmod((dir_ / "forbidden").c_str(), 0);
    struct Case {
        fs::path path;
        bool forRootToo;
    } const cases[] = {
        {dir_ / "missing.dat", true}, {dir_ / "folder", true}, {dir_ / "file" / "below", true},
        {dir_ / "loop", true},        {dir_ / "fifo", true},   {dir_ / "forbidden", false},
    };
    for (const Case& c : cases) {
        // root may open a file with no permissions at all, so that case would not fail for root.
        if (!c.forRootToo && ::geteuid() == 0)
            continue; // root opens it
        SCOPED_TRACE(c.path.string());
        pauses_.clear();
        // The log is removed so that each case's events start empty.
        fs::remove(dir_ / "FD error.txt");
        FD fd(c.path);
        EXPECT_FALSE(fd.OpenRead());
        EXPECT_FALSE(fd.IsOpen());
        EXPECT_EQ(fd.Access(), -1);
        EXPECT_TRUE(pauses_.empty());
        // The event text, with its double space, must match exactly; no case waits before giving
        // up.
        EXPECT_EQ(LogEvents(c.path), std::vector<std::string>{"FD.open error  can not open!!"});
    }
}

TEST_F(FDTest, AnErrorThatMayPassIsTriedElevenTimesTwoHundredMillisecondsApart)
{
    const auto path = dir_ / "a.dat";
    Put(path, "abc");
    // Too many open files: the limit of open descriptors at the next free one.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // open returns the lowest free descriptor, so a limit equal to it makes the next open fail
    // with too many open files.
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(next, 0);
    ::close(next);
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(next);
    struct Restore {
        const rlimit& limit;
        // The destructor restores the limit even when an ASSERT leaves the test early.
        ~Restore() { ::setrlimit(RLIMIT_NOFILE, &limit); }
    } const restore{old};

    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    FD fd(path);
    EXPECT_FALSE(fd.OpenRead());
    // Default OpenRead tries 11 times, pausing 200 ms before each of the last 10 attempts.
    EXPECT_EQ(pauses_, std::vector<std::chrono::milliseconds>(10, 200ms));

    // Descriptors let go during the retries: the open succeeds late.
    pauses_.clear();
    // Restoring the limit at the second pause lets the third attempt open, so exactly 2 pauses are
    // recorded.
    onPause_ = [&old](int count) {
        if (count == 2)
            ::setrlimit(RLIMIT_NOFILE, &old);
    };
    EXPECT_TRUE(fd.OpenRead());
    EXPECT_EQ(pauses_.size(), 2u);
}

TEST_F(FDTest, MissingFileWithoutRetryIsTriedOnceAndNotLogged)
{
    FD fd(dir_ / "missing.dat");
    EXPECT_FALSE(fd.OpenRead(false));
    EXPECT_TRUE(pauses_.empty());
    EXPECT_FALSE(fs::exists(dir_ / "FD error.txt"));
}

TEST_F(FDTest, FileHeldExclusivelyIsWaitedForAndTheLateSuccessLogged)
{
    const auto path = dir_ / "held.dat";
    Put(path, "abc");
    FD holder(path);
    // Share 0 refuses every other open, so fd's open gets EBUSY until the holder closes at the
    // third pause. That gives three retry lines numbered 0 to 2 and one success line.
    ASSERT_TRUE(holder.Open(FD::AccessRead | FD::AccessWrite, 0, FD::ExistingOnly, false));
    onPause_ = [&holder](int count) {
        if (count == 3)
            holder.Close();
    };
    FD fd(path);
    ASSERT_TRUE(fd.OpenRead());
    const auto events = LogEvents(path);
    const std::string busy = FormatLastError(EBUSY);
    EXPECT_EQ(events, (std::vector<std::string>{"FD.open reTry  error=" + busy + " cnt=0",
                                                "FD.open reTry  error=" + busy + " cnt=1",
                                                "FD.open reTry  error=" + busy + " cnt=2", "FD.open success"}));
    char buf[8] = {};
    EXPECT_EQ(fd.Read(buf, sizeof buf), 3u);
    EXPECT_EQ(std::string(buf, 3), "abc");
}

TEST_F(FDTest, SharingConflictIsTriedFiveHundredTimesBeforeGivingUp)
{
    const auto path = dir_ / "held.dat";
    Put(path, "abc");
    FD holder(path);
    // The holder's read open refuses a second open for writing. OpenReadWrite therefore logs 500
    // retry lines numbered 0 to 499, pauses 500 times, then logs one final error.
    ASSERT_TRUE(holder.OpenRead(false));
    FD fd(path);
    EXPECT_FALSE(fd.OpenReadWrite());
    EXPECT_EQ(pauses_.size(), 500u);
    const auto events = LogEvents(path);
    ASSERT_EQ(events.size(), 501u);
    EXPECT_EQ(events[499], "FD.open reTry  error=" + FormatLastError(EBUSY) + " cnt=499");
    EXPECT_EQ(events[500], "FD.open error  can not open!!");
}

TEST_F(FDTest, ShareModesDecideWhichSecondOpenSucceeds)
{
    constexpr std::int32_t R = FD::AccessRead, W = FD::AccessWrite, SR = FD::ShareRead, SW = FD::ShareWrite;
    struct Mode {
        std::int32_t access, share, disposition;
    };
    const Mode read{R, SR, FD::ExistingOnly};
    const Mode readWrite{R | W, SR | SW, FD::ExistingOnly};
    const Mode create{R | W, SR | SW, FD::CreateOrTruncate};
    const Mode exclusive{R | W, 0, FD::ExistingOnly};
    const Mode readShareAll{R, SR | SW, FD::ExistingOnly};
    struct Case {
        const char* what;
        Mode first, second;
        bool secondOpens;
    } const cases[] = {
        {"two readers", read, read, true},
        {"writer after a reader that denies writing", read, readWrite, false},
        {"reader denying writing after a writer", readWrite, read, false},
        {"two shared writers", readWrite, readWrite, true},
        {"create over a shared writer", readWrite, create, true},
        {"create over a reader that denies writing", read, create, false},
        {"reader after an exclusive handle", exclusive, readShareAll, false},
        {"exclusive after a reader", readShareAll, exclusive, false},
        {"sharing reader after a shared writer", readWrite, readShareAll, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir_ / "shared.dat";
        Put(path, "content");
        FD first(path);
        ASSERT_TRUE(first.Open(c.first.access, c.first.share, c.first.disposition, false));
        FD second(path);
        const bool opened = second.Open(c.second.access, c.second.share, c.second.disposition, false);
        // errno is saved at once, since the checks that follow may change it.
        const int error = errno;
        EXPECT_EQ(opened, c.secondOpens);
        if (!opened) {
            EXPECT_EQ(error, EBUSY);
            // A refused create must not have truncated the file.
            EXPECT_EQ(Read(path), "content");
        }
    }
    // None of the opens with retrying turned off wrote to the log, refused ones included.
    EXPECT_FALSE(fs::exists(dir_ / "FD error.txt"));
}

TEST_F(FDTest, ShareModesHoldAcrossProcesses)
{
    const auto path = dir_ / "shared.dat";
    Put(path, "content");
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FD holder(path);
        // The child reports whether its exclusive open worked, waits for a byte, closes, then
        // reports again. The parent's second read on toParent therefore returns only after the
        // handle is closed.
        const char ok = holder.Open(FD::AccessRead | FD::AccessWrite, 0, FD::ExistingOnly, false) ? '1' : '0';
        (void)!::write(toParent[1], &ok, 1);
        char c;
        (void)!::read(toChild[0], &c, 1);
        holder.Close();
        (void)!::write(toParent[1], &ok, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    FD fd(path);
    EXPECT_FALSE(fd.OpenRead(false));
    (void)!::write(toChild[1], "x", 1);
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    EXPECT_TRUE(fd.OpenRead(false));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int p : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(p);
}

TEST_F(FDTest, OpeningWithTheSameModeKeepsTheHandleAndAnotherModeReopens)
{
    const auto path = dir_ / "a.dat";
    Put(path, "abcdef");
    FD fd(path);
    ASSERT_TRUE(fd.OpenRead());
    char buf[3] = {};
    ASSERT_EQ(fd.Read(buf, 2), 2u);
    // Opening again in the same mode must keep this descriptor and its position, so the next read
    // continues at offset 2.
    const int handle = fd.Handle();
    ASSERT_TRUE(fd.OpenRead());
    EXPECT_EQ(fd.Handle(), handle);
    EXPECT_EQ(fd.Read(buf, 2), 2u); // the position was kept
    EXPECT_EQ(std::string(buf, 2), "cd");
    EXPECT_EQ(fd.Write("x", 1), 0u); // read-only handle
    ASSERT_TRUE(fd.OpenReadWrite());
    EXPECT_EQ(fd.Access(), FD::AccessRead | FD::AccessWrite);
    // A different mode opens a new descriptor at offset 0, so "XY" overwrites "ab" and the file
    // becomes "XYcdef".
    EXPECT_EQ(fd.Write("XY", 2), 2u); // a new handle, at the start
    fd.Close();
    EXPECT_EQ(Read(path), "XYcdef");
}

TEST_F(FDTest, ReadAndWriteOnAClosedHandleFailAndAreLogged)
{
    const auto path = dir_ / "a.dat";
    Put(path, "abc");
    FD fd(path);
    ASSERT_TRUE(fd.OpenRead());
    // Close returns 1 when it closed a handle and 0 when there was none.
    EXPECT_EQ(fd.Close(), 1);
    EXPECT_EQ(fd.Close(), 0);
    EXPECT_EQ(fd.Access(), -1);
    char buf[4];
    EXPECT_EQ(fd.Read(buf, 3), 0u);
    EXPECT_EQ(fd.Write("abc", 3), 0u);
    EXPECT_EQ(LogEvents(path),
              (std::vector<std::string>{"FD.Read error INVALID_HANDLE_VALUE", "FD.Write error INVALID_HANDLE_VALUE"}));
}

TEST_F(FDTest, FailedReadIsRetriedFromWhereItStarted)
{
    const auto path = dir_ / "a.dat";
    Put(path, "0123456789");
    int calls = 0;
    // Installing empty calls returns the current ones, the recording sleep included. The copy then
    // gets a failing read and is installed in their place.
    sorvi::io::FdSystem failing = sorvi::io::SetFdSystem({});
    // The first call consumes 2 bytes and then fails with EIO. FD must return to offset 3 before
    // its retry, or the result would be "5678" instead of "3456".
    failing.read = [&calls](int fd, void* buffer, std::size_t n) -> ssize_t {
        if (++calls == 1) {
            (void)!::read(fd, buffer, n < 2 ? n : 2); // moves on, then fails
            errno = EIO;
            return -1;
        }
        return ::read(fd, buffer, n);
    };
    sorvi::io::SetFdSystem(failing);
    FD fd(path);
    ASSERT_TRUE(fd.OpenRead());
    fd.Seek(3);
    char buf[5] = {};
    ASSERT_EQ(fd.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "3456");
    EXPECT_EQ(fd.LastSeekPosition(), 3);
    EXPECT_EQ(LogEvents(path), (std::vector<std::string>{"FD.Read !result error=" + FormatLastError(EIO) + " cnt=0",
                                                         "FD.Read success cnt=1"}));
    // Short at the end of the file, not a failure.
    EXPECT_EQ(fd.Read(buf, 5), 3u);
}

TEST_F(FDTest, FailedWriteIsRetriedFromWhereItStartedAndGivesUpAfterTenAttempts)
{
    const auto path = dir_ / "a.dat";
    Put(path, "0123456789");
    int calls = 0;
    int failFirst = 1;
    sorvi::io::FdSystem failing = sorvi::io::SetFdSystem({});
    failing.write = [&](int fd, const void* buffer, std::size_t n) -> ssize_t {
        if (++calls <= failFirst) {
            (void)!::write(fd, "??", 2);
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, buffer, n);
    };
    sorvi::io::SetFdSystem(failing);
    {
        FD fd(path);
        ASSERT_TRUE(fd.OpenReadWrite());
        fd.Seek(4);
        EXPECT_EQ(fd.Write("abc", 3), 3u);
    }
    EXPECT_EQ(Read(path), "0123abc789");
    const std::string full = FormatLastError(ENOSPC);
    EXPECT_EQ(LogEvents(path),
              (std::vector<std::string>{"FD.Write !result error=" + full + " cnt=0", "FD.Write success cnt=1"}));
    fs::remove(dir_ / "FD error.txt");
    calls = 0;
    failFirst = 100;
    FD fd(path);
    ASSERT_TRUE(fd.OpenReadWrite());
    // With every call failing, Write gives up after 10 calls, logs 10 lines numbered 0 to 9 and
    // returns 0.
    EXPECT_EQ(fd.Write("abc", 3), 0u);
    const auto events = LogEvents(path);
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[9], "FD.Write !result error=" + full + " cnt=9");
    EXPECT_EQ(calls, 10);
}

TEST_F(FDTest, CreateEmptyTruncatesUnlessTheFileIsInUse)
{
    const auto path = dir_ / "a.dat";
    Put(path, "abc");
    FD fd(path);
    EXPECT_TRUE(fd.Exists());
    {
        FD reader(path);
        ASSERT_TRUE(reader.OpenRead());
        // While another handle has the file open for reading, CreateEmpty refuses and the content
        // stays.
        EXPECT_FALSE(fd.CreateEmpty());
        EXPECT_EQ(Read(path), "abc");
    }
    // Once the reader is gone the file is truncated to 0 bytes. The FD is left closed, and a
    // missing file is created.
    EXPECT_TRUE(fd.CreateEmpty());
    EXPECT_FALSE(fd.IsOpen());
    EXPECT_EQ(fs::file_size(path), 0u);
    FD fresh(dir_ / "new.dat");
    EXPECT_FALSE(fresh.Exists());
    EXPECT_TRUE(fresh.CreateEmpty());
    EXPECT_TRUE(fresh.Exists());
    EXPECT_FALSE(fs::exists(dir_ / "FD error.txt"));
}

TEST_F(FDTest, CreateAlwaysCreatesOrTruncates)
{
    const auto path = dir_ / "a.dat";
    FD fd(path);
    // CreateAlways leaves the handle open for writing, and a second call empties the file.
    ASSERT_TRUE(fd.CreateAlways());
    EXPECT_EQ(fd.Write("hello", 5), 5u);
    fd.Close();
    EXPECT_EQ(Read(path), "hello");
    ASSERT_TRUE(fd.CreateAlways());
    fd.Close();
    EXPECT_EQ(Read(path), "");
}

TEST_F(FDTest, FoldersAndOtherNonFilesDoNotOpen)
{
    FD folder(dir_);
    EXPECT_FALSE(folder.OpenRead(false));
    // Folders fail with EISDIR.
    EXPECT_EQ(errno, EISDIR);
    const auto fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    FD pipe(fifo);
    // A plain blocking open of a FIFO for reading would wait for a writer; here the open must fail
    // at once.
    EXPECT_FALSE(pipe.OpenRead(false)); // and does not block waiting for a writer
}

TEST_F(FDTest, TheLogIsAppendedToAndNeverTruncated)
{
    Put(dir_ / "FD error.txt", "older line\r\n");
    FD fd(dir_ / "missing.dat");
    EXPECT_FALSE(fd.OpenRead());
    const std::string log = Read(dir_ / "FD error.txt");
    // Earlier lines stay at the start of the log; new ones are appended after them.
    EXPECT_EQ(log.rfind("older line\r\n", 0), 0u);
    EXPECT_NE(log.find("can not open!!\r\n"), std::string::npos);
}

TEST_F(FDTest, LogLinesShowThePathInCp932)
{
    const fs::path path = dir_ / reinterpret_cast<const char*>(u8"見積.dat");
    FD fd(path);
    EXPECT_FALSE(fd.OpenRead(false));
    // A read on the unopened handle writes a log line that contains the path.
    EXPECT_EQ(fd.Read(nullptr, 0), 0u);
    const std::string log = Read(dir_ / "FD error.txt");
    // The expected bytes are the name in CP932, so the log must not hold the path in UTF-8.
    const std::string sjisName = "\x8C\xA9\x90\xCF.dat";
    EXPECT_NE(log.find("/" + sjisName + " FD.Read error INVALID_HANDLE_VALUE\r\n"), std::string::npos) << log;
}

TEST_F(FDTest, AppendLogFailsQuietlyWhenTheFolderIsMissing)
{
    ::setenv("SORVIMAX_HOME", (dir_ / "gone").c_str(), 1);
    // A missing folder makes AppendLog return 0 without a file; with the folder present it returns
    // 1 and ends the line with CR LF.
    EXPECT_EQ(AppendLog("FD error.txt", "line"), 0);
    ::setenv("SORVIMAX_HOME", dir_.c_str(), 1);
    EXPECT_EQ(AppendLog("FD error.txt", "line"), 1);
    EXPECT_EQ(Read(dir_ / "FD error.txt"), "line\r\n");
}
