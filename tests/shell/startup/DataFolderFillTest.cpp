// The data folder made, filled with the shipped defaults and its picture
// read on a thread of its own while the program goes on starting.
#include "tests/shell/startup/StartupTestSupport.h"

#include "tests/support/TempFolder.h"
#include "shell/startup/DataFolderFill.h"
#include "shell/startup/ProgramPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

using sorvi::startup::DataFolderFill;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;

TEST(DataFolderFill, MakesTheDataFolderCopiesTheDefaultsBesideTheProgramAndReadsThePicture)
{
    sorvi::test::TempFolder install("sorvi-install");
    std::filesystem::create_directories(install / "defaults" / "layouts");
    std::filesystem::copy_file(std::filesystem::path(SORVI_SOURCE_DIR) / "fuzz/corpus/bitmap_decoder/24bit.bmp",
                               install / "defaults" / "Sorvimax.bmp");
    WriteWholeFile(install / "defaults" / "Sorvimax.ini", "ItemName1Len=100\r\n");
    WriteWholeFile(install / "defaults" / "layouts" / "cover.qzLay", "layout");
    sorvi::test::TempFolder home("sorvi-home");
    const std::filesystem::path data = home / "not" / "yet" / "there";
    const sorvi::test::ScopedEnv own("SORVIMAX_HOME", data.c_str());

    DataFolderFill fill(install / "sorvimax");
    EXPECT_EQ(fill.Wait(), data);
    EXPECT_EQ(fill.Copy().copied, 3);
    EXPECT_TRUE(fill.Copy().failed.empty());
    EXPECT_EQ(ReadWholeFile(data / "Sorvimax.ini"), "ItemName1Len=100\r\n");
    EXPECT_EQ(ReadWholeFile(data / "layouts" / "cover.qzLay"), "layout");
    // The picture as the copied file holds it.
    ASSERT_TRUE(fill.Picture());
    ASSERT_TRUE(*fill.Picture());
    const auto read = sorvi::startup::ReadProgramPicture();
    ASSERT_TRUE(read);
    EXPECT_EQ((*fill.Picture())->width, read->width);
    EXPECT_EQ((*fill.Picture())->rgba, read->rgba);
    // Handed over, it is the taker's alone: the last holder frees it.
    const auto taken = fill.TakePicture();
    EXPECT_FALSE(fill.Picture());
    ASSERT_TRUE(taken && *taken);
    EXPECT_EQ(taken.use_count(), 1);
    EXPECT_EQ((*taken)->rgba, read->rgba);
    // A second wait answers the same without copying again.
    EXPECT_EQ(fill.Wait(), data);
}

TEST(DataFolderFill, ADataFolderThatCannotBeMadeCopiesNothing)
{
    sorvi::test::TempFolder install("sorvi-install");
    std::filesystem::create_directories(install / "defaults");
    WriteWholeFile(install / "defaults" / "Sorvimax.ini", "ItemName1Len=100\r\n");
    sorvi::test::TempFolder home("sorvi-home");
    // A file where a folder of the data folder's path belongs.
    WriteWholeFile(home / "file", "not a folder");
    const sorvi::test::ScopedEnv own("SORVIMAX_HOME", (home / "file" / "Sorvimax").c_str());

    DataFolderFill fill(install / "sorvimax");
    EXPECT_TRUE(fill.Wait().empty());
    EXPECT_EQ(fill.Copy().copied, 0);
    EXPECT_TRUE(fill.Copy().failed.empty());
    // Nothing was read ahead: the splash reads the picture itself.
    EXPECT_FALSE(fill.Picture());
}
