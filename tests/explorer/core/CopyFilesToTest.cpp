// Copying and moving files into a folder on real temporary folders: the
// numbered names of taken ones, the folders and missing files left out,
// the modification time kept, the move rule, and a copy that never
// replaces a file.
#include "explorer/core/CopyFilesTo.h"

#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

namespace fs = std::filesystem;
using namespace sorvi::explorer;
using sorvi::test::TempFolder;

// A file name as the file system holds it (UTF-8).
std::string Utf8Name(std::u8string_view name)
{
    // Copies the UTF-8 code units byte for byte into a std::string, which is the form the file
    // system uses for names.
    return std::string(name.begin(), name.end());
}

void Put(const fs::path& path, const std::string& text)
{
    sorvi::test::WriteWholeFile(path, text);
}

// Sorted so that comparisons do not depend on the directory's listing order.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().native());
    std::sort(names.begin(), names.end());
    return names;
}

// Used as the same-filesystem test, Always reports one filesystem and Never reports two, whatever
// the paths.
bool Always(const fs::path&, const fs::path&)
{
    return true;
}
bool Never(const fs::path&, const fs::path&)
{
    return false;
}

// Each test gets fresh "from" and "to" folders inside its own temporary folder.
class CopyFilesToTest : public testing::Test {
protected:
    TempFolder temp_{"sorvi-copy"};
    fs::path from = temp_.Path() / "from";
    fs::path to = temp_.Path() / "to";
    void SetUp() override
    {
        fs::create_directories(from);
        fs::create_directories(to);
    }
};

TEST(NumberedNameTest, TheNumberStandsAtTheFirstBracketElseBeforeTheExtension)
{
    const struct {
        std::string name;
        int n;
        std::string numbered;
    } cases[] = {
        {Utf8Name(u8"見積.qzDat"), 1, Utf8Name(u8"見積(1).qzDat")},
        {Utf8Name(u8"見積(3).qzDat"), 1, Utf8Name(u8"見積(1).qzDat")},
        {"a(b)c.d.txt", 12, "a(12).txt"},
        {"memo", 1, "memo(1)"},
        {"memo(7)", 2, "memo(2)"},
        {".hidden", 1, "(1).hidden"},
        {"x.tar.gz", 1000, "x.tar(1000).gz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberedName(c.name, c.n), c.numbered) << c.name;
}

TEST_F(CopyFilesToTest, ATakenNameGetsTheFirstFreeNumber)
{
    Put(from / Utf8Name(u8"見積.qzDat"), "new");
    Put(to / Utf8Name(u8"見積.qzDat"), "old");
    // Under MoveRule::Never, the existing target is kept and the copy takes the first free
    // numbered name.
    EXPECT_EQ(CopyFilesTo(to, {from / Utf8Name(u8"見積.qzDat")}, MoveRule::Never).handled, 1);
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / Utf8Name(u8"見積.qzDat")), "old");
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / Utf8Name(u8"見積(1).qzDat")), "new");

    EXPECT_EQ(CopyFilesTo(to, {from / Utf8Name(u8"見積.qzDat")}, MoveRule::Never).handled, 1);
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / Utf8Name(u8"見積(2).qzDat")), "new");
    EXPECT_TRUE(fs::exists(from / Utf8Name(u8"見積.qzDat"))) << "a copy leaves the source";

    // Everything from the first "(" on is replaced.
    Put(from / Utf8Name(u8"見積(3).qzDat"), "three");
    Put(to / Utf8Name(u8"見積(3).qzDat"), "old three");
    fs::remove(to / Utf8Name(u8"見積(1).qzDat"));
    CopyFilesTo(to, {from / Utf8Name(u8"見積(3).qzDat")}, MoveRule::Never);
    // Numbering starts again at 1, not after the source's 3, because the number replaces
    // everything from the bracket onward.
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / Utf8Name(u8"見積(1).qzDat")), "three");

    Put(from / "memo", "m");
    Put(to / "memo", "old m");
    CopyFilesTo(to, {from / "memo"}, MoveRule::Never);
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "memo(1)"), "m");
}

TEST_F(CopyFilesToTest, AllThousandNumbersTakenSkipsTheFileWithoutAFailure)
{
    Put(from / "a.qzDat", "new");
    Put(to / "a.qzDat", "old");
    for (int n = 1; n <= 1000; ++n)
        Put(to / NumberedName("a.qzDat", n), "");
    const CopyOutcome outcome = CopyFilesTo(to, {from / "a.qzDat"}, MoveRule::Always);
    // The file counts neither as handled nor as failed; it is skipped without a report.
    EXPECT_EQ(outcome.handled, 0);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(sorvi::test::ReadWholeFile(from / "a.qzDat"), "new") << "a skipped file is not moved";
    // The plain name plus the 1000 numbered ones, and nothing added.
    EXPECT_EQ(Names(to).size(), 1001u);
}

TEST_F(CopyFilesToTest, FoldersAndMissingFilesAreNamedAndTheRestIsCopied)
{
    fs::create_directories(from / "sub");
    Put(from / "sub" / "inside.qzDat", "x");
    Put(from / "b.qzDat", "b");
    const CopyOutcome outcome =
        CopyFilesTo(to, {from / "sub", from / "gone.qzDat", from / "b.qzDat"}, MoveRule::Always, Always);
    EXPECT_EQ(outcome.handled, 1);
    // A folder and a missing file are reported in the order given, while the regular file among
    // them is still copied.
    EXPECT_EQ(outcome.failed, (std::vector<fs::path>{from / "sub", from / "gone.qzDat"}));
    EXPECT_EQ(Names(to), std::vector<std::string>{"b.qzDat"});
    // A folder is not copied or moved, so its content stays where it was.
    EXPECT_TRUE(fs::exists(from / "sub" / "inside.qzDat"));
}

TEST_F(CopyFilesToTest, TheCopyKeepsTheModificationTimeAndPermissions)
{
    Put(from / "old.qzDat", "x");
    // Four hundred days back gives a time that a fresh write could not produce by chance.
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(from / "old.qzDat", then);
    // A read-only mode shows the copy takes the source's permissions rather than the default ones.
    fs::permissions(from / "old.qzDat", fs::perms::owner_read | fs::perms::group_read);
    CopyFilesTo(to, {from / "old.qzDat"}, MoveRule::Never);
    EXPECT_EQ(fs::last_write_time(to / "old.qzDat"), then);
    EXPECT_EQ(fs::status(to / "old.qzDat").permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Names(to), std::vector<std::string>{"old.qzDat"}) << "no temporary file is left";
}

TEST_F(CopyFilesToTest, ADropMovesWithinAFilesystemAndCopiesAcross)
{
    Put(from / "same.qzDat", "s");
    // WithinFilesystem moves only when the same-filesystem test says yes, as the Always predicate
    // does here.
    CopyFilesTo(to, {from / "same.qzDat"}, MoveRule::WithinFilesystem, Always);
    EXPECT_FALSE(fs::exists(from / "same.qzDat"));
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "same.qzDat"), "s");

    Put(from / "other.qzDat", "o");
    // When the predicate says the filesystems differ, the same rule copies and keeps the source.
    CopyFilesTo(to, {from / "other.qzDat"}, MoveRule::WithinFilesystem, Never);
    EXPECT_TRUE(fs::exists(from / "other.qzDat"));
    EXPECT_TRUE(fs::exists(to / "other.qzDat"));

    // A cut-paste moves across as well.
    Put(from / "cut.qzDat", "c");
    CopyFilesTo(to, {from / "cut.qzDat"}, MoveRule::Always, Never);
    EXPECT_FALSE(fs::exists(from / "cut.qzDat"));
    EXPECT_TRUE(fs::exists(to / "cut.qzDat"));
}

TEST_F(CopyFilesToTest, TheRealFilesystemTestTellsTwoFilesystemsApart)
{
    Put(from / "f.qzDat", "f");
    EXPECT_TRUE(SameFilesystem(from / "f.qzDat", to));
    // The test runs only when /dev/shm exists, is on a different device from the temporary folder,
    // and is writable; otherwise it is skipped.
    struct stat shm {};
    struct stat tmp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(to.c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable filesystem beside the temporary folder";
    // The process id keeps this folder apart from those of other runs.
    const fs::path shmFolder = fs::path("/dev/shm") / ("sorvi-copy-" + std::to_string(::getpid()));
    fs::create_directories(shmFolder);
    Put(shmFolder / "far.qzDat", "far");
    EXPECT_FALSE(SameFilesystem(shmFolder / "far.qzDat", to));
    CopyFilesTo(to, {shmFolder / "far.qzDat"}, MoveRule::WithinFilesystem);
    EXPECT_TRUE(fs::exists(shmFolder / "far.qzDat")) << "across filesystems a drop copies";
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "far.qzDat"), "far");
    // EXPECT failures do not stop the test, so this cleanup still runs when a check above fails.
    fs::remove_all(shmFolder);
}

TEST_F(CopyFilesToTest, ADropOnTheFilesOwnFolderLeavesOnlyTheNumberedName)
{
    Put(from / Utf8Name(u8"見積.qzDat"), "x");
    // The file's own name is taken by itself, so it gets the number 1, and as a move within one
    // filesystem the original is removed.
    const CopyOutcome outcome = CopyFilesTo(from, {from / Utf8Name(u8"見積.qzDat")}, MoveRule::WithinFilesystem);
    EXPECT_EQ(outcome.handled, 1);
    EXPECT_EQ(Names(from), std::vector<std::string>{Utf8Name(u8"見積(1).qzDat")});
}

TEST_F(CopyFilesToTest, ANameTakenMeanwhileIsNeverReplaced)
{
    Put(from / "r.qzDat", "mine");
    int calls = 0;
    // Another program takes the chosen name, twice, just before the copy
    // gets it.
    const CopyOutcome outcome =
        CopyFilesTo(to, {from / "r.qzDat"}, MoveRule::Never, SameFilesystem, [&calls](const fs::path& target) {
            if (++calls <= 2)
                Put(target, "theirs");
        });
    EXPECT_EQ(outcome.handled, 1);
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "r.qzDat"), "theirs");
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "r(1).qzDat"), "theirs");
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "r(2).qzDat"), "mine");
    // The two files from the hook plus the copy.
    EXPECT_EQ(Names(to).size(), 3u) << "no temporary file is left";
}

TEST_F(CopyFilesToTest, FilesGoLastFirstAndANameTakenByAnEarlierOneIsNumbered)
{
    fs::create_directories(from / "x");
    Put(from / "d.qzDat", "first");
    Put(from / "x" / "d.qzDat", "second");
    // The list is handled from its last entry back, so the file in "x" gets the plain name and the
    // first entry is numbered.
    CopyFilesTo(to, {from / "d.qzDat", from / "x" / "d.qzDat"}, MoveRule::Never);
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "d.qzDat"), "second");
    EXPECT_EQ(sorvi::test::ReadWholeFile(to / "d(1).qzDat"), "first");
}

TEST_F(CopyFilesToTest, AFolderThatTakesNoFileLosesNothing)
{
    // A read-only folder; root writes there all the same, so for root the
    // writes fail by a file-size limit instead.
    const std::string text(100, 'r');
    Put(from / "r.qzDat", text);
    // Only read and enter rights on the target, so no file can be created there.
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_exec);
    CopyOutcome outcome;
    {
        // For root the write limit is 16 bytes, below the 100-byte text; for others there is no
        // limit and the folder's rights make the write fail. The limit ends with this scope,
        // before the rights are given back.
        const sorvi::test::FileWriteFailure failure(::geteuid() == 0 ? 16 : RLIM_INFINITY);
        outcome = CopyFilesTo(to, {from / "r.qzDat"}, MoveRule::Always, Always);
    }
    fs::permissions(to, fs::perms::owner_all);
    // The failed copy is reported, and even under MoveRule::Always the source keeps its full text.
    EXPECT_EQ(outcome.failed, std::vector<fs::path>{from / "r.qzDat"});
    EXPECT_EQ(sorvi::test::ReadWholeFile(from / "r.qzDat"), text);
    EXPECT_TRUE(Names(to).empty()) << "no temporary file is left";
}

} // namespace
