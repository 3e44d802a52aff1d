/*
 * Checks a vendor master read from a comma-separated file of code and name, taken from the layout
 * folder or, when linkDorna is set, from the second folder's file. Load keeps at most 3000
 * entries, cuts codes to 6 bytes and names without splitting a double-byte character, and reloads
 * only when forced or when the file is newer, setting MastersChanged. Free functions such as
 * BunruiCodeIndex and CompareBunruiEntries reach the loaded master without being handed it. The
 * tests show that a reload keeps the old table in force until the new one is read whole, and that
 * readers on another thread find only whole entries.
 */
#include "common/containers/IndexIterator.h"
#include "estimate/masters/Bunrui.h"
#include "estimate/document/ProcessFlags.h"
#include "tests/support/CookieFile.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using sorvi::estimate::test::EstimateTest;

class VendorMasterTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // Folder names carry the process id so that concurrent test processes do not share
        // folders; TearDown removes them.
        layout = fs::temp_directory_path() / ("vendor_layout_" + std::to_string(getpid()));
        dorna = fs::temp_directory_path() / ("vendor_dorna_" + std::to_string(getpid()));
        fs::create_directories(layout);
        fs::create_directories(dorna);
    }
    void TearDown() override
    {
        fs::remove_all(layout);
        fs::remove_all(dorna);
        EstimateTest::TearDown();
    }
    void Write(const fs::path& folder, const fs::path& name, const std::string& content)
    {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    void WriteVendors(const std::string& content) { Write(layout, u8"業者.txt", content); }
    // Moves the file time forward so that a load without force sees a newer file.
    void Touch(const fs::path& file, int seconds)
    {
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(seconds));
    }
    fs::path layout;
    fs::path dorna;
    BUNRUI master;
};

TEST_F(VendorMasterTest, LoadReadsCodesAndNames)
{
    const std::string longName = std::string(27, 'n') + "名"_sj; // the character would end at byte 29
    // Each line probes one rule: a plain entry, a code over 6 bytes, an empty code, a quoted code
    // holding a comma, leading blanks with no name, a repeated code, and a name too long for its
    // cut.
    WriteVendors("1,First\r\n"
                 "ABCDEFG,Seven bytes\n"
                 ",no code\n"
                 "\"C,1\",Quoted\n"
                 "  X2\n"
                 "1,Duplicate\n"
                 "L," +
                 longName + "\n");
    MastersChanged = 0;
    master.Load(0, layout, dorna);
    EXPECT_EQ(MastersChanged.load(), 1);
    // Seven lines give six entries: only the empty-code line is skipped, and the repeated code "1"
    // stays as an entry of its own.
    ASSERT_EQ(master.Count(), 6);
    EXPECT_STREQ(master.Item(0).code, "1");
    EXPECT_STREQ(master.Item(0).name, "First");
    EXPECT_STREQ(master.Item(1).code, "ABCDEF");
    EXPECT_STREQ(master.Item(2).code, "C,1");
    EXPECT_STREQ(master.Item(2).name, "Quoted");
    EXPECT_STREQ(master.Item(3).code, "X2");
    EXPECT_STREQ(master.Item(3).name, "");
    EXPECT_EQ(std::string(master.Item(5).name), std::string(27, 'n'));
    EXPECT_EQ(master.LongestCode(), 6);
    // With "1" present twice, lookup finds the first, at 0; lookups match case, and an empty code
    // finds nothing.
    EXPECT_EQ(BunruiCodeIndex("1"), 0);
    EXPECT_EQ(BunruiCodeIndex("X2"), 3);
    EXPECT_EQ(BunruiCodeIndex("x2"), -1);
    EXPECT_EQ(BunruiCodeIndex(""), -1);
    EXPECT_EQ(master.IsValid(5), 1);
    EXPECT_EQ(master.IsValid(6), 0);
    EXPECT_EQ(master.IsValid(-1), 0);
    // An id out of range gives an empty entry rather than failing.
    EXPECT_STREQ(master.At(99).code, "");
}

TEST_F(VendorMasterTest, FormatAlignsAndCutsToTwentyTwoBytes)
{
    WriteVendors("1,Name\n22,Two\n333," + std::string(28, 'x') + "\n4," + std::string(18, 'y') + "漢"_sj + "\n");
    master.Load(1, layout, dorna);
    ASSERT_EQ(master.LongestCode(), 3);
    // Codes are right-aligned to LongestCode, 3 here, followed by a blank and the name, padded or
    // cut so the whole is 22 bytes: "  1 Name" is 8 bytes plus 14 blanks, and "333 " leaves room
    // for 18 of the 28 x.
    EXPECT_EQ(std::string(master.Format(0)), "  1 Name" + std::string(14, ' '));
    EXPECT_EQ(std::string(master.Format(2)), "333 " + std::string(18, 'x'));
    // An id of no vendor formats as 22 blanks.
    EXPECT_EQ(std::string(master.FormatForReport(-1)), std::string(22, ' '));
    // "  4 " + 18 bytes leaves no room for the double-byte character: a blank.
    EXPECT_EQ(std::string(master.Format(3)), "  4 " + std::string(17, 'y') + "y");
    EXPECT_EQ(std::strlen(master.Format(3)), 22u);
}

TEST_F(VendorMasterTest, ReloadOnlyWhenNewerOrForced)
{
    WriteVendors("A,One\n");
    master.Load(0, layout, dorna);
    ASSERT_EQ(master.Count(), 1);
    WriteVendors("A,One\nB,Two\n");
    const auto time = fs::last_write_time(layout / u8"業者.txt");
    // Setting the time an hour back makes the rewritten file older than the loaded one, so only
    // the forced load below sees two vendors.
    fs::last_write_time(layout / u8"業者.txt", time - std::chrono::hours(1));
    master.Load(0, layout, dorna);
    EXPECT_EQ(master.Count(), 1);
    master.Load(1, layout, dorna);
    EXPECT_EQ(master.Count(), 2);
    WriteVendors("A,One\nB,Two\nC,Three\n");
    Touch(layout / u8"業者.txt", 3600);
    master.Load(0, layout, dorna);
    EXPECT_EQ(master.Count(), 3);

    // A deleted file empties the master; every code is then unknown.
    fs::remove(layout / u8"業者.txt");
    master.Load(0, layout, dorna);
    EXPECT_EQ(master.Count(), 0);
    EXPECT_EQ(BunruiCodeIndex("A"), -1);
}

TEST_F(VendorMasterTest, DornaLinkReadsTheDornaFile)
{
    WriteVendors("L,Layout\n");
    Write(dorna, u8"Dorna業者.txt", "D1,Dorna\nD2,Dorna two\n");
    SetSettings([](INFORM& r) { r.linkDorna = 1; });
    master.Load(1, layout, dorna);
    // Only the second folder's file is read, so its two vendors are the whole master and the
    // layout file's L is not among them.
    EXPECT_EQ(master.Count(), 2);
    EXPECT_EQ(BunruiCodeIndex("D2"), 1);
}

TEST_F(VendorMasterTest, AtMostThreeThousandVendorsAndLongLinesSplit)
{
    std::string content;
    for (int i = 0; i < 3005; ++i)
        content += "V" + std::to_string(i) + ",n\n";
    WriteVendors(content);
    master.Load(1, layout, dorna);
    EXPECT_EQ(master.Count(), 3000);
    // The 3000 kept entries are V0 to V2999, so V3000 is unknown.
    EXPECT_EQ(BunruiCodeIndex("V3000"), -1);

    // A line longer than 999 bytes: the rest is read as the next line.
    WriteVendors("A," + std::string(997, 'z') + "LONG,tail\n");
    master.Load(1, layout, dorna);
    ASSERT_EQ(master.Count(), 2);
    EXPECT_STREQ(master.Item(1).code, "LONG");

    // A line with an empty code and an empty line give no entries, and LongestCode falls back to
    // 0.
    WriteVendors(",\n\n");
    master.Load(1, layout, dorna);
    EXPECT_EQ(master.Count(), 0);
    EXPECT_EQ(master.LongestCode(), 0);
}

TEST_F(VendorMasterTest, ReadersKeepTheirTableWhileTheMasterIsReloaded)
{
    WriteVendors("A,One\n");
    master.Load(1, layout, dorna);
    // The snapshot holds the table as it was, and it is checked after the reloads below.
    const auto taken = master.Snapshot();
    std::thread reloads([this] {
        for (int i = 0; i < 50; ++i) {
            master.Clear();
            master.Load(1, layout, dorna);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        const int id = BunruiCodeIndex("A");
        if (id >= 0) {
            // Between Clear and Load the entry may be empty, but a found id never shows another
            // vendor's code.
            EXPECT_TRUE(std::strcmp(master.Item(id).code, "A") == 0 || master.Item(id).code[0] == '\0');
        }
        (void)master.Format(0);
    }
    reloads.join();
    // The snapshot still holds the first table after 50 reloads.
    EXPECT_STREQ(taken->entries[0].name, "One");
    char code[7];
    // SetBunruiCode keeps 6 bytes of the code in a 7-byte buffer, leaving room for its terminator.
    SetBunruiCode(code, "12345678");
    EXPECT_STREQ(code, "123456");
}

TEST_F(VendorMasterTest, AReloadKeepsTheOldVendorsInForceUntilTheNewOnesAreRead)
{
    WriteVendors("A,One\nB,Two\n");
    master.Load(1, layout, dorna);
    ASSERT_EQ(master.Count(), 2);
    // What a document thread would find while the new file is being read.
    std::vector<int> counts;
    std::vector<int> found;
    // The callback runs during the read of this stream, at least once as asserted below, and
    // records what a lookup sees at that moment.
    const auto file = sorvi::test::OpenCookieFile("C,Three\nB,Two\nD,Four\n", std::string::npos, [&] {
        counts.push_back(master.Count());
        found.push_back(BunruiCodeIndex("B"));
    });
    ASSERT_NE(file, nullptr);
    master.Load(file.get(), fs::file_time_type::clock::now());
    ASSERT_FALSE(counts.empty());
    // Every sample shows the old two entries, with B at 1.
    EXPECT_EQ(counts, std::vector<int>(counts.size(), 2));
    EXPECT_EQ(found, std::vector<int>(found.size(), 1));
    EXPECT_EQ(master.Count(), 3);
    // B is at 1 in the new table too, now between C and D.
    EXPECT_EQ(BunruiCodeIndex("B"), 1);
}

TEST_F(VendorMasterTest, VendorIdsSortInMasterOrderWithIdsOfNoVendorLast)
{
    WriteVendors("C,Three\nA,One\nB,Two\n");
    master.Load(1, layout, dorna);
    const struct {
        int a, b, expected;
    } cases[] = {
        {0, 0, 0},   {0, 1, -1}, {2, 1, 1},   {0, 2, -1}, // by place in the file, not by code
        {2, -1, -1}, {-1, 0, 1}, {3, 1, 1},               // no vendor after every vendor
        {-1, -1, 0}, {-1, 3, 0}, {99, -5, 0},             // and equal to each other
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareBunruiEntries(&c.a, &c.b), c.expected) << c.a << " " << c.b;

    // A report's list of vendors with its no-vendor total, sorted, then
    // given back to the master's order.
    TIndexIterator list(16);
    for (int id : {2, -1, 0, 1})
        list.Append(id);
    list.Sort(CompareBunruiEntries);
    // Sorting puts the no-vendor id -1 after the three vendors.
    EXPECT_EQ(std::vector<int>(list.Items, list.Items + list.Used), (std::vector<int>{0, 1, 2, -1}));
    master.RebuildIndex(list);
    // RebuildIndex drops the no-vendor id.
    EXPECT_EQ(std::vector<int>(list.Items, list.Items + list.Used), (std::vector<int>{0, 1, 2}));
}

} // namespace
