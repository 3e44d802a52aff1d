// The small records of the start-up: switches, placements, recent files and
// version texts.
#include "tests/common/settings/SettingsTestEnvironment.h"
#include "shell/startup/Placement.h"
#include "shell/startup/RecentFiles.h"
#include "shell/startup/StartSwitch.h"
#include "shell/startup/VersionTexts.h"
#include "common/settings/Registry.h"

#include <gtest/gtest.h>

#include <limits>

#include <array>
#include <string>

using namespace sorvi::startup;

// A switch is exactly two characters: a slash or hyphen, then i or u in either case. Longer words,
// doubled letters, a backslash, a bare slash and the empty argument all parse as None.
TEST(StartSwitch, OnlyASlashOrHyphenAndOneLetterIsASwitch)
{
    struct Case {
        const char* argument;
        StartSwitch expected;
    } const cases[] = {
        {"/i", StartSwitch::Migrate},
        {"-I", StartSwitch::Migrate},
        {"/I", StartSwitch::Migrate},
        {"-u", StartSwitch::DeleteSettings},
        {"/U", StartSwitch::DeleteSettings},
        {"/x", StartSwitch::None},
        {"/ii", StartSwitch::None},
        {"-uninstall", StartSwitch::None},
        {"iu", StartSwitch::None},
        {"\\u", StartSwitch::None},
        {"/", StartSwitch::None},
        {"", StartSwitch::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseStartSwitch(c.argument), c.expected) << c.argument;
}

TEST(WindowPlacementRecord, WithoutOneTheWindowFillsTheScreenLessFiftyAndSmallScreensMaximise)
{
    // With no stored placement the window keeps 25 pixels on every side, so 1024 by 768 gives 974
    // by 718. The 1024-wide screen starts maximised and the 1280-wide one does not.
    EXPECT_EQ(StartGeometryFor(std::nullopt, 1024, 768), (StartGeometry{25, 25, 974, 718, true}));
    EXPECT_EQ(StartGeometryFor(std::nullopt, 1280, 1024), (StartGeometry{25, 25, 1230, 974, false}));

    // The stored record holds corners, so the size is derived: 840 - 40 gives width 800 and 630 -
    // 30 gives height 600. Only the maximised show state sets the last field; a minimised one
    // starts normal.
    WindowPlacement stored;
    stored.left = 40;
    stored.top = 30;
    stored.right = 840;
    stored.bottom = 630;
    stored.showState = WindowPlacement::kShowMinimised;
    EXPECT_EQ(StartGeometryFor(stored, 1024, 768), (StartGeometry{40, 30, 800, 600, false}));
    stored.showState = WindowPlacement::kShowMaximised;
    EXPECT_EQ(StartGeometryFor(stored, 1024, 768), (StartGeometry{40, 30, 800, 600, true}));
}

TEST(WindowPlacementRecord, AWindowIsMovedIntoItsAreaAndShrunkOnlyWhereItIsLarger)
{
    // WindowRect reads as left, top, width and height, so the area spans x 100 to 900 and y 50 to
    // 650.
    const WindowRect area{100, 50, 800, 600};
    struct Case {
        WindowRect rect;
        WindowRect fitted;
        const char* what;
    };
    // For example, {700, 500, 400, 300} crosses the right and bottom edges and moves to 900 - 400
    // = 500 and 650 - 300 = 350, keeping its size. Only a dimension larger than the area shrinks
    // to it.
    const Case cases[] = {
        {{150, 60, 400, 300}, {150, 60, 400, 300}, "inside"},
        {{700, 500, 400, 300}, {500, 350, 400, 300}, "over the right and bottom edges"},
        {{-300, 0, 400, 300}, {100, 50, 400, 300}, "left of and above the area"},
        {{300, 100, 1000, 300}, {100, 100, 800, 300}, "wider than the area"},
        {{0, 0, 1200, 900}, {100, 50, 800, 600}, "larger both ways"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitInside(c.rect, area), c.fitted) << c.what;
}

TEST(WindowPlacementRecord, HostileStoredValuesStillGiveAWindowWhollyInsideTheArea)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const WindowRect area{0, 0, 1280, 1024};
    const WindowRect fresh{25, 25, 1230, 974};
    struct Case {
        std::int32_t left, top, right, bottom;
        WindowRect started; // the main window: StartGeometryFor, then FitInside
        WindowRect fitted;  // the rectangle straight into FitStoredInside
        const char* what;
    };
    // "Far off every screen" lands at the far corner, 1280 - 800 = 480 and 1024 - 600 = 424.
    // Corners the wrong way round, or a zero size, fall back to the fresh 25-pixel geometry at
    // start, while FitStoredInside gives the whole area.
    const Case cases[] = {
        {40, 30, 840, 630, {40, 30, 800, 600}, {40, 30, 800, 600}, "ordinary"},
        {30000, 30000, 30800, 30600, {480, 424, 800, 600}, {480, 424, 800, 600}, "far off every screen"},
        {-129, 0, kMax, 700, {0, 0, 1280, 700}, {0, 0, 1280, 700}, "right at the largest int"},
        {kMin, kMin, kMax, kMax, area, area, "the widest corners"},
        {kMax, kMax, kMin, kMin, fresh, area, "corners the wrong way round"},
        {500, 500, 500, 500, fresh, area, "no area"},
        {kMax - 10, 0, kMax, 100, {1270, 0, 10, 100}, {1270, 0, 10, 100}, "at the far end"},
        {kMin, 0, kMin + 10, 100, {0, 0, 10, 100}, {0, 0, 10, 100}, "at the near end"},
    };
    for (const Case& c : cases) {
        WindowPlacement stored;
        stored.left = c.left;
        stored.top = c.top;
        stored.right = c.right;
        stored.bottom = c.bottom;
        const StartGeometry g = StartGeometryFor(stored, 1280, 1024);
        EXPECT_EQ(FitInside({g.left, g.top, g.width, g.height}, area), c.started) << c.what;
        // The differences are taken in 64 bits because a right corner of kMax less a left of -129
        // cannot be held in an int.
        EXPECT_EQ(FitStoredInside(c.left, c.top, std::int64_t{c.right} - c.left, std::int64_t{c.bottom} - c.top, area),
                  c.fitted)
            << c.what;
    }
    // Sizes of any sign, straight into the fit.
    EXPECT_EQ(FitInside({kMax, kMax, kMin, kMin}, area), area);
    // A size of kMax shrinks to the area, and its kMin origin is moved to 0.
    EXPECT_EQ(FitInside({kMin, kMin, kMax, kMax}, area), area);
    // A left edge of kMax is placed at 1280 - 100 = 1180 without adding the width to kMax.
    EXPECT_EQ(FitInside({kMax, 10, 100, 100}, area), (WindowRect{1180, 10, 100, 100}));
    // A centre that would pass kMax stays at kMax instead of wrapping.
    EXPECT_EQ(StoredCentre(kMax, kMax, kMax, kMax), (std::pair{kMax, kMax}));
    // kMin plus half of the 64-bit width (4294967295 / 2 = 2147483647) gives -1. The top 0 plus
    // half of 10 gives 5.
    EXPECT_EQ(StoredCentre(kMin, 0, std::int64_t{kMax} - kMin, 10), (std::pair{-1, 5}));
}

TEST(WindowPlacementRecord, IsFortyFourBytesOfLittleEndianFieldsAndOtherSizesAreRefused)
{
    WindowPlacement p;
    p.showState = WindowPlacement::kShowMaximised;
    p.left = 10;
    p.top = -20;
    p.right = 0x1234;
    p.bottom = 300;
    const std::string bytes = p.ToBytes();
    ASSERT_EQ(bytes.size(), 44u);
    // The first field is the record's own length of 44, and the third is the show state set above.
    // The four corners start at byte 28 as little-endian 32-bit values: -20 appears as EC FF FF FF
    // and 300 as 2C 01.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x2C\0\0\0\0\0\0\0\x03\0\0\0", 12));
    EXPECT_EQ(bytes.substr(28, 16), std::string("\x0A\0\0\0\xEC\xFF\xFF\xFF\x34\x12\0\0\x2C\x01\0\0", 16));
    EXPECT_EQ(WindowPlacement::FromBytes(bytes), p);
    // Exactly 44 bytes are accepted, so both a record one field short and one with a trailing byte
    // are refused.
    EXPECT_FALSE(WindowPlacement::FromBytes(bytes.substr(0, 40)));
    EXPECT_FALSE(WindowPlacement::FromBytes(bytes + '\0'));
}

TEST(ToolBarPlacementRecord, IsSixIntegersInTheirOrder)
{
    const ToolBarPlacement docked{1, 0, 10, 20, 300, 28};
    // There are six 32-bit little-endian values in construction order, 24 bytes in all.
    const std::array<unsigned char, 24> expected = {0x01, 0, 0, 0, 0,    0,    0, 0, 0x0A, 0, 0, 0,
                                                    0x14, 0, 0, 0, 0x2C, 0x01, 0, 0, 0x1C, 0, 0, 0};
    EXPECT_EQ(docked.ToBytes(), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(ToolBarPlacement::FromBytes(docked.ToBytes()), docked);
}

class PlacementSettings : public sorvi::test::SettingsTestEnvironment {};

TEST_F(PlacementSettings, AStoredValueOfAnotherSizeReadsAsNone)
{
    const ToolBarPlacement floating{1, 1, 100, 200, 150, 60};
    ASSERT_TRUE(SaveToolBarPlacement("ToolBar2", floating));
    EXPECT_EQ(LoadToolBarPlacement("ToolBar2"), floating);
    EXPECT_FALSE(LoadToolBarPlacement("ToolBar1"));
    // A 20-byte value under the right name is not a toolbar record, so it loads as nothing, just
    // as a missing one does.
    const std::string twenty(20, '\x01');
    ASSERT_TRUE(RegWriteBinary("ToolBar1", twenty.data(), twenty.size()));
    EXPECT_FALSE(LoadToolBarPlacement("ToolBar1"));

    WindowPlacement window;
    window.right = 500;
    ASSERT_TRUE(SaveWindowPlacement("QzMainFrame", window));
    EXPECT_EQ(LoadWindowPlacement("QzMainFrame"), window);
    std::string raw(44, '\0');
    // The window record lives under its name with "Placement" appended, as the full 44 bytes.
    EXPECT_TRUE(RegReadBinary("QzMainFramePlacement", raw.data(), raw.size()));
}

TEST_F(PlacementSettings, RecentFilesStopAtTheFirstEmptyValueAndAtMostEightAreKept)
{
    // The number is right-aligned in two characters, so 1 gets two spaces and 10 one.
    EXPECT_EQ(RecentFileValueName(1), "OpendFileName  1");
    EXPECT_EQ(RecentFileValueName(10), "OpendFileName 10");

    RegWriteString("OpendFileName  1", "/a.qzDat");
    RegWriteString("OpendFileName  2", "/b.qzDat");
    RegWriteString("OpendFileName  4", "/d.qzDat"); // behind the empty third
    EXPECT_EQ(ReadRecentFiles(), (std::vector<std::string>{"/a.qzDat", "/b.qzDat"}));

    std::vector<std::string> ten;
    for (int i = 1; i <= 10; ++i)
        ten.push_back("/f" + std::to_string(i));
    WriteRecentFiles(ten);
    EXPECT_EQ(RegReadString("OpendFileName  8"), "/f8");
    EXPECT_EQ(RegReadString("OpendFileName  9"), "");
    // Writing keeps the first eight and leaves the ninth value empty. A ninth written afterwards
    // is still not read, because reading stops at eight.
    EXPECT_EQ(ReadRecentFiles(), std::vector<std::string>(ten.begin(), ten.begin() + 8));
    RegWriteString("OpendFileName  9", "/f9");
    EXPECT_EQ(ReadRecentFiles().size(), 8u);
}

TEST(VersionTexts, ComeFromTheBlockOrKeepTheDesignCaptions)
{
    const sorvi::version::VersionEntry block[] = {
        {"ProductName", "Sorvimax"}, {"ProductVersion", "3.52"}, {"LegalCopyright", "Copyright (C) Ranvik"}};
    const TExeFileVersion version(block);
    // The version line is "Version." plus ProductVersion, three spaces and the build date in
    // parentheses.
    EXPECT_EQ(MakeVersionDialogTexts(version, "May 30 2007"),
              (VersionDialogTexts{"Sorvimax", "Version.3.52   (May 30 2007)", "Copyright (C) Ranvik"}));
    EXPECT_EQ(SplashText(version), "Copyright (C) Ranvik");

    const TExeFileVersion none(std::span<const sorvi::version::VersionEntry>{});
    // With an empty version block, the three dialog texts stay as the dialog's design captions.
    EXPECT_EQ(MakeVersionDialogTexts(none, "May 30 2007"),
              (VersionDialogTexts{"Sorvimax version 3.50", "Version", "StaticTextCompany"}));
    EXPECT_EQ(BuildDate().size(), 11u); // "Mmm dd yyyy"
}
