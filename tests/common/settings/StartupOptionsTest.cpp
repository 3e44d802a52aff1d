/*
 * Checks how the ItemName1Len setting is read from the program's INI text and from a file. The
 * result is 100 when the setting is absent, empty, only inside a section, or when the file is
 * missing, too large or a folder. Otherwise it is the leading digits of the value, and never below
 * 0.
 */
#include "common/settings/StartupOptions.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

TEST(StartupOptions, ItemNameLengthComesFromTheIniPartBeforeTheFirstSection)
{
    // Each case gives INI text and the length expected from it.
    struct Case {
        const char* ini;
        int length;
    } const cases[] = {
        {"ItemName1Len=60\r\n", 60},
        {"; the print\r\nitemname1len= 40\r\n", 40}, // names ignore case, blanks after "=" skipped
        {"ItemName1Len=80chars\n", 80},              // the leading digits
        {"ItemName1Len=-5\n", 0},                    // never negative
        {"ItemName1Len=\nItemName1Len=30\n", 30},    // an empty value gives way to a later one
        {"ItemName1Len=\n", 100},
        {"[Print]\nItemName1Len=60\n", 100}, // only before the first section
        {"Other=1\n", 100},
        {"", 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorvi::settings::ItemName1LenFromIni(c.ini), c.length) << c.ini;
}

TEST(StartupOptions, ItemNameLengthOfAFileThatIsMissingOrTooLargeIsTheDefault)
{
    sorvi::test::TempFolder folder("sorvi-ini");
    EXPECT_EQ(sorvi::settings::ReadItemName1Len(folder / "Sorvimax.ini"), 100);
    sorvi::test::WriteWholeFile(folder / "Sorvimax.ini", "ItemName1Len=72\r\n");
    EXPECT_EQ(sorvi::settings::ReadItemName1Len(folder / "Sorvimax.ini"), 72);
    // The value is still at the start, but the file is now kMaxProgramIniSize + 17 bytes long,
    // which is over the limit, so the whole file is rejected and the default comes back.
    sorvi::test::WriteWholeFile(folder / "Sorvimax.ini",
                                "ItemName1Len=72\r\n" + std::string(sorvi::settings::kMaxProgramIniSize, ';'));
    EXPECT_EQ(sorvi::settings::ReadItemName1Len(folder / "Sorvimax.ini"), 100);
    // Passing a folder instead of a file also gives the default.
    EXPECT_EQ(sorvi::settings::ReadItemName1Len(folder.Path()), 100); // a folder
}
