/*
 * Checks that OpenInputFile opens regular files, including through a symlink, and fails on every
 * other kind of entry, setting errno as each case lists. A temporary folder holds one entry of
 * each kind. Each case is opened in turn. A file that opens is read back, and a refused one is
 * checked for a null result and the expected errno.
 */
#include "common/io/InputFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using sorvi::io::OpenInputFile;

TEST(InputFileTest, OpensRegularFilesOnlyAndNeverWaits)
{
    const sorvi::test::TempFolder folder("sorvi-input");
    sorvi::test::WriteWholeFile(folder / "file.txt", "text\n");
    fs::create_directory(folder / "folder");
    // A FIFO with no writer is included so that a call that could block is expected to fail at
    // once with ENXIO instead of hanging the test.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The symlink points at itself, so resolving it fails with ELOOP.
    fs::create_symlink(folder / "loop", folder / "loop");
    fs::create_symlink(folder / "file.txt", folder / "link.txt");

    struct Case {
        fs::path path;
        int error; // 0: opens
    };
    const Case cases[] = {
        {folder / "file.txt", 0}, {folder / "link.txt", 0}, {folder / "missing", ENOENT}, {folder / "folder", EISDIR},
        {folder / "fifo", ENXIO}, {"/dev/null", ENXIO},     {folder / "loop", ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // errno is cleared so that a value left by an earlier case cannot satisfy the check.
        errno = 0;
        const auto file = OpenInputFile(c.path);
        if (c.error == 0) {
            ASSERT_NE(file, nullptr);
            char line[16] = {};
            ASSERT_NE(std::fgets(line, sizeof line, file.get()), nullptr);
            EXPECT_STREQ(line, "text\n");
        } else {
            EXPECT_EQ(file, nullptr);
            EXPECT_EQ(errno, c.error);
        }
    }
}
