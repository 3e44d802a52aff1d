/*
 * Tests the estimate row KojiEstim_Tag and its tab-separated line, written by FormatLine and read
 * by ParseLine: 33 base fields followed by the labour columns. Numbers are fixed-point with four
 * decimals, rounded on reading and written without trailing zeros. Texts are cut to their field
 * without splitting a double-byte character. Further tests cover the rate and amount derivations
 * between the budget, standard and submitted sets, and the labour amounts and side values, which a
 * row stores only while one of them is not 0.
 */
#include "estimate/document/BugakariArray.h"
#include "common/containers/Allocation.h"
#include "estimate/document/KojiEstimTag.h"
#include "tests/estimate/EstimateTestSupport.h"
#include "tests/estimate/EstimateTreeBuilder.h"
#include "common/text/SjisLiteral.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using sorvi::estimate::test::EstimateTest;

// Splits at every tab and keeps empty fields, so a trailing tab would give an empty last field and
// a line without tabs gives one field.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

using sorvi::estimate::test::Yen;

class RowTest : public EstimateTest {};

TEST_F(RowTest, ClearedRowFormatsAsThirtyEightFields)
{
    KojiEstim_Tag row;
    const std::string line = row.FormatLine();
    ASSERT_FALSE(line.empty());
    // The 38 fields are the 33 base fields plus the labour columns of this fixture, and the 80 in
    // field 10 is the cost rate of a cleared row.
    EXPECT_NE(line.back(), '\t');
    const std::vector<std::string> expected = {"0", "0",   "0", "",  "",  "",  "",  "0", "0", "0", "80", "0", "0",
                                               "0", "100", "0", "0", "0", "0", "0", "",  "",  "",  "",   "0", "0",
                                               "0", "0",   "0", "0", "0", "0", "0", "0", "0", "0", "0",  "0"};
    EXPECT_EQ(SplitTabs(line), expected);
}

TEST_F(RowTest, EveryWrittenFieldSurvivesFormatThenParse)
{
    KojiEstim_Tag row;
    row.level = 3;
    row.childCount = 2;
    row.kind = RowExpense;
    row.name.SetCut("配管工事"_sj);
    row.name2.SetCut("B2");
    row.remark.SetCut("remark");
    std::strcpy(row.unit, "式"_sj);
    fixed v(1);
    for (fixed* f : {&row.budgetQuantity, &row.budgetUnitPrice, &row.budgetAmount, &row.costRate, &row.standardQuantity,
                     &row.standardUnitPrice, &row.standardAmount, &row.adjustRate, &row.submittedQuantity,
                     &row.submittedUnitPrice, &row.submittedAmount, &row.breakdownQuantity}) {
        *f = v * 12345 - fixed(7);
        // Values alternate in sign and triple (raw 12338, -37042, 111098 and so on), so no two
        // numeric fields share a value.
        v = -v * 3;
    }
    row.SetAuxValue(v * 12345 - fixed(7));
    row.budgetAmount = fixed(INT64_MIN);
    row.standardAmount = fixed(INT64_MAX);
    row.isBreakdownSheet = 1;
    row.itemPathCode.SetCut("A-01-23");
    std::strcpy(row.itemCode, "1234567");
    std::strcpy(row.bunruiCode, "V01");
    std::strcpy(row.dnKoshuCode, "K0001");
    for (int e = 0; e < 4; ++e) {
        row.elementQuantity[e] = fixed(10000 * e + 5);
        row.SetElementUnitPrice(e, fixed(-2500 * e));
    }
    for (int c = 0; c < KojiEstim_Tag::LabourColumns(); ++c)
        row.LabourAmountsToWrite()[c] = fixed(1000 * c + 1);

    KojiEstim_Tag back;
    back.marked = 1;
    back.parentId = 7;
    back.savedSequence = 42;
    // Parsing resets parentId to -1 and marked to 0 and sets inUse, but leaves savedSequence
    // alone. The trailing CR LF does not end up in the last field.
    ASSERT_EQ(back.ParseLine(row.FormatLine() + "\r\n"), 1);
    EXPECT_EQ(back.FormatLine(), row.FormatLine());
    EXPECT_EQ(back.budgetAmount, fixed(INT64_MIN));
    EXPECT_EQ(back.standardAmount, fixed(INT64_MAX));
    EXPECT_STREQ(back.name, row.name);
    EXPECT_STREQ(back.unit, row.unit);
    EXPECT_EQ(back.parentId, -1);
    EXPECT_EQ(back.inUse, 1);
    EXPECT_EQ(back.marked, 0);
    EXPECT_EQ(back.savedSequence, 42);
    EXPECT_EQ(back.labourAmounts[4], fixed(4001));
}

TEST_F(RowTest, ParseLineRejectsNonDigitAndFillsMissingColumns)
{
    KojiEstim_Tag row;
    row.name.SetCut("keep");
    // A line whose first field is not a number is refused, as is an empty one, and the row stays
    // untouched.
    EXPECT_EQ(row.ParseLine("ItemName\tX"), 0);
    EXPECT_EQ(row.ParseLine(""), 0);
    EXPECT_STREQ(row.name, "keep");

    row.budgetQuantity = fixed(5);
    row.LabourAmountsToWrite()[0] = fixed(9);
    // Fields missing from a short line are reset, not kept. The budget quantity, the cost rate
    // (not given its 80 here) and the labour amounts all read 0.
    ASSERT_EQ(row.ParseLine("3\t0\t0\tName"), 1);
    EXPECT_EQ(row.level, 3);
    EXPECT_EQ(row.kind, 0);
    EXPECT_STREQ(row.name, "Name");
    EXPECT_STREQ(row.name2, "");
    EXPECT_EQ(row.budgetQuantity, fixed(0));
    EXPECT_EQ(row.costRate, fixed(0));
    EXPECT_EQ(row.labourAmounts[0], fixed(0));
}

TEST_F(RowTest, LongTextsAreCutToTheirFieldWithoutSplittingACharacter)
{
    KojiEstim_Tag row;
    ASSERT_EQ(row.ParseLine("0\t0\t0\t" + std::string(70, 'x')), 1);
    EXPECT_EQ(std::string(row.name), std::string(60, 'x'));

    // 59 ASCII bytes then a double-byte character: the cut at 60 would split
    // it, so the character is left out.
    const std::string name = std::string(59, 'a') + "漢字"_sj;
    // The unit field holds 7 bytes, and the fourth double-byte character would end at byte 8, so
    // only three characters are kept.
    ASSERT_EQ(row.ParseLine("0\t0\t0\t" + name + "\t\t\t" + "単位です"_sj), 1);
    EXPECT_EQ(std::string(row.name), std::string(59, 'a'));
    EXPECT_EQ(std::string(row.unit), std::string("単位で"_sj)); // 6 of 7 bytes
}

// Every text column of the row line, by its 0-based place in the line, and
// the most bytes the file holds there: a text of that length comes back
// whole, one byte more is cut to it, and the line written keeps it so.
TEST_F(RowTest, EveryTextColumnKeepsItsLimitAndCutsOneByteMore)
{
    struct Column {
        std::size_t index;
        std::size_t limit;
    };
    const Column columns[] = {{3, 60}, {4, 60}, {5, 30}, {6, 7}, {20, 31}, {21, 7}, {22, 6}, {23, 8}};
    for (const Column& column : columns) {
        for (const std::size_t length : {column.limit, column.limit + 1}) {
            // All 33 base fields start as 0, and every text column is emptied so that only the one
            // under test carries text.
            std::vector<std::string> fields(33, "0");
            for (const Column& text : columns)
                fields[text.index] = "";
            // Digits and letters in turn, so that a cut at the wrong byte
            // shows in the text.
            std::string text;
            for (std::size_t k = 0; k < length; ++k)
                text +=
                    static_cast<char>(k % 2 == 0 ? '0' + static_cast<char>(k % 10) : 'a' + static_cast<char>(k % 26));
            fields[column.index] = text;
            std::string line;
            for (const std::string& field : fields)
                line += (line.empty() ? "" : "\t") + field;
            KojiEstim_Tag row;
            ASSERT_EQ(row.ParseLine(line), 1) << column.index;
            const std::vector<std::string> written = SplitTabs(row.FormatLine());
            ASSERT_GT(written.size(), column.index);
            // Both the limit and one byte over must write back exactly the first limit bytes, with
            // every other text column still empty.
            EXPECT_EQ(written[column.index], text.substr(0, column.limit))
                << "column " << column.index << ", " << length << " bytes";
            for (const Column& other : columns) {
                if (other.index != column.index) {
                    EXPECT_EQ(written[other.index], "") << "column " << other.index;
                }
            }
        }
    }
}

TEST_F(RowTest, NumbersAreReadRoundedAndWrittenShortest)
{
    KojiEstim_Tag row;
    ASSERT_EQ(row.ParseLine("0\t0\t0\t\t\t\t\t1234.5\t-0.25\t0.00005\t12.00"), 1);
    // With four decimals, 1234.5 is raw 12345000 and 0.00005 rounds up to raw 1, which is written
    // back as 0.0001, while 12.00 is written as 12.
    EXPECT_EQ(row.budgetQuantity, fixed(12345000));
    EXPECT_EQ(row.budgetUnitPrice, fixed(-2500));
    EXPECT_EQ(row.budgetAmount, fixed(1));
    EXPECT_EQ(row.costRate, fixed(120000));
    const auto fields = SplitTabs(row.FormatLine());
    EXPECT_EQ(fields[7], "1234.5");
    EXPECT_EQ(fields[8], "-0.25");
    EXPECT_EQ(fields[9], "0.0001");
    EXPECT_EQ(fields[10], "12");
}

TEST_F(RowTest, NumbersAtTheEndsOfTheirRangeAreReadAndWrittenExactly)
{
    constexpr std::int64_t kMax = INT64_MAX;
    constexpr std::int64_t kMin = INT64_MIN;
    struct Case {
        const char* field;
        std::int64_t raw;
        const char* written;
    };
    // 13 whole digits leave room for rounding .45678 to .4568, and a value past the raw range
    // saturates at INT64_MAX or INT64_MIN. Leading zeros, blanks, a plus sign and a missing whole
    // part are accepted, and reading stops at the first other character. -0.00005 rounds away from
    // 0 to raw -1 and 0.000049 becomes 0, while a lone minus or a leading letter reads as 0.
    const Case cases[] = {
        {"1234567890123.45678", 12345678901234568, "1234567890123.4568"}, // 13 whole digits
        {"-1234567890123.45678", -12345678901234568, "-1234567890123.4568"},
        {"9999999999999.99999", 100000000000000000, "10000000000000"},
        {"99999999999999.99999", 1000000000000000000, "100000000000000"}, // 14 whole digits
        {"922337203685477.5807", kMax, "922337203685477.5807"},
        {"922337203685477.5808", kMax, "922337203685477.5807"},
        {"-922337203685477.5808", kMin, "-922337203685477.5808"},
        {"-99999999999999999999999999999999999999", kMin, "-922337203685477.5808"},
        {"000000000000000000000012.5", 125000, "12.5"},
        {"-0.00005", -1, "-0.0001"},
        {"0.000049", 0, "0"},
        {"0.001", 10, "0.001"},
        {"  +12.5x", 125000, "12.5"},
        {".5", 5000, "0.5"},
        {"-", 0, "0"},
        {"x1", 0, "0"},
    };
    for (const Case& c : cases) {
        KojiEstim_Tag row;
        ASSERT_EQ(row.ParseLine(std::string("0\t0\t0\t\t\t\t\t") + c.field), 1);
        EXPECT_EQ(row.budgetQuantity.Raw(), c.raw) << c.field;
        EXPECT_EQ(SplitTabs(row.FormatLine())[7], c.written) << c.field;
    }
}

TEST_F(RowTest, FewerLabourColumnsLeaveTheRestZeroAndExtraAreIgnored)
{
    KojiEstim_Tag row;
    std::string line = "0\t0\t0";
    // These are the 33 base fields, so the 7 and 8 that follow go to labour columns 0 and 1 as raw
    // 70000 and 80000.
    for (int i = 3; i < 33; ++i)
        line += "\t0";
    ASSERT_EQ(row.ParseLine(line + "\t7\t8"), 1);
    EXPECT_EQ(row.labourAmounts[0], fixed(70000));
    EXPECT_EQ(row.labourAmounts[1], fixed(80000));
    EXPECT_EQ(row.labourAmounts[2], fixed(0));
    // Values beyond the last labour column are dropped, and the line written back still has 38
    // fields.
    ASSERT_EQ(row.ParseLine(line + "\t1\t2\t3\t4\t5\t6\t7"), 1);
    EXPECT_EQ(row.labourAmounts[4], fixed(50000));
    EXPECT_EQ(SplitTabs(row.FormatLine()).size(), 38u);
}

TEST_F(RowTest, ExpenseRowKindsAndRates)
{
    KojiEstim_Tag row;
    row.kind = RowExpense;
    // In an expense row, B and a digit in either case is kind 8 and picks column digit minus 1, so
    // B3 gives 2. B0, B6 and Bx give -1. A percentage or plain number is kind 7: 10% and 0.1 both
    // give raw 1000, and a bare 10 gives raw 100000.
    struct Case {
        const char* name2;
        int kind;
        int column;
        fixed rate;
    } cases[] = {
        {"B3", 8, 2, fixed(0)},       {"B6", -1, -1, fixed(0)},  {"b2", 8, 1, fixed(0)},
        {"10%", 7, -1, fixed(1000)},  {"Bx", -1, -1, fixed(0)},  {"0.1", 7, -1, fixed(1000)},
        {"10", 7, -1, fixed(100000)}, {"5%", 7, -1, fixed(500)}, {"0.05", 7, -1, fixed(500)},
        {"B0", -1, -1, fixed(0)},     {"", -1, -1, fixed(0)},
    };
    for (const Case& c : cases) {
        row.name2.SetCut(c.name2);
        EXPECT_EQ(row.ExpenseRowKind(), c.kind) << c.name2;
        EXPECT_EQ(row.LabourColumn(), c.column) << c.name2;
        EXPECT_EQ(row.ExpenseRate(), c.rate) << c.name2;
    }
    // SetLabourColumn writes B and the column plus 1. A row that is not an expense row gives -1
    // and rate 0 whatever its name2.
    row.SetLabourColumn(3);
    EXPECT_STREQ(row.name2, "B4");
    row.kind = RowItem;
    EXPECT_EQ(row.ExpenseRowKind(), -1);
    EXPECT_EQ(row.LabourColumn(), -1);
    row.name2.SetCut("10");
    EXPECT_EQ(row.ExpenseRate(), fixed(0));
}

TEST_F(RowTest, LumpSumLooksForTheWholeCharacter)
{
    KojiEstim_Tag row;
    std::strcpy(row.unit, "一式"_sj);
    EXPECT_EQ(row.IsLumpSum(), 1);
    std::strcpy(row.unit, "m");
    EXPECT_EQ(row.IsLumpSum(), 0);
    // A character whose second byte equals the first byte of the searched
    // character must not match across the boundary.
    const char* shiki = "式"_sj;
    char unit[8] = {'\x81', shiki[0], shiki[1], 0};
    std::strcpy(row.unit, unit);
    EXPECT_EQ(row.IsLumpSum(), 0);
}

TEST_F(RowTest, AdjustedUnitPrice)
{
    fixed rate(1000000);
    fixed price = Yen(1234) + fixed(5678);
    // A rate of 100 returns the price unchanged, and a zero price gives 0 at any rate.
    EXPECT_EQ(*AdjustedUnitPrice(&rate, &price), price);
    rate = fixed(950000);
    price = fixed(0);
    EXPECT_EQ(*AdjustedUnitPrice(&rate, &price), fixed(0));

    SetSettings([](INFORM& r) { r.adjustedPriceUnit = 1; });
    price = Yen(1234);
    // With adjustedPriceUnit 1, 1234 yen at 95% is 1172.3 and becomes 1172 yen.
    EXPECT_EQ(*AdjustedUnitPrice(&rate, &price), Yen(1172));
    price = Yen(12300); // 11685 yen: the 10-yen unit is finer than the price's own 100-yen step
    EXPECT_EQ(*AdjustedUnitPrice(&rate, &price), Yen(11690));

    // A price with a digit below the fourth decimal: no rounding step.
    price = fixed(12345);
    rate = fixed(500000);
    EXPECT_EQ(*AdjustedUnitPrice(&rate, &price), fixed(6173)); // 0.61725 moved off the half, nearest

    // The result belongs to each thread.
    fixed r2(2000000), p2 = Yen(10);
    const fixed* first = AdjustedUnitPrice(&r2, &p2);
    EXPECT_EQ(*first, Yen(20));
}

TEST_F(RowTest, DerivationsBetweenTheAmountSets)
{
    KojiEstim_Tag row;
    row.kind = RowItem;
    row.budgetUnitPrice = Yen(800);
    row.budgetQuantity = Yen(2);
    // SetCostRate(1, ...) stores 80% and derives the standard set from the budget. 800 / 0.8 gives
    // 1000 yen, quantity 2 is copied and the amount is 2000.
    row.SetCostRate(1, fixed(800000));
    EXPECT_EQ(row.standardUnitPrice, Yen(1000));
    EXPECT_EQ(row.standardQuantity, Yen(2));
    EXPECT_EQ(row.standardAmount, Yen(2000));

    // SetCostRate(0, ...) derives the other way. 1000 yen at 50% gives a budget price of 500 and,
    // for quantity 2, an amount of 1000.
    row.SetCostRate(0, fixed(500000));
    EXPECT_EQ(row.budgetUnitPrice, Yen(500));
    EXPECT_EQ(row.budgetAmount, Yen(1000));

    // A rate too small to give a factor is only stored, like rate 0.
    row.standardUnitPrice = Yen(1000);
    row.SetCostRate(1, fixed(50));
    EXPECT_EQ(row.costRate, fixed(50));
    EXPECT_EQ(row.standardUnitPrice, Yen(1000));
    row.DeriveFromBudget();
    EXPECT_EQ(row.standardUnitPrice, Yen(1000));

    row.budgetUnitPrice = Yen(1);
    row.standardUnitPrice = Yen(3);
    // Budget over standard price, 1 / 3, keeps two decimals of the percentage, raw 333300. A
    // standard price of 0 leaves the stored rate unchanged.
    row.UpdateCostRate();
    EXPECT_EQ(row.costRate, fixed(333300)); // 33.33 %
    row.standardUnitPrice = fixed(0);
    row.UpdateCostRate();
    EXPECT_EQ(row.costRate, fixed(333300));

    KojiEstim_Tag s;
    s.standardUnitPrice = Yen(1000);
    s.standardQuantity = Yen(3);
    s.costRate = fixed(800000);
    s.adjustRate = fixed(1000000);
    s.budgetQuantity = Yen(1);
    s.elementQuantity[0] = Yen(1); // equal to the old budget quantity: follows
    s.elementQuantity[1] = Yen(5);
    s.SetElementUnitPrice(1, Yen(10)); // priced and different: stays
    // From standard price 1000 and quantity 3, the budget price is 1000 at 80% and the budget
    // quantity becomes 3. With the adjust rate at 100, the submitted price is 1000 and the amount
    // 3000, and standardAmount is not recomputed and stays 0.
    s.DeriveFromStandard();
    EXPECT_EQ(s.budgetUnitPrice, Yen(800));
    EXPECT_EQ(s.budgetQuantity, Yen(3));
    EXPECT_EQ(s.elementQuantity[0], Yen(3));
    EXPECT_EQ(s.elementQuantity[1], Yen(5));
    EXPECT_EQ(s.submittedUnitPrice, Yen(1000));
    EXPECT_EQ(s.submittedAmount, Yen(3000));
    EXPECT_EQ(s.standardAmount, fixed(0));
}

TEST_F(RowTest, BreakdownQuantityAndElementAmounts)
{
    KojiEstim_Tag row;
    row.kind = RowItem;
    row.budgetQuantity = row.standardQuantity = row.submittedQuantity = Yen(1);
    row.breakdownQuantity = fixed(25000);
    fixed b = Yen(1000), s = Yen(2000), t = Yen(3000);
    // A breakdown quantity of 2.5 divides the unit prices, so 1000, 2000 and 3000 become 400, 800
    // and 1200. The three references passed in are updated along with budgetUnitPrice.
    row.SetBreakdownUnitPrices(b, s, t);
    EXPECT_EQ(row.budgetUnitPrice, Yen(400));
    EXPECT_EQ(b, Yen(400));
    EXPECT_EQ(s, Yen(800));
    EXPECT_EQ(t, Yen(1200));

    row.elementQuantity[0] = Yen(2);
    row.SetElementUnitPrice(0, Yen(100));
    row.elementQuantity[3] = Yen(1);
    row.SetElementUnitPrice(3, Yen(5));
    // Element 0 is 2 x 100 and leaves budgetAmount at 400. Index 4 sums the elements, 200 + 5, and
    // stores that total in budgetAmount.
    EXPECT_EQ(row.CostElementAmount(0), Yen(200));
    EXPECT_EQ(row.budgetAmount, Yen(400));
    EXPECT_EQ(row.CostElementAmount(4), Yen(205));
    EXPECT_EQ(row.budgetAmount, Yen(205));
}

TEST_F(RowTest, CopiesOwnTheirBlockAndSelfAssignmentKeepsAmounts)
{
    KojiEstim_Tag a;
    a.LabourAmountsToWrite()[2] = fixed(77);
    // The copy takes a block of its own, so writing to one row's amounts leaves the other's as
    // they were. Self-assignment must keep the block.
    KojiEstim_Tag b(a);
    EXPECT_NE(b.labourSlot, a.labourSlot);
    EXPECT_NE(b.labourAmounts, a.labourAmounts);
    EXPECT_EQ(b.labourAmounts[2], fixed(77));
    b.LabourAmountsToWrite()[2] = fixed(1);
    EXPECT_EQ(a.labourAmounts[2], fixed(77));

    KojiEstim_Tag& same = a;
    a = same;
    EXPECT_EQ(a.labourAmounts[2], fixed(77));
    EXPECT_NE(a.labourSlot, -1);
}

// Most rows hold no labour-rate amount: such a row has no block and reads
// as all 0, and it gets one only once an amount that is not 0 comes in.
TEST_F(RowTest, OnlyRowsWithALabourAmountHoldABlock)
{
    std::string zeros = "0\t0\t0";
    for (int i = 3; i < 33 + KojiEstim_Tag::LabourColumns(); ++i)
        zeros += "\t0";
    KojiEstim_Tag row;
    EXPECT_EQ(row.labourAmounts, nullptr);
    // All-zero labour values take no block. Reading any column, including -1 or one past the last,
    // gives 0.
    ASSERT_EQ(row.ParseLine(zeros), 1);
    EXPECT_EQ(row.labourAmounts, nullptr);
    EXPECT_EQ(row.LabourAmount(0), fixed(0));
    EXPECT_EQ(row.LabourAmount(-1), fixed(0));
    EXPECT_EQ(row.LabourAmount(KojiEstim_Tag::LabourColumns()), fixed(0));
    EXPECT_EQ(row.HasLabourAmounts(), 0);
    const std::string zeroLine = row.FormatLine();
    EXPECT_EQ(zeroLine, zeros);

    // A copy of a row without a block has none; one with amounts gets a
    // block of its own.
    KojiEstim_Tag copy(row);
    EXPECT_EQ(copy.labourAmounts, nullptr);
    ASSERT_EQ(row.ParseLine(zeros + "\t0"), 1);
    std::string last = zeros;
    last.replace(last.rfind('0'), 1, "12.5");
    // 12.5 in the last labour column (raw 125000) is the first non-zero amount, so only now is a
    // block taken. Assigning gives the copy a block of its own.
    ASSERT_EQ(row.ParseLine(last), 1);
    ASSERT_NE(row.labourAmounts, nullptr);
    const int column = KojiEstim_Tag::LabourColumns() - 1;
    EXPECT_EQ(row.LabourAmount(column), fixed(125000));
    EXPECT_EQ(row.FormatLine(), last);
    copy = row;
    ASSERT_NE(copy.labourAmounts, nullptr);
    EXPECT_NE(copy.labourAmounts, row.labourAmounts);
    EXPECT_EQ(copy.LabourAmount(column), fixed(125000));

    // A row that has a block keeps it, all 0, when its amounts become 0.
    ASSERT_EQ(row.ParseLine(zeros), 1);
    EXPECT_NE(row.labourAmounts, nullptr);
    EXPECT_EQ(row.FormatLine(), zeroLine);
    copy = KojiEstim_Tag();
    EXPECT_EQ(copy.LabourAmount(column), fixed(0));
}

// The element unit prices and the carried value are 0 in most rows: a row
// holds storage for them only while one is not 0, and a copy holds its own.
TEST_F(RowTest, ElementUnitPricesAndTheCarriedValueAreHeldOnlyWhileNotZero)
{
    KojiEstim_Tag row;
    EXPECT_FALSE(row.sideValues.Held());
    row.SetElementUnitPrice(2, fixed());
    row.SetAuxValue(fixed());
    EXPECT_FALSE(row.sideValues.Held());

    row.SetElementUnitPrice(2, Yen(300));
    // One non-zero element price or carried value is enough to hold storage. The copy made here
    // keeps both after the original changes.
    row.SetAuxValue(fixed(-10000));
    ASSERT_TRUE(row.sideValues.Held());
    KojiEstim_Tag copy(row);
    row.SetElementUnitPrice(2, fixed());
    EXPECT_TRUE(row.sideValues.Held());
    EXPECT_EQ(row.AuxValue(), fixed(-10000));
    row.SetAuxValue(fixed());
    // Storage goes only once the last non-zero value is cleared.
    EXPECT_FALSE(row.sideValues.Held());
    EXPECT_EQ(row.ElementUnitPrice(2), fixed());
    EXPECT_EQ(copy.ElementUnitPrice(2), Yen(300));
    EXPECT_EQ(copy.AuxValue(), fixed(-10000));

    // Cleared unit prices leave the carried value; a cleared row has none.
    copy.ClearUnitPrices();
    EXPECT_EQ(copy.ElementUnitPrice(2), fixed());
    EXPECT_TRUE(copy.sideValues.Held());
    copy.Clear();
    EXPECT_FALSE(copy.sideValues.Held());

    // A row line with them comes back the same; one without holds none.
    row.elementQuantity[1] = Yen(2);
    row.SetElementUnitPrice(1, Yen(1500));
    KojiEstim_Tag back;
    // Element prices survive the round trip, so quantity 2 at 1500 yen gives an element amount of
    // 3000.
    ASSERT_EQ(back.ParseLine(row.FormatLine()), 1);
    EXPECT_EQ(back.FormatLine(), row.FormatLine());
    EXPECT_EQ(back.CostElementAmount(1), Yen(3000));
    // Parsing a cleared row's line drops the storage, and assigning that row to the copy drops the
    // copy's storage too.
    ASSERT_EQ(back.ParseLine(KojiEstim_Tag().FormatLine()), 1);
    EXPECT_FALSE(back.sideValues.Held());
    copy = back;
    EXPECT_FALSE(copy.sideValues.Held());
}

TEST_F(RowTest, ItemCodeKeyOrder)
{
    // Codes do not order as plain strings: 12 comes after 9, and bytes compare unsigned.
    EXPECT_TRUE(ItemCodeKey("12") > ItemCodeKey("9"));
    EXPECT_FALSE(ItemCodeKey("9") > ItemCodeKey("12"));
    EXPECT_TRUE(ItemCodeKey("AB") > ItemCodeKey("AA"));
    EXPECT_TRUE(ItemCodeKey("\xE0\x40") > ItemCodeKey("A\x40")); // unsigned bytes
    EXPECT_TRUE(ItemCodeKey("AB") == ItemCodeKey("AB"));
    // A full item path code of 31 bytes fits whole.
    const std::string path(31, 'P');
    ItemCodeKey key(path.c_str());
    EXPECT_EQ(std::string(key.code), path);
    key.Clear();
    EXPECT_TRUE(key == ItemCodeKey());
}

} // namespace

TEST_F(RowTest, ALabourAmountThatFindsNoMemoryFailsRatherThanReadingZero)
{
    std::string line = "0\t0\t0";
    for (int i = 3; i < 33 + KojiEstim_Tag::LabourColumns(); ++i)
        line += "\t0";
    line.replace(line.rfind('0'), 1, "7");
    const int column = KojiEstim_Tag::LabourColumns() - 1;
    // Rows take blocks until the pool must grow, which it cannot: that row
    // throws; every row before it holds its amount.
    std::vector<KojiEstim_Tag> rows(100000);
    bool failed = false;
    {
        sorvi::containers::AllocationFailureScope noAllocation(0);
        for (KojiEstim_Tag& row : rows) {
            try {
                ASSERT_EQ(row.ParseLine(line), 1);
            } catch (const std::bad_alloc&) {
                failed = true;
                // The row whose Take failed must hold no block at all rather than one reading 0.
                EXPECT_EQ(row.labourAmounts, nullptr);
                break;
            }
            ASSERT_EQ(row.LabourAmount(column), fixed(70000));
        }
    }
    EXPECT_TRUE(failed);
}
