/*
 * Checks the version block's lookups on the program's own block built from the project constants,
 * on a block passed in, and on an empty block.
 */
#include "common/system/ExeFileVersion.h"

#include "sorvi/Version.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExeFileVersion, ProgramBlockCarriesTheProjectVersion)
{
    const TExeFileVersion version;
    EXPECT_EQ(version.GetValue("InternalName"), "Sorvimax");
    EXPECT_EQ(version.GetValue("ProductName"), "Sorvimax");
    EXPECT_EQ(version.GetValue("ProductVersion"), sorvi::version::kProductVersion);
    EXPECT_EQ(version.GetValue("FileVersion"), sorvi::version::kFileVersion);
    EXPECT_FALSE(version.GetValue("LegalCopyright").empty());
    // The version name is the InternalName, a point, and the major version number.
    EXPECT_EQ(version.GetVersionName(), "Sorvimax." + std::to_string(sorvi::version::kMajor));
}

TEST(ExeFileVersion, NamesMatchWithoutRegardToCaseAndMissingOnesAreEmpty)
{
    const sorvi::version::VersionEntry block[] = {{"FileVersion", "12.3.4.5"}, {"InternalName", "QzLayout"}};
    const TExeFileVersion version(block);
    EXPECT_EQ(version.GetValue("fileversion"), "12.3.4.5");
    EXPECT_EQ(version.GetValue("INTERNALNAME"), "QzLayout");
    EXPECT_EQ(version.GetValue("Comments"), "");
    // A prefix of a name does not match; the whole name must match.
    EXPECT_EQ(version.GetValue("FileVersio"), "");
    EXPECT_EQ(version.GetVersionName(), "QzLayout.12");
    // Lines gives each entry as Name=Value, in the order of the block.
    EXPECT_EQ(version.Lines(), (std::vector<std::string>{"FileVersion=12.3.4.5", "InternalName=QzLayout"}));
}

TEST(ExeFileVersion, WithoutABlockEverythingIsEmptyAndTheNameIsALonePoint)
{
    const TExeFileVersion version(std::span<const sorvi::version::VersionEntry>{});
    EXPECT_TRUE(version.Lines().empty());
    EXPECT_EQ(version.GetValue("ProductVersion"), "");
    // With no internal name and no version, only the separating point is left.
    EXPECT_EQ(version.GetVersionName(), ".");
}
