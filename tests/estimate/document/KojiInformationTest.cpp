/*
 * Tests the estimate header record. Reset fills the defaults, and Write emits them as 28 fields,
 * each ending in a TAB. Parse reads such a line back, cutting texts to their field widths and
 * normalising numbers. Read accepts a file only when its first line is exactly the mark
 * "QzDat300", then parses the second line. HeaderTest gives each process its own temporary folder,
 * made in SetUp and removed in TearDown, so the file tests need no cleanup of their own. The tax
 * totals are checked both with and without a tax row in the estimate.
 */
#include "estimate/document/KojiInformation.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using sorvi::estimate::test::EstimateTest;

// Splits the line at each TAB and returns the text before each one, so "a\tb\t" gives {"a", "b"};
// any text after the last TAB is not returned, and the expectation fails the test for "a\tb".
std::vector<std::string> FieldsWithTrailingTab(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    std::size_t tab;
    while ((tab = line.find('\t', start)) != std::string::npos) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    EXPECT_EQ(start, line.size()) << "every field ends with a TAB";
    return fields;
}

class HeaderTest : public EstimateTest {
protected:
    void SetUp() override
    {
        EstimateTest::SetUp();
        // The process id in the name keeps test processes running at the same time from sharing or
        // removing each other's folder.
        folder_ = fs::temp_directory_path() / ("header_test_" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        EstimateTest::TearDown();
    }
    fs::path WriteFile(const std::string& name, const std::string& content)
    {
        const fs::path path = folder_ / name;
        // Binary mode writes the bytes unchanged, so the CR LF and LF line ends the tests choose
        // reach Read as written.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    fs::path folder_;
};

TEST_F(HeaderTest, ResetHeaderWritesTwentyEightFieldsEachWithATab)
{
    // Reset takes these two settings into the header; they come back as fields 18 and 19 ("1" and
    // "5") of the written line.
    SetSettings([](INFORM& r) {
        r.priorityMode = 1;
        r.taxRate = 5;
    });
    KojiInformation header;
    header.Reset();
    // Fields 16 and 17 are the cost and adjust rates as 80 and 100; field 20 is the -1 that
    // lastInputScreen holds after Reset.
    const std::vector<std::string> expected = {"",  "",   "",    "",  "",  "",   "0", "0", "0", "",  "",  "",  "", "",
                                               "0", "80", "100", "1", "5", "-1", "0", "0", "0", "0", "0", "0", "", ""};
    EXPECT_EQ(FieldsWithTrailingTab(header.Write()), expected);
}

TEST_F(HeaderTest, WriteThenParseGivesBackEveryField)
{
    KojiInformation h;
    h.Reset();
    std::strcpy(h.estimateNo, "E-0001");
    std::strcpy(h.projectName, "新築工事"_sj);
    std::strcpy(h.site, "site");
    std::strcpy(h.customer, "customer");
    std::strcpy(h.customer2, "c2");
    std::strcpy(h.honorific, "様"_sj);
    h.periodStart = {1, 4, 2026};
    h.periodEnd = {31, 12, 2026};
    h.submissionDate = {15, 3, 7};
    std::strcpy(h.paymentTerms, "pay");
    std::strcpy(h.notes[0], "n1");
    std::strcpy(h.notes[2], "n3");
    std::strcpy(h.personInCharge, "person");
    h.rowCount = 123;
    h.costRate = fixed(825000);
    h.adjustRate = fixed(1050000);
    h.priorityMode = 1;
    h.taxRate = 10;
    h.lastInputScreen = 7;
    h.submittedTotal = fixed(123456789012345);
    h.submittedTax = fixed(5);
    h.standardTotal = fixed(-7);
    h.standardTax = fixed(8);
    h.budgetTotal = fixed(9);
    h.budgetTax = fixed(10);
    std::strcpy(h.validity, "30 days");
    std::strcpy(h.estimateClass, "class");

    KojiInformation back;
    back.Reset();
    ASSERT_EQ(back.Parse(h.Write()), 1);
    // Comparing the two written lines checks every field at once, including the negative
    // standardTotal and the notes left empty.
    EXPECT_EQ(back.Write(), h.Write());
    EXPECT_EQ(back.periodEnd, h.periodEnd);
    EXPECT_STREQ(back.projectName, h.projectName);
}

TEST_F(HeaderTest, ParsedValuesAreNormalised)
{
    KojiInformation h;
    h.Reset();
    std::string line;
    for (int i = 1; i <= 28; ++i) {
        // Only fields 1, 2, 15, 18 and 19 get text; every other field stays empty between its
        // TABs.
        if (i == 1)
            line += std::string(20, 'N'); // estimateNo holds 10 bytes
        else if (i == 2)
            line += std::string(39, 'p') + "漢"_sj; // the character would end past 40 bytes
        else if (i == 15)
            line += "5.0";
        else if (i == 18)
            line += "2";
        else if (i == 19)
            line += "8.5";
        line += '\t';
    }
    h.Parse(line);
    EXPECT_EQ(std::string(h.estimateNo), std::string(10, 'N'));
    // The double-byte character would start at byte 40 and end past the field, so it is dropped
    // whole and the 39 single bytes remain.
    EXPECT_EQ(std::string(h.projectName), std::string(39, 'p'));
    // "5.0" reads as the whole number 5.
    EXPECT_EQ(h.rowCount, 5);
    // A priority mode of 2 is not kept; it reads as 0.
    EXPECT_EQ(h.priorityMode, 0);
    // The tax rate keeps the whole part of "8.5", giving 8.
    EXPECT_EQ(h.taxRate, 8);
}

TEST_F(HeaderTest, ReadRecognisesOnlyTheCurrentMark)
{
    KojiInformation h;
    // A CR LF after the mark is accepted, and an empty second line leaves every field empty, so
    // texts read as "" and numbers as 0.
    EXPECT_EQ(h.Read(WriteFile("empty_second.qzDat", "QzDat300\r\n\r\n0\t0\t0\n")), 1);
    EXPECT_STREQ(h.projectName, "");
    EXPECT_EQ(h.priorityMode, 0);
    EXPECT_EQ(h.lastInputScreen, 0); // an empty field reads as 0
    EXPECT_EQ(h.costRate, fixed(0));

    KojiInformation g;
    g.Reset();
    std::strcpy(g.projectName, "P");
    g.taxRate = 8;
    EXPECT_EQ(h.Read(WriteFile("lf.qzDat", std::string("QzDat300\n") + g.Write() + "\n")), 1);
    EXPECT_STREQ(h.projectName, "P");
    EXPECT_EQ(h.taxRate, 8);

    // A different digit, a different case, text after the mark, an empty file and another mark
    // each make Read return 0, clear the project name and set lastInputScreen to -1, whatever the
    // header held before.
    for (const char* first : {"QzDat301\n", "qzdat300\n", "QzDat300x\n", "", "Sorvi.Data"}) {
        std::strcpy(h.projectName, "stale");
        EXPECT_EQ(h.Read(WriteFile("other.qzDat", std::string(first) + g.Write() + "\n")), 0) << first;
        EXPECT_STREQ(h.projectName, "");
        EXPECT_EQ(h.lastInputScreen, -1);
    }
    // A file that does not exist also gives 0.
    EXPECT_EQ(h.Read(folder_ / "missing.qzDat"), 0);
}

TEST_F(HeaderTest, ReadLeavesTheCallersFilePositionedAtTheRows)
{
    const fs::path path = WriteFile("rows.qzDat", "QzDat300\nE1\tProject\t\n0\t0\t0\tRow\n");
    std::FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    KojiInformation h;
    // With the caller's FILE, Read consumes the mark and header lines only, so the caller's next
    // fgets returns the first row line.
    ASSERT_EQ(h.Read(path, file), 1);
    EXPECT_STREQ(h.projectName, "Project");
    char line[100];
    ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
    EXPECT_STREQ(line, "0\t0\t0\tRow\n");
    std::fclose(file);
}

TEST_F(HeaderTest, TotalsWithAndWithoutTax)
{
    KojiInformation h;
    h.Reset();
    h.budgetTotal = fixed(110000);
    h.budgetTax = fixed(10000);
    h.submittedTotal = fixed(220000);
    h.submittedTax = fixed(20000);
    // With a tax row, the stored totals already include tax: without-tax subtracts it (110000 -
    // 10000 = 100000), and with-tax is the stored total.
    h.SetHasTaxRow(1);
    EXPECT_EQ(h.BudgetTotalWithoutTax(), fixed(100000));
    EXPECT_EQ(h.BudgetTotalWithTax(), fixed(110000));
    EXPECT_EQ(h.SubmittedTotalWithoutTax(), fixed(200000));
    EXPECT_EQ(h.SubmittedTotalWithTax(), fixed(220000));
    // Without a tax row, the stored total counts as the amount without tax, and with-tax adds the
    // tax: 110000 + 10000 = 120000.
    h.SetHasTaxRow(0);
    EXPECT_EQ(h.BudgetTotalWithoutTax(), fixed(110000));
    EXPECT_EQ(h.BudgetTotalWithTax(), fixed(120000));
    EXPECT_EQ(h.ProfitAmount(), fixed(110000));
}

} // namespace
