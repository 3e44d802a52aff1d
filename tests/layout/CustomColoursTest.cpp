// The colour dialog's custom colours in "CColor.dat": sixteen colours
// written and read back, a damaged file read for its good lines, and a
// failed write that leaves the former file.
#include "layout/designer-core/CustomColours.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Gives slot i the value (i + 1) × 0x0F0E0D, kept to 24 bits. Slot 0 is 0x0F0E0D and slot 15 is
// 0xF0E0D0, which are the values the ColorA and ColorP lines are checked against.
CustomColours Sixteen()
{
    CustomColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<std::uint32_t>(0x0F0E0D * (i + 1)) & 0xFFFFFF;
    return colours;
}

TEST(CustomColours, SixteenColoursRoundTripThroughTheFile)
{
    sorvi::test::TempFolder folder("custom-colours");
    const std::filesystem::path file = folder.Path() / kCustomColourFile;
    const CustomColours colours = Sixteen();
    ASSERT_TRUE(SaveCustomColours(file, colours));
    const std::string text = sorvi::test::ReadWholeFile(file);
    // The first line holds slot 0 as "ColorA=", six upper-case hex digits and a bare LF.
    EXPECT_EQ(text.substr(0, 14), "ColorA=0F0E0D\n");
    EXPECT_NE(text.find("ColorP=F0E0D0\n"), std::string::npos);
    const CustomColourSlots read = LoadCustomColours(file);
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(read[i], colours[i]) << i;
    // No file: nothing read.
    const CustomColourSlots none = LoadCustomColours(folder.Path() / "missing.dat");
    // A file that does not exist gives slots with no value, not zeros.
    EXPECT_FALSE(none[0].has_value());
}

TEST(CustomColours, ADamagedFileGivesItsGoodLines)
{
    // Each bad line leaves its slot empty. A CRLF ending, lower-case hex digits and a last line
    // with no newline are still read. ColorQ names no slot, and the non-ASCII line is skipped.
    const CustomColourSlots read = ParseCustomColours("ColorA=ff00ff\r\n"
                                                      "ColorB=12345\n"   // five digits
                                                      "ColorQ=000000\n"  // no such colour
                                                      "ColorC=GG0000\n"  // not hex
                                                      "colorD=000000\n"  // another name
                                                      "ColorE=0000001\n" // seven digits
                                                      "\x82\xA0\n"
                                                      "ColorF=ABCDEF");
    EXPECT_EQ(read[0], 0xFF00FFu);
    EXPECT_EQ(read[5], 0xABCDEFu);
    // Slots 1 to 4 hold the rejected lines. Slots 6 and 15 were never written.
    for (const std::size_t bad : {1u, 2u, 3u, 4u, 6u, 15u})
        EXPECT_FALSE(read[bad].has_value()) << bad;
}

TEST(CustomColours, AFailedWriteLeavesTheFormerFile)
{
    sorvi::test::TempFolder folder("custom-colours-fail");
    const std::filesystem::path file = folder.Path() / kCustomColourFile;
    ASSERT_TRUE(SaveCustomColours(file, Sixteen()));
    const std::string before = sorvi::test::ReadWholeFile(file);
    {
        // Lowers the file-size limit only for this block, so the save inside it fails. The limit
        // is lifted when the block ends.
        const sorvi::test::FileWriteFailure failure;
        if (!failure.Installed())
            GTEST_SKIP() << "the file-size limit could not be set";
        EXPECT_FALSE(SaveCustomColours(file, CustomColours{}));
    }
    // After the failed save, the file still reads byte for byte as it did before.
    EXPECT_EQ(sorvi::test::ReadWholeFile(file), before);
}

} // namespace
