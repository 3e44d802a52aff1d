#include "common/io/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using sorvi::io::AtomicFile;
using sorvi::io::WriteFileAtomically;

namespace {

// What the test program's own umask and fsync below report while a test
// watches: they pass every call on to the system.
std::atomic<bool> watchUmask{false};
std::atomic<int> umaskChanges{0};
std::function<void(int fd)> onFsync;

// Calls onFsync before every fsync for the length of a scope.
class FsyncWatch {
public:
    explicit FsyncWatch(std::function<void(int fd)> call) { onFsync = std::move(call); }
    ~FsyncWatch() { onFsync = nullptr; }
    FsyncWatch(const FsyncWatch&) = delete;
    FsyncWatch& operator=(const FsyncWatch&) = delete;
};

} // namespace

extern "C" mode_t umask(mode_t mask) noexcept
{
    const auto old = static_cast<mode_t>(::syscall(SYS_umask, mask));
    if (watchUmask && old != mask)
        ++umaskChanges;
    return old;
}

extern "C" int fsync(int fd)
{
    if (onFsync)
        onFsync(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

class AtomicFileTest : public testing::Test {
protected:
    static std::string Read(const fs::path& p) { return sorvi::test::ReadWholeFile(p); }
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    sorvi::test::TempFolder folder_{"sorvi-atomic"};
    const fs::path& dir_ = folder_.Path();
};

// A pipe whose ends are closed when it goes.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        if (::pipe(fds) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    void CloseRead() { Close(read); }
    void CloseWrite() { Close(write); }

private:
    static void Close(int& fd)
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

} // namespace

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyAtCommit)
{
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    AtomicFile f(target);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Write("new content"));
    EXPECT_EQ(Read(target), "old");
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(Read(target), "new content");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, DiscardedOrDestroyedWritesLeaveTheOldFileAndNoTemporary)
{
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    {
        AtomicFile f(target);
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Write("half"));
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, FailsWhenTheFolderIsNotWritable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root can write anywhere";
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_FALSE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Read(target), "old");
}

TEST_F(AtomicFileTest, FailedRenameKeepsWhatWasThereAndRemovesTheTemporary)
{
    // A folder in the target's place makes the final rename fail, also for root.
    const auto target = dir_ / "a.txt";
    fs::create_directories(target / "inside");
    AtomicFile f(target);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Write("new"));
    EXPECT_FALSE(f.Commit());
    EXPECT_TRUE(f.Failed());
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFileTest, FailsWhenTheFolderIsMissing)
{
    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "a.txt", "x"));
}

TEST_F(AtomicFileTest, WritesWithoutAnOpenFileFailAndCommitNothing)
{
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    AtomicFile f(target);
    EXPECT_FALSE(f.Write("no open file"));
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(Read(target), "old");
}

TEST_F(AtomicFileTest, NewFilesGetTheUmaskModeAndTargetsKeepTheirsWithoutTheUmaskChanging)
{
    // Another thread creating a file at any moment of a save must get the
    // umask's mode, so a save never changes it, not even for a moment.
    const mode_t saved = ::umask(027);
    watchUmask = true;
    umaskChanges = 0;
    const auto fresh = dir_ / "fresh.txt";
    const bool freshWritten = WriteFileAtomically(fresh, "x");
    const auto kept = dir_ / "kept.txt";
    sorvi::test::WriteWholeFile(kept, "old");
    ::chmod(kept.c_str(), 0604);
    const bool keptWritten = WriteFileAtomically(kept, "new");
    watchUmask = false;
    ::umask(saved);

    EXPECT_EQ(umaskChanges, 0);
    ASSERT_TRUE(freshWritten);
    ASSERT_TRUE(keptWritten);
    EXPECT_EQ(fs::status(fresh).permissions(), static_cast<fs::perms>(0640));
    EXPECT_EQ(fs::status(kept).permissions(), static_cast<fs::perms>(0604));
    EXPECT_EQ(Read(kept), "new");
}

TEST_F(AtomicFileTest, TheFolderIsFlushedAfterTheRename)
{
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    struct stat folder {};
    ASSERT_EQ(::stat(dir_.c_str(), &folder), 0);
    std::vector<std::string> atFolderFlush; // the target's content at each flush of the folder
    {
        const FsyncWatch watch([&](int fd) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && st.st_dev == folder.st_dev && st.st_ino == folder.st_ino)
                atFolderFlush.push_back(Read(target));
        });
        ASSERT_TRUE(WriteFileAtomically(target, "new"));
    }
    EXPECT_EQ(atFolderFlush, std::vector<std::string>{"new"});
}

TEST_F(AtomicFileTest, ATargetMarkedReadOnlyIsNotReplaced)
{
    // The rename needs only the folder's permission; the save must still
    // respect the file's own (also for root, who may write anything).
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    AtomicFile f(target);
    EXPECT_FALSE(f.Open());
    EXPECT_EQ(f.Error(), EACCES);
    EXPECT_FALSE(f.Write("new"));
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(EntryCount(), 1u);
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    EXPECT_TRUE(WriteFileAtomically(target, "new"));
}

TEST_F(AtomicFileTest, TheNextSaveRemovesTheTemporaryFilesOfKilledSavesOnly)
{
    const auto target = dir_ / "a.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    // Names of other targets or of another shape are no temporary files of this one.
    const std::vector<std::string> others = {".b.txt.sorvi-Ab12Cd", ".a.txt.sorvi-Ab12C", ".a.txt.sorvi-Ab12C_",
                                             "a.txt.sorvi-Ab12Cd", ".a.txt.Ab12Cd"};
    for (const auto& name : others)
        sorvi::test::WriteWholeFile(dir_ / name, "keep");
    // The temporary files of saves of the target.
    const auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".a.txt.sorvi-", 0) == 0 && std::find(others.begin(), others.end(), name) == others.end())
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };

    // A save under way in another process: it reports that it has written
    // and waits for a byte on a pipe before it commits. (Each end is closed
    // where it is not used, so a side that goes away ends the other's wait.)
    Pipe ready;
    Pipe go;
    const pid_t live = ::fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        ready.CloseRead();
        go.CloseWrite();
        AtomicFile f(target);
        const bool opened = f.Open() && f.Write("live");
        char byte = opened ? 1 : 0;
        if (::write(ready.write, &byte, 1) != 1 || ::read(go.read, &byte, 1) != 1)
            ::_exit(2);
        ::_exit(opened && f.Commit() ? 0 : 1);
    }
    ready.CloseWrite();
    go.CloseRead();
    char byte = 0;
    ASSERT_EQ(::read(ready.read, &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    const auto underWay = temporaries();
    ASSERT_EQ(underWay.size(), 1u);

    // A save killed half-way in another process leaves its temporary file.
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        AtomicFile f(target);
        if (f.Open() && f.Write("half"))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(temporaries().size(), 2u);

    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(temporaries(), underWay); // the killed save's file is gone, the live one stays
    for (const auto& name : others)
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;

    byte = 1;
    ASSERT_EQ(::write(go.write, &byte, 1), 1);
    ASSERT_EQ(::waitpid(live, &status, 0), live);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(target), "live");
    EXPECT_TRUE(temporaries().empty());
}
