/*
 * Tests the unit master loaded from a layout folder's unit file. Each line of the file becomes the
 * unit of its number, and a unit name holds at most four bytes. A load rereads the file only when
 * it is newer than the stored time, unless forced. Loads and clears swap in a new table and count
 * one change on MastersChanged. Readers take a snapshot of the table and keep it after later
 * swaps.
 */
#include "estimate/masters/Kubun.h"
#include "estimate/document/ProcessFlags.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/TempFolder.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class UnitMasterTest : public sorvi::estimate::test::EstimateTest {
protected:
    // Writes the unit file at the path KUBUN::UnitFile derives from the layout folder, so the
    // master reads these exact bytes.
    void WriteUnits(const std::string& content)
    {
        sorvi::test::WriteWholeFile(KUBUN::UnitFile(layout.Path()), content);
    }
    // Moves the file's modification time relative to its current value, so the master sees the
    // file as older or newer than the time it stored at its last load.
    void ShiftFileTime(std::chrono::seconds by)
    {
        const fs::path file = KUBUN::UnitFile(layout.Path());
        fs::last_write_time(file, fs::last_write_time(file) + by);
    }
    // Reads through a fresh snapshot, so each call sees the table the latest load or clear
    // installed.
    std::string Name(int index) const { return master.Snapshot()->Name(index); }

    sorvi::test::TempFolder layout{"unit_layout"};
    KUBUN master;
};

TEST_F(UnitMasterTest, EachLineIsTheUnitOfItsNumber)
{
    // "abc" fills three of the four name bytes, and the two-byte character that follows cannot fit
    // whole.
    const std::string split = "abc"_sj + std::string("\x8A\xBF"); // the character would end at byte 5
    WriteUnits("m\r\nm2\n\n" + split + "\n" + "個"_sj + "\nlonger\nx\x81\n");
    // Resetting the change counter lets the test check that one load raises it exactly once.
    MastersChanged = 0;
    master.Load(0, layout.Path());
    EXPECT_EQ(MastersChanged.load(), 1);
    EXPECT_EQ(Name(0), "m");
    EXPECT_EQ(Name(1), "m2");
    EXPECT_EQ(Name(2), ""); // an empty line leaves its unit empty
    // The lead byte that could not fit whole becomes a space, so the name keeps four bytes with no
    // split character.
    EXPECT_EQ(Name(3), "abc ");
    EXPECT_EQ(Name(4), "個"_sj);
    // "longer" is cut to its first four bytes.
    EXPECT_EQ(Name(5), "long");
    EXPECT_EQ(Name(6), "x"); // a damaged line keeps no lone lead byte
    EXPECT_EQ(Name(7), "");
    // Indexes outside 0 to 49 give an empty name rather than failing.
    EXPECT_EQ(Name(50), "");
    EXPECT_EQ(Name(-1), "");
}

TEST_F(UnitMasterTest, AtMostFiftyUnitsAndLongLinesSplit)
{
    std::string content;
    // Sixty lines are written, but only the first fifty become units.
    for (int i = 1; i <= 60; ++i)
        content += "u" + std::to_string(i) + "\n";
    WriteUnits(content);
    master.Load(1, layout.Path());
    EXPECT_EQ(Name(49), "u50");
    EXPECT_EQ(Name(0), "u1");

    // 99 bytes a read: the rest of a longer line is the next unit.
    WriteUnits(std::string(99, 'x') + "kg\nm\n");
    master.Load(1, layout.Path());
    // The line is 99 'x' bytes plus "kg", 101 bytes in all, so the first read takes only the x
    // run, and that name is then cut to four bytes.
    EXPECT_EQ(Name(0), "xxxx");
    EXPECT_EQ(Name(1), "kg");
    EXPECT_EQ(Name(2), "m");
}

TEST_F(UnitMasterTest, TextShowsTheNumberAndTheName)
{
    WriteUnits("m\n" + std::string("立米"_sj) + "\n");
    master.Load(1, layout.Path());
    const auto table = master.Snapshot();
    // Seven text bytes plus the terminator: a two-column right-aligned number, a space, and the
    // name padded to four bytes.
    char text[8];
    table->Text(0, text);
    EXPECT_EQ(std::string(text), " 1 m   ");
    table->Text(1, text);
    EXPECT_EQ(std::string(text), " 2 " + std::string("立米"_sj));
    // The unit at index 49 is numbered 50 and has an empty name, so its text shows only the
    // number.
    table->Text(49, text);
    EXPECT_EQ(std::string(text), "50     ");
    // Out-of-range indexes fill all seven columns with spaces.
    table->Text(-1, text);
    EXPECT_EQ(std::string(text), "       ");
    table->Text(50, text);
    EXPECT_EQ(std::string(text), "       ");

    // A default TanniIndex shows blanks, and setting Value to 0 reads unit 0 of the master that
    // Instance returns.
    TanniIndex unit;
    EXPECT_EQ(std::string(unit.Text()), "       ");
    unit.Value = 0;
    EXPECT_EQ(std::string(unit.Text()), " 1 m   ");
}

TEST_F(UnitMasterTest, ReloadOnlyWhenNewerOrForced)
{
    WriteUnits("m\n");
    master.Load(0, layout.Path());
    WriteUnits("kg\n");
    // The rewritten file is made an hour older than the stored time, so the unforced load keeps
    // "m" and only the forced load reads "kg".
    ShiftFileTime(-std::chrono::hours(1));
    master.Load(0, layout.Path());
    EXPECT_EQ(Name(0), "m");
    master.Load(1, layout.Path());
    EXPECT_EQ(Name(0), "kg");
    WriteUnits("t\n");
    // An hour newer than the stored time, so even the unforced load reads "t".
    ShiftFileTime(std::chrono::hours(1));
    master.Load(0, layout.Path());
    EXPECT_EQ(Name(0), "t");

    // A missing file empties the master but keeps the stored time: the same
    // file back again is not read without force.
    const std::string saved = sorvi::test::ReadWholeFile(KUBUN::UnitFile(layout.Path()));
    const auto time = fs::last_write_time(KUBUN::UnitFile(layout.Path()));
    fs::remove(KUBUN::UnitFile(layout.Path()));
    MastersChanged = 0;
    master.Load(0, layout.Path());
    EXPECT_EQ(MastersChanged.load(), 1);
    EXPECT_EQ(Name(0), "");
    WriteUnits(saved);
    fs::last_write_time(KUBUN::UnitFile(layout.Path()), time);
    master.Load(0, layout.Path());
    EXPECT_EQ(Name(0), "");
    master.Load(1, layout.Path());
    EXPECT_EQ(Name(0), "t");

    MastersChanged = 0;
    master.Clear();
    EXPECT_EQ(MastersChanged.load(), 1);
    EXPECT_EQ(Name(0), "");
}

TEST_F(UnitMasterTest, ReadersKeepTheTableTheyTook)
{
    WriteUnits("m\n");
    master.Load(1, layout.Path());
    const auto taken = master.Snapshot();
    // Clear installs a new empty table and does not empty the one the reader already holds.
    master.Clear();
    EXPECT_STREQ(taken->Name(0), "m");
    EXPECT_STREQ(master.Snapshot()->Name(0), "");
    // The fixture's master is the process-wide instance for as long as it lives.
    EXPECT_EQ(KUBUN::Instance(), &master);
}

} // namespace
