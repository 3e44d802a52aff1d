#include "io/AtomicFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using sorvi::io::AtomicFile;
using sorvi::io::WriteFileAtomically;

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
