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
#include <utility>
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

// Pieces are written in order, more of them than one system call takes,
// empty ones among them.
TEST_F(AtomicFileTest, PiecesLandInOrder)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 2500; ++i)
        texts.push_back(i % 7 == 0 ? std::string() : std::to_string(i) + ",");
    std::vector<std::string_view> pieces(texts.begin(), texts.end());
    std::string expected;
    for (const std::string& text : texts)
        expected += text;
    const fs::path target = dir_ / "pieces.txt";
    AtomicFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write(std::string_view("head:")));
    ASSERT_TRUE(file.Write(pieces));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Read(target), "head:" + expected);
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

TEST_F(AtomicFileTest, AFileOnlyCommitFlushesTheFileAndLeavesTheFolderToOneFlushByTheCaller)
{
    struct stat folder {};
    ASSERT_EQ(::stat(dir_.c_str(), &folder), 0);
    // The temporary file of a save that was killed, which the commit removes.
    sorvi::test::WriteWholeFile(dir_ / ".a.txt.sorvi-Xy12Zw", "half");
    int folderFlushes = 0;
    std::vector<std::string> flushedFiles; // the size of each other file at its flush
    const FsyncWatch watch([&](int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return;
        if (st.st_dev == folder.st_dev && st.st_ino == folder.st_ino)
            ++folderFlushes;
        else
            flushedFiles.push_back(std::to_string(st.st_size));
    });
    ASSERT_TRUE(WriteFileAtomically(dir_ / "a.txt", "one", sorvi::io::Durability::FileOnly));
    ASSERT_TRUE(WriteFileAtomically(dir_ / "b.txt", "three", sorvi::io::Durability::FileOnly));
    // Each file was on disk, whole, before it took its name.
    EXPECT_EQ(flushedFiles, (std::vector<std::string>{"3", "5"}));
    EXPECT_EQ(folderFlushes, 0);
    sorvi::io::FlushFolder(dir_);
    EXPECT_EQ(folderFlushes, 1);
    EXPECT_EQ(Read(dir_ / "a.txt"), "one");
    EXPECT_EQ(Read(dir_ / "b.txt"), "three");
    EXPECT_EQ(EntryCount(), 2u);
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

namespace {

// The files of a folder tree that are no folders, with the text of each
// link or the content of each file, sorted by path.
std::vector<std::string> TreeListing(const fs::path& root)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).string();
        if (entry.is_symlink())
            entries.push_back(name + " -> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_regular_file())
            entries.push_back(name + ": " + sorvi::test::ReadWholeFile(entry.path()));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// The path of an open descriptor.
std::string PathOfDescriptor(int fd)
{
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

} // namespace

TEST_F(AtomicFileTest, ASaveThroughSymbolicLinksReplacesTheLinkedFileInItsOwnFolder)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links; // link path -> link text, made in order
        std::string saved;                                      // the path saved, relative to the folder
        std::string file;                                       // the file that must get the content
    };
    const std::string abs = dir_.string();
    const Case cases[] = {
        {"absolute link", {{"a/link.txt", abs + "/b/real.txt"}}, "a/link.txt", "b/real.txt"},
        {"relative link, read from the link's folder", {{"a/link.txt", "../b/real.txt"}}, "a/link.txt", "b/real.txt"},
        {"chain of relative links in different folders",
         {{"b/mid.txt", "real.txt"}, {"a/link.txt", "../b/mid.txt"}},
         "a/link.txt",
         "b/real.txt"},
        // The link lies in b/deep, reached through the linked folder "via":
        // its ".." is b, not the folder of "via".
        {"relative link inside a linked folder",
         {{"via", "b/deep"}, {"b/deep/link.txt", "../real.txt"}},
         "via/link.txt",
         "b/real.txt"},
        {"dangling link creates its target", {{"a/link.txt", "../b/new.txt"}}, "a/link.txt", "b/new.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "a");
        fs::remove_all(dir_ / "b");
        fs::remove(dir_ / "via");
        fs::create_directories(dir_ / "a");
        fs::create_directories(dir_ / "b" / "deep");
        sorvi::test::WriteWholeFile(dir_ / "b" / "real.txt", "old");
        ASSERT_EQ(::chmod((dir_ / "b" / "real.txt").c_str(), 0640), 0);
        for (const auto& [link, text] : c.links)
            fs::create_symlink(text, dir_ / link);
        const auto before = TreeListing(dir_);

        std::vector<std::string> flushed; // the paths flushed to disk, in order
        {
            const FsyncWatch watch([&](int fd) { flushed.push_back(PathOfDescriptor(fd)); });
            ASSERT_TRUE(WriteFileAtomically(dir_ / c.saved, "new"));
        }

        // Every link is still the same link; only the linked file changed.
        auto expected = before;
        const std::string oldEntry = c.file + ": old";
        std::erase(expected, oldEntry);
        expected.push_back(c.file + ": new");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(TreeListing(dir_), expected);
        if (c.file == "b/real.txt") {
            EXPECT_EQ(fs::status(dir_ / c.file).permissions(), static_cast<fs::perms>(0640));
        }
        // The temporary file was written in the linked file's folder, which
        // was flushed after the rename.
        const std::string folder = fs::canonical(dir_ / "b").string();
        ASSERT_EQ(flushed.size(), 2u);
        EXPECT_EQ(fs::path(flushed[0]).parent_path().string(), folder) << flushed[0];
        EXPECT_EQ(flushed[1], folder);
    }
}

TEST_F(AtomicFileTest, ALinkChainThatLoopsIsNotWritten)
{
    fs::create_symlink("two.txt", dir_ / "one.txt");
    fs::create_symlink("one.txt", dir_ / "two.txt");
    AtomicFile f(dir_ / "one.txt");
    EXPECT_FALSE(f.Open());
    EXPECT_EQ(f.Error(), ELOOP);
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(TreeListing(dir_), (std::vector<std::string>{"one.txt -> two.txt", "two.txt -> one.txt"}));
}
