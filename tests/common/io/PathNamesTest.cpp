/*
 * Tests four path helpers. AddBackslash appends exactly one trailing separator. ReplaceExtension
 * swaps only the last extension of the file name. GetExactPathName replaces each component with
 * the spelling stored on disk. ReconnectNetworkDrive reports whether a path can be reached. The
 * ExactPathNameTest fixture builds a per-process folder tree before each test and deletes it
 * afterwards.
 */
#include "common/io/PathNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(PathNames, AddBackslash)
{
    EXPECT_EQ(AddBackslash("/data"), fs::path("/data/"));
    EXPECT_EQ(AddBackslash("/data/"), fs::path("/data/"));
    // An empty path becomes the root separator, not an empty path.
    EXPECT_EQ(AddBackslash(""), fs::path("/"));
    EXPECT_EQ(AddBackslash("rel"), fs::path("rel/"));
}

TEST(PathNames, ReplaceExtension)
{
    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    } const cases[] = {
        {"a.qzDat", "txt", "a.txt"},
        {"a.qzDat", "", "a"},
        {"a", "txt", "a.txt"},
        {"/x.y/a", "txt", "/x.y/a.txt"}, // a dot in a folder name is not an extension
        {"/d/a.b.c", "txt", "/d/a.b.txt"},
        {"/d/.hidden", "txt", "/d/.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceExtension(c.path, c.ext), fs::path(c.result)) << c.path << " " << c.ext;
}

namespace {

class ExactPathNameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent runs from sharing or deleting each other's
        // tree. remove_all clears any tree left with the same name before it is rebuilt.
        dir_ = fs::temp_directory_path() / ("sorvi-exact-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Foo" / "Sub");
        std::ofstream(dir_ / "Foo" / "Bar.qzItm") << "x";
        std::ofstream(dir_ / "Foo" / "Sub" / "one.qzItm") << "x";
        std::ofstream(dir_ / "Foo" / "a.txt") << "x";
        // a.txt and A.TXT differ only in case, so a lookup that ignores case finds two entries for
        // either name.
        std::ofstream(dir_ / "Foo" / "A.TXT") << "x";
        std::ofstream(dir_ / "Foo" / "[x].txt") << "x";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Wraps the out-parameter call so that each expectation is one expression. The result starts
    // empty for every call.
    fs::path Exact(const fs::path& p)
    {
        fs::path result;
        GetExactPathName(p, result);
        return result;
    }
    fs::path dir_;
};

} // namespace

TEST_F(ExactPathNameTest, ComponentsTakeTheirStoredSpelling)
{
    EXPECT_EQ(Exact(dir_ / "foo" / "bar.QZITM"), dir_ / "Foo" / "Bar.qzItm");
    EXPECT_EQ(Exact(dir_ / "FOO" / "sub"), dir_ / "Foo" / "Sub");
    EXPECT_EQ(Exact(dir_ / "foo" / "[X].TXT"), dir_ / "Foo" / "[x].txt"); // brackets are plain characters
    // Two entries that differ only in case: the name stays as given.
    EXPECT_EQ(Exact(dir_ / "foo" / "a.Txt"), dir_ / "Foo" / "a.Txt");
    // A wildcard that matches one entry takes its name; several keep the pattern.
    EXPECT_EQ(Exact(dir_ / "foo" / "sub" / "*.qzItm"), dir_ / "Foo" / "Sub" / "one.qzItm");
    // a.txt, A.TXT and [x].txt all match, so the pattern is kept as written.
    EXPECT_EQ(Exact(dir_ / "foo" / "*.txt"), dir_ / "Foo" / "*.txt");
}

TEST_F(ExactPathNameTest, AMissingComponentLeavesThePathAsGiven)
{
    EXPECT_EQ(Exact(dir_ / "foo" / "missing.txt"), dir_ / "foo" / "missing.txt");
    EXPECT_EQ(Exact(dir_ / "nothere" / "bar.qzitm"), dir_ / "nothere" / "bar.qzitm");
    EXPECT_EQ(Exact(dir_ / "foo" / ""), dir_ / "foo" / ""); // trailing separator: no file name
    EXPECT_EQ(Exact("/"), fs::path("/"));
    EXPECT_EQ(Exact(""), fs::path(""));
}

TEST_F(ExactPathNameTest, RelativePathsAreLookedUpFromTheWorkingFolder)
{
    // The working folder is shared by the whole process, so it is set back at the end.
    const auto old = fs::current_path();
    fs::current_path(dir_);
    EXPECT_EQ(Exact("foo/bar.qzitm"), fs::path("Foo/Bar.qzItm"));
    EXPECT_EQ(Exact("nothing"), fs::path("nothing"));
    fs::current_path(old);
}

TEST_F(ExactPathNameTest, ReconnectNetworkDriveIsTrueForReachablePaths)
{
    EXPECT_TRUE(ReconnectNetworkDrive(dir_));
    EXPECT_TRUE(ReconnectNetworkDrive(dir_ / "Foo" / "Bar.qzItm"));
    EXPECT_FALSE(ReconnectNetworkDrive(dir_ / "missing"));
    EXPECT_FALSE(ReconnectNetworkDrive("relative/missing"));
    // A drive-letter form is treated as a relative path that does not exist.
    EXPECT_FALSE(ReconnectNetworkDrive("Z:/share")); // no drive letters here
    EXPECT_FALSE(ReconnectNetworkDrive(""));
}
