/*
 * Checks a table of up to 100 labour-rate columns kept in one tab-separated text file, each line
 * giving a short name, a long name and two unit prices. Load(force) reads the file only when
 * forced or when the file is newer than the copy already held, and sets MastersChanged when it
 * replaces the table. SetLines and Save take edited lines back to the file with CRLF endings. Each
 * test works in its own temporary folder through environment variables, so the file path and any
 * message boxes stay under the test's control.
 */
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/support/CookieFile.h"
#include "tests/support/FileWriteFailure.h"
#include "tests/support/TempFolder.h"
#include "estimate/masters/Bugakari.h"
#include "estimate/document/ProcessFlags.h"
#include "platform/Services.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using sorvi::estimate::test::EstimateTest;
using sorvi::test::ReadWholeFile;
using sorvi::test::WriteWholeFile;

class LabourRateColumnsTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        fs::create_directories(data);
        fs::create_directories(config);
    }
    fs::path File() const { return data / "Bugakari.txt"; }
    // Moves the file time forward so that a load without force sees a newer file.
    void Touch(int seconds)
    {
        fs::last_write_time(File(), fs::last_write_time(File()) + std::chrono::seconds(seconds));
    }

    sorvi::test::TempFolder folder{"sorvi-bugakari"};
    fs::path data = folder / "data";
    fs::path config = folder / "config";
    // Pointing SORVIMAX_HOME at data makes BUGAKARI::FilePath() resolve to data/Bugakari.txt, as
    // the first test checks, and XDG_CONFIG_HOME moves the configuration folder into the temporary
    // folder too.
    sorvi::test::ScopedEnv home{"SORVIMAX_HOME", data.c_str()};
    sorvi::test::ScopedEnv configHome{"XDG_CONFIG_HOME", config.c_str()};
    // Records message boxes instead of showing them, so tests can count them through
    // services.boxes.
    sorvi::platform::ScopedRecordingServices services;
    BUGAKARI table;
};

TEST_F(LabourRateColumnsTest, WithoutAFileEveryColumnHasItsDefaultNamesAndNoPrices)
{
    EXPECT_EQ(BUGAKARI::FilePath(), File());
    MastersChanged = 0;
    // With no file, a forced load returns 0 lines yet still counts as a change of the masters.
    EXPECT_EQ(table.Load(1), 0);
    EXPECT_EQ(MastersChanged, 1);
    // Default short names are exactly 6 bytes, with the column number right-aligned in three
    // places, and column 100 fills all three.
    EXPECT_STREQ(table.ShortName(0), " 歩  1"_sj);
    EXPECT_EQ(std::string(table.ShortName(0)).size(), 6u);
    EXPECT_STREQ(table.LongName(11), "歩掛り  12"_sj);
    EXPECT_STREQ(table.ShortName(99), " 歩100"_sj);
    EXPECT_EQ(table.BudgetUnitPrice(0), fixed(0));
    EXPECT_EQ(table.EstimateUnitPrice(99), fixed(0));
}

TEST_F(LabourRateColumnsTest, LoadKeepsLinesWholeAndReadsNamesAndPrices)
{
    // Line one has a short name over 6 bytes, a long name over 20 bytes, a decimal price and a
    // price of letters. Line two has empty names, a price with leading blanks and one in exponent
    // form. Line three ends in double-byte characters.
    WriteWholeFile(File(), std::string("ShortNam\tA long name of more than twenty bytes\t1500.5\tabc\r\n"
                                       "\t\t  -20\t3e2\n"
                                       "a") +
                               std::string("あいう"_sj) + "\n"); // a cut at 6 bytes would split う
    EXPECT_EQ(table.Load(0), 3);
    EXPECT_EQ(table.LineCount(), 3);
    EXPECT_STREQ(table.ShortName(0), "ShortN");
    EXPECT_STREQ(table.LongName(0), "A long name of more than twenty bytes");
    // Prices are held in units of 1/10000: 1500.5 becomes 15005000, -20 becomes -200000 and 3e2
    // (300) becomes 3000000.
    EXPECT_EQ(table.BudgetUnitPrice(0), fixed(15005000));
    EXPECT_EQ(table.EstimateUnitPrice(0), fixed(0)); // letters only
    EXPECT_STREQ(table.ShortName(1), " 歩  2"_sj);   // empty fields take the defaults
    EXPECT_STREQ(table.LongName(1), "歩掛り   2"_sj);
    EXPECT_EQ(table.BudgetUnitPrice(1), fixed(-200000));
    EXPECT_EQ(table.EstimateUnitPrice(1), fixed(3000000));
    // "a" plus two 2-byte characters is 5 bytes; the third character would end at byte 7, past the
    // 6-byte cut, so it is dropped and a blank pads the name to 6 bytes.
    EXPECT_EQ(std::string(table.ShortName(2)), "a" + std::string("あい"_sj) + " ");
    EXPECT_EQ(table.BudgetUnitPrice(3), fixed(0)); // no line

    // Not newer: the loaded copy stays; newer or forced: read again.
    WriteWholeFile(File(), "X\r\n");
    // Setting the time 100 seconds back makes the new file older than the loaded copy.
    fs::last_write_time(File(), fs::last_write_time(File()) - std::chrono::seconds(100));
    EXPECT_EQ(table.Load(0), 1);
    // Load(0) returns 1 here, yet LineCount shows that the three-line table is still the one in
    // force.
    EXPECT_EQ(table.LineCount(), 3);
    EXPECT_EQ(table.Load(1), 1);
    EXPECT_EQ(table.LineCount(), 1);
    WriteWholeFile(File(), "X\r\nY\r\n");
    Touch(300);
    EXPECT_EQ(table.Load(0), 2);
}

// A reload that fails in mid-file (a read error) is no reload: the columns
// read before stay in force with their names and prices, and the file is
// read again at the next reload, although it is not newer then.
TEST_F(LabourRateColumnsTest, AReloadThatFailsInMidFileKeepsTheColumnsItHad)
{
    WriteWholeFile(File(), "A\tLong A\t100\t200\r\nB\tLong B\t300\t400\r\n");
    ASSERT_EQ(table.Load(1), 2);
    const std::string newer = "X\tLong X\t1\t2\r\nY\tLong Y\t3\t4\r\nZ\tLong Z\t5\t6\r\n";
    WriteWholeFile(File(), newer);
    Touch(300);
    MastersChanged = 0;
    {
        sorvi::test::ScopedInputFileOpener failing(
            [&](const fs::path&) { return sorvi::test::OpenCookieFile(newer, 20); });
        EXPECT_EQ(table.Load(0), 0);
    }
    EXPECT_EQ(table.LineCount(), 2);
    EXPECT_STREQ(table.ShortName(1), "B");
    EXPECT_STREQ(table.LongName(1), "Long B");
    EXPECT_EQ(table.BudgetUnitPrice(1), fixed(3000000));
    EXPECT_EQ(table.EstimateUnitPrice(1), fixed(4000000));
    // A failed reload does not count as a change of the masters.
    EXPECT_EQ(MastersChanged, 0);

    EXPECT_EQ(table.Load(0), 3);
    EXPECT_STREQ(table.LongName(2), "Long Z");
    EXPECT_EQ(MastersChanged, 1);
}

TEST_F(LabourRateColumnsTest, OnlyTheFirstHundredLinesAreRead)
{
    std::string content;
    for (int i = 0; i < 150; ++i)
        content += "S" + std::to_string(i) + "\tL\t1\t2\r\n";
    // A line of 2500 bytes is read in pieces of 2000.
    content = std::string(2500, 'x') + "\n" + content;
    WriteWholeFile(File(), content);
    // The 150 short lines and the two pieces of the long line are capped at 100.
    EXPECT_EQ(table.Load(1), 100);
    TStringList lines;
    table.GetLines(&lines);
    ASSERT_EQ(lines.Count(), 100);
    EXPECT_EQ(lines[0], std::string(2000, 'x'));
    EXPECT_EQ(lines[1], std::string(500, 'x'));
    // The long line takes two of the 100 places, so only S0 to S97 follow and the last place holds
    // S97.
    EXPECT_EQ(lines[99], "S97\tL\t1\t2");
}

TEST_F(LabourRateColumnsTest, SetLinesMakesAHundredCutLinesAndSaveWritesThem)
{
    TStringList edited;
    edited.Add("ABCDEFGH\t" + std::string(25, 'n') + "\t12345678901234\t500\tignored");
    edited.Add("歩掛あ"_sj + std::string("\tLong"));
    EXPECT_EQ(table.SetLines(&edited), 1);
    TStringList lines;
    table.GetLines(&lines);
    ASSERT_EQ(lines.Count(), 100);
    // Fields are cut to 6, 20 and 10 bytes (ABCDEFGH to ABCDEF, 25 n to 20, 14 digits to 10), a
    // fifth field is dropped, and the fields are rejoined with tabs.
    EXPECT_EQ(lines[0], "ABCDEF\t" + std::string(20, 'n') + "\t1234567890\t500");
    EXPECT_EQ(lines[1], std::string("歩掛あ"_sj) + "\tLong\t\t"); // 6 bytes: three characters whole
    // Places past the edited lines are filled up to 100 with four empty fields.
    EXPECT_EQ(lines[99], "\t\t\t");

    EXPECT_EQ(table.Save(), 100);
    const std::string written = ReadWholeFile(File());
    EXPECT_EQ(written.substr(0, lines[0].size() + 2), lines[0] + "\r\n");
    // The size is the two edited lines, 98 empty lines of three tabs each, and a CRLF after each
    // of the 100 lines.
    EXPECT_EQ(written.size(), lines[0].size() + lines[1].size() + 98 * 3 + 100 * 2);
    BUGAKARI reread;
    EXPECT_EQ(reread.Load(1), 100);
    // The 10 kept digits 1234567890, in 1/10000 units, give 12345678900000.
    EXPECT_EQ(reread.BudgetUnitPrice(0), fixed(12345678900000LL));
    // A successful save shows no message box.
    EXPECT_EQ(services.boxes->Count(), 0u);
}

TEST_F(LabourRateColumnsTest, AFailedSaveReportsItAndLeavesTheOldFile)
{
    WriteWholeFile(File(), "old\r\n");
    TStringList edited;
    edited.Add("new");
    table.SetLines(&edited);
    {
        sorvi::test::FileWriteFailure failure;
        // FileWriteFailure makes writing fail only within this block, and Save then returns 0.
        EXPECT_EQ(table.Save(), 0);
    }
    EXPECT_EQ(ReadWholeFile(File()), "old\r\n");
    ASSERT_EQ(services.boxes->Count(), 1u);
    // The one message box names the file.
    EXPECT_NE(services.boxes->Shown()[0].text.find("Bugakari.txt"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename(), "Bugakari.txt"); // no temporary file left
    EXPECT_EQ(table.LineCount(), 100);                      // the edited table stays in memory
}

} // namespace
