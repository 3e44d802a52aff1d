/*
 * Tests the helpers that build folder and file paths from settings written with RegWriteString,
 * using a SettingsTestEnvironment that supplies dataFolder_ and root_. Layout and dorna folders
 * fall back to the data folder when their setting is missing or empty, while pelto gives an empty
 * path. Set folders get a trailing separator added. CP932 file names become native paths, and an
 * item master name is matched to the spelling already on disk.
 */
#include "common/settings/ProgramFolders.h"

#include "tests/common/settings/SettingsTestEnvironment.h"
#include "common/settings/Registry.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string Utf8(const char8_t* s)
{
    // Lets expected paths be built from UTF-8 literals to compare with paths converted from CP932.
    return reinterpret_cast<const char*>(s);
}

class ProgramFoldersTest : public sorvi::test::SettingsTestEnvironment {};

} // namespace

TEST_F(ProgramFoldersTest, FoldersFallBackToTheProgramFolderExceptPelto)
{
    // The fallback folder ends in a separator, so files can be appended straight after it.
    const fs::path program = dataFolder_.string() + "/";
    EXPECT_EQ(GetLayoutFolder(), program);
    EXPECT_EQ(GetDornaFolder(), program);
    EXPECT_EQ(GetPeltoFolder(), fs::path());
    ASSERT_TRUE(RegWriteString("LayoutFolder", ""));
    EXPECT_EQ(GetLayoutFolder(), program);

    // Settings are used as they are, with the separator added when missing.
    ASSERT_TRUE(RegWriteString("LayoutFolder", "/srv/layouts/"));
    ASSERT_TRUE(RegWriteString("DornaFolder", "/srv/dorna"));
    ASSERT_TRUE(RegWriteString("PeltoFolder", "/srv/pelto"));
    EXPECT_EQ(GetLayoutFolder(), fs::path("/srv/layouts/"));
    EXPECT_EQ(GetDornaFolder(), fs::path("/srv/dorna/"));
    EXPECT_EQ(GetPeltoFolder(), fs::path("/srv/pelto/"));
    EXPECT_EQ(LayoutFolderFile("Bugakari.txt"), fs::path("/srv/layouts/Bugakari.txt"));
}

TEST_F(ProgramFoldersTest, FileNamesInCp932BecomeNativePaths)
{
    EXPECT_EQ(ProgramFolderFile("業者.txt"_sj), dataFolder_ / Utf8(u8"業者.txt"));
    EXPECT_EQ(EstimTempDataPath(), dataFolder_ / "EstimTempData.txt");
    // A lone lead byte is not a complete CP932 character, so no path is built.
    EXPECT_EQ(ProgramFolderFile("\x83"), fs::path()); // not CP932: no path
    const auto layouts = root_ / Utf8(u8"レイアウト");
    ASSERT_TRUE(RegWriteString("LayoutFolder", layouts.string()));
    EXPECT_EQ(LayoutFolderFile("単位.txt"_sj), layouts / Utf8(u8"単位.txt"));
}

TEST_F(ProgramFoldersTest, ItemMasterPathTakesTheSpellingOnDisk)
{
    const auto layouts = root_ / "Layouts";
    fs::create_directories(layouts);
    std::ofstream(layouts / Utf8(u8"標準Master.qzItm")) << "x";
    // The setting says "layouts" but the disk holds "Layouts" and "標準Master", so the result takes
    // the folder's and the file's spelling from the disk.
    ASSERT_TRUE(RegWriteString("LayoutFolder", (root_ / "layouts").string()));
    EXPECT_EQ(ItemMasterPath("標準master"_sj), layouts / Utf8(u8"標準Master.qzItm"));
    // A master that does not exist comes back as given.
    EXPECT_EQ(ItemMasterPath("new"), root_ / "layouts" / "new.qzItm");
}
